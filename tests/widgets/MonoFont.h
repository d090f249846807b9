// The rich text tests' monospace font: made once per run by the font tool from DejaVu Sans Mono
// (Latin and Latin-1 only) with no spacing, so that a width is a count of advances.
#pragma once

#include <string>

namespace zelcore {
class CFont;
class CRenderSystemWinPC;
}  // namespace zelcore

namespace moru_test {

// BASE.xml and BASE.tga; empty paths when the tool failed.
struct SMonoFont {
  std::string xml;
  std::string tga;
};
const SMonoFont& MonoFont();

// Adds the font to the render system (its render settings loaded) and binds `font` to it with
// the font render settings and no spacing. False when a step failed.
bool MakeMonoFont(zelcore::CRenderSystemWinPC& render, zelcore::CFont& font);

}  // namespace moru_test
