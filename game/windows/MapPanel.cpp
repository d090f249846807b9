#include "windows/MapPanel.h"

#include <new>

namespace Interface {
namespace {

CMapPanel* gMapPanel = nullptr;

}  // namespace

CMapPanel* CMapPanel::GetInstance() {
  if (!gMapPanel) gMapPanel = new (std::nothrow) CMapPanel();
  return gMapPanel;
}

CMapPanel* CMapPanel::Instance() { return gMapPanel; }

void CMapPanel::DestroyInstance() {
  delete gMapPanel;
  gMapPanel = nullptr;
}

void CMapPanel::SetLivesCount(int32_t count) { m_livesCount = count; }

}  // namespace Interface
