// Cards: picture index, place tags, flips with their sounds, the bomb timer and drawing.
#include "table/Card.h"

#include <gtest/gtest.h>

#include "PlayFakes.h"
#include "core/Random.h"

using play_test::CFakeModel;
using play_test::CFakePlace;
using play_test::CPlayFakes;
using play_test::RunFor;
using play_test::SPlaceLayout;

namespace {

CCard MakeCard(int kind, int value) {
  CCard card;
  card.SetKind(kind);
  card.SetValue(value);
  return card;
}

CFakePlace MakePlace(const wchar_t* name) {
  SPlaceLayout layout;
  layout.name = name;
  layout.position = zelmath::Vec3<float>(10.0f, 2.0f, 20.0f);
  layout.direction = zelmath::Vec3<float>(0.0f, 0.0f, 1.0f);
  return CFakePlace(layout);
}

}  // namespace

TEST(CardTest, PictureIndexByKind) {
  struct { int kind, value, index; } cases[] = {
      {7, -1, 55}, {6, -1, 54}, {5, 0, 52}, {5, 31, 52}, {4, 13, 51},
      {1, 1, 0},   {2, 1, 13},  {3, 1, 26}, {0, 1, 0},   {1, 13, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(MakeCard(c.kind, c.value).GetIndex(), c.index) << c.kind << " " << c.value;
  }
}

TEST(CardTest, PlaceNamesTagTheCard) {
  struct { const wchar_t* name; int kind, value; bool chained, bomb, turnover; } cases[] = {
      {L"Card_Blocked_03", 2, 9, true, false, false},
      // A tag at the very start does not count, but "lock" inside it does.
      {L"Blocked_03", 6, -1, false, false, false},
      {L"Card_lock_Blocked", 2, 9, true, false, false},  // "Blocked" is tested first
      {L"Card_lock_01", 6, -1, false, false, false},
      {L"Card_key_01", 7, -1, false, false, false},
      {L"Card_bomb_01", 2, 9, false, true, false},
      {L"Card_Turnover_01", 2, 9, false, false, true},
      {L"Card_17", 2, 9, false, false, false},
  };
  for (const auto& c : cases) {
    CFakePlace place = MakePlace(c.name);
    CCard card = MakeCard(2, 9);
    card.SetPlace(4, &place);
    EXPECT_EQ(card.GetKind(), c.kind) << c.name;
    EXPECT_EQ(card.GetValue(), c.value) << c.name;
    EXPECT_EQ(card.IsChained(), c.chained) << c.name;
    EXPECT_EQ(card.GetBombTimer().m_armed, c.bomb) << c.name;
    EXPECT_EQ(card.GetAdditionalKind() != 0, c.turnover) << c.name;
    EXPECT_EQ(card.GetPlaceIndex(), 4);
    EXPECT_EQ(card.GetPosition(), place.GetPosition3D());
    EXPECT_EQ(card.GetHomePosition(), place.GetPosition3D());
  }
}

TEST(CardTest, TurnoverSideAlwaysDiffersInValue) {
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    zel::SRand(seed);
    CFakePlace place = MakePlace(L"Card_Turnover_02");
    CCard card = MakeCard(1, 1 + seed % 13);
    card.SetPlace(1, &place);
    ASSERT_NE(card.GetAdditionalValue(), card.GetValue()) << seed;
    ASSERT_GE(card.GetAdditionalKind(), 1);
    ASSERT_LE(card.GetAdditionalKind(), 4);
    ASSERT_GE(card.GetAdditionalValue(), 1);
    ASSERT_LE(card.GetAdditionalValue(), 13);
  }
}

TEST(CardTest, WithoutPlaceNothingIsPicked) {
  CCard card;
  card.SetPlace(3, nullptr);
  EXPECT_FALSE(card.HitTest(zelmath::Vec3<float>()));
  EXPECT_EQ(card.GetPlaceBox(), zelmath::AABBox3<float>());
  CFakePlace place = MakePlace(L"Card_1");
  card.SetPlace(3, &place);
  EXPECT_TRUE(card.HitTest(zelmath::Vec3<float>(15.0f, 0.0f, 30.0f)));
  card.SetPosition(zelmath::Vec3<float>(500.0f, 0.0f, 0.0f));
  EXPECT_EQ(place.GetPosition3D().x, 500.0f);  // the place moves with the card
}

// A tableau card flipped with delay 0.3 sounds when the delay has run out and lies face up
// 0.5 s later; a card on the stock (no place) flips silently.
TEST(CardTest, FlipSoundsAtTheEndOfItsDelayOnlyOnThePlaces) {
  CPlayFakes fakes;
  CFakePlace place = MakePlace(L"Card_1");
  CCard onTable = MakeCard(1, 5);
  onTable.SetPlace(1, &place);
  CCard onStock = MakeCard(1, 6);
  onTable.Flip(0.3f, 1.0f);
  onStock.Flip(0.3f, 1.0f);
  const float dt = 1.0f / 60.0f;
  float soundAt = -1.0f, tableUpAt = -1.0f, stockUpAt = -1.0f;
  for (int frame = 1; frame <= 120; ++frame) {
    onTable.Update(dt);
    onStock.Update(dt);
    const float now = frame * dt;
    if (soundAt < 0.0f && fakes.sounds.Count(L"Perevorachivaetsya_karta") > 0) soundAt = now;
    if (tableUpAt < 0.0f && !onTable.IsFlipping()) tableUpAt = now;
    if (stockUpAt < 0.0f && !onStock.IsFlipping()) stockUpAt = now;
  }
  EXPECT_NEAR(soundAt, 0.3f, dt * 1.01f);
  EXPECT_NEAR(tableUpAt, 0.8f, dt * 1.01f);
  EXPECT_NEAR(stockUpAt, 0.8f, dt * 1.01f);
  EXPECT_TRUE(onTable.IsFaceUp());
  EXPECT_TRUE(onStock.IsFaceUp());
  EXPECT_EQ(onTable.GetScale(), 1.0f);
  EXPECT_EQ(fakes.sounds.Count(L"Perevorachivaetsya_karta"), 1);
}

TEST(CardTest, TurnoverFlipShowsTheOtherSide) {
  CPlayFakes fakes;
  zel::SRand(7);
  CFakePlace place = MakePlace(L"Card_Turnover_01");
  CCard card = MakeCard(3, 4);
  card.SetPlace(1, &place);
  const int otherKind = card.GetAdditionalKind();
  const int otherValue = card.GetAdditionalValue();
  card.Flip(0.0f, 1.0f);  // a turnover card sounds at once
  EXPECT_EQ(fakes.sounds.Count(L"Perevorachivaetsya_karta"), 1);
  RunFor(0.55f, [&](float dt) { card.Update(dt); }, 0.05f);
  EXPECT_TRUE(card.IsFaceUp());
  EXPECT_EQ(card.GetKind(), otherKind);
  EXPECT_EQ(card.GetValue(), otherValue);
  EXPECT_EQ(card.GetAdditionalKind(), 3);
  EXPECT_EQ(card.GetAdditionalValue(), 4);
}

// Two bombs face up: the first warns a little after 24 s, explodes with "Vremya" once in the
// first update after its 35 s; a second bomb that warns while the first warning plays takes the
// next warning sound.
TEST(CardTest, BombTimerWarnsOnceAndExplodesOnce) {
  CPlayFakes fakes;
  CFakePlace bombPlace = MakePlace(L"Card_bomb_1");
  CFakePlace secondPlace = MakePlace(L"Card_bomb_2");
  CCard bomb = MakeCard(1, 1);
  CCard second = MakeCard(1, 2);
  bomb.SetPlace(1, &bombPlace);
  second.SetPlace(2, &secondPlace);
  bomb.SetFaceUp(true);
  const float dt = 0.1f;
  float elapsed = 0.0f;
  float warnedAt = -1.0f;
  while (!bomb.GetBombTimer().m_exploded && elapsed < 40.0f) {
    bomb.UpdateBombTimer(dt);
    second.UpdateBombTimer(dt);  // face down: its timer stands
    elapsed += dt;
    if (warnedAt < 0.0f && bomb.GetBombTimer().m_warned) warnedAt = elapsed;
  }
  EXPECT_NEAR(warnedAt, 24.1f, 0.15f);
  EXPECT_NEAR(elapsed, 35.1f, 0.15f);
  EXPECT_EQ(bomb.GetBombTimer().m_warningSound, L"Skoro_zakonchitsya_vremya0");
  EXPECT_EQ(second.GetBombTimer().m_timeLeft, 35.0f);
  EXPECT_EQ(fakes.sounds.Count(L"Vremya"), 1);
  EXPECT_EQ(fakes.sounds.Count(L"Skoro_zakonchitsya_vremya0"), 1);
  // The explosion stopped the playing warning.
  EXPECT_EQ(fakes.sounds.stopped, std::vector<std::wstring>{L"Skoro_zakonchitsya_vremya0"});
  bomb.UpdateBombTimer(dt);
  EXPECT_EQ(fakes.sounds.Count(L"Vremya"), 1);

  fakes.sounds.playing.insert(L"Skoro_zakonchitsya_vremya0");  // another bomb's warning plays
  second.SetFaceUp(true);
  RunFor(24.5f, [&](float step) { second.UpdateBombTimer(step); }, dt);
  EXPECT_EQ(second.GetBombTimer().m_warningSound, L"Skoro_zakonchitsya_vremya1");
  second.StopBombWarning();
  EXPECT_EQ(fakes.sounds.stopped.back(), L"Skoro_zakonchitsya_vremya1");
  EXPECT_TRUE(second.GetBombTimer().m_warningSound.empty());

  // Neither a plain card nor a bomb that has not warned yet stops a sound.
  CCard plain;
  CCard early = MakeCard(1, 3);
  CFakePlace earlyPlace = MakePlace(L"Card_bomb_3");
  early.SetPlace(3, &earlyPlace);
  early.SetFaceUp(true);
  early.UpdateBombTimer(dt);
  const size_t stops = fakes.sounds.stopped.size();
  plain.StopBombWarning();
  early.StopBombWarning();
  second.StopBombWarning();  // already stopped
  EXPECT_EQ(fakes.sounds.stopped.size(), stops);
}

TEST(CardTest, DrawPlacesTheSharedModelAndRestoresItsAlpha) {
  CFakeModel model;
  model.SetAlpha(0.8f);
  model.calls.clear();
  CCard card;
  card.SetPosition(zelmath::Vec3<float>(1.0f, 2.0f, 3.0f));
  card.SetHovered(true);
  card.Update(0.1f);
  card.Draw(&model);
  const std::vector<std::string> expected = {
      "SetDirection3D 0 0 1", "SetScaleX 0.95", "SetScaleZ 0.95", "SetPosition3D 1 2 3",
      "SetAlpha 0.8",         "Render",         "RenderAsOverlay 0.1", "SetAlpha 0.8"};
  EXPECT_EQ(model.calls, expected);
  card.Draw(nullptr);
}

TEST(CardTest, DrawBombOnlyForArmedCardsWithTheirGauge) {
  CFakeModel bomb, podlojka, loader1, loader2, loader3;
  std::vector<ITableModel*> models = {&bomb, &podlojka, &loader1, &loader2, &loader3};
  CCard plain;
  plain.DrawBomb(models);
  EXPECT_TRUE(bomb.calls.empty());

  CFakePlace place = MakePlace(L"Card_bomb_1");
  CCard card;
  card.SetPlace(1, &place);
  card.DrawBomb(models);
  EXPECT_EQ(bomb.calls[6], "RenderAsOverlay 0.4");
  EXPECT_FALSE(podlojka.calls.empty());
  // Full time: green gauge (f slightly below 0), drawn with its frame; the third loader is never drawn.
  EXPECT_EQ(loader2.calls.back(), "RenderColor 1 0.51 0.861 0.1 0");
  EXPECT_EQ(loader1.calls.back(), "RenderColor 1 0.51 0.861 0.1 0");
  EXPECT_TRUE(loader3.calls.empty());
  EXPECT_EQ(card.GetHoverGlow(), 0.0f);
}
