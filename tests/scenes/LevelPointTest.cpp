// Level points on a fixed frame time: the star flights and the appearing frame by frame with the
// sounds they ask for, the hover's fade, and what a point draws, from models that record their
// place, scale, alpha and 2D switch at each draw.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/BaseInputMouse.h"
#include "core/InputMouseWinPC.h"
#include "gui/MouseCursor.h"
#include "render/BaseRenderSystem.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "scenes/LevelPoint.h"

namespace {

const float kDt = 1.0f / 60.0f;
const float kPi = 3.14159265358979f;

struct SDraw {
  std::string model;
  float x, z, scaleX, scaleZ, alpha, overlay;
  int render2D;
};

// A shared model that records every draw instead of drawing.
class CRecordingModel : public zelgame::CStaticObject3D {
 public:
  CRecordingModel(const std::string& name, std::vector<SDraw>* draws) : m_name(name), m_draws(draws) { SetRender2D(1); }
  HRESULT Render() override {
    Record(0.0f);
    return 0;
  }
  void RenderAsOverlay(float alpha) override { Record(alpha); }

 private:
  void Record(float overlay) {
    const auto p = GetPosition3D();
    m_draws->push_back({m_name, p.x, p.z, GetScaleX(), GetScaleZ(), GetAlpha(), overlay, GetRender2D()});
  }
  std::string m_name;
  std::vector<SDraw>* m_draws;
};

// A pick area whose hit the test decides.
class CScriptedArea : public zelgame::CTriangleObject3D {
 public:
  int PickOrthoPointY(const Vec3&, float&) override { return hit ? 1 : 0; }
  bool hit = false;
};

class LevelPointTest : public ::testing::Test {
 protected:
  LevelPointTest()
      : m_base("base", &m_draws), m_number("number", &m_draws), m_overlay("overlay", &m_draws),
        m_outlines{{"outline1", &m_draws}, {"outline2", &m_draws}, {"outline3", &m_draws}},
        m_stars{{"star1", &m_draws}, {"star2", &m_draws}, {"star3", &m_draws}} {
    SLevelPoint::SetSoundPlayer([this](const std::wstring& name) { m_sounds.push_back({name, m_frame}); });
    m_point.baseModel = &m_base;
    m_point.numberModel = &m_number;
    m_point.starOverlay = &m_overlay;
    for (int k = 0; k < 3; ++k) {
      m_point.slots[k].outline = &m_outlines[k];
      m_point.slots[k].star = &m_stars[k];
    }
    m_area.SetPosition3D(zelmath::Vec3<float>(120.0f, 0.0f, -40.0f));
    m_number.SetPosition3D(zelmath::Vec3<float>(118.0f, 0.0f, -38.0f));
    m_point.pickArea = &m_area;
    m_point.opened = true;
  }
  ~LevelPointTest() override {
    SLevelPoint::SetSoundPlayer(nullptr);
    if (zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance()) mouse->SetEmulationActiveTouch(false);
    // A point's drawing asks for the render system, which that makes: it goes with the test.
    if (!m_hadRender) zelcore::GlobalRenderSystemDestroy();
  }
  const bool m_hadRender = zelcore::GlobalRenderSystemExists();
  void Step() {
    ++m_frame;
    m_point.Update(kDt);
  }
  std::vector<SDraw> Draw() {
    m_draws.clear();
    m_point.Render();
    return m_draws;
  }

  struct SSound {
    std::wstring name;
    int frame;
  };
  std::vector<SDraw> m_draws;
  CRecordingModel m_base, m_number, m_overlay;
  CRecordingModel m_outlines[3];
  CRecordingModel m_stars[3];
  CScriptedArea m_area;
  SLevelPoint m_point;
  std::vector<SSound> m_sounds;
  int m_frame = 0;
};

// Star flights: what the point showed before, what it holds now, how a player switch left it.
struct SFlightCase {
  const char* name;
  int32_t shownBefore;
  int32_t stars;
  int32_t flownLeft;      // what a closed entry or an earlier flight left in flown star
  bool playerSwitch;      // another player was chosen in between (the stars it holds: shownBefore)
  std::vector<int> flown;  // the stars that fly, in order (1 to 3)
};

class LevelPointFlightTest : public LevelPointTest, public ::testing::WithParamInterface<SFlightCase> {};

TEST_P(LevelPointFlightTest, NewStarsFlyInOneByOneInTwoPhasesEach) {
  const SFlightCase& c = GetParam();
  if (c.playerSwitch) m_point.SetProgress(c.shownBefore);
  m_point.stars = c.shownBefore;
  m_point.flownStar = c.flownLeft;
  // The entry: shown stars takes the old count, stars the new one.
  m_point.shownStars = m_point.stars;
  m_point.stars = c.stars;
  m_point.StartStarFlight();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(m_point.slots[k].alpha, k < c.shownBefore ? 1.0f : 0.0f) << k;

  std::vector<int> flown;
  while (m_point.starsFlying && m_frame < 600) {
    const int32_t index = m_point.flownStar;
    const float before = m_point.time;
    Step();
    if (index < 0 || index >= c.stars) continue;
    const SStarSlot& s = m_point.slots[index];
    if (before <= 0.0f) {
      ASSERT_FALSE(m_sounds.empty());
      EXPECT_EQ(m_sounds.back().frame, m_frame);
      EXPECT_EQ(m_sounds.back().name, L"Zvezda_" + std::to_wstring(index + 1) + L"_na_karte");
      flown.push_back(index + 1);
    }
    if (before < 1.0f && m_point.time < 1.0f) {
      // Arrival: from three times its size, fading in, at 3.3 a second.
      EXPECT_NEAR(m_point.time, before + 3.3f * kDt, 1e-5f);
      EXPECT_NEAR(s.scale, 3.0f - 2.0f * m_point.time, 1e-5f);
      EXPECT_NEAR(s.alpha, m_point.time, 1e-5f);
    } else if (before >= 1.0f && before < 2.0f) {
      EXPECT_NEAR(s.bounce, std::sin((m_point.time - 1.0f) * kPi), 1e-5f);
      EXPECT_EQ(s.scale, 1.0f);
      EXPECT_EQ(s.alpha, 1.0f);
    }
  }
  EXPECT_FALSE(m_point.starsFlying);
  EXPECT_EQ(flown, c.flown);
  EXPECT_EQ(int(m_sounds.size()), int(c.flown.size()));
  EXPECT_EQ(m_point.time, 0.0f);
  for (int k = 0; k < c.stars; ++k) {
    EXPECT_EQ(m_point.slots[k].scale, 1.0f) << k;
    EXPECT_EQ(m_point.slots[k].alpha, 1.0f) << k;
    EXPECT_EQ(m_point.slots[k].bounce, 0.0f) << k;
  }
  // Each star takes two phases of about 0.3 s and a frame to hand over.
  const int perStar = int(std::ceil(2.0f / (3.3f * kDt))) + 1;
  EXPECT_NEAR(m_frame, perStar * int(c.flown.size()) + 1, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Flights, LevelPointFlightTest,
    ::testing::Values(SFlightCase{"FirstWinTwoStars", 0, 2, -1, false, {1, 2}},
                      SFlightCase{"OneToThree", 1, 3, 1, false, {2, 3}},
                      SFlightCase{"AfterAClosedEntry", 0, 1, 0, false, {1}},
                      // The other player's stars (2) differ from what an earlier flight left
                      // (1, or 3): the flight starts at the shown stars all the same.
                      SFlightCase{"PlayerSwitchBehind", 2, 3, 1, true, {3}},
                      SFlightCase{"PlayerSwitchAhead", 1, 3, 3, true, {2, 3}}),
    [](const ::testing::TestParamInfo<SFlightCase>& info) { return std::string(info.param.name); });

TEST_F(LevelPointTest, APlayerSwitchEndsARunningFlightWithEveryStarShown) {
  m_point.stars = 3;
  m_point.StartStarFlight();
  for (int i = 0; i < 10; ++i) Step();
  ASSERT_TRUE(m_point.starsFlying);
  m_point.SetProgress(2);
  EXPECT_FALSE(m_point.starsFlying);
  EXPECT_EQ(m_point.flownStar, 2);
  for (const SStarSlot& s : m_point.slots) {
    EXPECT_EQ(s.alpha, 1.0f);
    EXPECT_EQ(s.scale, 1.0f);
  }
}

TEST_F(LevelPointTest, AnOpenedPointGrowsInAndItsEmptyStarsFadeInOneAfterAnother) {
  m_point.StartAppearing();
  Step();
  ASSERT_EQ(m_sounds.size(), 1u);
  EXPECT_EQ(m_sounds[0].name, L"Poyavlyaetsya_tochka_urovnya");
  EXPECT_NEAR(m_point.scale, 10.0f - 9.0f * 3.3f * kDt, 1e-4f);
  int grown = -1;
  int firstSeen[3] = {-1, -1, -1}, full[3] = {-1, -1, -1};
  while (m_point.appearing && m_frame < 600) {
    Step();
    if (m_point.time < 1.0f) {
      EXPECT_NEAR(m_point.scale, 10.0f - 9.0f * m_point.alpha, 1e-4f);
    }
    if (grown < 0 && m_point.time >= 1.0f) grown = m_frame;
    for (int k = 0; k < 3; ++k) {
      if (firstSeen[k] < 0 && m_point.slots[k].alpha > 0.0f) firstSeen[k] = m_frame;
      if (full[k] < 0 && m_point.slots[k].alpha >= 1.0f) full[k] = m_frame;
    }
  }
  EXPECT_EQ(m_sounds.size(), 1u);
  EXPECT_NEAR(grown, int(std::ceil(1.0f / (3.3f * kDt))), 1);
  for (int k = 0; k < 3; ++k) {
    // 0.2 s apart (12 frames), each full within 0.25 s (15 frames).
    EXPECT_NEAR((firstSeen[k] - grown) * kDt, 0.2f * k, 2.5f * kDt) << k;
    EXPECT_LE((full[k] - firstSeen[k]) * kDt, 0.25f + kDt) << k;
  }
  EXPECT_EQ(m_point.scale, 1.0f);
  EXPECT_EQ(m_point.alpha, 1.0f);
  EXPECT_EQ(m_point.bounce, 0.0f);
  EXPECT_EQ(m_point.time, 0.0f);
}

TEST_F(LevelPointTest, TheHoverRisesIn0_25sFallsIn0_5sAndHoldsUnderTouch) {
  zelgame::CMouseCursor cursor;
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  ASSERT_NE(mouse, nullptr);
  const struct {
    bool hit;
    bool touch;
    int frames;
    float hover;
  } steps[] = {
      {true, false, 14, 14 * 4.0f * kDt}, {true, false, 1, 1.0f}, {true, false, 5, 1.0f},
      {false, false, 29, 1.0f - 29 * 2.0f * kDt}, {false, false, 1, 0.0f},
      {true, false, 6, 6 * 4.0f * kDt}, {false, true, 20, 6 * 4.0f * kDt}, {true, true, 20, 6 * 4.0f * kDt},
  };
  for (const auto& s : steps) {
    m_area.hit = s.hit;
    mouse->SetEmulationActiveTouch(s.touch);
    for (int i = 0; i < s.frames; ++i) m_point.UpdateHover(kDt, &cursor);
    EXPECT_EQ(m_point.hovered, s.hit);
    EXPECT_NEAR(m_point.hover, s.hover, 1e-4f) << s.hit << s.touch << s.frames;
  }
  // No cursor: not hovered.
  m_point.UpdateHover(kDt, nullptr);
  EXPECT_FALSE(m_point.hovered);
}

TEST_F(LevelPointTest, ADrawPlacesTheSharedModelsOnThePickAreaAndSwollenModelsLeave2D) {
  m_point.stars = 2;
  m_point.slots[1].scale = 2.0f;
  m_point.slots[1].alpha = 0.5f;
  m_point.slots[1].bounce = 0.25f;
  m_point.hover = 0.75f;
  const std::vector<SDraw> draws = Draw();
  const std::vector<std::string> order = {"outline1", "star1", "outline2", "star2", "star2", "outline3",
                                          "base", "number", "overlay"};
  ASSERT_EQ(draws.size(), order.size());
  for (size_t i = 0; i < draws.size(); ++i) {
    const SDraw& d = draws[i];
    EXPECT_EQ(d.model, order[i]);
    if (d.model == "number") {
      EXPECT_EQ(d.x, 118.0f);
      EXPECT_EQ(d.z, -38.0f);
    } else {
      EXPECT_EQ(d.x, 120.0f) << d.model;
      EXPECT_EQ(d.z, -40.0f) << d.model;
    }
  }
  // The swollen star draws without 2D, plain then as an overlay of its bounce, and gets its 2D back.
  EXPECT_EQ(draws[3].render2D, 0);
  EXPECT_EQ(draws[3].scaleX, 2.0f);
  EXPECT_EQ(draws[3].scaleZ, 2.0f);
  EXPECT_EQ(draws[3].alpha, 0.5f);
  EXPECT_EQ(draws[4].overlay, 0.25f);
  EXPECT_EQ(m_stars[1].GetRender2D(), 1);
  EXPECT_EQ(draws[1].render2D, 1);
  EXPECT_EQ(draws[8].alpha, 0.75f);

  // Without a pick area: at (0, 0), never hovered. Closed: nothing.
  m_point.pickArea = nullptr;
  m_point.UpdateHover(kDt, nullptr);
  EXPECT_FALSE(m_point.hovered);
  for (const SDraw& d : Draw()) {
    if (d.model == "number") continue;
    EXPECT_EQ(d.x, 0.0f) << d.model;
    EXPECT_EQ(d.z, 0.0f) << d.model;
  }
  m_point.opened = false;
  EXPECT_TRUE(Draw().empty());
}

TEST_F(LevelPointTest, ASwollenPointDrawsBaseAndNumberOutside2DWhileAppearing) {
  m_point.StartAppearing();
  Step();
  const std::vector<SDraw> draws = Draw();
  for (const SDraw& d : draws) {
    if (d.model == "base" || d.model == "number") {
      EXPECT_EQ(d.render2D, 0) << d.model;
      EXPECT_GT(d.scaleX, 9.0f);
      EXPECT_NEAR(d.alpha, 3.3f * kDt, 1e-5f);
    }
    if (d.model.compare(0, 7, "outline") == 0) {
      EXPECT_EQ(d.alpha, 0.0f);
    }
  }
  EXPECT_EQ(m_base.GetRender2D(), 1);
  EXPECT_EQ(m_number.GetRender2D(), 1);
}

}  // namespace
