// The starter pack's two logos and its loading picture on the OpenGL device at the two screens a
// player has, 1366 by 900 (a view of 1366 by 900 design units) and 1920 by 1080 (a view of 1366
// by 768 units), through a top-down camera over the view as the game sets it: each logo
// centred at its image size in units, its emblem in its colours, the loading picture's title
// in gold over the night sky (build/test-out/interface_starter_*.png).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "interface/LoadProgress.h"

namespace {

struct SScreen {
  int width, height, viewWidth, viewHeight;
};

class StarterLogosTest : public interface_test::CInterfaceTest, public ::testing::WithParamInterface<SScreen> {
 protected:
  std::vector<uint8_t> Frame(CLoadProgress& screen, const std::string& picture) {
    EXPECT_EQ(m_render->Clear(), 1);
    EXPECT_EQ(m_render->BeginRender(), 1);
    m_host.InitDefaultCamera();
    EXPECT_TRUE(screen.DrawFrame(0.0f, true));
    std::vector<uint8_t> frame = ReadBack();
    SavePicture(picture, frame);
    EXPECT_EQ(m_render->EndRender(), 1);
    return frame;
  }
  static int Red(uint32_t p) { return int((p >> 16) & 0xFF); }
  static int Green(uint32_t p) { return int((p >> 8) & 0xFF); }
  static int Blue(uint32_t p) { return int(p & 0xFF); }
};

TEST_P(StarterLogosTest, LogosCentredAndTheLoadingTitleInGold) {
  const SScreen screen = GetParam();
  MORU_REQUIRE_GL(screen.width, screen.height);
  ASSERT_TRUE(moru_test::UseStarterPack());
  ASSERT_TRUE(LoadPackSettings());
  m_render->SetColorClear(0xFF000000u);
  m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
  m_host.cameraWidth = screen.viewWidth;
  m_host.cameraHeight = screen.viewHeight;
  const std::string size = std::to_string(screen.width) + "x" + std::to_string(screen.height);
  const float scale = float(screen.width) / float(screen.viewWidth);
  const int cx = screen.width / 2, cy = screen.height / 2;
  auto at = [&](float dx, float dy) { return std::pair<int, int>(cx + int(dx * scale), cy + int(dy * scale)); };

  CLoadProgress loading(m_host);
  const SLogoSettings logo{0.5f, 2.0f, 0.5f, 0};
  ASSERT_TRUE(loading.Start(nullptr, L"DataUnpack/Logo", &logo)) << Log();
  ASSERT_NE(loading.GetLogo(), nullptr);
  ASSERT_EQ(loading.GetLogo()->GetImageCount(), 2u);
  loading.GetLogo()->Update(0.5f);
  std::vector<uint8_t> frame = Frame(loading, "interface_starter_logo1_" + size);
  // The maker's logo: its dark field to the image's edges, the gold ring, the flame's bright
  // heart, the name's light letters under the ring; black beyond the image.
  auto pixel = [&](float dx, float dy) {
    const std::pair<int, int> p = at(dx, dy);
    return Pixel(frame, p.first, p.second);
  };
  const uint32_t field = pixel(-236, 0);
  EXPECT_TRUE(std::abs(Red(field) - 0x10) <= 4 && std::abs(Green(field) - 0x18) <= 4 && std::abs(Blue(field) - 0x20) <= 4)
      << std::hex << field;
  EXPECT_EQ(pixel(-246, 0), 0u);
  EXPECT_NEAR(Red(pixel(65, 0)), 0xe0, 8) << std::hex << pixel(65, 0);
  EXPECT_NEAR(Green(pixel(65, 0)), 0xa0, 8) << std::hex << pixel(65, 0);
  EXPECT_GT(Blue(pixel(0, -12)), 0x90) << std::hex << pixel(0, -12);
  int letters = 0;
  for (int dx = -120; dx <= 120; ++dx) letters += Red(pixel(float(dx), 95)) > 0xc0;
  EXPECT_GT(letters, 30);

  // The engine's logo after the first has faded out: the blue frame and wave.
  loading.GetLogo()->Update(2.0f);
  loading.GetLogo()->Update(0.5f);
  loading.GetLogo()->Update(0.5f);
  frame = Frame(loading, "interface_starter_logo2_" + size);
  EXPECT_NEAR(Blue(pixel(-114, -25)), 0xe0, 10) << std::hex << pixel(-114, -25);
  EXPECT_LT(Red(pixel(-114, -25)), 0x60) << std::hex << pixel(-114, -25);

  // The loading picture once the logos are over.
  loading.GetLogo()->Update(2.0f);
  loading.GetLogo()->Update(0.5f);
  loading.Step(true);
  CLoadProgress picture(m_host);
  ASSERT_TRUE(picture.Start(nullptr, nullptr, nullptr)) << Log();
  frame = Frame(picture, "interface_starter_loading_" + size);
  int gold = 0;
  for (int dx = -180; dx <= 180; ++dx) {
    const uint32_t p = pixel(float(dx), -330.0f);
    gold += Red(p) > 0xe0 && Green(p) > 0xa0 && Blue(p) < 0x80;
  }
  EXPECT_GT(gold, 40) << "the title's letters";
  const uint32_t sky = pixel(-600, -320);
  EXPECT_GT(Blue(sky), Red(sky) + 20) << std::hex << sky;
}

INSTANTIATE_TEST_SUITE_P(Screens, StarterLogosTest,
                         ::testing::Values(SScreen{1366, 900, 1366, 900}, SScreen{1920, 1080, 1366, 768}),
                         [](const ::testing::TestParamInfo<SScreen>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
