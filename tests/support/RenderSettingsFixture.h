// A render-settings file for tests that draw through the render system: the sets the render
// system binds by name itself ("MT_RENDER_RECT" with lighting and source-alpha blending on and
// culling and depth off; the overlay, shadow and truncate sets, whose smoothed twins the render
// system asks for), a few of the game's everyday sets, and the mouse cursor's.
#pragma once

#include <string>

namespace moru_test {

// The file's XML text.
const char* RenderSettingsFixtureXml();

// Writes the file as "BaseSettings_WinPC.xml" into `folder` (created when missing) and
// returns its path, or "" when it could not be written.
std::string WriteRenderSettingsFixture(const std::string& folder);

}  // namespace moru_test
