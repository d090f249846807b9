// The developer console and overlay in the running program on the pack: with the record's test
// switch, commands typed at the code box act (in any letter case, not with two blanks), the
// performance commands stop at their ends and the information label holds its exact lines;
// without it no key, typed line or command acts. The key sequence and the touch gesture that ask
// for the developer mode, and a pack without the overlay file.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/AppConfig.h"
#include "app/AppSettings.h"
#include "app/GameApp.h"
#include "app/ZELCustomer.h"
#include "core/AverageFPS.h"
#include "core/DevicePerformance.h"
#include "core/InputMouseWinPC.h"
#include "gui/GUILabel.h"
#include "gui/TextManager.h"
#include "harness/Harness.h"
#include "particles/RenderParticleCount.h"
#include "platform/os/InputOs.h"
#include "widgets/GUIEditBox.h"

namespace {

using moru_harness::CHarness;

int Perf(int kind) { return zelcore::CGlobalDevicePerformanceGetInstance()->GetPerformance(kind); }

TEST(ConsoleTest, TypedCommandsActAndTheLabelHoldsItsLines) {
  CHarness harness("console_commands");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  CGameApp* app = harness.App();
  ASSERT_NE(app->GetInfoLabel(), nullptr) << "the pack's overlay file gives the label";
  ASSERT_NE(app->GetCodeBox(), nullptr);
  ASSERT_NE(CBaseGameApp::GetDebugList(), nullptr);
  EXPECT_FALSE(app->IsFpsShown()) << "the game switches the frame rate off after loading";

  const struct {
    const char* line;
    bool fps, info;
    int perf;  // -1: not looked at
  } steps[] = {
      {"FPS ON", true, false, -1},     {"fps  off", true, false, -1}, {"Fps Off", false, false, -1},
      {"info on", false, true, -1},    {"perf norm", false, true, 4}, {"perf+", false, true, 5},
      {"perf+", false, true, 5},       {"perf vlow", false, true, 1}, {"perf-", false, true, 0},
      {"perf-", false, true, 0},       {"perf av", false, true, 3},   {"fps on", true, true, 3},
  };
  for (const auto& s : steps) {
    ASSERT_TRUE(harness.Run(std::string("0 console ") + s.line + "\n0 frames 1\n")) << harness.Failure();
    EXPECT_EQ(app->IsFpsShown(), s.fps) << s.line;
    EXPECT_EQ(app->IsInfoShown(), s.info) << s.line;
    if (s.perf >= 0) {
      EXPECT_EQ(Perf(3), s.perf) << s.line;
    }
    EXPECT_FALSE(app->IsCodeBoxShown()) << "Enter closes the code box";
  }
  // "lang" alone, with two names, or with a name and a blank changes nothing.
  const std::wstring language = gCurrentLanguage;
  for (const char* line : {"lang", "lang en ru", "lang  xx"}) {
    ASSERT_TRUE(harness.Run(std::string("0 console ") + line + "\n0 frames 1\n")) << harness.Failure();
    EXPECT_EQ(gCurrentLanguage, language) << line;
  }

  // The label's lines: the frame rate, the video state, the two performance names, the
  // particles of the last frame; then the Windows layer's memory lines and the game's level lines.
  app->UpdateInfoLabel();
  const std::wstring text = app->GetLabelText();
  wchar_t head[200];
  std::swprintf(head, 200, L"fps %i / %i \nvideo norm\naverage", app->GetFramesThisSecond(),
                zelcore::CGlobalAverageFPSGetInstance()->GetAverageFPS());
  EXPECT_EQ(text.substr(0, std::wcslen(head)), head);
  wchar_t particles[64];
  std::swprintf(particles, 64, L"\nparticle %i\nfull ", ParticleEngine::GetGlobalCountRenderParticles());
  EXPECT_NE(text.find(particles), std::wstring::npos) << std::string(text.begin(), text.end());
  EXPECT_NE(text.find(L"\nTextures "), std::wstring::npos);
  EXPECT_NE(text.find(L"ZadezuvedLevel "), std::wstring::npos);
  EXPECT_EQ(text.find(L"lang "), std::wstring::npos) << "the language line waits for the language key";
  ASSERT_TRUE(harness.Run("0 frames 2\n0 shot harness_console_info\n")) << harness.Failure();
  EXPECT_EQ(std::wstring(app->GetInfoLabel()->GetText()), app->GetLabelText());

  // With the information off only the frame-rate line is left, and with both off nothing.
  ASSERT_TRUE(harness.Run("0 console info off\n0 frames 1\n")) << harness.Failure();
  app->UpdateInfoLabel();
  std::swprintf(head, 200, L"fps %i / %i \n", app->GetFramesThisSecond(),
                zelcore::CGlobalAverageFPSGetInstance()->GetAverageFPS());
  EXPECT_EQ(app->GetLabelText(), head);
  ASSERT_TRUE(harness.Run("0 console fps off\n0 frames 1\n")) << harness.Failure();
  app->UpdateInfoLabel();
  EXPECT_EQ(app->GetLabelText(), L"");
  app->GetInfoLabel()->SetText(L"kept");
  ASSERT_TRUE(harness.Run("0 frames 1\n")) << harness.Failure();
  EXPECT_EQ(std::wstring(app->GetInfoLabel()->GetText()), L"kept") << "an empty text is not drawn";

  // The frame-rate label on the screen.
  ASSERT_TRUE(harness.Run("0 console FPS ON\n1.2 shot harness_console_fps\n")) << harness.Failure();
  EXPECT_EQ(std::wstring(app->GetInfoLabel()->GetText()).substr(0, 4), L"fps ");
  // A developer key and a typed line in one frame: the key's command wins.
  ZELCustomer::GetInstance()->SetCheatAllowedForTest(true);
  ASSERT_TRUE(harness.Run("0 key 112 down\n0 frames 1\n0 key 112 up\n0 frames 1\n")) << harness.Failure();
  ASSERT_TRUE(app->IsCodeBoxShown());
  zelos::InjectText("info on");
  ASSERT_TRUE(harness.Run("0 frames 1\n0 key 112 down\n0 key 13 down\n0 key 70 down\n0 frames 1\n"
                          "0 key 70 up\n0 key 13 up\n0 key 112 up\n0 frames 1\n"))
      << harness.Failure();
  EXPECT_FALSE(app->IsFpsShown()) << "F1 with F wrote fps off after the typed line";
  EXPECT_FALSE(app->IsInfoShown());
  EXPECT_FALSE(app->IsCodeBoxShown());
}

TEST(ConsoleTest, WithoutTheSwitchNothingActsAndTheSequenceAndTheGestureAskForIt) {
  CHarness harness("console_off");
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  CGameApp* app = harness.App();
  ZELCustomer::GetInstance()->SetCheatAllowedForTest(false);
  // F1, a typed line and Enter; a command string set by hand; the developer keys.
  ASSERT_TRUE(harness.Run("0 key 112 down\n0 frames 1\n0 key 112 up\n0 frames 1\n")) << harness.Failure();
  EXPECT_FALSE(app->IsCodeBoxShown());
  zelos::InjectText("fps on");
  ASSERT_TRUE(harness.Run("0 frames 1\n0 key 13 down\n0 frames 1\n0 key 13 up\n"
                          "0 key 112 down\n0 key 73 down\n0 frames 1\n0 key 73 up\n0 key 112 up\n0 frames 1\n"))
      << harness.Failure();
  gCommandString = L"fps on";
  ASSERT_TRUE(harness.Run("0 frames 1\n")) << harness.Failure();
  EXPECT_TRUE(gCommandString.empty()) << "a command lives for one frame";
  EXPECT_FALSE(app->IsFpsShown());
  EXPECT_FALSE(app->IsInfoShown());

  // The touch gesture (2, 3 and 4 fingers, each let go), step by step; the record refuses the
  // developer mode, so the detector keeps running.
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  ASSERT_NE(mouse, nullptr);
  int down = 0;
  auto touches = [&](int n) {
    for (int id = 0; id < 10; ++id) {
      const bool want = id < n, was = id < down;
      if (want == was) continue;
      zelcore::SUpdatePointerInfo info;
      info.id = uint32_t(100 + id);  // pointer records; ids below 8 are buttons
      info.x = 600 + id * 20;
      info.y = 400;
      info.flags = uint8_t((want ? 1 : 2) | 0x10);
      mouse->OnPointer(&info);
    }
    down = n;
  };
  const struct {
    int fingers, step;
    const char* what;
  } gesture[] = {
      {1, 1, "one finger is no start"}, {2, 2, "the first touch"},    {2, 2, "held"},
      {0, 3, "let go"},                 {2, 3, "the first again: tolerated"}, {0, 1, "a second release: back"},
      {2, 2, "the first touch"},        {0, 3, "let go"},             {3, 4, "the second touch"},
      {4, 1, "more fingers: back"},     {2, 2, "again"},              {0, 3, ""},
      {3, 4, ""},                       {0, 5, "let go"},             {2, 5, "fewer fingers: tolerated"},
      {0, 1, "a second release: back"}, {2, 2, ""},                   {0, 3, ""},
      {3, 4, ""},                       {0, 5, ""},                   {4, 1, "the third touch: asked for, back"},
  };
  const int asked = harness.LogCount("Cheating is turned on :)");
  // Each count held two frames: a finger let go leaves its record for one more frame.
  for (const auto& g : gesture) {
    touches(g.fingers);
    ASSERT_TRUE(harness.Run("0 frames 2\n")) << harness.Failure();
    EXPECT_EQ(CBaseGameApp::GetGestureStep(), g.step) << g.fingers << " " << g.what;
  }
  touches(0);
  ASSERT_TRUE(harness.Run("0 frames 1\n")) << harness.Failure();
  EXPECT_EQ(harness.LogCount("Cheating is turned on :)"), asked + 1);
  EXPECT_FALSE(gAppConfig->IsCheatOn()) << "the record never allows it";

  // K, Z, W with other keys between advance; Z pressed while K is held does not.
  const struct {
    const char* keys;
    int position;
  } sequence[] = {
      {"0 key 75 down\n0 key 90 down\n0 frames 1\n0 key 90 up\n0 frames 1\n0 key 75 up\n0 frames 1\n", 1},
      {"0 key 65 down\n0 frames 1\n0 key 65 up\n0 frames 1\n", 1},
      {"0 key 90 down\n0 frames 1\n0 key 90 up\n0 frames 1\n", 2},
      {"0 key 66 down\n0 frames 1\n0 key 66 up\n0 frames 1\n", 2},
      {"0 key 87 down\n0 frames 1\n0 key 87 up\n", 3},
  };
  for (const auto& s : sequence) {
    ASSERT_TRUE(harness.Run(s.keys)) << harness.Failure();
    EXPECT_EQ(CBaseGameApp::GetCheatKeyPosition(), s.position) << s.keys;
  }
  ZELCustomer::GetInstance()->SetCheatAllowedForTest(true);
  ASSERT_TRUE(harness.Run("0 frames 1\n")) << harness.Failure();
  EXPECT_EQ(CBaseGameApp::GetCheatKeyPosition(), 0);
  EXPECT_EQ(harness.LogCount("Cheating is turned on :)"), asked + 3) << "the record's line and the console's";
  EXPECT_TRUE(gAppConfig->IsCheatOn());
}

TEST(ConsoleTest, APackWithoutTheOverlayFileHasNoOverlayAndSaysNothing) {
  moru_harness::SHarnessOptions options;
  options.removed = {"Data/XML/fps.xml"};
  CHarness harness("console_no_overlay", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  EXPECT_EQ(harness.App()->GetInfoLabel(), nullptr);
  EXPECT_EQ(harness.App()->GetCodeBox(), nullptr);
  EXPECT_EQ(CBaseGameApp::GetDebugList(), nullptr);
  for (const char* line : {"Load info label fps.", "Load info code.", "Load info list box cheats."})
    EXPECT_EQ(harness.LogCount(line), 0) << line;
  ASSERT_TRUE(harness.Run("0 console fps on\n0 frames 2\n")) << harness.Failure();
  EXPECT_FALSE(harness.App()->IsCodeBoxShown());
}

// A copy of the pack whose configuration lists a second language, "de", with its own texts: the
// word lang with exactly one listed name switches to it and back, in any letter case; other
// forms (alone, two names, a name and a blank) and an unlisted name do nothing.
TEST(ConsoleTest, LangWithOneListedNameSwitchesTheLanguage) {
  const std::string data = moru_test::SourceDir() + "/data";
  std::string config = moru_test::ReadFile(data + "/DataUnpack/config.xml");
  const std::string en = "<Language name=\"en\"><Path Value=\"en\"/></Language>";
  const size_t at = config.find(en);
  ASSERT_NE(at, std::string::npos);
  config.insert(at + en.size(), "<Language name=\"de\"><Path Value=\"de\"/></Language>");
  std::string texts = moru_test::ReadFile(data + "/Data/Languages/en/Texts/texts.xml");
  const std::string play = "<phrase Name=\"play\" text=\"Play\"/>";
  const size_t p = texts.find(play);
  ASSERT_NE(p, std::string::npos);
  texts.replace(p, play.size(), "<phrase Name=\"play\" text=\"Spielen\"/>");
  moru_harness::SHarnessOptions options;
  options.written = {{"DataUnpack/config.xml", config}, {"Data/Languages/de/Texts/texts.xml", texts}};
  CHarness harness("console_lang", options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  zelgame::CTextManager* manager = zelgame::CGlobalTextManagerGetInstance();
  ASSERT_EQ(gCurrentLanguage, L"en");
  ASSERT_EQ(std::wstring(manager->GetText(L"menu", L"play")), L"Play");

  const struct {
    const char* line;
    const wchar_t* language;
  } steps[] = {
      {"lang", L"en"},     {"lang de en", L"en"}, {"lang de ", L"en"}, {"lang xx", L"en"},
      {"Lang  de", L"de"},  // runs of blanks split as one
      {"lang de", L"de"},  {"LANG en", L"en"},
  };
  for (const auto& s : steps) {
    // Typed whole (a script line would lose its trailing blank).
    ASSERT_TRUE(harness.Console(s.line)) << harness.Failure();
    ASSERT_TRUE(harness.Run("0 frames 1\n")) << harness.Failure();
    EXPECT_EQ(gCurrentLanguage, s.language) << s.line;
    EXPECT_EQ(std::wstring(manager->GetText(L"menu", L"play")), std::wstring(s.language) == L"de" ? L"Spielen" : L"Play")
        << s.line;
  }
  EXPECT_EQ(harness.LogCount("Init TextManager from new language"), 0);
  EXPECT_EQ(harness.LogCount("ERROR"), 0) << "the fonts and texts of both languages load";
}

}  // namespace
