// The starter pack's loading screen on the OpenGL device, seen through the default top-down
// camera at one world unit a pixel: the first logo centred at its image size with the opacity
// of its phase, and the loading picture with the bar cut to the share still to load. The
// frames are written to build/test-out/interface_logo_*.png and interface_loading_bar.png.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "InterfaceFixture.h"
#include "interface/LoadProgress.h"

namespace {

const int kWidth = 1024;
const int kHeight = 768;

using interface_test::FloatBytes;

struct SBox {
  int left = kWidth, top = kHeight, right = -1, bottom = -1;
};

class LoadScreenDrawingTest : public interface_test::CInterfaceTest {
 protected:
  void StartDevice() {
    m_render->SetColorClear(0xFF000000u);
    m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
    m_host.cameraWidth = kWidth;
    m_host.cameraHeight = kHeight;
  }
  // One forced step drawn into a frame of the test's own, read back and written out.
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
  // The pixels brighter than `floor` in every channel sum.
  SBox Bounds(const std::vector<uint8_t>& frame, int floor) const {
    SBox box;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        const uint32_t p = Pixel(frame, x, y);
        if (int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF) <= floor) continue;
        box.left = std::min(box.left, x), box.right = std::max(box.right, x);
        box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
      }
    }
    return box;
  }
  static int Red(uint32_t p) { return int((p >> 16) & 0xFF); }
  static int Green(uint32_t p) { return int((p >> 8) & 0xFF); }
};

TEST_F(LoadScreenDrawingTest, TheFirstLogoIsCentredAtItsSizeWithItsOpacity) {
  MORU_REQUIRE_GL(kWidth, kHeight);
  ASSERT_TRUE(moru_test::UseStarterPack());
  ASSERT_TRUE(LoadPackSettings());
  StartDevice();
  CLoadProgress screen(m_host);
  const SLogoSettings logo{0.5f, 2.0f, 0.5f, 0};
  ASSERT_TRUE(screen.Start(nullptr, L"DataUnpack/Logo", &logo)) << Log();
  ASSERT_NE(screen.GetLogo(), nullptr) << Log();
  ASSERT_EQ(screen.GetLogo()->GetImageCount(), 2u) << "Logo001.jpg and Logo002.jpg";

  // Fully visible: the 480 by 240 image covers exactly its pixels around the centre.
  screen.GetLogo()->Update(0.5f);
  const std::vector<uint8_t> full = Frame(screen, "interface_logo_visible");
  const SBox box = Bounds(full, 12);
  EXPECT_EQ(box.left, kWidth / 2 - 240);
  EXPECT_EQ(box.right, kWidth / 2 + 239);
  EXPECT_EQ(box.top, kHeight / 2 - 120);
  EXPECT_EQ(box.bottom, kHeight / 2 + 119);
  // The ring (#e0a030), 65 pixels right of the centre.
  const uint32_t ring = Pixel(full, kWidth / 2 + 65, kHeight / 2);
  EXPECT_NEAR(Red(ring), 0xe0, 6) << std::hex << ring;
  EXPECT_NEAR(Green(ring), 0xa0, 6) << std::hex << ring;

  // Halfway into the fade-in of a fresh screen: a quarter of the ring over the black.
  CLoadProgress fading(m_host);
  ASSERT_TRUE(fading.Start(nullptr, L"DataUnpack/Logo", &logo));
  fading.GetLogo()->Update(0.25f);
  const std::vector<uint8_t> quarter = Frame(fading, "interface_logo_fading_in");
  const uint32_t dim = Pixel(quarter, kWidth / 2 + 65, kHeight / 2);
  EXPECT_NEAR(Red(dim), 0xe0 * 63 / 255, 4) << std::hex << dim;
  EXPECT_NEAR(Green(dim), 0xa0 * 63 / 255, 4) << std::hex << dim;
  EXPECT_EQ(Pixel(quarter, kWidth / 2 - 250, kHeight / 2), 0u) << "outside the image";
}

TEST_F(LoadScreenDrawingTest, TheBarShowsTheShareStillToLoad) {
  MORU_REQUIRE_GL(kWidth, kHeight);
  ASSERT_TRUE(moru_test::UseStarterPack());
  ASSERT_TRUE(LoadPackSettings());
  StartDevice();
  // The previous load's steps at 1, 2 and 4 s: the first step stands at 25 %, the second at 50 %.
  ASSERT_TRUE(moru_test::WriteFile(*m_save / "progressInfo", FloatBytes({1, 2, 4})));
  CLoadProgress screen(m_host);
  ASSERT_TRUE(screen.Start(nullptr, nullptr, nullptr)) << Log();
  ASSERT_EQ(screen.GetModels().size(), 4u);
  for (const CBaseLoadProgress::SModel& model : screen.GetModels()) ASSERT_TRUE(model.loaded) << Log();
  screen.Step(false);
  m_clock.Advance(0.5);
  ASSERT_TRUE(screen.Step(true));
  EXPECT_FLOAT_EQ(screen.GetProgress(), 50.0f);
  const std::vector<uint8_t> frame = Frame(screen, "interface_loading_bar");

  // The bar (#f0a020) begins at 300 left of the centre, 340 below it; a third of the load is
  // done, two thirds of its 600 units are left.
  const int row = kHeight / 2 + 340;
  int left = -1, right = -1;
  for (int x = 0; x < kWidth; ++x) {
    const uint32_t p = Pixel(frame, x, row);
    if (Red(p) > 0xd0 && Green(p) > 0x80 && Green(p) < 0xc0) {
      if (left < 0) left = x;
      right = x;
    }
  }
  EXPECT_EQ(left, kWidth / 2 - 300);
  EXPECT_NEAR(right - left + 1, 400, 1);
  // The frame of the bar shows where the bar is cut, the background above it.
  const uint32_t frameColour = Pixel(frame, kWidth / 2 + 200, row);
  EXPECT_LT(Red(frameColour), 0x40) << std::hex << frameColour;
  EXPECT_NE(Pixel(frame, kWidth / 2, kHeight / 2), 0u) << "the background";
}

}  // namespace
