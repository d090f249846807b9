/*
 * Feeds key and character events to the keyboard and checks the states that each frame shows. Key
 * events wait until a frame runs PreCallbacksUpdate() and then Update(), with the time taken from
 * a fake clock that is advanced first. Several events of one key are spread over successive
 * frames, so that a quick tap is not lost, while different keys can change in the same frame.
 * Characters have a queue of their own, which is read without a frame.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/InputKeyboardWinPC.h"
#include "support/TestSupport.h"

using namespace zelcore;

namespace {

// The base keyboard keeps what OnKey applies (the platform form re-reads the polled state).
class InputKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_keyboard = std::make_unique<CBaseInputKeyboard>();
    m_keyboard->Init();
  }
  void Frame(double seconds) {
    m_clock.Advance(seconds);
    m_keyboard->PreCallbacksUpdate();
    m_keyboard->Update();
  }
  void Key(int key, bool down) {
    SUpdateKeyInfo info;
    info.key = key;
    // 1 reports the key as pressed, 2 as released.
    info.flags = down ? 1 : 2;
    m_keyboard->OnKey(&info);
  }

  // Declared before the keyboard, so the clock is still there while the keyboard is destroyed.
  moru_test::CFakeClock m_clock;
  std::unique_ptr<CBaseInputKeyboard> m_keyboard;
};

TEST_F(InputKeyboardTest, PressAndReleaseInOneFrameAreSeenInTwo) {
  Key('A', true);
  Key('A', false);
  Frame(0.125);
  EXPECT_TRUE(m_keyboard->IsVKey('A', KEY_STATE_PRESSED));
  EXPECT_FALSE(m_keyboard->IsVKey('A', KEY_STATE_RELEASED));
  EXPECT_EQ(m_keyboard->GetCountVKeyDown(), 1);
  Frame(0.125);
  EXPECT_TRUE(m_keyboard->IsVKey('A', KEY_STATE_RELEASED));
  EXPECT_FALSE(m_keyboard->IsVKey('A', KEY_STATE_PRESSED));
  Frame(0.125);
  EXPECT_TRUE(m_keyboard->IsVKey('A', KEY_STATE_UP));
}

TEST_F(InputKeyboardTest, RepeatTicksFromTheFourthFrameOfAnEighthSecond) {
  Key('B', true);
  Frame(0.125);
  ASSERT_TRUE(m_keyboard->IsVKey('B', KEY_STATE_PRESSED));
  // The press is seen in the frame before the loop, so frame 4 comes 4 * 0.125 = 0.5 s after it.
  // 0.125 is exact in binary, so the sums do not round and the border falls on the same frame in
  // each run.
  for (int frame = 1; frame <= 8; ++frame) {
    Frame(0.125);
    EXPECT_TRUE(m_keyboard->IsVKey('B', KEY_STATE_HELD)) << frame;
    EXPECT_EQ(m_keyboard->IsVKey('B', KEY_STATE_REPEAT), frame >= 4) << frame;
  }
}

TEST_F(InputKeyboardTest, RepeatedKeyDownsCollapse) {
  // If each of the three presses took a frame, the release would show only in the fourth; here it
  // shows in the second.
  Key('C', true);
  Key('C', true);
  Key('C', true);
  Key('C', false);
  Frame(0.1);
  Frame(0.1);  // the release is the second event: it came through, not a copy of the press
  EXPECT_TRUE(m_keyboard->IsVKey('C', KEY_STATE_RELEASED));
}

TEST_F(InputKeyboardTest, CharactersQueue) {
  m_keyboard->OnChar(0x00E9);  // é
  m_keyboard->OnChar(13);      // Enter
  EXPECT_EQ(m_keyboard->GetChar(), static_cast<wchar_t>(0x00E9));
  EXPECT_EQ(m_keyboard->GetCharW(), static_cast<wchar_t>(13));
  EXPECT_EQ(m_keyboard->GetChar(), 0);
  m_keyboard->OnChar(0x00E9);
  // char may be signed, so the value is cast before it is compared with 0xE9.
  EXPECT_EQ(static_cast<unsigned char>(m_keyboard->GetCharA()), 0xE9u);  // Latin-1
  // The queue keeps 100 characters. The 101st pushes out the oldest, "a", and "b" becomes the
  // first.
  for (int i = 0; i < 101; ++i) m_keyboard->OnChar(static_cast<wchar_t>(L'a' + i % 26));
  EXPECT_EQ(m_keyboard->GetChar(), L'b');  // the first of the 101 was dropped
}

TEST_F(InputKeyboardTest, BackspaceAndLineFeedBecomeKeys) {
  // Neither character enters the queue. 8 becomes a press of key 8 and 10 a press of key 13, both
  // seen after the next frame.
  m_keyboard->OnChar(8);
  m_keyboard->OnChar(10);  // Ctrl+Enter
  EXPECT_EQ(m_keyboard->GetChar(), 0);
  Frame(0.1);
  EXPECT_TRUE(m_keyboard->IsVKey(8, KEY_STATE_PRESSED));
  EXPECT_TRUE(m_keyboard->IsVKey(13, KEY_STATE_PRESSED));
}

TEST_F(InputKeyboardTest, ListsCountsAndConsumedStates) {
  Frame(0.1);
  EXPECT_EQ(m_keyboard->GetCount(KEY_STATE_UP), 255);
  EXPECT_FALSE(m_keyboard->IsAnyVKeys());
  uint8_t keys[256];
  EXPECT_FALSE(m_keyboard->GetVKeys(nullptr, 256, KEY_STATE_UP));
  EXPECT_FALSE(m_keyboard->GetVKeys(keys, 256, KEY_STATE_PRESSED));
  // A marker that shows whether the call touches the buffer.
  keys[0] = 0x55;
  EXPECT_FALSE(m_keyboard->GetVKeys(keys, 0, KEY_STATE_UP));  // no room: nothing written
  EXPECT_EQ(keys[0], 0x55);
  Key('D', true);
  Key('E', true);
  Frame(0.1);
  EXPECT_TRUE(m_keyboard->IsAnyVKeys());
  // Held includes keys pressed in this very frame. The list holds key codes and is closed with 0.
  ASSERT_TRUE(m_keyboard->GetVKeys(keys, 256, KEY_STATE_HELD));
  EXPECT_EQ(keys[0], 'D');
  EXPECT_EQ(keys[1], 'E');
  EXPECT_EQ(keys[2], 0);
  // For this state the buffer is filled in another way: the key code is the index, and 0x80 marks
  // a key that is down.
  ASSERT_TRUE(m_keyboard->GetVKeys(keys, 256, KEY_STATE_DOWN));  // the raw states
  EXPECT_EQ(keys[static_cast<int>('D')], 0x80);
  // Clearing the pressed state uses up only that one; the key itself stays down.
  m_keyboard->ClearStateVKey('D', KEY_STATE_PRESSED);
  EXPECT_FALSE(m_keyboard->IsVKey('D', KEY_STATE_PRESSED));
  EXPECT_TRUE(m_keyboard->IsVKey('D', KEY_STATE_DOWN));
  // After the next frame the key is up although no release event was sent.
  m_keyboard->PushAllClearState();
  Frame(0.1);
  EXPECT_FALSE(m_keyboard->IsVKey('D', KEY_STATE_DOWN));
}

TEST(InputKeyboardWinPCTest, SingletonPollsThePlatformState) {
  moru_test::CFakeClock clock;
  CBaseInputKeyboard* keyboard = CGlobalKeyboardGetInstance();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard, CGlobalKeyboardGetInstance2());
  SUpdateKeyInfo info;
  // Polling cannot report this key as down, so the pressed state below can only come from the
  // queued event.
  info.key = 205;  // 200 to 210 are forced up
  info.flags = 1;
  keyboard->OnKey(&info);
  keyboard->PreCallbacksUpdate();
  keyboard->Update();
  EXPECT_TRUE(keyboard->IsVKey(205, KEY_STATE_PRESSED));  // the event comes after the forcing
  // The instance is global, so it is destroyed before the local clock goes away and before another
  // test could find key 205 pressed.
  GlobalKeyboardDestroy();
}

}  // namespace
