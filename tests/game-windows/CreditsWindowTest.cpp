// The credits window from the starter pack's form on the recording render system: opened above
// the options window, which stays open, and closed back to it by its close command.
#include <gtest/gtest.h>

#include "interface/WindowStack.h"
#include "windows/CreditsWindow.h"
#include "windows/OptionsMenu.h"
#include "game-windows/PackWindowFixture.h"

namespace {

using Interface::CCreditsWindow;

class CreditsWindowTest : public windows_test::CPackWindowTest {
 protected:
  // The stack may still list either window when a test ends or fails part way, so it is emptied
  // before the windows are destroyed.
  void TearDown() override {
    CWindowStack::GetInstance()->Clear();
    CCreditsWindow::DestroyInstance();
    Interface::COptionsMenu::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  // Drives the whole stack, so opening and closing run as they do for stacked windows. 30 frames
  // make half a second, enough for either animation to finish.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) CWindowStack::GetInstance()->Update(32, 1.0f / 60.0f, nullptr);
  }
};

TEST_F(CreditsWindowTest, OpensAboveTheOptionsAndClosesBackToThem) {
  CCreditsWindow* credits = CCreditsWindow::GetInstance();
  ASSERT_EQ(credits->Load(L"Data/Interface/CreditsWindow.xml", 9), 0) << Log();
  EXPECT_NE(credits->GetChild(L"BtnClose"), nullptr);
  Interface::COptionsMenu* options = Interface::COptionsMenu::GetInstance();
  CWindowStack* stack = CWindowStack::GetInstance();
  // The options are pushed without loading a form, since only their place in the stack is tested.
  stack->PushTop(options);
  stack->PushTop(credits);
  Frames(30);
  ASSERT_EQ(stack->GetWindows().size(), 2u);
  EXPECT_EQ(stack->GetWindows().back(), credits) << "the credits on top";
  EXPECT_EQ(credits->GetState(), Interface::CAnimatedWindow::kOpen);
  Command(L"CRW_Close");
  // The command only starts the closing; the window leaves the stack during the frames that
  // follow.
  EXPECT_EQ(credits->GetState(), Interface::CAnimatedWindow::kClosing);
  Frames(30);
  EXPECT_FALSE(stack->Contains(credits));
  ASSERT_EQ(stack->GetWindows().size(), 1u);
  EXPECT_EQ(stack->GetWindows().back(), options) << "back to the options, still open";
}

}  // namespace
