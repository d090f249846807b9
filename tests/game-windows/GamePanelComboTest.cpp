// The in-level panel's combo from the starter pack: the numbered sounds counting cards in flight,
// a stock card ending the combo before a flying card counts, the short fly-off and the bonus
// (counting up, holding, flying to the points, booked with its delay), a combo ending during a
// bonus, the multiplier, the combo scale's speed, halving, pulse and drain, the greetings of
// every third card; and the greeting flights' arc.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/Random.h"
#include "gui/GUILabel.h"
#include "support/TestSupport.h"
#include "windows/FlyingIcon.h"
#include "windows/GamePanel.h"
#include "game-windows/PackWindowFixture.h"
#include "windows/WindowSound.h"

namespace {

using Interface::CGamePanel;
// The sixtieths are summed as floats, so 60 of them need not reach exactly 1; several checks below
// allow a frame more for this.
const float kFrame = 1.0f / 60.0f;

std::vector<std::wstring> gSounds;
void Record(const std::wstring& request) { gSounds.push_back(request); }

class GamePanelComboTest : public windows_test::CPackWindowTest {
 protected:
  // ResetScales gives every test the same start for the scales after the panel is loaded and put
  // on the stack.
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    gSounds.clear();
    Interface::SetWindowSoundListener(&Record);
    m_panel = CGamePanel::GetInstance();
    ASSERT_EQ(m_panel->Load(L"Data/Interface/GamePanel.xml", 9), 0) << Log();
    CWindowStack::GetInstance()->PushTop(m_panel);
    m_panel->ResetScales(10000);
  }
  void TearDown() override {
    Interface::SetWindowSoundListener(nullptr);
    CGamePanel::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  // Updates the panel directly and not through the stack, so n frames advance its clocks by n
  // sixtieths of a second.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) m_panel->Update(kFrame, nullptr);
  }
  // Cards played with no flight left, each counted before the next.
  void Count(int cards) {
    // AddCombo only sends a card off; it counts at an update, even with a flight time of 0. The
    // frame after each card lands it before the next one is added.
    for (int i = 0; i < cards; ++i) {
      m_panel->AddCombo(0.0f);
      Frames(1);
    }
  }
  std::wstring Text(const wchar_t* name) const {
    auto* label = dynamic_cast<zelgame::CGUILabel*>(m_panel->GetChild(name));
    return label && label->GetText() ? label->GetText() : L"(none)";
  }
  zelgame::CGUIBaseObject* Anim() const { return m_panel->GetChild(L"LblNumberAnim"); }
  int Flying() const {
    int n = 0;
    for (int i = 0; i < CGamePanel::kFlightCount; ++i) n += m_panel->GetFlight(i).IsFlying() ? 1 : 0;
    return n;
  }
  // The getter returns a const scale; the cast lets a test set a fill without playing cards up to
  // it.
  void SetFill(float fill) { const_cast<Interface::SPanelScale&>(m_panel->GetComboScale()).SetFill(fill); }
  CGamePanel* m_panel = nullptr;
};

TEST_F(GamePanelComboTest, SoundsCountCardsInFlightAndAStockCardResetsFirst) {
  // No frame runs between the cards, so all 22 are in flight and the count stays 0. The sound
  // number rises with each card and stops at 21.
  for (int i = 0; i < 22; ++i) m_panel->AddCombo(5.0f);
  ASSERT_EQ(gSounds.size(), 22u);
  EXPECT_EQ(gSounds[0], L"+Effekt_01");
  EXPECT_EQ(gSounds[9], L"+Effekt_10");
  EXPECT_EQ(gSounds[20], L"+Effekt_21");
  EXPECT_EQ(gSounds[21], L"+Effekt_21") << "the 22nd card";
  EXPECT_EQ(m_panel->GetComboCount(), 0) << "none has landed";

  // Three counted, a fourth in the air when the stock card is drawn: it counts for the new combo.
  m_panel->ResetScales(10000);
  // Six seconds outlast the flights of 5 s. ResetScales did not drop the flying cards, so all 22
  // still land.
  Frames(60 * 6);
  EXPECT_EQ(m_panel->GetComboCount(), 22);
  m_panel->ResetCombo();
  // Ending a combo of 22 starts a bonus; five seconds let it run out, so that it does not mix with
  // the short fly-off tested next.
  Frames(60 * 5);
  gSounds.clear();
  Count(3);
  EXPECT_EQ(m_panel->GetComboCount(), 3);
  EXPECT_EQ(Text(L"LblNumber"), L"3");
  m_panel->AddCombo(0.5f);
  // Three counted cards and this one in flight give number 4.
  EXPECT_EQ(gSounds.back(), L"+Effekt_04");
  m_panel->ResetCombo();
  EXPECT_EQ(gSounds.back(), L"+Obnulenie_chisla");
  EXPECT_EQ(m_panel->GetComboCount(), 0);
  EXPECT_EQ(Text(L"LblNumber"), L"0");
  EXPECT_EQ(Text(L"LblNumberAnim"), L"3");
  EXPECT_TRUE(m_panel->IsShortComboRunning());
  // 40 frames are 0.67 s, longer than the card's flight of 0.5 s.
  Frames(40);
  EXPECT_EQ(m_panel->GetComboCount(), 1) << "the flying card landed in the new combo";
  m_panel->AddCombo(0.0f);
  EXPECT_EQ(gSounds.back(), L"+Effekt_02");
  // No count, no reset sound.
  m_panel->ResetScales(10000);
  gSounds.clear();
  m_panel->ResetCombo();
  EXPECT_TRUE(gSounds.empty());
}

TEST_F(GamePanelComboTest, FiveCardsFlyOffShortSixPayTheBonus) {
  const struct {
    const char* name;
    int cards;
    bool bonus;
  } cases[] = {{"five: the short fly-off", 5, false}, {"six: the bonus of 150", 6, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_panel->ResetScales(10000);
    // Lets flights and animations left by the case before run out, so the fly-off checked here is
    // this case's own.
    Frames(60 * 5);
    m_panel->SetPoints(1000, 0.0f);
    Frames(30);
    Count(c.cards);
    m_panel->ResetCombo();
    EXPECT_EQ(m_panel->IsComboBonusRunning(), c.bonus);
    EXPECT_EQ(m_panel->IsShortComboRunning(), !c.bonus);
    const auto p0 = m_panel->GetComboLabelPosition();
    if (!c.bonus) {
      Frames(30);
      EXPECT_NEAR(Anim()->GetAlpha(), 0.5f, 0.02f) << "fading over a second";
      // Half a second in, the label has moved by 100 sin(45 degrees), about 70.7 units, from where
      // the counter stood.
      EXPECT_NEAR(Anim()->GetPosition3D().x, p0.x + 100.0f * std::sin(0.25f * 3.14159f), 2.0f);
      // 61 frames in all, one more than a second, as the summed sixtieths may stay just below 1.
      Frames(31);
      EXPECT_FALSE(m_panel->IsShortComboRunning());
      EXPECT_FLOAT_EQ(Anim()->GetAlpha(), 0.0f);
      EXPECT_EQ(m_panel->GetPoints(), 1000) << "no bonus";
      continue;
    }
    EXPECT_EQ(m_panel->GetComboBonusCount(), 6);
    Frames(1);
    // The number climbs from the count to 25 times the count over a second: for six cards, from 6
    // to 150. After one frame it is (1 + 0.4) x 6 = 8.4, shown as 8.
    EXPECT_EQ(Text(L"LblNumberAnim"), std::to_wstring(int((1.0f + 24.0f * kFrame) * 6.0f)));
    Frames(29);
    // Half way the number is (1 + 12) x 6 = 78, and the scale is about 1 + 2 x (1 - 0.707) = 1.59.
    EXPECT_NEAR(std::stoi(Text(L"LblNumberAnim")), 78, 2) << "counting up at half time";
    EXPECT_NEAR(Anim()->GetScale().x, 1.0f + 2.0f * (1.0f - std::cos(0.25f * 3.14159f)), 0.05f);
    EXPECT_EQ(m_panel->GetPoints(), 1000);
    // One second of frames (the clock's sum of sixtieths stays a hair below 1), then the end.
    Frames(30);
    EXPECT_EQ(m_panel->GetPoints(), 1000);
    Frames(1);
    EXPECT_EQ(Text(L"LblNumberAnim"), L"150");
    EXPECT_EQ(m_panel->GetPoints(), 1150) << "booked at the end of the count";
    EXPECT_NEAR(m_panel->GetPointsClock(), -1.0f, 0.02f) << "with the delay 1.0";
    const auto held = Anim()->GetPosition3D();
    // 29 frames stay just inside the hold of 30, so the label must not have moved yet.
    Frames(29);
    EXPECT_FLOAT_EQ(Anim()->GetPosition3D().x, held.x) << "the 0.5 s hold";
    const auto points = m_panel->GetChild(L"LblPointsNumber")->GetPosition3D();
    Frames(16);
    EXPECT_LT((Anim()->GetPosition3D() - points).Length(), (held - points).Length() * 0.6f) << "on its way to the points";
    Frames(13);
    // Rounding decides which frame brings the clock to its end at 3, so up to three more are
    // allowed. The bound also keeps a stopped clock from hanging the test.
    for (int i = 0; i < 3 && m_panel->GetComboNumberClock() < 2.999f; ++i) Frames(1);
    EXPECT_LT((Anim()->GetPosition3D() - points).Length(), 3.0f) << "at the points";
    EXPECT_NEAR(Anim()->GetScale().x, 1.0f, 0.02f);
    for (int i = 0; i < 3 && m_panel->IsComboBonusRunning(); ++i) Frames(1);
    EXPECT_FALSE(m_panel->IsComboBonusRunning());
    EXPECT_FLOAT_EQ(Anim()->GetAlpha(), 0.0f);
    EXPECT_EQ(m_panel->GetComboBonusCount(), 0);
    Frames(60);
    EXPECT_EQ(Text(L"LblPointsNumber"), L"1150") << "the label takes the bonus a second later";
  }
}

TEST_F(GamePanelComboTest, ACombosEndDuringABonusWaitsOrTakesTheNewCount) {
  // The second combo always ends while the bonus of the first six cards is still counting. Two
  // cards earn only a short fly-off, which waits and leaves the bonus count at 6; seven earn a
  // bonus of their own, so the running one takes over 7.
  const struct {
    const char* name;
    int second;
    bool shortAfter;
    int bonusCount;
  } cases[] = {{"a short one waits for the bonus", 2, true, 6}, {"a second bonus takes its count", 7, false, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    m_panel->ResetScales(10000);
    Frames(60 * 5);
    Count(6);
    m_panel->ResetCombo();
    Frames(20);
    const float clock = m_panel->GetComboNumberClock();
    Count(c.second);
    m_panel->ResetCombo();
    EXPECT_EQ(Text(L"LblNumberAnim"), std::to_wstring(c.second)) << "the new count at once";
    EXPECT_GT(m_panel->GetComboNumberClock(), clock) << "the bonus goes on with its clock";
    EXPECT_EQ(m_panel->GetComboBonusCount(), c.bonusCount);
    EXPECT_EQ(m_panel->IsShortComboRunning(), c.shortAfter);
    // The short fly-off is flagged from the moment its combo ends but has not run during the
    // bonus, so the flag must still be set when the bonus stops.
    for (int i = 0; i < 400 && m_panel->IsComboBonusRunning(); ++i) Frames(1);
    EXPECT_EQ(m_panel->IsShortComboRunning(), c.shortAfter) << "the short fly-off after the bonus";
  }
}

TEST_F(GamePanelComboTest, TheScaleMultipliesMovesHalvesPulsesAndDrains) {
  EXPECT_FLOAT_EQ(m_panel->GetComboMultiplier(), 1.0f);
  SetFill(1.0f);
  // The multiplier is 1 + 1.5 x fill: 2.5 at full, 1.75 at half and 1 when empty.
  EXPECT_FLOAT_EQ(m_panel->GetComboMultiplier(), 2.5f);
  SetFill(0.5f);
  EXPECT_FLOAT_EQ(m_panel->GetComboMultiplier(), 1.75f);

  m_panel->ResetScales(10000);
  m_panel->AddCombo(0.0f);
  Frames(1);
  // The first frame lands the card and sets the target of 1/6. The second moves the fill by 5/60 =
  // 0.083, and the third reaches 0.167 and sets the target to -1, which means none.
  EXPECT_NEAR(m_panel->GetComboTarget(), 1.0f / 6.0f, 1e-6);
  Frames(1);
  EXPECT_NEAR(m_panel->GetComboScale().fill, 5.0f * kFrame, 1e-5) << "5 a second";
  Frames(1);
  EXPECT_NEAR(m_panel->GetComboScale().fill, 1.0f / 6.0f, 1e-5);
  EXPECT_FLOAT_EQ(m_panel->GetComboTarget(), -1.0f);
  // Each card adds a sixth to the fill it finds: cards far enough apart fill the scale.
  for (int i = 0; i < 5; ++i) {
    m_panel->AddCombo(0.0f);
    Frames(10);
  }
  // Six sixths would make exactly 1, but the drain of 1/20 a second takes about 0.03 in the idle
  // frames between the cards.
  EXPECT_GT(m_panel->GetComboScale().fill, 0.95f);
  EXPECT_LT(m_panel->GetComboScale().fill, 0.98f) << "less the drain between the cards";
  // A seventh card's target lies above full: the scale stops at full and goes on to pulse.
  m_panel->AddCombo(0.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(m_panel->GetComboScale().fill, 1.0f) << "a seventh card fills it";
  EXPECT_FLOAT_EQ(m_panel->GetComboTarget(), -1.0f);
  float low = 1.0f, high = 0.0f;
  int pulsing = 0;
  // The scale stays at full while it pulses, so the frames counted here give the length of the
  // pulse. The limit of 400 ends the loop if the drain never starts.
  for (; pulsing < 400 && m_panel->GetComboScale().fill >= 1.0f; ++pulsing) {
    Frames(1);
    low = std::min(low, m_panel->GetComboScale().pulse);
    high = std::max(high, m_panel->GetComboScale().pulse);
  }
  EXPECT_NEAR(pulsing, 181, 2) << "3 s of pulse";
  EXPECT_NEAR(low, 0.0f, 1e-6) << "the pulse ends with the drain";
  EXPECT_NEAR(high, 0.8f, 0.01f);
  Frames(60 * 10);
  // Ten seconds at 1/20 a second take the fill from 1 to 0.5.
  EXPECT_NEAR(m_panel->GetComboScale().fill, 0.5f, 0.01f) << "draining in 20 s";
  m_panel->ResetCombo();
  EXPECT_NEAR(m_panel->GetComboTarget(), m_panel->GetComboScale().fill * 0.5f, 1e-6);
  // At 5 a second the way from 0.5 to 0.25 takes about three frames; the drain in the rest stays
  // within the tolerance.
  Frames(10);
  EXPECT_NEAR(m_panel->GetComboScale().fill, 0.25f, 0.01f) << "halved";
  // A fill of 0.25 drains in 5 s. The sixth second shows that it stops at 0 and does not go below.
  Frames(60 * 6);
  EXPECT_FLOAT_EQ(m_panel->GetComboScale().fill, 0.0f);
}

TEST_F(GamePanelComboTest, EveryThirdCardSendsTheDrawnGreeting) {
  const struct {
    int random;
    int flight;  // -1: none
  } cases[] = {{0, 0}, {16383, 4}, {32766, 9}, {32767, -1}};
  // The expected flights fit random x 10 / 32767 rounded down: 16383 gives 4.9998, so flight 4,
  // and 32766 gives 9. The largest number gives 10, past the last flight, and no greeting starts.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.random);
    moru_test::CScriptedRandom random({c.random});
    m_panel->ResetScales(10000);
    // Two seconds outlast a greeting flight of 1.5 s, so none from the case before is counted.
    Frames(120);
    ASSERT_EQ(Flying(), 0);
    Count(2);
    EXPECT_EQ(Flying(), 0);
    Count(1);
    EXPECT_EQ(Flying(), c.flight < 0 ? 0 : 1) << "card 3";
    if (c.flight >= 0) {
      EXPECT_TRUE(m_panel->GetFlight(c.flight).IsFlying());
    }
    Count(2);
    // Taken after card 5, while the greeting of card 3 is still under way. A smaller progress
    // after card 6 can only come from a restart.
    const float progress = c.flight < 0 ? 0.0f : m_panel->GetFlight(c.flight).GetProgress();
    Count(1);
    if (c.flight >= 0) {
      EXPECT_LT(m_panel->GetFlight(c.flight).GetProgress(), progress) << "card 6 starts it again";
    } else {
      EXPECT_EQ(Flying(), 0) << "card 6";
    }
  }
}

TEST(FlyingIconTest, TheArcDependsOnTheCounterTakenAtTheStart) {
  const struct {
    const char* name;
    // mid is the offset from the counter half way through the flight. Its x is 200 in every case,
    // while its z takes the sign of the counter's x and is 0 for a counter at the centre.
    zelmath::Vec3<float> counter, mid;
  } cases[] = {
      {"left of the centre", {-300.0f, 5.0f, 395.0f}, {200.0f, 0.0f, -150.0f}},
      {"right of it", {300.0f, 5.0f, 395.0f}, {200.0f, 0.0f, 150.0f}},
      {"on it", {0.0f, 5.0f, 395.0f}, {200.0f, 0.0f, 0.0f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CFlyingIcon flight;
    EXPECT_FALSE(flight.IsFlying());
    flight.Update(0.75f, nullptr);
    EXPECT_FALSE(flight.IsFlying()) << "a finished record idles";
    EXPECT_FLOAT_EQ(flight.GetProgress(), 0.0f);
    flight.StartFrom(c.counter);
    EXPECT_TRUE(flight.IsFlying());
    // 0.75 s is half of the 1.5 s flight, where the arc is farthest out and the alpha is full.
    flight.Update(0.75f, nullptr);
    const auto p = flight.GetPosition();
    EXPECT_NEAR(p.x, c.counter.x + c.mid.x, 1e-3);
    EXPECT_NEAR(p.y, c.counter.y + c.mid.y, 1e-3);
    EXPECT_NEAR(p.z, c.counter.z + c.mid.z, 1e-3);
    EXPECT_NEAR(flight.GetAlpha(), 1.0f, 1e-5);
    EXPECT_NEAR(flight.GetScale().x, 0.8f, 1e-5);
    EXPECT_NEAR(flight.GetScale().z, 0.8f, 1e-5);
    EXPECT_FLOAT_EQ(flight.GetScale().y, 0.0f);
    // At 1.45 s the alpha is sin(174 degrees), about 0.10, and the icon is almost back at the
    // counter.
    flight.Update(0.7f, nullptr);
    EXPECT_NEAR(flight.GetAlpha(), std::sin(3.14159265f * 1.45f / 1.5f), 1e-4) << "near the end, nearly gone";
    EXPECT_LT((flight.GetPosition() - c.counter).Length(), 30.0f);
    flight.Update(0.05f, nullptr);
    EXPECT_FALSE(flight.IsFlying()) << "1.5 s";
    flight.Render();  // no model: nothing drawn, nothing crashes
  }
}

TEST_F(GamePanelComboTest, AFlightKeepsItsArcWhenTheCounterMoves) {
  // The scripted 0 makes the third card start flight 0, the one looked at below.
  moru_test::CScriptedRandom random({0});
  Count(3);
  const CFlyingIcon& flight = m_panel->GetFlight(0);
  ASSERT_TRUE(flight.IsFlying());
  const auto start = flight.GetEndPoint();
  EXPECT_EQ(start.x, m_panel->GetComboLabelPosition().x);
  m_panel->GetChild(L"LblNumber")->AddPositionX3D(-120.0f);  // as a change of view moves it
  // The frame that counted the third card already moved the flight, so this makes 45 frames, or
  // 0.75 s: half way, 200 units to the side of the old start. Following the moved counter would
  // put it 120 units off.
  Frames(44);
  EXPECT_FLOAT_EQ(flight.GetEndPoint().x, start.x);
  EXPECT_NEAR(flight.GetPosition().x, start.x + 200.0f * std::sin(3.14159265f * 45.0f / 90.0f), 1.0f);
  // Without a greeting model the timing runs all the same.
  Frames(46);
  // 91 frames in all, one past the 90 that make up 1.5 s.
  EXPECT_FALSE(flight.IsFlying());
}

}  // namespace
