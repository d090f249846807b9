/*
 * Adapts the settings globals and the current application object to the interface the loading
 * screen calls, keeping no state of its own.
 */
#include "app/AppLoadProgressHost.h"

#include "app/AppSettings.h"
#include "app/BaseGameApp.h"

namespace {

class CAppLoadProgressHost : public CLoadProgressHost {
 public:
  bool IsApplicationActive() override {
    CBaseGameApp* app = CBaseGameApp::Current();
    // A missing application object counts as inactive.
    return app && app->IsActive();
  }
  zelgame::CMouseCursor* GetCurrentCursor() override { return gCurrentCursor; }
  zelcore::SDevInitParams GetInitParams() override { return gInitParams; }
  // The wide-screen back joins when the game's render start-up loads it.
  zelgame::CStaticObject3D* GetWideScreenBack() override { return nullptr; }
  std::wstring GetSaveRoot() override { return gSaveRootPath; }
  std::wstring GetAppRoot() override { return gAppRootPath; }
  float GetViewOffsetX() override { return gViewOffsetX; }
  float GetViewOffsetY() override { return gViewOffsetY; }
  void InitDefaultCamera() override { ::InitDefaultCamera(); }
};

}  // namespace

CLoadProgressHost& AppLoadProgressHost() {
  // Built on the first call and kept until program exit, so callers may hold on to the reference.
  static CAppLoadProgressHost host;
  return host;
}
