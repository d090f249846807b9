// The in-level panel laid out in a window of 1366 by 900 and full screen at 1920 by 1080: with
// zero margins every element stands where the form put it; otherwise the left group moves by
// (-mx, +mz), the right group by (+mx, +mz), the undo group keeps its x and lines up with the
// stock pile.
#include <string>

#include <gtest/gtest.h>

#include "harness/Harness.h"
#include "harness/LevelPlay.h"
#include "interface/ViewOffsets.h"
#include "table/ModelCache.h"
#include "table/Zadezuved.h"

namespace {

using moru_harness::CHarness;
using moru_harness::SDump;

void ExpectLayout(int width, int height, bool fullScreen) {
  SCOPED_TRACE(std::to_string(width) + " by " + std::to_string(height));
  moru_harness::SHarnessOptions options;
  options.width = width;
  options.height = height;
  options.fullScreen = fullScreen;
  CHarness harness("level_layout_" + std::to_string(width), options);
  ASSERT_TRUE(harness.Start()) << harness.Failure();
  ASSERT_TRUE(harness.Run("0 startscene 1\n0 frames 2\n0 console tutor\n0 frames 1\n0 console level 1\n0 frames 240\n"
                          "0 shot harness_level_layout_" + std::to_string(width) + "\n"))
      << harness.Failure();
  const float mx = gScreenMarginX, mz = gScreenMarginY;
  if (width == 1366) {
    EXPECT_EQ(mx, 0.0f);
    EXPECT_EQ(mz, 0.0f);
  } else {
    EXPECT_NE(mx * mx + mz * mz, 0.0f) << "another view has margins";
  }
  struct SGroup {
    std::vector<const char*> elements;
    float dx, dz;
  };
  const SGroup groups[] = {
      {{"BtnMap", "BtnPause", "BkgMebel", "LblNumber", "LblPointsNumber", "LblNumberAnim"}, -mx, mz},
      {{"BtnBonus1", "BtnBonus2", "BtnBonus3", "BtnBonus5", "BkgBonusIco1", "Bkgbonus2Back", "LblBonusCounter3",
        "BkgBonusCounter5"},
       mx, mz},
  };
  for (const SGroup& group : groups) {
    for (const char* name : group.elements) {
      const SDump d = harness.DumpWindow("GamePanel", name);
      ASSERT_TRUE(d.found) << name;
      EXPECT_NEAR(d["x"], d["savedX"] + group.dx, 1e-3) << d.Line();
      EXPECT_NEAR(d["z"], d["savedZ"] + group.dz, 1e-3) << d.Line();
    }
  }
  // The undo group: its x kept, level with the stock pile through the card's world matrix.
  CZadezuved* table = moru_harness::CurrentTable();
  ASSERT_NE(table, nullptr);
  zelmath::Vec3<float> deck = table->GetObjectPosition(L"Deck");
  ITableModel* card = CModelCache::GetInstance()->FindModel(L"Card.ZELM", L"Card_Diamond_2");
  ASSERT_NE(card, nullptr);
  const zelmath::Mat4<float> m = card->GetWorldMatrix3D();
  const float stockZ = deck.z * m.m22 + m.m32;
  const SDump button = harness.DumpWindow("GamePanel", "BtnBonus4");
  EXPECT_NEAR(button["x"], button["savedX"], 1e-3);
  EXPECT_NEAR(button["z"], stockZ, 1e-3) << button.Line();
  for (const char* name : {"BkgBonusIco4", "Bkgbonus4Back", "LblBonusCounter4", "BkgBonusCounter4"}) {
    const SDump d = harness.DumpWindow("GamePanel", name);
    EXPECT_NEAR(d["x"], d["savedX"], 1e-3) << name;
    EXPECT_NEAR(d["z"] - button["z"], d["savedZ"] - button["savedZ"], 1e-3) << name;
  }
}

TEST(LevelLayoutTest, ThePanelKeepsToTheScreenEdges) {
  ExpectLayout(1366, 900, false);
  // The desktop's size: full screen, a view of 1366 by 768 design units.
  ExpectLayout(1920, 1080, true);
}

}  // namespace
