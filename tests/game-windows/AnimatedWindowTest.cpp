// The pop-up window base at 60 frames a second: the opening flight from the start point (half
// size, transparent) to the end point, no input until it is open, the closing flight and the
// hide one update later (the window stack then drops it), a reopening from the middle of a
// closing, the hide-and-reshow, and the hover tips.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/InputMouseWinPC.h"
#include "gui/GUIBackground.h"
#include "gui/GUIBaseObject.h"
#include "gui/MouseCursor.h"
#include "gui/TextManager.h"
#include "interface/WindowStack.h"
#include "render/BaseRenderSystem.h"
#include "support/TestSupport.h"
#include "windows/AnimatedWindow.h"
#include "windows/ToolTipsWindow.h"

namespace {

using Interface::CAnimatedWindow;
using Vec3 = zelmath::Vec3<float>;
const float kFrame = 1.0f / 60.0f;

class CPopup : public CAnimatedWindow {
 public:
  CPopup() {
    m_layer = 4;
    m_states = {8};
  }
  void SetStart(const Vec3& p) { m_startPoint = p; }
  int activations = 0;
  void OnActivate() override { ++activations; }
};

// A child that counts the updates the window hands down (its input).
class CCountingChild : public zelgame::CGUIBaseObject {
 public:
  explicit CCountingChild(zelgame::CGUIBaseObject* parent) : zelgame::CGUIBaseObject(parent) {}
  HRESULT Update(float dt, zelgame::CMouseCursor* cursor) override {
    ++updates;
    return zelgame::CGUIBaseObject::Update(dt, cursor);
  }
  // The cursor lies on it while `over` (the form's update does not pick it).
  int GetActive() const override { return over ? 1 : 0; }
  int updates = 0;
  bool over = false;
};

// A cursor at a scripted point of the design space.
class CScriptedCursor : public zelgame::CMouseCursor {
 public:
  Vec3 GetPosition3D(int) override { return at; }
  Vec3 at{10.0f, 0.0f, 10.0f};
};

class AnimatedWindowTest : public ::testing::Test {
 protected:
  void TearDown() override {
    CWindowStack::GetInstance()->Clear();
    Interface::CToolTipsWindow::DestroyInstance();
    zelgame::GlobalTextManagerDestroy();
    // What the windows' calls made on the way.
    zelcore::GlobalRenderSystemDestroy();
    zelcore::GlobalMouseDestroy();
  }
  // Frames of the window stack in state 8, each 1/60 s.
  void Frames(int n, zelgame::CMouseCursor* cursor = nullptr) {
    for (int i = 0; i < n; ++i) CWindowStack::GetInstance()->Update(8, kFrame, cursor);
  }
};

// The frame (1 = the first update after the push) in which the flight ends: the first whose
// time counted before it has reached 0.3 s.
int EndFrame() {
  float counted = 0.0f;
  int frame = 1;
  while (counted / 0.3f < 1.0f) {
    counted += kFrame;
    ++frame;
  }
  return frame;
}

TEST_F(AnimatedWindowTest, TheFlightsAtSixtyFramesASecond) {
  const int end = EndFrame();
  struct SCase {
    const char* name;
    Vec3 start;
    // After the push: frames, then (when hideAfter >= 0) Hide, frames, and (reopen) a push.
    int framesOpening;
    int hideAfter;
    bool reopen;
    int32_t state;
    float progress;
    bool visible;
    bool stacked;
  };
  const SCase cases[] = {
      {"first frame: progress 0", {-300, 0, -200}, 1, -1, false, 1, 0.0f, true, true},
      {"half way", {-300, 0, -200}, 10, -1, false, 1, 9.0f / 18.0f, true, true},
      {"one frame before the end", {-300, 0, -200}, end - 1, -1, false, 1, float(end - 2) / 18.0f, true, true},
      {"open in the frame whose counted time reaches 0.3 s", {-300, 0, -200}, end, -1, false, 2, 1.0f, true, true},
      {"closing: still drawn and stacked", {-300, 0, -200}, end, 6, false, 3, 1.0f - 5.0f / 18.0f, true, true},
      {"closed at progress 0, still stacked", {-300, 0, -200}, end, end, false, 4, 0.0f, true, true},
      {"hidden one update later, off the stack", {-300, 0, -200}, end, end + 1, false, 4, 0.0f, false, false},
      {"a closing at 0.72 reopens from 0.33", {-300, 0, -200}, end, 6, true, 1, 6.0f / 18.0f, true, true},
      {"no start point: grows in place", {0, 0, 0}, 10, -1, false, 1, 9.0f / 18.0f, true, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPopup below, window;
    window.SetStart(c.start);
    CWindowStack::GetInstance()->Clear();
    CWindowStack::GetInstance()->PushTop(&below);
    // Second in the stack: the depth 75.
    CWindowStack::GetInstance()->PushTop(&window);
    EXPECT_EQ(window.GetState(), 1);
    EXPECT_FLOAT_EQ(window.GetProgress(), 0.0f);
    EXPECT_FLOAT_EQ(window.GetAlpha(), 0.0f);
    EXPECT_FLOAT_EQ(window.GetScaleX(), 0.5f);
    Frames(c.framesOpening);
    if (c.hideAfter >= 0) {
      window.Hide();
      Frames(c.hideAfter);
    }
    if (c.reopen) CWindowStack::GetInstance()->PushTop(&window);
    EXPECT_EQ(window.GetState(), c.state);
    EXPECT_NEAR(window.GetProgress(), c.progress, 1e-4);
    EXPECT_EQ(window.GetVisible() != 0, c.visible);
    EXPECT_EQ(CWindowStack::GetInstance()->Contains(&window), c.stacked);
    if (c.visible) {
      // Flight, growth and fade follow the progress; the depth the stack gave stays.
      const Vec3 p = window.GetPosition3D();
      EXPECT_NEAR(p.x, c.start.x * (1.0f - c.progress), 1e-2);
      EXPECT_NEAR(p.z, c.start.z * (1.0f - c.progress), 1e-2);
      EXPECT_FLOAT_EQ(p.y, 75.0f);
      EXPECT_NEAR(window.GetScaleX(), 0.5f + 0.5f * c.progress, 1e-4);
      EXPECT_NEAR(window.GetScaleZ(), 0.5f + 0.5f * c.progress, 1e-4);
      EXPECT_FLOAT_EQ(window.GetScaleY(), 1.0f);
      EXPECT_NEAR(window.GetAlpha(), c.progress, 1e-4);
    }
  }
}

TEST_F(AnimatedWindowTest, ControlsGetInputOnlyWhileOpenAndAReshowOpensAgain) {
  CPopup window;
  auto* child = new CCountingChild(&window);
  window.AddChild(child);
  CScriptedCursor cursor;
  EXPECT_EQ(window.Update(kFrame, &cursor), 0) << "never activated: nothing";
  EXPECT_EQ(child->updates, 0);
  CWindowStack::GetInstance()->PushTop(&window);
  EXPECT_EQ(window.activations, 1);
  Frames(EndFrame() - 1, &cursor);
  EXPECT_EQ(child->updates, 0) << "no input while opening";
  Frames(2, &cursor);
  EXPECT_EQ(window.GetState(), 2);
  EXPECT_GT(child->updates, 0);

  window.HideAndReshow();
  const int during = child->updates;
  Frames(EndFrame(), &cursor);
  EXPECT_EQ(window.GetState(), 4);
  EXPECT_EQ(child->updates, during) << "no input while closing";
  Frames(1, &cursor);
  EXPECT_TRUE(window.GetVisible());
  EXPECT_EQ(window.GetState(), 1);
  EXPECT_FALSE(window.IsReshow());
  EXPECT_EQ(window.activations, 2);
}

TEST_F(AnimatedWindowTest, AHoverTipAfterATenthOfASecondAtRest) {
  moru_test::CScratchDir dir("popup_tips");
  ASSERT_TRUE(moru_test::WriteFile(dir / "texts.xml",
                                   "<texts><group><group Name=\"k_tutorial_window\"><phrase Name=\"t_Tipped\" "
                                   "text=\"A tip\"/></group></group></texts>"));
  ASSERT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(moru_test::Wide(dir / "texts.xml").c_str()), 1);
  Interface::CToolTipsWindow* tips = Interface::CToolTipsWindow::GetInstance();
  ASSERT_NE(tips, nullptr);
  // A tip is shown only with a background to show it on.
  auto* background = new zelgame::CGUIBackground(tips);
  background->SetName(L"BkgWindow");
  tips->AddChild(background);

  struct SCase {
    const char* name;
    const wchar_t* element;
    float step;  // how far the cursor moves each frame
    int frames;
    int shows;
    float hoverTime;  // expected, within a frame
    int forgotten;    // frames after which the hover was forgotten while the element stayed active
  };
  const SCase cases[] = {
      {"at rest: shown after 0.1 s, once", L"Tipped", 0.0f, 30, 1, 0.1f, 0},
      {"just before 0.1 s: not yet", L"Tipped", 0.0f, 6, 0, 5 * kFrame, 0},
      // Each lookup forgets the element; it is found again in the next frame.
      {"no text: looked up again every 0.1 s, never shown", L"Untipped", 0.0f, 29, 0, -1.0f, 4},
      // The first step only takes the cursor's point: one frame counts, then nothing grows.
      {"moving 1/64 a frame: never completes, the time counted stays", L"Tipped", 1.0f / 64.0f, 60, 0, kFrame, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CPopup window;
    auto* child = new CCountingChild(&window);
    child->SetName(c.element);
    window.AddChild(child);
    CScriptedCursor cursor;
    CWindowStack::GetInstance()->Clear();
    CWindowStack::GetInstance()->PushTop(&window);
    Frames(EndFrame() + 1, &cursor);
    ASSERT_EQ(window.GetState(), 2);
    const int before = tips->GetShowCount();
    child->over = true;
    int forgotten = 0;
    for (int i = 0; i < c.frames; ++i) {
      cursor.at.x += c.step;
      const bool hovered = window.GetHovered() != nullptr;
      Frames(1, &cursor);
      forgotten += hovered && !window.GetHovered();
    }
    EXPECT_EQ(tips->GetShowCount() - before, c.shows);
    EXPECT_EQ(forgotten, c.forgotten);
    if (c.hoverTime >= 0.0f) {
      EXPECT_NEAR(window.GetHoverTime(), c.hoverTime, kFrame * 1.01f);
    }
    if (c.shows) {
      EXPECT_TRUE(tips->IsShown());
      EXPECT_EQ(tips->GetKey(), L"t_Tipped");
      EXPECT_EQ(tips->GetGroup(), L"k_tutorial_window");
      // Leaving the element closes the tip and forgets the hover.
      child->over = false;
      Frames(1, &cursor);
      EXPECT_FALSE(tips->IsShown());
      EXPECT_EQ(window.GetHovered(), nullptr);
      EXPECT_FLOAT_EQ(window.GetHoverTime(), 0.0f);
    }
  }
}

}  // namespace
