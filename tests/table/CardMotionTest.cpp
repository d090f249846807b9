// The five motions of a card on a stepped clock.
#include <gtest/gtest.h>

#include "PlayFakes.h"
#include "table/Card.h"

using play_test::CPlayFakes;
using play_test::RunFor;
using V = zelmath::Vec3<float>;

namespace {
const float kDt = 1.0f / 60.0f;
// Advances the card in frames of 1/60 s, so the checks below have to allow for about one frame of
// travel.
void Step(CCard& card, float seconds) {
  RunFor(seconds, [&](float dt) { card.Update(dt); }, kDt);
}
}  // namespace

TEST(CardMotionTest, MoveWithDelayReachesItsTargetAndLifts) {
  CCard card;
  // After the target come the lift, the delay and the speed: 0.5 s of waiting, then 1 / 2.0 = 0.5
  // s of flight, with the scale reaching 1 + 0.4 halfway.
  card.MoveTo(V(100.0f, 0.0f, 0.0f), 0.4f, 0.5f, 2.0f);
  Step(card, 0.5f);
  EXPECT_TRUE(card.IsMoving());
  // At speed 2 one frame covers 100 * 2 / 60 = 3.3 units, so a tolerance of 4 lets the flight be
  // one frame in.
  EXPECT_NEAR(card.GetPosition().x, 0.0f, 4.0f);
  Step(card, 0.25f);
  EXPECT_NEAR(card.GetPosition().x, 50.0f, 4.0f);
  EXPECT_NEAR(card.GetScale(), 1.4f, 0.01f);
  // The spare frame keeps rounding in the summed steps from leaving the motion just short of its
  // end.
  Step(card, 0.25f + kDt);
  EXPECT_FALSE(card.IsMoving());
  EXPECT_EQ(card.GetPosition(), V(100.0f, 0.0f, 0.0f));
  EXPECT_EQ(card.GetScale(), 1.0f);
}

TEST(CardMotionTest, DelayedMoveStartsFromWhereTheCardIsWhenItsDelayEnds) {
  CCard card;
  card.MoveTo(V(100.0f, 0.0f, 0.0f), 0.0f, 0.5f, 1.0f);
  Step(card, 0.2f);
  // Moved during the delay, the card must fly from here: halfway, z is 300 / 2 = 150.
  card.SetPosition(V(0.0f, 0.0f, 300.0f));
  Step(card, 0.3f + 0.5f);
  EXPECT_NEAR(card.GetPosition().z, 150.0f, 6.0f);
  EXPECT_NEAR(card.GetPosition().x, 50.0f, 2.0f);
}

TEST(CardMotionTest, HurrySkipsTheDelayAndQuadruplesOnlyMoveAndTurn) {
  CCard card;
  card.MoveTo(V(100.0f, 0.0f, 0.0f), 0.0f, 1.0f, 1.0f);
  card.FlyOff(V(), 1.0f);
  card.HurryMotions();
  // A waiting motion holds its delay as negative time, so 0 means the move starts now, while the
  // fly-off keeps its full -1.
  EXPECT_EQ(card.GetMotion(CCard::MOTION_MOVE).m_time, 0.0f);
  EXPECT_EQ(card.GetMotion(CCard::MOTION_MOVE).m_speed, 4.0f);
  EXPECT_EQ(card.GetMotion(CCard::MOTION_FLY_OFF).m_time, -1.0f);
  Step(card, 0.25f + kDt);
  EXPECT_FALSE(card.GetMotion(CCard::MOTION_MOVE).m_active);
}

TEST(CardMotionTest, PulseSoundsEachTimeAndNeverWhileFlying) {
  CPlayFakes fakes;
  CCard card;
  card.FlyVia(V(100.0f, 0.0f, 0.0f), V(50.0f, 0.0f, 50.0f), 0.0f, 1.0f);
  card.StartPulse();
  EXPECT_FALSE(card.GetMotion(CCard::MOTION_PULSE).m_active);
  Step(card, 1.5f);
  EXPECT_FALSE(card.IsMoving());
  EXPECT_EQ(card.GetPosition(), V(100.0f, 0.0f, 0.0f));
  for (int pulse = 1; pulse <= 2; ++pulse) {
    card.StartPulse();
    Step(card, 0.25f + kDt);
    EXPECT_NEAR(card.GetScale(), 1.2f, 0.06f);
    Step(card, 1.5f);
    EXPECT_FALSE(card.IsMoving()) << pulse;
    EXPECT_EQ(card.GetScale(), 1.0f);
    // The count also shows that the pulse refused in flight was silent, or the first pass would
    // find 2.
    EXPECT_EQ(fakes.sounds.Count(L"Klikaem_po_karte_zadanii"), pulse);
  }
}

TEST(CardMotionTest, ArcFlightSwingsToOneSideThenTheOther) {
  CCard card;
  card.FlyVia(V(0.0f, 0.0f, 200.0f), V(0.0f, 0.0f, 100.0f), 0.0f, 1.0f);
  float minX = 0.0f, maxX = 0.0f;
  // The cap of 120 frames, two seconds, makes an endless flight fail the check below instead of
  // hanging the test.
  for (int i = 0; i < 120 && card.IsMoving(); ++i) {
    card.Update(kDt);
    minX = std::min(minX, card.GetPosition().x);
    maxX = std::max(maxX, card.GetPosition().x);
  }
  EXPECT_FALSE(card.IsMoving());
  EXPECT_NEAR(minX, -50.0f, 3.0f);
  EXPECT_NEAR(maxX, 50.0f, 3.0f);
}

TEST(CardMotionTest, FlyOffDelayRunsAtHalfSpeedThenFades) {
  CCard card;
  card.FlyOff(V(10.0f, 0.0f, 10.0f), 1.0f);
  // A delay of 1 passing at half speed lasts 2 s; one frame earlier the card must still be fully
  // opaque.
  Step(card, 2.0f - kDt);
  EXPECT_EQ(card.GetAlpha(), 1.0f);
  Step(card, 0.5f + kDt);
  EXPECT_NEAR(card.GetAlpha(), 0.5f, 0.03f);
  EXPECT_NEAR(card.GetPosition().x, 110.0f, 5.0f);
  Step(card, 0.5f + kDt);
  EXPECT_EQ(card.GetAlpha(), 0.0f);
  // The end is the given point plus (200, 0, 300).
  EXPECT_EQ(card.GetPosition(), V(210.0f, 0.0f, 310.0f));
  EXPECT_FALSE(card.IsMoving());
}

TEST(CardMotionTest, TurnsTakeTheShortWay) {
  struct { V from, to; float amount; } cases[] = {
      {V(0.0f, 0.0f, 1.0f), V(0.0f, 0.0f, 1.0f), 0.0f},           // own direction
      {V(1.0f, 0.0f, 0.0f), V(0.0f, 0.0f, 1.0f), 1.5707964f},     // a quarter
      {V(1.0f, 0.0f, 0.0f), V(0.0f, 0.0f, 2.0f), 1.5707964f},     // the length does not count
  };
  for (const auto& c : cases) {
    CCard card;
    card.SetRotation(c.from);
    card.TurnTo(c.to, 0.0f);
    const float amount = card.GetMotion(CCard::MOTION_TURN).m_amount;
    // Only the size of the angle is compared, as its sign depends on the turning side.
    EXPECT_NEAR(std::fabs(amount), c.amount, 1e-5f);
    Step(card, 0.5f + kDt);
    // The card ends on a unit direction, so the target is divided by its length.
    EXPECT_NEAR(card.GetRotation().x, c.to.x / c.to.Length(), 1e-5f);
    EXPECT_NEAR(card.GetRotation().z, c.to.z / c.to.Length(), 1e-5f);
    EXPECT_FALSE(card.GetMotion(CCard::MOTION_TURN).m_active);
  }
}
