/*
 * Runs the font generator at the first request, keeps the paths of its XML and TGA, and binds the
 * generated font to a caller's font object. MakeMonoFont gets its paths through MonoFont, and
 * empty paths from a failed run become its false.
 */
#include "widgets/MonoFont.h"

#include <gtest/gtest.h>

#include <sstream>

#include "FontGenCommand.h"
#include "font/BaseFontManager.h"
#include "font/Font.h"
#include "render/RenderSystemWinPC.h"
#include "support/TestSupport.h"

namespace moru_test {

const SMonoFont& MonoFont() {
  static const CScratchDir dir("mono_font");
  // The lambda runs once, so a failed run is remembered as well: the tool is not tried again, and
  // only the first caller's test gets the tool's error text.
  static const SMonoFont font = [] {
    SMonoFont f;
    std::ostringstream out, err;
    const int rc = zelfontgen::CFontGenCommand::Run(
        {"--font", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", "--size", "16", "--out",
         dir.Path() + "/mono16", "--name", "Mono16", "--ranges", "0020-007E,00A0-00FF", "--interval-x", "0",
         "--interval-y", "0"},
        out, err);
    if (rc != 0) {
      ADD_FAILURE() << "zelfont failed: " << err.str();
      return f;
    }
    f.xml = dir.Path() + "/mono16.xml";
    f.tga = dir.Path() + "/mono16.tga";
    return f;
  }();
  return font;
}

bool MakeMonoFont(zelcore::CRenderSystemWinPC& render, zelcore::CFont& font) {
  const SMonoFont& mono = MonoFont();
  if (mono.xml.empty()) return false;
  if (render.AddResourceFont(Wide(mono.tga).c_str(), Wide(mono.xml).c_str(), L"en", 1.0f, 0x10001) != S_OK)
    return false;
  // The name must equal the tool's --name argument, and the font resource has to be added first.
  if (render.GetFontManager()->CreateFontW(font, L"Mono16", 1, 400, 1) != S_OK) return false;
  const int settings = render.GetRenderSettingsID(L"RS_FONTRENDER");
  font.SetRenderSettingsID(settings);
  font.SetEffectRenderSettingsID(settings);
  font.SetShadowRenderSettingsID(settings);
  font.SetIntervalX(0);
  font.SetIntervalY(0);
  return true;
}

}  // namespace moru_test
