// CLoadProgressHost: what the loading screen needs of the application above it (the screen
// lies below the application classes, which own these values): whether the application is
// active, the current cursor, the render start parameters, the wide-screen back model, the
// save and application roots, the view offsets and the default camera. The application gives
// its own; tests give theirs.
#pragma once

#include <string>

#include "render/DevInitParams.h"

namespace zelgame {
class CMouseCursor;
class CStaticObject3D;
}

class CLoadProgressHost {
 public:
  virtual ~CLoadProgressHost() = default;

  // False while the application is inactive: the logo then stands still.
  virtual bool IsApplicationActive() = 0;
  // The cursor handed to GUI updates; null when there is none. Not owned by the caller.
  virtual zelgame::CMouseCursor* GetCurrentCursor() = 0;
  virtual zelcore::SDevInitParams GetInitParams() = 0;
  // The wide-screen back model when it is loaded, else null. Not owned by the caller.
  virtual zelgame::CStaticObject3D* GetWideScreenBack() = 0;
  virtual std::wstring GetSaveRoot() = 0;
  virtual std::wstring GetAppRoot() = 0;
  // Half of what the view extents exceed the minimum window size by (see the application
  // settings).
  virtual float GetViewOffsetX() = 0;
  virtual float GetViewOffsetY() = 0;
  // The default top-down camera, its transforms loaded into the render system.
  virtual void InitDefaultCamera() = 0;
};
