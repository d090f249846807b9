// The tutorial on damaged data, each case on its own copy of the pack: the overlay's models
// missing, step files that the load mends (a waiting step that is not the awaited one, a click
// area found nowhere, a speed of 0), a form without its label or its steps. A new player enters
// the world map and clicks anywhere: no crash, the mends' log lines, and the tutorial still ends
// and saves the player.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"
#include "windows/Tutorial.h"

namespace {

using moru_harness::CHarness;

std::string Form(const std::string& components, const std::string& steps) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Form Name=\"Tutorial\"><BaseProperty "
         "Default_FileName_Model=\"Tutorial_windows.ZELM\"/><Component>" +
         components + "</Component>" + steps + "</Form>\n";
}

const char kLabel[] =
    "<Label Name=\"LblText\"><BaseProperty><Transform/></BaseProperty><Font Name=\"Sans16\"/><Text Value=\"\" "
    "Color=\"4294967295\"><Rect left=\"-200\" top=\"12\" right=\"200\" bottom=\"-12\"/></Text></Label>";

struct SCase {
  const char* name;
  std::vector<std::string> removed;
  std::string form;
  int clicks;  // clicks anywhere that end it
  std::vector<std::string> logLines;
  bool darkEverywhere = false;  // the darkness without a hole: checked on the first island
};

TEST(TutorialBadDataTest, DamagedDataNeverCrashesAndTheTutorialStillEndsAndSaves) {
  const std::string twoAnywhere =
      "<TutorilaSteps><Step ClickAnywhere=\"1\" TextKey=\"t_tr_step_1\"/><Step ClickAnywhere=\"1\" "
      "TextKey=\"t_tr_step_14\"/></TutorilaSteps>";
  const SCase cases[] = {
      {"no_overlay_models",
       {"Data/Models/Guide_Character.ZELM", "Data/Models/Interface_dark.ZELM"},
       Form(kLabel, twoAnywhere),
       2,
       {"Tutorial: model Alfa of Guide_Character.ZELM didn't load", "Tutorial: model dark of Interface_dark.ZELM didn't load"}},
      {"no_circle_mask",
       {"Data/Models/Guide_Character.ZELM"},
       Form(kLabel, twoAnywhere),
       2,
       {"Tutorial: model Alfa of Guide_Character.ZELM didn't load"},
       true},
      {"mended_steps",
       {},
       Form(kLabel,
            "<TutorilaSteps><Step TextKey=\"t_tr_step_1\" Speed=\"0\"/><Step ClickAreaName=\"Nowhere\" "
            "TextKey=\"t_tr_step_2\" Speed=\"-2\"/><Step ClickAreaName=\"Card_08\" FileName=\"Tutorial.ZELT\" "
            "TextKey=\"t_tr_step_5\"/><Step TextKey=\"t_tr_step_7\"/><Step ClickAnywhere=\"1\" "
            "TextKey=\"t_tr_step_14\"/></TutorilaSteps>"),
       // The first two steps are mended into clicks anywhere; the card step is not reachable
       // here, so the test moves on past it and past the awaited step as the table would.
       -1,
       {"speed 0 is not above 0", "speed -2 is not above 0", "click area Nowhere found nowhere",
        "waits but the awaited step is 3", "has no target, no card cut-out"}},
      {"bare_form", {}, Form("", ""), 0, {"no TutorilaSteps in the form, no steps"}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    moru_harness::SHarnessOptions options;
    options.removed = c.removed;
    options.written = {{"Data/Interface/Tutorial.xml", c.form}};
    CHarness harness(std::string("tutorial_bad_") + c.name, options);
    ASSERT_TRUE(harness.Start()) << harness.Failure();
    for (const std::string& line : c.logLines) EXPECT_GE(harness.LogCount(line), 1) << line;
    ASSERT_TRUE(harness.Run("0 startscene 0\n0 frames 90\n")) << harness.Failure();
    Interface::CTutorial* tutorial = Interface::CTutorial::Instance();
    ASSERT_NE(tutorial, nullptr);
    CPlayer& player = CPlayerManager::GetInstance()->GetCurrentPlayer();
    if (c.darkEverywhere) {
      // The first island's green (0x3C9A3C) under the darkness at 0.7: no hole anywhere.
      const uint32_t valley = harness.PixelRgb(374, 400);
      EXPECT_TRUE(moru_harness::NearRgb(valley, 0x122E12)) << std::hex << valley;
    }
    const int clicks = c.clicks >= 0 ? c.clicks : 2;
    for (int i = 0; i < clicks; ++i) {
      ASSERT_FALSE(player.tutorialDone) << "click " << i;
      ASSERT_TRUE(harness.Run("0 move 683 700\n0 frames 1\n0 down\n0 frames 2\n0 up\n0 frames 150\n")) << harness.Failure();
    }
    if (c.clicks < 0) {
      // The card step and the awaited step: what the level's code does.
      ASSERT_EQ(tutorial->GetCurrentStep(), 2);
      tutorial->NextStep();
      ASSERT_TRUE(harness.Run("0 frames 150\n")) << harness.Failure();
      tutorial->NextStep();
      ASSERT_TRUE(harness.Run("0 frames 150\n0 move 683 700\n0 frames 1\n0 down\n0 frames 2\n0 up\n0 frames 30\n"))
          << harness.Failure();
    }
    EXPECT_EQ(player.tutorialDone, 1);
    CPlayer saved;
    ASSERT_TRUE(moru_harness::ReadSavedPlayer(saved)) << "saved at the end";
    EXPECT_EQ(saved.tutorialDone, 1);
  }
}

}  // namespace
