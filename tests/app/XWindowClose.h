// Closing a top-level window of the X display as a window manager does.
#pragma once

#include <string>

namespace moru_test {

// Sends WM_DELETE_WINDOW to the top-level window of that title; false when the display or the
// window cannot be found.
bool CloseXWindow(const std::string& title);

}  // namespace moru_test
