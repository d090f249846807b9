// The font tests' fixture: the render system on the recording device with its log captured, a
// file system, a scratch folder for hand-written descriptions and textures, and a font made
// once per run by the font tool from DejaVu Sans (Latin, Cyrillic, Hebrew, U+25A1).
#pragma once

#include <memory>
#include <string>

#include "font/BaseFontManager.h"
#include "render/RenderSystemFixture.h"

namespace moru_test {

// The tool's font: BASE.xml and BASE.tga under the build tree; empty paths when it failed.
struct SToolFont {
  std::string xml;
  std::string tga;
  std::string name;
};
const SToolFont& ToolFont();

class CFontTest : public CRenderSystemTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  zelcore::CBaseFontManager& Fonts() { return *m_render->GetFontManager(); }
  // Writes a 32-bit TGA of width x height (white, alpha ramp) into the scratch folder.
  std::wstring Tga(const std::string& name, int width, int height, uint8_t seed = 1);
  // Writes a description file; `body` goes inside the `Font` element with `attributes`.
  std::wstring Xml(const std::string& name, const std::string& attributes, const std::string& body);
  // Adds the tool's font under its own name for `language`.
  HRESULT AddToolFont(const wchar_t* language = L"en");

  std::unique_ptr<CScratchDir> m_files;
};

}  // namespace moru_test
