#include "windows/CraftWindow.h"

#include <new>

namespace Interface {
namespace {

CCraftWindow* gCraftWindow = nullptr;

}  // namespace

CCraftWindow* CCraftWindow::GetInstance() {
  if (!gCraftWindow) gCraftWindow = new (std::nothrow) CCraftWindow();
  return gCraftWindow;
}

CCraftWindow* CCraftWindow::Instance() { return gCraftWindow; }

void CCraftWindow::DestroyInstance() {
  delete gCraftWindow;
  gCraftWindow = nullptr;
}

void CCraftWindow::SyncWithPlayer() {}

}  // namespace Interface
