// The emitter's draw: texture particles as the quads its last update wrote, in a normal and an
// overlay pass; model particles one by one.
#include "core/DebugLog.h"
#include "particles/BasicEmitter.h"
#include "particles/Particle.h"
#include "particles/RenderParticleCount.h"
#include "render/BaseRenderSystem.h"

namespace ParticleEngine {

namespace {
const wchar_t kSource[] = L"..\\Engine\\ParticleEngine\\source\\BasicEmitter";
const DWORD kWorld = 256;
}  // namespace

bool CBasicEmitter::NeedOpacityNormalToRender() {
  for (const CParticle* particle : m_live) {
    // One visible particle is enough to need the pass; when all are at or below 0.01 it can be
    // left out.
    if (particle->opacity > 0.01f) return true;
  }
  return false;
}

bool CBasicEmitter::NeedOpacityOverlayToRender() {
  for (const CParticle* particle : m_live) {
    if (particle->overlayOpacity > 0.01f) return true;
  }
  return false;
}

void CBasicEmitter::DrawPass(zelcore::CBaseRenderSystem& render, const zelcore::CVertexBuffer& colours, int settings) {
  render.BindDeclaration(m_declaration);
  render.BindRenderSettings(settings, 0, 0, 1, false);
  render.SetVertexBuffer(0, m_positionBuffer, 0);
  render.SetVertexBuffer(1, colours, 0);
  render.BindTexture(0, m_texture);
  // Only the quads the last update wrote: after a run-ahead the new particles have none yet.
  if (render.DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, 0, static_cast<DWORD>(2 * m_quadsWritten)) < 0)
    ZEL_LOG_ERROR("", kSource, L"Render particle error...");
  AddGlobalCountRenderParticles(m_quadsWritten);
}

HRESULT CBasicEmitter::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return 0;
  if (m_particleType == PARTICLE_MODEL) {
    // Model particles draw themselves and use none of the quad buffers, so this path ends before
    // the buffer tests.
    for (CParticle* particle : m_live) {
      if (particle->alive) particle->Render();
    }
    AddGlobalCountRenderParticles(m_liveCount);
    return 0;
  }
  const bool normal = NeedOpacityNormalToRender();
  const bool overlay = NeedOpacityOverlayToRender();
  if ((!normal && !overlay) || m_quadsWritten <= 0 || m_positionBuffer.Empty()) return 0;
  // The normal pass comes first and the overlay is drawn over it from the same positions, with its
  // own colours and settings.
  if (normal) DrawPass(*render, m_normalBuffer, m_normalSettings);
  if (overlay) {
    Mat4 world;
    render->GetTransform(kWorld, &world);
    Mat4 raised = world;
    // Raises the overlay along Y above the whole normal pass. The quads lie 0.01 apart, so 100 of
    // them need 1.01. The room for this is what Update adds to depth when an overlay is needed.
    raised.m31 += static_cast<float>(m_quadsWritten) * 0.01f + 0.01f;
    render->SetTransform(kWorld, &raised);
    DrawPass(*render, m_overlayBuffer, m_overlaySettings);
    // The matrix is put back so that whatever is drawn next is not raised as well.
    render->SetTransform(kWorld, &world);
  }
  return 0;
}

void CBasicEmitter::RenderDefSet() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return;
  if (m_particleType == PARTICLE_MODEL) {
    Render();
    return;
  }
  if (!NeedOpacityNormalToRender() || m_quadsWritten <= 0 || m_positionBuffer.Empty()) return;
  // Render draws with the world matrix it finds; this sets the emitter's own and leaves it set.
  const Mat4 own = GetDrawMatrix();
  render->SetTransform(kWorld, &own);
  // Only the normal pass is drawn, and no render settings are bound, so those already in force
  // apply.
  render->BindDeclaration(m_declaration);
  render->SetVertexBuffer(0, m_positionBuffer, 0);
  render->SetVertexBuffer(1, m_normalBuffer, 0);
  render->BindTexture(0, m_texture);
  // Two triangles make a quad, so the primitive count is twice the quads written.
  if (render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, 0, static_cast<DWORD>(2 * m_quadsWritten)) < 0)
    ZEL_LOG_ERROR("", kSource, L"Render particle error...");
  AddGlobalCountRenderParticles(m_quadsWritten);
}

}  // namespace ParticleEngine
