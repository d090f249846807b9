// The text-style accessors the button, the list box, the edit box and the memo share: each
// field of a state's description has its own setter and getter, and a state the control keeps
// no description for reads 0 and takes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUIButton.h"
#include "gui/GUIListBox.h"
#include "widgets/GUIEditBox.h"
#include "widgets/GUIEditMemo.h"

namespace {

using namespace zelgame;

template <typename Control>
std::unique_ptr<CGUITextStyles> Make() {
  return std::make_unique<Control>();
}

TEST(TextStylesTest, EachFieldOfAKeptStateReadsBackAndTheOthersReadZero) {
  const struct {
    const char* control;
    std::function<std::unique_ptr<CGUITextStyles>()> make;
    std::vector<ETypeText> kept;
  } cases[] = {
      {"button", Make<CGUIButton>, {TXT_DEFAULT, TXT_ACTIVE, TXT_DOWN, TXT_DISABLE, TXT_FOCUS}},
      {"list box", Make<CGUIListBox>, {TXT_DEFAULT, TXT_ACTIVE, TXT_DISABLE, TXT_FOCUS}},
      {"edit box", Make<CGUIEditBox>, {TXT_DEFAULT, TXT_DISABLE, TXT_FOCUS}},
      {"memo", Make<CGUIEditMemo>, {TXT_DEFAULT, TXT_DISABLE, TXT_FOCUS}},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CGUITextStyles> styles = c.make();
    // Every field and state gets a value of its own, so that a setter writing another field or
    // another state's description shows.
    for (int s = 0; s < TXT_COUNT; ++s) {
      const ETypeText state = ETypeText(s);
      EXPECT_EQ(styles->SetEffectText(state, 0x10u + s), 0);
      EXPECT_EQ(styles->SetColorText(state, 0xFF000020u + s), 0);
      EXPECT_EQ(styles->SetColorEffectText(state, 0xFF000030u + s), 0);
      EXPECT_EQ(styles->SetOrientationText(state, 0x40u + s), 0);
      EXPECT_EQ(styles->SetEraseRect(state, 0x50 + s), 0);
    }
    for (int s = 0; s < TXT_COUNT; ++s) {
      const ETypeText state = ETypeText(s);
      const bool kept = std::find(c.kept.begin(), c.kept.end(), state) != c.kept.end();
      SCOPED_TRACE(std::string(c.control) + ", state " + std::to_string(s));
      EXPECT_EQ(styles->GetEffectText(state), kept ? 0x10u + s : 0u);
      EXPECT_EQ(styles->GetColorText(state), kept ? 0xFF000020u + s : 0u);
      EXPECT_EQ(styles->GetColorEffectText(state), kept ? 0xFF000030u + s : 0u);
      EXPECT_EQ(styles->GetOrientationText(state), kept ? 0x40u + s : 0u);
      EXPECT_EQ(styles->GetEraseRect(state), kept ? 0x50 + s : 0);
    }
  }
}

}  // namespace
