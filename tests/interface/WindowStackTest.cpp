/*
 * Drives the one shared window stack with test windows that record what reaches them, and checks
 * which are ordered, updated, drawn, queued or dropped. A push gives a window an order inside its
 * layer, and the list is kept from bottom to top by layer, then order. Update hands the cursor and
 * the close key down from the top, drops the hidden windows it visits and lets queued ones in;
 * Render draws from the bottom up. The stack outlives each test and holds plain pointers, so it
 * must be cleared before the windows it lists are destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/InputKeyboardWinPC.h"
#include "gui/MouseCursor.h"
#include "interface/TestWindow.h"
#include "interface/WindowStack.h"

namespace {

using interface_test::CTestWindow;

const int32_t kState = 8;
const int32_t kOtherState = 32;

class WindowStackTest : public ::testing::Test {
 protected:
  void SetUp() override { m_stack->Clear(); }
  void TearDown() override {
    // TearDown runs before the fixture's members are destroyed, so the stack lets go of the
    // windows while they still exist. Dropping the keyboard keeps a pressed key out of the next
    // test.
    m_stack->Clear();
    zelcore::GlobalKeyboardDestroy();
  }
  CTestWindow& Window(const std::string& name, int32_t layer, std::vector<int32_t> states = {kState}) {
    m_windows.push_back(std::make_unique<CTestWindow>(name, layer, std::move(states), &m_drawn));
    return *m_windows.back();
  }
  // One keyboard frame with the close key just pressed (or not).
  void CloseKey(bool pressed) {
    zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance();
    if (pressed) {
      zelcore::SUpdateKeyInfo down;
      down.key = CWindowStack::kCloseKey;
      down.flags = 1;
      keyboard->OnKey(&down);
    }
    // The frame runs with or without a new event. Without one, a press from the frame before turns
    // from just pressed into held.
    keyboard->PreCallbacksUpdate();
    keyboard->Update();
  }

  CWindowStack* m_stack = CWindowStack::GetInstance();
  zelgame::CMouseCursor m_cursor;
  std::vector<std::unique_ptr<CTestWindow>> m_windows;
  std::vector<std::string> m_drawn;
};

TEST_F(WindowStackTest, OrdersAndDepthsFollowTheLayerAndThePushRule) {
  CTestWindow& a = Window("a", 1);
  CTestWindow& b = Window("b", 1);
  CTestWindow& c = Window("c", 1);
  m_stack->PushTop(&a);
  m_stack->PushTop(&b);
  m_stack->PushBottom(&c);
  // Top pushes count up from 1. c goes below them with -1 and not 0, though the lowest order so
  // far is 1.
  EXPECT_EQ(a.GetOrder(), 1);
  EXPECT_EQ(b.GetOrder(), 2);
  EXPECT_EQ(c.GetOrder(), -1);
  ASSERT_EQ(m_stack->GetWindows(), (std::vector<Interface::CWSBase*>{&c, &a, &b}));
  // In this list the depth is the place from the bottom times 75: 0, 75, 150. a was lowest until c
  // went in under it, so the depths follow the present list.
  EXPECT_FLOAT_EQ(c.GetPosition3D().y, 0.0f);
  EXPECT_FLOAT_EQ(a.GetPosition3D().y, 75.0f);
  EXPECT_FLOAT_EQ(b.GetPosition3D().y, 150.0f);
  // Each was shown with the window on top before it, and became visible and enabled.
  EXPECT_EQ(a.shownAfter, (std::vector<Interface::CWSBase*>{nullptr}));
  EXPECT_EQ(b.shownAfter, (std::vector<Interface::CWSBase*>{&a}));
  EXPECT_EQ(c.shownAfter, (std::vector<Interface::CWSBase*>{&b}));
  EXPECT_TRUE(c.GetVisible());
  EXPECT_TRUE(c.GetEnable());
  EXPECT_EQ(c.activations, 1);

  // A higher layer sorts above every order of a lower one.
  CTestWindow& panel = Window("panel", 4);
  m_stack->PushBottom(&panel);
  EXPECT_EQ(m_stack->GetWindows().back(), &panel);
  EXPECT_EQ(panel.GetOrder(), -1);
}

TEST_F(WindowStackTest, ARePushMovesAWindowToTheTopOfItsLayer) {
  CTestWindow& a = Window("a", 1);
  CTestWindow& b = Window("b", 1);
  CTestWindow& top = Window("top", 4);
  m_stack->PushTop(&a);
  m_stack->PushTop(&b);
  m_stack->PushTop(&top);
  m_stack->PushTop(&a);
  // The highest order in layer 1 is b's 2, so a gets 3; the push of top in layer 4 did not use up
  // a number.
  EXPECT_EQ(a.GetOrder(), 3);
  EXPECT_EQ(m_stack->GetWindows(), (std::vector<Interface::CWSBase*>{&b, &a, &top}));
  EXPECT_EQ(a.shownAfter.back(), &top);
  EXPECT_EQ(a.activations, 2);
  // Re-pushing the topmost window names itself as the previous top.
  m_stack->PushTop(&top);
  EXPECT_EQ(top.shownAfter.back(), &top);
  EXPECT_EQ(m_stack->GetWindows().size(), 3u);
}

// One window of each kind above a probe of layer 1 that answers 0: who is updated, with or
// without the cursor, and what the pass answers.
struct SRoutingCase {
  int32_t layer;
  bool shown;
  HRESULT answer;
  bool updated;
  bool withCursor;
  int32_t result;
  bool probeGetsCursor;
};

TEST_F(WindowStackTest, EachLayerTakesTheMouseByItsRule) {
  // Layer 1 lets its answer decide: 0 passes the cursor on to the probe and 3 keeps it. Layers 4,
  // 8, 16, 32 and 128 keep it even when the window answers 0. A window of layer 2 or 128 outside
  // its state, or of a layer without a rule such as 3 or 512, is skipped, so its own answer has no
  // effect.
  const SRoutingCase cases[] = {
      {1, true, 0, true, true, 0, true},        {1, true, 3, true, true, 3, false},
      {2, true, 0, true, true, 0, true},        {2, false, 3, false, false, 0, true},
      {64, true, 3, true, true, 3, false},      {256, true, 0, true, true, 0, true},
      {4, true, 0, true, true, 3, false},       {8, true, 0, true, true, 3, false},
      {32, true, 0, true, true, 3, false},      {128, true, 0, true, true, 3, false},
      {128, false, 0, false, false, 0, true},   {16, true, 0, true, true, 3, false},
      {512, true, 3, false, false, 0, true},    {3, true, 3, false, false, 0, true},
  };
  for (const SRoutingCase& c : cases) {
    SCOPED_TRACE("layer " + std::to_string(c.layer) + (c.shown ? " shown" : " not shown"));
    m_stack->Clear();
    CTestWindow& probe = Window("probe", 1);
    CTestWindow& top = Window("top", c.layer, c.shown ? std::vector<int32_t>{kState} : std::vector<int32_t>{kOtherState});
    top.updateAnswer = c.answer;
    m_stack->PushTop(&probe);
    m_stack->PushTop(&top);
    ASSERT_EQ(m_stack->GetWindows().back(), &top);
    EXPECT_EQ(m_stack->Update(kState, 0.02f, &m_cursor), c.result);
    EXPECT_EQ(top.updates, c.updated ? 1 : 0);
    EXPECT_EQ(top.updatesWithCursor, c.withCursor ? 1 : 0);
    // Losing the cursor does not cost the lower window its update; it is called with a null cursor
    // instead.
    EXPECT_EQ(probe.updates, 1);
    EXPECT_EQ(probe.updatesWithCursor, c.probeGetsCursor ? 1 : 0);
  }
}

TEST_F(WindowStackTest, LayerZeroIsUpdatedInEveryStateButTakesTheMouseAndDrawsOnlyInItsOwn) {
  CTestWindow& hud = Window("hud", 0, {kOtherState});
  m_stack->PushTop(&hud);
  EXPECT_EQ(m_stack->Update(kState, 0.02f, &m_cursor), 0);
  EXPECT_EQ(hud.updates, 1);
  EXPECT_EQ(hud.updatesWithCursor, 0);
  EXPECT_EQ(m_stack->Render(kState), 0);
  EXPECT_TRUE(m_drawn.empty());
  // The hud returns 0, so the 3 comes from the stack: in its own state layer 0 keeps the mouse.
  EXPECT_EQ(m_stack->Update(kOtherState, 0.02f, &m_cursor), 3);
  EXPECT_EQ(hud.updatesWithCursor, 1);
  m_stack->Render(kOtherState);
  EXPECT_EQ(m_drawn, (std::vector<std::string>{"hud"}));
}

TEST_F(WindowStackTest, ASecondExclusiveWindowWaitsUntilTheFirstTurnsInvisible) {
  CTestWindow& first = Window("first", 16);
  CTestWindow& second = Window("second", 16);
  m_stack->PushTop(&first);
  m_stack->PushTop(&second);
  EXPECT_EQ(m_stack->GetWindows(), (std::vector<Interface::CWSBase*>{&first}));
  EXPECT_EQ(m_stack->GetQueue(), (std::vector<Interface::CWSBase*>{&second}));
  EXPECT_TRUE(second.shownAfter.empty());
  EXPECT_FALSE(second.GetVisible());
  m_stack->PushTop(&second);  // already waiting: queued once
  EXPECT_EQ(m_stack->GetQueue().size(), 1u);
  m_stack->Render(kState);
  EXPECT_EQ(m_drawn, (std::vector<std::string>{"first"}));

  // Hide only clears the flag; the next Update finds the hidden window, drops it and lets the
  // queued one in, all in that pass.
  first.Hide();
  m_stack->Update(kState, 0.02f, &m_cursor);
  EXPECT_EQ(m_stack->GetWindows(), (std::vector<Interface::CWSBase*>{&second}));
  EXPECT_TRUE(m_stack->GetQueue().empty());
  // The first was already out of the list when the second was shown, so there is no previous top.
  EXPECT_EQ(second.shownAfter, (std::vector<Interface::CWSBase*>{nullptr}));
  EXPECT_TRUE(second.GetVisible());
  m_drawn.clear();
  m_stack->Render(kState);
  EXPECT_EQ(m_drawn, (std::vector<std::string>{"second"}));
}

TEST_F(WindowStackTest, RemoveHidesOnlyWindowsInTheListAndPromotesNothing) {
  CTestWindow& first = Window("first", 16);
  CTestWindow& second = Window("second", 16);
  CTestWindow& stranger = Window("stranger", 1);
  m_stack->PushTop(&first);
  m_stack->PushTop(&second);
  // Set by hand, since the stranger was never pushed; otherwise Remove leaving it alone could not
  // be told from Remove hiding it.
  stranger.SetVisible(1);
  m_stack->Remove(&stranger);
  EXPECT_TRUE(stranger.GetVisible());
  m_stack->Remove(&first);
  EXPECT_FALSE(first.GetVisible());
  EXPECT_TRUE(m_stack->GetWindows().empty());
  EXPECT_EQ(m_stack->GetQueue().size(), 1u);
  // The next pass sees no invisible window in the list, so the queue waits on.
  m_stack->Update(kState, 0.02f, &m_cursor);
  EXPECT_TRUE(m_stack->GetWindows().empty());
}

TEST_F(WindowStackTest, AWindowOutsideItsStatesIsNeitherUpdatedDrawnNorDropped) {
  CTestWindow& menu = Window("menu", 2, {kOtherState});
  m_stack->PushTop(&menu);
  menu.SetVisible(0);
  EXPECT_EQ(m_stack->Update(kState, 0.02f, &m_cursor), 0);
  EXPECT_EQ(m_stack->Render(kState), 0);
  EXPECT_EQ(menu.updates, 0);
  EXPECT_TRUE(m_drawn.empty());
  EXPECT_EQ(m_stack->GetWindows().size(), 1u);
  // In its own state the invisible window is visited and dropped.
  m_stack->Update(kOtherState, 0.02f, &m_cursor);
  EXPECT_TRUE(m_stack->GetWindows().empty());
}

TEST_F(WindowStackTest, RenderDrawsTheVisibleWindowsOfTheStateFromTheBottomUp) {
  CTestWindow& a = Window("a", 1);
  CTestWindow& b = Window("b", 4);
  CTestWindow& hidden = Window("hidden", 1);
  CTestWindow& elsewhere = Window("elsewhere", 8, {kOtherState});
  b.renderAnswer = 7;
  // Pushed out of layer order, so the drawing order below comes from the sorting. Hiding has to
  // follow the push, which makes a window visible.
  for (CTestWindow* w : {&b, &a, &hidden, &elsewhere}) m_stack->PushTop(w);
  hidden.SetVisible(0);
  EXPECT_EQ(m_stack->Render(kState), 7);
  EXPECT_EQ(m_drawn, (std::vector<std::string>{"a", "b"}));
}

TEST_F(WindowStackTest, TheCloseKeyReachesTheTopmostWindowThatAnswersIt) {
  CTestWindow& bottom = Window("bottom", 1);
  CTestWindow& middle = Window("middle", 1);
  CTestWindow& top = Window("top", 1);
  for (CTestWindow* w : {&bottom, &middle, &top}) m_stack->PushTop(w);
  CloseKey(true);
  m_stack->Update(kState, 0.02f, &m_cursor);
  EXPECT_EQ(top.closeRequests, 1);
  EXPECT_EQ(middle.closeRequests, 0);
  EXPECT_EQ(bottom.closeRequests, 0);
  // A window that does not handle it passes the request down.
  top.closeAnswer = false;
  // No keyboard frame ran in between, so the key still counts as just pressed and the request goes
  // round again.
  m_stack->Update(kState, 0.02f, &m_cursor);
  EXPECT_EQ(top.closeRequests, 2);
  EXPECT_EQ(middle.closeRequests, 1);
  EXPECT_EQ(bottom.closeRequests, 0);
  // Held, the key asks no one.
  CloseKey(false);
  m_stack->Update(kState, 0.02f, &m_cursor);
  EXPECT_EQ(top.closeRequests, 2);
}

TEST_F(WindowStackTest, NoWindowOfTheStateAnswersZeroInBothPasses) {
  CTestWindow& other = Window("other", 4, {kOtherState});
  m_stack->PushTop(&other);
  // Null windows are ignored: the list still holds one window at the end.
  m_stack->Insert(nullptr, nullptr);
  m_stack->PushTop(nullptr);
  EXPECT_EQ(m_stack->Update(kState, 0.02f, &m_cursor), 0);
  EXPECT_EQ(m_stack->Render(kState), 0);
  EXPECT_EQ(m_stack->GetWindows().size(), 1u);
}

}  // namespace
