// The procedural fire on the recording device: its settings read from XML, the step clock, the
// seeding row, which cells a step processes and where their heat goes, the palette from an image
// or built in, the one texture upload a frame, and the setters' ranges.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CountingManagers.h"
#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/Fire.h"
#include "support/TestSupport.h"
#include "support/TgaWriter.h"

namespace {

// A 64 by 64 rectangle standing in the X/Z plane, placed at (100, 0, 50).
const char kFireModel[] =
    "kind ZELM\n"
    "model FireRect\n"
    "transform 1 0 0 0  0 1 0 0  0 0 1 0  100 0 50 1\n"
    "box -32 0 0 32 0 64\n"
    "submesh\n"
    "  quad -32 64 32 0 0\n";

const int kNoProcess = 0x311;  // a draw that skips a cell
const int kNoSeed = 32767;     // r = 1: no seeding

class FireTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_textures = effects_test::InstallCountingTextures(*m_render);
    m_file = MakeModel("fire.zelm", kFireModel);
  }
  HRESULT LoadFrom(CFire& fire, const std::string& attributes) {
    zelxml::TiXmlDocument document;
    const std::string xml = "<Properties NameModel=\"FireRect\" " + attributes + "/>";
    document.Parse(xml.c_str());
    return fire.Load(document.RootElement(), m_file.c_str(), 0);
  }
  // Draws for one step with no seeding and every cell skipped but `cell`, which draws `value`.
  std::vector<int> OneCellStep(const CFire& fire, int cell, int value) {
    std::vector<int> draws(16, kNoSeed);
    for (int i = 0; i < fire.GetSizeX() * fire.GetSizeY(); ++i) draws.push_back(i == cell ? value : kNoProcess);
    return draws;
  }

  effects_test::CCountingTextures* m_textures = nullptr;
  std::wstring m_file;
};

}  // namespace

TEST_F(FireTest, SettingsFromXmlWithTheirFloors) {
  struct SCase {
    std::string attributes;
    int sizeX, sizeY;
    float deltaTime, koefRand;
    int koefUgasanie;
    float alpha;
  };
  const SCase cases[] = {
      {"", 16, 16, 0.1f, 0.1f, 1, 1.0f},
      {"TSizeX=\"8\" TSizeY=\"-3\" DeltaTime=\"0\" KoefRand=\"-1\" KoefUgasanie=\"0\" Alpha=\"3\"", 16, 16, 0.1f, 0.1f,
       1, 1.0f},
      {"TSizeX=\"64\" TSizeY=\"32\" DeltaTime=\"0.05\" KoefRand=\"0.5\" KoefUgasanie=\"3\" Alpha=\"-2\"", 64, 32, 0.05f,
       0.5f, 3, 0.0f},
  };
  for (const SCase& c : cases) {
    CFire fire;
    ASSERT_EQ(LoadFrom(fire, c.attributes), 0) << Log();
    EXPECT_EQ(fire.GetSizeX(), c.sizeX) << c.attributes;
    EXPECT_EQ(fire.GetSizeY(), c.sizeY) << c.attributes;
    EXPECT_FLOAT_EQ(fire.GetDeltaTime(), c.deltaTime) << c.attributes;
    EXPECT_FLOAT_EQ(fire.GetKoefRand(), c.koefRand) << c.attributes;
    EXPECT_EQ(fire.GetKoefUgasanie(), c.koefUgasanie) << c.attributes;
    EXPECT_FLOAT_EQ(fire.GetAlpha(), c.alpha) << c.attributes;
    EXPECT_EQ(fire.GetPaletteSize(), CFire::kBuiltInPaletteSize);
  }
  CFire fire;
  ASSERT_EQ(LoadFrom(fire, ""), 0);
  // The rectangle's bottom middle, where the model file places it.
  EXPECT_EQ(fire.GetFireBase(), zelmath::Vec3<float>(100, 0, 50));

  CFire missing;
  zelxml::TiXmlDocument document;
  document.Parse("<Properties/>");
  EXPECT_EQ(missing.Load(document.RootElement(), m_file.c_str(), 0), E_FAIL);
  EXPECT_EQ(LogCount("No_find attribute NameModel"), 1) << Log();
  EXPECT_EQ(LoadFrom(missing, "TSizeX=\"300\""), E_FAIL);
  EXPECT_EQ(LogCount("Fire size 300 x 16 above 256."), 1) << Log();
  EXPECT_EQ(LoadFrom(missing, "NameRender=\"MT_NONE\""), E_FAIL);
  EXPECT_EQ(LogCount("No find render seting MT_NONE"), 1) << Log();
}

TEST_F(FireTest, AFrameRunsAtMostFiveStepsAndUploadsOnceWhenItStepped) {
  struct SCase {
    float dt;
    int steps;
    float left;
    int locks;
  };
  const SCase cases[] = {
      {0.05f, 0, 0.05f, 0}, {0.25f, 2, 0.05f, 1}, {0.5f, 5, 0.0f, 1}, {2.0f, 5, 0.0f, 1}, {60.0f, 5, 0.0f, 1},
  };
  moru_test::CScriptedRandom scripted({kNoProcess});
  for (const SCase& c : cases) {
    CFire fire;
    ASSERT_EQ(LoadFrom(fire, ""), 0) << Log();
    const int locks = m_textures->locks;
    fire.Update(c.dt, nullptr);
    EXPECT_EQ(fire.GetLastSteps(), c.steps) << c.dt;
    EXPECT_NEAR(fire.GetStepTime(), c.left, 1e-6) << c.dt;
    EXPECT_EQ(m_textures->locks - locks, c.locks) << c.dt;
  }
}

TEST_F(FireTest, SeedingCoversTheMiddleSixteenColumnsOfRowTwo) {
  for (int width : {16, 40}) {
    CFire fire;
    ASSERT_EQ(LoadFrom(fire, "TSizeX=\"" + std::to_string(width) + "\""), 0) << Log();
    std::vector<int> draws(16, 0);  // r = 0 < KoefRand: every seeding cell
    draws.push_back(kNoProcess);
    moru_test::CScriptedRandom scripted(draws);
    fire.Step();
    const int first = width / 2 - 8;
    for (int x = 0; x < width; ++x) {
      const bool seeded = x >= first && x < first + 16;
      EXPECT_EQ(fire.GetHeatMap()[size_t(2 * width + x)], seeded ? 99 : 0) << width << " " << x;
      EXPECT_EQ(fire.GetColorMap()[size_t(2 * width + x)], seeded ? fire.GetPalette()[99] : 0u);
    }
    EXPECT_EQ(fire.GetHeatMap()[size_t(width + first)], 0);
  }
}

TEST_F(FireTest, AProcessedCellCoolsAndSpreadsItsHeat) {
  const int w = 16;
  // Cell (row, column) holding heat 10; the draw it gets; the cells that must hold what after.
  struct SCase {
    int row, column, draw;
    std::vector<std::pair<int, int>> expected;  // (cell offset from it, heat)
  };
  const SCase cases[] = {
      {5, 5, 0x0EE, {{0, 9}, {-w, 9}, {w, 9}, {2 * w, 9}, {-1, 6}, {1, 6}, {3 * w, 0}}},
      {5, 5, 0x001, {{0, 10}, {-w, 0}, {w, 0}, {1, 0}}},
      {5, 5, 0x010, {{0, 10}, {w, 0}}},
      {5, 5, 0x100, {{0, 10}, {w, 0}}},
      {5, 13, 0, {{0, 9}, {1, 6}}},   // the third column from the right still heats rightwards
      {5, 14, 0, {{0, 9}, {1, 0}}},   // the last two columns do not
      {5, 15, 0, {{0, 9}, {1, 0}, {-1, 6}}},
      {5, 0, 0, {{0, 9}, {-1, 0}, {1, 6}}},  // column 0 has no left neighbour
      {0, 3, 0, {{0, 9}, {w, 9}, {2 * w, 9}}},  // row 0: nothing below
      {14, 3, 0, {{0, 9}, {-w, 9}, {w, 0}}},  // the top two rows heat nothing above
  };
  for (const SCase& c : cases) {
    CFire fire;
    ASSERT_EQ(LoadFrom(fire, ""), 0) << Log();
    const int cell = c.row * w + c.column;
    fire.GetHeatMap()[size_t(cell)] = 10;
    moru_test::CScriptedRandom scripted(OneCellStep(fire, cell, c.draw));
    fire.Step();
    for (const auto& e : c.expected) {
      const int at = cell + e.first;
      EXPECT_EQ(fire.GetHeatMap()[size_t(at)], e.second) << c.row << "," << c.column << " draw " << c.draw << " at "
                                                         << e.first;
      // The heat the test put in has no colour; every heat a step wrote has its own.
      if (e.second != 10) {
        EXPECT_EQ(fire.GetColorMap()[size_t(at)], fire.GetPalette()[size_t(e.second)]) << e.first;
      }
    }
  }
}

TEST_F(FireTest, APaletteImageGivesOneEntryAPixelAndOtherImagesFallBack) {
  // 4 by 2 pixels, each its own colour; heat N - 1 shows the last pixel in memory order.
  ASSERT_TRUE(moru_test::WriteTgaFile(*m_data / "palette.tga", 4, 2,
                                      [](int x, int y) { return 0x80000000u | uint32_t(y * 4 + x + 1) * 0x10u; }));
  {
    CFire fire;
    ASSERT_EQ(LoadFrom(fire, "TexturePalitra=\"palette.tga\""), 0) << Log();
    ASSERT_EQ(fire.GetPaletteSize(), 8);
    EXPECT_EQ(fire.GetPalette()[0] & 0xFFu, 0x10u);
    EXPECT_EQ(fire.GetPalette()[7], 0x80000080u);
    std::vector<int> draws(16, 0);
    draws.push_back(kNoProcess);
    moru_test::CScriptedRandom scripted(draws);
    fire.Step();
    EXPECT_EQ(fire.GetColorMap()[2 * 16 + 8], 0x80000080u);
  }
  // 24 bits a pixel: not the 32-bit format; a missing image the same.
  std::string bgr = std::string("\0\0\2\0\0\0\0\0\0\0\0\0\4\0\2\0\x18\0", 18) + std::string(4 * 2 * 3, '\x40');
  ASSERT_TRUE(WriteData("rgb.tga", bgr));
  for (const char* name : {"rgb.tga", "none.tga"}) {
    CFire fire;
    ASSERT_EQ(LoadFrom(fire, std::string("TexturePalitra=\"") + name + "\""), 0) << Log();
    EXPECT_EQ(fire.GetPaletteSize(), CFire::kBuiltInPaletteSize) << name;
  }
}

TEST_F(FireTest, TheBuiltInPaletteRisesFromTransparentBlack) {
  for (int i = 0; i < 10; ++i) EXPECT_EQ(CFire::BuiltInPaletteEntry(i), 0u) << i;
  EXPECT_EQ(CFire::BuiltInPaletteEntry(99), CFire::BuiltInPaletteEntry(98));
  for (int i = 11; i < 99; ++i) {
    const uint32_t a = CFire::BuiltInPaletteEntry(i - 1), b = CFire::BuiltInPaletteEntry(i);
    EXPECT_GE(b >> 24, a >> 24) << i;
    EXPECT_GE((b >> 16) & 0xFF, (a >> 16) & 0xFF) << i;
    EXPECT_GE((b >> 8) & 0xFF, (a >> 8) & 0xFF) << i;
  }
  // Dark red low, yellow-white at the top.
  EXPECT_GT((CFire::BuiltInPaletteEntry(12) >> 16) & 0xFF, 4 * ((CFire::BuiltInPaletteEntry(12) >> 8) & 0xFF));
  EXPECT_GT(CFire::BuiltInPaletteEntry(98) & 0xFF, 200u);
}

TEST_F(FireTest, SettersIgnoreValuesOutOfRange) {
  CFire fire;
  ASSERT_EQ(LoadFrom(fire, "KoefUgasanie=\"2\" Alpha=\"0.7\""), 0) << Log();
  for (int n : {0, 50, -1}) fire.SetKoefUgasanie(n);
  EXPECT_EQ(fire.GetKoefUgasanie(), 2);
  fire.SetKoefUgasanie(49);
  EXPECT_EQ(fire.GetKoefUgasanie(), 49);
  for (float a : {1.5f, -0.1f}) fire.SetAlpha(a);
  EXPECT_FLOAT_EQ(fire.GetAlpha(), 0.7f);
  fire.SetAlpha(0.25f);
  EXPECT_FLOAT_EQ(fire.GetAlpha(), 0.25f);
}

TEST_F(FireTest, RenderDrawsTheRectangleAsOneStrip) {
  CFire fire;
  ASSERT_EQ(LoadFrom(fire, ""), 0) << Log();
  ASSERT_EQ(m_render->BeginRender(), 1);
  const int draws = CountCalls("DrawPrimitive(5, 0, 2)");
  EXPECT_EQ(fire.Render(), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive(5, 0, 2)"), draws + 1) << Log();
  EXPECT_EQ(m_render->EndRender(), 1);
}
