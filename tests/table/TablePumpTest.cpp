// Presses on the table made the way a player makes them: the real pointer moves over a window
// of 640 by 480, button events go through the os layer's message pump to the engine mouse on
// the fake clock, and the cursor the table gets reads the mouse's position (the table's x
// and z are the window's pixels about its centre). The table's own hit tests resolve them.
#include <gtest/gtest.h>

#include <memory>

#include "TableFixture.h"
#include "core/InputMouseWinPC.h"
#include "platform/os/CursorOs.h"
#include "platform/os/InputOs.h"
#include "platform/os/WindowOs.h"
#include "support/TestSupport.h"
#include "engine-window/GameWindow.h"

using V = zelmath::Vec3<float>;

namespace {

const int kWidth = 640, kHeight = 480;

// The level scene's cursor in table space, from the mouse's position in the window.
struct SMouseCursor : ITableCursor {
  zelcore::CBaseInputMouse* mouse = nullptr;
  V GetPosition3D(int) const override {
    const V p = mouse->GetMousePosition();
    return V(p.x - kWidth / 2, 0.0f, kHeight / 2 - p.y);
  }
  void SetPosition3D(const V&, int) override {}
};

class CTablePumpTest : public play_test::CTableTest {
 protected:
  void SetUp() override {
    REQUIRE_DISPLAY();
    m_clock = std::make_unique<moru_test::CFakeClock>();
    moru_test::OpenInputWindow(L"Table", kWidth, kHeight, &m_window, &m_mouse, &m_keyboard);
    m_cursor.mouse = m_mouse;
  }
  void TearDown() override { moru_test::CloseInputWindow(); }
  // One frame of the main loop: messages, the input's update, the table's update.
  void Tick() {
    moru_test::InputFrame(*m_clock, 1.0 / 60.0, m_mouse, m_keyboard);
    table.Update(1.0f / 60.0f, &m_cursor);
  }
  void Wait(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) Tick();
  }
  // The pixel of a table point, the real pointer moved there with its motion event.
  POINT Pixel(const V& p) { return POINT{static_cast<LONG>(p.x + kWidth / 2), static_cast<LONG>(kHeight / 2 - p.z)}; }
  void MoveTo(const V& at) {
    const POINT pixel = Pixel(at);
    POINT screen = pixel;
    zelos::ClientToScreen(m_window, &screen);
    zelos::SetCursorPos(screen.x, screen.y);
    zelos::InjectMouseMove(pixel.x, pixel.y);
  }
  // A click: down in one frame, up in the next.
  void Click(const V& at, int clicks = 1) {
    MoveTo(at);
    const POINT pixel = Pixel(at);
    zelos::InjectMouseButton(0, true, pixel.x, pixel.y, clicks);
    Tick();
    zelos::InjectMouseButton(0, false, pixel.x, pixel.y, clicks);
    Tick();
  }

  std::unique_ptr<moru_test::CFakeClock> m_clock;
  HWND m_window = nullptr;
  zelcore::CInputMouseWinPC* m_mouse = nullptr;
  zelcore::CInputKeyboardWinPC* m_keyboard = nullptr;
  SMouseCursor m_cursor;
};

}  // namespace

TEST_F(CTablePumpTest, ClicksPlayShakeAndDrawThroughTheMessagePump) {
  // 5, 9 and 7 on the row at z 100; the stock a 2 (the deck place at (300, -300) lies outside
  // the window, so the stock is moved into it); the open card a 6.
  DealRow({L"Card_1", L"Card_2", L"Card_3"}, {{1, 5, 0, 0}, {2, 9, 0, 0}, {3, 7, 0, 0}, {4, 2, 0, 0}, {1, 6, 0, 0}});
  const V deck(250.0f, 0.0f, -180.0f);
  const_cast<ITablePlace*>(table.GetDeckModel())->SetPosition3D(deck);

  Click(table.GetPlaces()[1]->GetPosition3D());  // the 9 on the 6: a shake
  EXPECT_TRUE(OnPlace(2)->IsMissedMove());
  EXPECT_EQ(Count(L"Karta_podergivayutsya"), 1);

  Click(table.GetPlaces()[0]->GetPosition3D() + V(10, 0, 20));  // the 5 on the 6
  EXPECT_EQ(OnPlace(1), nullptr);
  EXPECT_EQ(table.GetOpenPile().front().GetValue(), 5);
  Wait(1.0f);

  // Hovering shows the glow; the pointer alone presses nothing.
  MoveTo(table.GetPlaces()[2]->GetPosition3D());
  Wait(0.3f);
  EXPECT_GT(OnPlace(3)->GetHoverGlow(), 0.0f);
  EXPECT_NE(OnPlace(3), nullptr);

  Click(deck);
  EXPECT_EQ(table.GetOpenPile().front().GetValue(), 2);
  EXPECT_TRUE(table.GetStock().empty());
  EXPECT_EQ(panel.resets, 1);
}

TEST_F(CTablePumpTest, ADoubleClickHurriesTheDeal) {
  DealRow({L"Card_1", L"Card_2", L"Card_3"}, {{1, 5, 0, 0}, {2, 9, 0, 0}, {3, 7, 0, 0}, {4, 2, 0, 0}, {1, 6, 0, 0}});
  auto framesToDeal = [&](bool doubleClick) {
    table.StartLevel(0, false, true);
    EXPECT_FALSE(table.IsDealt());
    Tick();
    if (doubleClick) {
      Click(V(0, 0, 0));
      Click(V(0, 0, 0), 2);
    }
    int frames = 0;
    while (!table.IsDealt() && frames < 600) {
      Tick();
      ++frames;
    }
    return frames;
  };
  const int undisturbed = framesToDeal(false);
  // 2.6 s of table time at double speed.
  EXPECT_NEAR(undisturbed, 78, 2);
  EXPECT_LT(framesToDeal(true), 10);
}
