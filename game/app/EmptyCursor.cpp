/*
 * Draws a cursor from one of two vertex buffers and moves it by storing a position and rebuilding
 * its matrix.
 */
#include "app/EmptyCursor.h"

#include "render/BaseRenderSystem.h"

namespace {
const wchar_t* const kSource = L"..\\Engine\\Helpers\\source\\EmptyCursor";
}

CEmptyCursor::~CEmptyCursor() { Release(0); }

HRESULT CEmptyCursor::Render() {
  if (!m_visible) return 0;
  const zelcore::CVertexBuffer& buffer = m_systemLook ? m_systemBuffer : m_drawnBuffer;
  if (buffer.Empty()) return 0;
  return DrawCurrentFrame(kSource);
}

void CEmptyCursor::UpdatePosition() { UpdateMatrix(); }

void CEmptyCursor::SetPosition2D(const zelmath::Vec2<float>& p, int) {
  // Without a render system the call is dropped and the old position stays.
  if (!zelcore::CGlobalRenderSystemGetInstance()) return;
  m_x = p.x;
  m_y = p.y;
  UpdatePosition();
}
