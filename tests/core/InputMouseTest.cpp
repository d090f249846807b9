/*
 * Feeds pointer events to the mouse logic and checks buttons, wheel, position, touches and pinch
 * zoom frame by frame. OnPointer() queues an event, and it takes effect when Frame() has advanced
 * the fake clock and run PreCallbacksUpdate() and then Update(). The pointer id decides what an
 * event drives: in these tests 1 is button 1, 7 the wheel, 8 the mouse pointer with button 0, and
 * 9 to 12 are touches. Times are measured between frames, not between the calls that queue the
 * events.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/BaseInputMouse.h"
#include "support/TestSupport.h"

using namespace zelcore;

namespace {

// The base logic with a platform that has no cursor of its own.
class CTestMouse : public CBaseInputMouse {
 public:
  void SetPosition(const zelmath::Vec3<float>&) override {}
  void SetPosition(const zelmath::Vec2<float>&) override {}
  // A fixed answer, so that no test depends on a real window or cursor.
  bool IsCursorInWindow() override { return true; }
};

class InputMouseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_mouse = std::make_unique<CTestMouse>();
    m_mouse->Init();
  }
  void Frame(double seconds) {
    m_clock.Advance(seconds);
    m_mouse->PreCallbacksUpdate();
    m_mouse->Update();
  }
  // In flags, 1 means down, 2 means up and 0 a plain move. For the wheel x carries the delta and
  // not a position.
  void Event(uint32_t id, int x, int y, uint8_t flags) {
    SUpdatePointerInfo e;
    e.id = id;
    e.x = x;
    e.y = y;
    e.flags = flags;
    m_mouse->OnPointer(&e);
  }
  // The position stays the same, so only the button changes.
  void Left(bool down) { Event(8, 10, 10, down ? 1 : 2); }

  moru_test::CFakeClock m_clock;
  std::unique_ptr<CTestMouse> m_mouse;
};

TEST_F(InputMouseTest, PressesTwoTenthsApartAreADoubleClick) {
  Left(true);
  Frame(0.1);
  EXPECT_TRUE(m_mouse->IsButton(0, BUTTON_STATE_PRESSED));
  EXPECT_FALSE(m_mouse->IsButton(0, BUTTON_STATE_DOUBLE));
  Left(false);
  Frame(0.1);
  EXPECT_TRUE(m_mouse->IsButton(0, BUTTON_STATE_RELEASED));
  Left(true);
  Frame(0.1);  // 0.2 s after the first press
  EXPECT_TRUE(m_mouse->IsButton(0, BUTTON_STATE_DOUBLE));
}

// With the test above, this puts the limit for a double click between 0.2 and 0.4 s, measured from
// press to press.
TEST_F(InputMouseTest, PressesFourTenthsApartAreNot) {
  Left(true);
  Frame(0.1);
  Left(false);
  Frame(0.1);
  Frame(0.1);
  Frame(0.1);
  Left(true);
  Frame(0.1);  // 0.4 s after the first press
  EXPECT_TRUE(m_mouse->IsButton(0, BUTTON_STATE_PRESSED));
  EXPECT_FALSE(m_mouse->IsButton(0, BUTTON_STATE_DOUBLE));
  Left(false);
  Frame(0.1);
  // The late press was no double click, but it counts as the first of a new pair, and this one
  // follows it by 0.2 s.
  Left(true);
  Frame(0.1);  // the second press started a new pair
  EXPECT_TRUE(m_mouse->IsButton(0, BUTTON_STATE_DOUBLE));
}

TEST_F(InputMouseTest, HeldOneSecondIsALongPress) {
  Left(true);
  Frame(0.25);
  uint8_t list[8];
  // The list holds button numbers and is closed with 0x0F, since 0 is itself a valid button.
  ASSERT_TRUE(m_mouse->GetButton(list, 8, BUTTON_STATE_HELD));  // includes the just pressed
  EXPECT_EQ(list[0], 0);
  EXPECT_EQ(list[1], 0x0F);
  // Three frames bring the hold to 0.75 s and the one after the loop to exactly 1.0 s. 0.25 is
  // exact in binary, so the border is met without rounding.
  for (int i = 1; i <= 3; ++i) {
    Frame(0.25);
    EXPECT_FALSE(m_mouse->IsButton(0, BUTTON_STATE_LONG)) << i;
  }
  Frame(0.25);  // held 1.0 s
  EXPECT_TRUE(m_mouse->IsButton(0, BUTTON_STATE_LONG));
  EXPECT_FALSE(m_mouse->GetButton(list, 8, BUTTON_STATE_LONG));  // the list wants more than 1 s
  // At 1.25 s the button is past the border for the list as well.
  Frame(0.25);
  ASSERT_TRUE(m_mouse->GetButton(list, 8, BUTTON_STATE_LONG));
  EXPECT_EQ(list[0], 0);
  EXPECT_TRUE(m_mouse->IsButton(0, BUTTON_STATE_HELD));
}

TEST_F(InputMouseTest, PressAndReleaseOfAButtonInOneFrameAreSeenInTwo) {
  Event(1, 0, 0, 1);
  Event(1, 0, 0, 2);
  Frame(0.1);
  EXPECT_TRUE(m_mouse->IsButton(1, BUTTON_STATE_PRESSED));
  Frame(0.1);
  EXPECT_TRUE(m_mouse->IsButton(1, BUTTON_STATE_RELEASED));
  EXPECT_FALSE(m_mouse->IsButton(9, BUTTON_STATE_PRESSED));  // no such button: logged
}

TEST_F(InputMouseTest, WheelGivesItsDelta) {
  Event(7, 120, 0, 1);
  Frame(0.1);
  EXPECT_FLOAT_EQ(m_mouse->GetDeltaMouseMove().z, 120.0f);
  EXPECT_TRUE(m_mouse->IsMouseMove());
  // The wheel delta belongs to the frame that took the event; without a new one it falls back to
  // 0.
  Frame(0.1);
  EXPECT_FLOAT_EQ(m_mouse->GetDeltaMouseMove().z, 0.0f);
}

TEST_F(InputMouseTest, MousePointerMovesThePosition) {
  Event(8, 30, 40, 0);
  Event(8, 50, 60, 0);  // replaces the queued move
  Frame(0.1);
  EXPECT_FLOAT_EQ(m_mouse->GetMousePosition().x, 50.0f);
  EXPECT_FLOAT_EQ(m_mouse->GetMousePosition().y, 60.0f);
  EXPECT_FLOAT_EQ(m_mouse->GetDeltaMouseMove().x, 50.0f);  // from (0, 0)
  // The delta is taken from the position of the frame before: 55 - 50 = 5 and 58 - 60 = -2.
  Event(8, 55, 58, 0);
  Frame(0.1);
  EXPECT_FLOAT_EQ(m_mouse->GetDeltaMouseMove().x, 5.0f);
  EXPECT_FLOAT_EQ(m_mouse->GetDeltaMouseMove().y, -2.0f);
}

TEST_F(InputMouseTest, TwoTouchesMovingApartPinchZoom) {
  Event(9, 100, 100, 0x11);
  Event(10, 200, 100, 0x11);
  Frame(0.1);
  EXPECT_EQ(m_mouse->GetNumTouches(), 2);
  EXPECT_TRUE(m_mouse->IsZoom());
  EXPECT_FLOAT_EQ(m_mouse->GetZoom(), 1.0f);
  EXPECT_TRUE(m_mouse->IsActiveTouch());
  // The touches were 100 apart when the pinch began and are 200 apart now, so the zoom is 200 /
  // 100 = 2 and has changed by 1 since the last frame.
  Event(9, 50, 100, 0x10);
  Event(10, 250, 100, 0x10);
  Frame(0.1);
  EXPECT_FLOAT_EQ(m_mouse->GetZoom(), 2.0f);
  EXPECT_FLOAT_EQ(m_mouse->GetDeltaZoom(), 1.0f);
  // The center is the midpoint of the touches: (50 + 250) / 2 = 150.
  EXPECT_FLOAT_EQ(m_mouse->GetZoomCenter().x, 150.0f);
  EXPECT_FLOAT_EQ(m_mouse->GetZoomCenter().y, 100.0f);
  // One touch alone is no pinch, so the zoom ends and its factor goes back to 1.
  Event(10, 250, 100, 0x12);  // lifted
  Frame(0.1);
  EXPECT_FALSE(m_mouse->IsZoom());
  EXPECT_FLOAT_EQ(m_mouse->GetZoom(), 1.0f);
}

TEST_F(InputMouseTest, ThreeTouchesUseTheMeanTriangleArea) {
  Event(9, 0, 0, 1);
  Event(10, 100, 0, 1);
  Event(11, 0, 100, 1);
  Frame(0.1);
  ASSERT_TRUE(m_mouse->IsZoom());
  // The legs grow from 100 to 200, so the area goes from 100 * 100 / 2 to 200 * 200 / 2. Area
  // grows with the square of the length, which is why doubled sides give 4 here and not 2 as with
  // two touches.
  Event(10, 200, 0, 0);
  Event(11, 0, 200, 0);
  Frame(0.1);
  EXPECT_FLOAT_EQ(m_mouse->GetZoom(), 4.0f);  // one triangle, area 5000 then 20000
}

TEST_F(InputMouseTest, SilentTouchIsFreedInTheEleventhFrame) {
  Event(9, 10, 10, 0);  // a touch that moves is down
  Frame(0.1);
  ASSERT_EQ(m_mouse->GetActiveNumTouches(), 1);
  for (int frame = 1; frame <= 11; ++frame) {
    // Touch 9 sends nothing more. Its position holds for ten frames and reads 0 in the eleventh,
    // once its record is freed.
    Event(8, frame, 0, 0);  // other events keep the walk going
    Frame(0.1);
    EXPECT_EQ(m_mouse->GetTouchPosition(9).x, frame < 11 ? 10.0f : 0.0f) << frame;
  }
}

TEST_F(InputMouseTest, TouchRecordsIdsAndInactiveTouches) {
  Event(9, 10, 10, 1);
  Event(12, 20, 20, 1);
  Event(0xFFFFFFFFu, 5, 5, 1);  // not a pointer id: ignored
  Frame(0.1);
  EXPECT_EQ(m_mouse->GetActiveNumTouches(), 2);
  EXPECT_EQ(m_mouse->GetIdTouch(0), 9u);
  EXPECT_EQ(m_mouse->GetIdTouch(1), 12u);
  // An index without a touch gives 0xFFFFFFFF, which is why that value cannot serve as a pointer
  // id.
  EXPECT_EQ(m_mouse->GetIdTouch(2), 0xFFFFFFFFu);
  // The first argument is the state and the second the pointer id: 1 in the frame where the touch
  // goes down, 2 in the frame after it.
  EXPECT_TRUE(m_mouse->IsStateTouch(1, 12));
  Frame(0.1);
  EXPECT_TRUE(m_mouse->IsStateTouch(2, 12));
  // Both touches are silent from here on and lose one in age with each frame, so they are freed
  // together by the third call.
  m_mouse->ClearInActiveTouch();  // age 0: kept
  Frame(0.1);
  m_mouse->ClearInActiveTouch();  // age -1: kept
  EXPECT_EQ(m_mouse->GetActiveNumTouches(), 2);
  Frame(0.1);
  m_mouse->ClearInActiveTouch();  // age -2: freed
  EXPECT_EQ(m_mouse->GetActiveNumTouches(), 0);
  // A freed touch reads as position 0 instead of its last one.
  EXPECT_FLOAT_EQ(m_mouse->GetTouchPosition(9).x, 0.0f);
}

TEST_F(InputMouseTest, StacksAndForcedStates) {
  // False replaces the radius and true saves the old one first, so the pop drops 9 and brings back
  // 5.
  m_mouse->SetRadiusTouchPick(5.0f, false);
  m_mouse->SetRadiusTouchPick(9.0f, true);
  m_mouse->PopRadiusTouchPick();
  EXPECT_FLOAT_EQ(m_mouse->GetRadiusTouchPick(), 5.0f);
  m_mouse->PopRadiusTouchPick();  // empty: nothing
  EXPECT_FLOAT_EQ(m_mouse->GetRadiusTouchPick(), 5.0f);
  m_mouse->PopStackVisibleSystemCursor(true);  // empty: nothing
  EXPECT_TRUE(m_mouse->GetVisibleSystemCursor());
  m_mouse->SetStateButton(9, BUTTON_STATE_HELD, false);  // no such button: logged, nothing set
  EXPECT_FALSE(m_mouse->IsButton(1, BUTTON_STATE_PRESSED));  // where held[9] would land
  // States set by hand show at once, without a frame.
  m_mouse->SetStateButton(2, BUTTON_STATE_PRESSED, false);
  EXPECT_TRUE(m_mouse->IsButton(2, BUTTON_STATE_PRESSED));
  m_mouse->ClearStateButton(2, BUTTON_STATE_PRESSED);
  EXPECT_FALSE(m_mouse->IsButton(2, BUTTON_STATE_PRESSED));
  m_mouse->SetStateButton(2, BUTTON_STATE_PRESSED, true);
  EXPECT_TRUE(m_mouse->IsButton(2, BUTTON_STATE_PRESSED));
  // The pressed state set above does not outlast the next frame.
  Frame(0.1);
  EXPECT_FALSE(m_mouse->IsButton(2, BUTTON_STATE_PRESSED));
  EXPECT_FALSE(m_mouse->IsAnyButton());
}

}  // namespace
