// The loading screen's steps on a fake clock: when a step draws, stopping, the states with and
// without the logo, the total load time and the performance level it sets, and the loading
// picture's description (bars, moves, missing models) on the recording device.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "core/DevicePerformance.h"
#include "core/FileSystemWinPC.h"
#include "interface/LoadProgress.h"
#include "scene/StaticObject3D.h"

namespace {

using interface_test::FloatBytes;

// The loading picture without a frame of its own: drawn frames are counted.
class CCountingScreen : public CLoadProgress {
 public:
  using CLoadProgress::CLoadProgress;
  bool PumpInput(bool) override { return ++pumps, true; }
  bool DrawFrame(float, bool force) override {
    draws.push_back(force);
    return true;
  }
  int pumps = 0;
  std::vector<bool> draws;
};

class LoadProgressTest : public interface_test::CInterfaceTest {
 protected:
  // A record of ten steps one second apart: each step moves the bar by ten points.
  void WriteTenStepRecord() {
    ASSERT_TRUE(moru_test::WriteFile(*m_save / "progressInfo", FloatBytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10})));
  }
  // A loading picture description in the data folder.
  void WriteDescription(const std::string& xml) {
    ASSERT_TRUE(moru_test::WriteFile(*m_pictures / "Data/Interface/LoadProgress.xml", xml));
  }
};

TEST_F(LoadProgressTest, WhenAStepDraws) {
  WriteTenStepRecord();
  WriteDescription("<Models/>");
  CCountingScreen screen(m_host);
  ASSERT_TRUE(screen.Start(nullptr, nullptr, nullptr)) << Log();
  EXPECT_TRUE(screen.Step(false));
  EXPECT_TRUE(screen.draws.empty()) << "the first step only fixes the bar's zero";
  EXPECT_TRUE(screen.IsStarted());
  EXPECT_FLOAT_EQ(screen.GetStart(), 10.0f);

  // A step within 0.01 s of the last gives no value; nothing moved and little time passed.
  m_clock.Advance(0.005);
  EXPECT_TRUE(screen.Step(false));
  EXPECT_TRUE(screen.draws.empty());
  // The bar moves ten points, but within 0.04 s of the previous step: not yet.
  m_clock.Advance(0.03);
  EXPECT_TRUE(screen.Step(false));
  EXPECT_TRUE(screen.draws.empty());
  EXPECT_FLOAT_EQ(screen.GetProgress(), 30.0f);
  // Another ten points after 0.04 s: drawn.
  m_clock.Advance(0.045);
  EXPECT_TRUE(screen.Step(false));
  EXPECT_EQ(screen.draws, std::vector<bool>{false});
  // A forced step draws at once, into the game's frame.
  m_clock.Advance(0.001);
  EXPECT_TRUE(screen.Step(true));
  EXPECT_EQ(screen.draws, (std::vector<bool>{false, true}));
  EXPECT_EQ(screen.pumps, 5);

  screen.Stop();
  m_clock.Advance(1.0);
  EXPECT_FALSE(screen.Step(false));
  EXPECT_FALSE(screen.Step(true));
  EXPECT_EQ(screen.pumps, 5) << "a stopped screen does nothing";
}

TEST_F(LoadProgressTest, WithoutMovementAnUnforcedStepDrawsEveryTenthOfASecond) {
  // Every step of this record stands at half the load: the bar never moves.
  ASSERT_TRUE(moru_test::WriteFile(*m_save / "progressInfo", FloatBytes({5, 5, 5, 5, 5, 5, 10})));
  WriteDescription("<Models/>");
  CCountingScreen screen(m_host);
  ASSERT_TRUE(screen.Start(nullptr, nullptr, nullptr));
  screen.Step(false);
  m_clock.Advance(0.05);
  screen.Step(false);
  EXPECT_TRUE(screen.draws.empty());
  m_clock.Advance(0.06);
  screen.Step(false);
  EXPECT_EQ(screen.draws.size(), 1u) << "0.11 s since the last frame";
  m_clock.Advance(0.09);
  screen.Step(false);
  EXPECT_EQ(screen.draws.size(), 1u);
  EXPECT_FLOAT_EQ(screen.GetProgress(), 50.0f);
}

TEST_F(LoadProgressTest, TheStatesAfterFinishWithAndWithoutTheLogo) {
  ASSERT_TRUE(StartRecording());
  MakePicture("logos/Logo001.jpg", "-size 32x16 xc:red");
  WriteDescription("<Models/>");
  const SLogoSettings logo{0.5f, 2.0f, 0.5f, 0};
  const std::wstring logos = moru_test::Wide(*m_pictures / "logos");

  CCountingScreen screen(m_host);
  ASSERT_TRUE(screen.Start(nullptr, logos.c_str(), &logo)) << Log();
  ASSERT_NE(screen.GetLogo(), nullptr);
  screen.Step(false);
  m_clock.Advance(1.0);
  screen.Step(false);
  screen.Finish();
  EXPECT_EQ(screen.GetTracker(), nullptr);
  EXPECT_TRUE(moru_test::FileExists(*m_save / "progressInfo"));
  EXPECT_EQ(screen.GetState(), 0) << "loaded, but the logo still runs";
  // The logo advances by at most 0.1 s a step.
  for (int i = 0; i < 40 && screen.GetLogo(); ++i) {
    m_clock.Advance(0.1);
    screen.Step(true);
  }
  EXPECT_EQ(screen.GetLogo(), nullptr);
  EXPECT_EQ(screen.GetState(), 1);

  // Complete at the first step: state 2 at once, even while the logo plays.
  CCountingScreen quick(m_host);
  ASSERT_TRUE(quick.Start(nullptr, logos.c_str(), &logo));
  quick.Finish();
  quick.Step(true);
  EXPECT_NE(quick.GetLogo(), nullptr);
  EXPECT_EQ(quick.GetState(), 2);
}

TEST_F(LoadProgressTest, AnInactiveApplicationHoldsTheLogo) {
  ASSERT_TRUE(StartRecording());
  MakePicture("logos/Logo001.jpg", "-size 32x16 xc:red");
  WriteDescription("<Models/>");
  const SLogoSettings logo{0.5f, 2.0f, 0.5f, 0};
  const std::wstring logos = moru_test::Wide(*m_pictures / "logos");
  CCountingScreen screen(m_host);
  ASSERT_TRUE(screen.Start(nullptr, logos.c_str(), &logo));
  m_host.active = false;
  m_clock.Advance(0.05);
  screen.Step(true);
  EXPECT_FLOAT_EQ(screen.GetLogo()->GetTime(), 0.0f);
  m_host.active = true;
  m_clock.Advance(0.5);
  screen.Step(true);
  EXPECT_FLOAT_EQ(screen.GetLogo()->GetTime(), 0.1f) << "at most 0.1 s a step";
}

// The first logo frame comes before the rest of the load, at the fade-in's start; Start keeps
// that logo, and the first step draws it faded in by the time since that frame (at most 0.1 s).
TEST_F(LoadProgressTest, TheFirstLogoFrameComesBeforeTheLoadAndTheFirstStepDrawsItsFadeIn) {
  ASSERT_TRUE(StartRecording());
  MakePicture("logos/Logo001.jpg", "-size 32x16 xc:red");
  WriteDescription("<Models/>");
  const SLogoSettings logo{0.5f, 2.0f, 0.5f, 0};
  const std::wstring logos = moru_test::Wide(*m_pictures / "logos");

  CCountingScreen screen(m_host);
  EXPECT_TRUE(screen.ShowFirstLogo(nullptr, logos.c_str(), &logo)) << Log();
  EXPECT_EQ(screen.draws, std::vector<bool>{false}) << "one frame of its own at once";
  const CBaseLogoApp* first = screen.GetLogo();
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->GetAlpha(), 0.0f);
  EXPECT_EQ(first->GetQuad()[0].color >> 24, 0u) << "drawn at the fade-in's start, not opaque";

  m_clock.Advance(0.3);
  ASSERT_TRUE(screen.Start(nullptr, logos.c_str(), &logo)) << Log();
  EXPECT_EQ(screen.GetLogo(), first) << "Start keeps the logo on view";
  EXPECT_TRUE(screen.Step(false));
  EXPECT_TRUE(screen.IsStarted());
  EXPECT_EQ(screen.draws, (std::vector<bool>{false, false})) << "the first step is not held back";
  EXPECT_FLOAT_EQ(first->GetTime(), 0.1f);
  EXPECT_FLOAT_EQ(first->GetAlpha(), 0.04f);

  // Without a logo image the first frame is the empty clear colour, and loading goes on.
  CCountingScreen empty(m_host);
  const std::wstring none = moru_test::Wide(*m_pictures / "no-logos");
  EXPECT_TRUE(empty.ShowFirstLogo(nullptr, none.c_str(), &logo));
  EXPECT_EQ(empty.GetLogo(), nullptr);
  EXPECT_EQ(empty.draws.size(), 1u);
  ASSERT_TRUE(empty.Start(nullptr, none.c_str(), &logo));
  EXPECT_EQ(empty.GetLogo(), nullptr);
}

TEST_F(LoadProgressTest, TheTotalLoadTimeSetsThePerformanceLevel) {
  struct SCase {
    double seconds;
    int level;
  } cases[] = {{12.5, 1}, {11.5, 2}, {10.6, 3}, {10.5, 4}, {2.0, 4}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    CLoadProgress screen(m_host);
    m_clock.Advance(c.seconds);
    screen.Finish();
    zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
    EXPECT_EQ(performance->GetPerformance(1), c.level);
    performance->SetActiveDynamicDevicePerformance(true);
    EXPECT_EQ(performance->GetPerformance(3), c.level) << "the saved dynamic level too";
    performance->SetActiveDynamicDevicePerformance(false);
  }
  EXPECT_EQ(LogCount("Total load time = 10.600000.5"), 1) << Log();
  EXPECT_EQ(LogCount("Total load time = 10.500000.5"), 1);
}

TEST_F(LoadProgressTest, TheDescriptionSetsBarsAndMovesAndMissingModelsAreSkipped) {
  ASSERT_TRUE(StartRecording());
  MakePicture("Data/Textures/plain.tga", "-size 8x8 xc:white -type TrueColorAlpha");
  const std::string model =
      "kind ZELM\n"
      "model Back\nsubmesh\ntexture plain.tga\nquad -100 100 100 -100 0\n"
      "model Top\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  0 0 300 1\nsubmesh\ntexture plain.tga\nquad 0 10 50 -10 0\n"
      "model Bar\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  -200 0 -300 1\nsubmesh\ntexture plain.tga\nquad 0 10 400 -10 0\n"
      "model Side\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  -400 0 20 1\nsubmesh\ntexture plain.tga\nquad 0 10 50 -10 0\n";
  ASSERT_TRUE(moru_test::WriteFile(*m_pictures / "screen.txt", model));
  moru_test::MakeDirs(*m_pictures / "Data/Models");
  ASSERT_EQ(moru_test::RunTool(std::string(ZELMODEL_PATH) + " '" + *m_pictures / "screen.txt" + "' '" +
                               *m_pictures / "Data/Models/Screen.ZELM" + "'"),
            0);
  zelfile::CGlobalFileSystemGetInstance()->InsertResourcesPath(L"Data/Models", zelfile::RESOURCE_MODEL);
  zelfile::CGlobalFileSystemGetInstance()->InsertResourcesPath(L"Data/Textures", zelfile::RESOURCE_TEXTURE);
  WriteDescription(
      "<models zelm=\"Screen.ZELM\">"
      "<Model Name=\"Back\"/>"
      "<model name=\"Top\" ZMOVE=\"2\"/>"
      "<Model Name=\"Bar\" Alpha=\"1\" Render2D=\"0\"/>"
      "<Model Name=\"Missing\"/>"
      "<Model Name=\"Side\" XMove=\"1\" ZMove=\"1\"/>"
      "<Model/>"
      "</models>");
  m_host.offsetX = 171.0f;
  m_host.offsetY = 66.0f;
  CCountingScreen screen(m_host);
  ASSERT_TRUE(screen.Start(nullptr, nullptr, nullptr)) << Log();
  const std::vector<CBaseLoadProgress::SModel>& models = screen.GetModels();
  ASSERT_EQ(models.size(), 6u);
  ASSERT_TRUE(models[0].loaded && models[1].loaded && models[2].loaded && models[4].loaded) << Log();
  EXPECT_FALSE(models[3].loaded);
  EXPECT_EQ(models[3].object, nullptr);
  EXPECT_EQ(models[5].object, nullptr);
  EXPECT_TRUE(models[2].bar);
  EXPECT_FLOAT_EQ(models[1].zMove, 2.0f);
  EXPECT_FLOAT_EQ(models[0].zMove, 1.0f) << "the default";
  // Away from the centre: outward by the offsets times the moves; near it: kept.
  EXPECT_FLOAT_EQ(models[0].object->GetPosition3D().z, 0.0f);
  EXPECT_FLOAT_EQ(models[1].object->GetPosition3D().z, 300.0f + 2 * 66.0f);
  EXPECT_FLOAT_EQ(models[2].object->GetPosition3D().z, -300.0f - 66.0f);
  EXPECT_FLOAT_EQ(models[2].object->GetPosition3D().x, -200.0f - 0.0f) << "XMove 0 by default";
  EXPECT_FLOAT_EQ(models[4].object->GetPosition3D().x, -400.0f - 171.0f);
  EXPECT_FLOAT_EQ(models[4].object->GetPosition3D().z, 20.0f);
  // Placed again from the saved positions, not moved twice.
  screen.Reposition();
  EXPECT_FLOAT_EQ(models[1].object->GetPosition3D().z, 300.0f + 2 * 66.0f);
}

TEST_F(LoadProgressTest, AMissingDescriptionFailsTheStart) {
  CCountingScreen screen(m_host);
  EXPECT_FALSE(screen.Start(nullptr, nullptr, nullptr));
  EXPECT_EQ(LogCount("CBaseLoadProgress. Load objects"), 1);
}

}  // namespace
