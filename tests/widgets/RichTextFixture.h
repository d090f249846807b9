// Rich text tests' fixture: the render system (recording device, or OpenGL for pictures) with
// the test render settings, and a monospace font made by the font tool from DejaVu Sans Mono
// with no spacing, so that a width is a count of advances (Advance()).
#pragma once

#include <memory>
#include <string>

#include "core/Rect2.h"
#include "font/Font.h"
#include "render/RenderSystemFixture.h"
#include "widgets/BaseTextBlockStyle.h"
#include "widgets/MonoFont.h"

namespace zelgame {
class CGUIRichTextBox;
}

namespace moru_test {

class CRichTextTest : public CRenderSystemTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Adds the font and the render settings to a started render system.
  void Prepare();
  // Loads `box` from a description whose control rectangle is `rect` (top > bottom): the box's
  // rectangle and the rectangle its lines align in.
  void LoadControlRect(zelgame::CGUIRichTextBox& box, const zelmath::Rect2<float>& rect);
  // A style named `name` whose default font is the monospace font.
  zelgame::CBaseTextBlockStyle Style(const wchar_t* name = L"mono", uint32_t colour = 0xFF000000u);
  float Advance() const { return m_advance; }
  float LineHeight() const { return m_lineHeight; }

  std::unique_ptr<CScratchDir> m_data;
  zelcore::CFont m_font;
  float m_advance = 0.0f;
  float m_lineHeight = 0.0f;
};

}  // namespace moru_test
