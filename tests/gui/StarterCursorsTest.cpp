// The starter pack's cursor description as the build made it: its images from zelcursor, its
// hint styles over the font from zelfont, the render settings of the pack; loaded without an
// error line and drawn on the OpenGL device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/InputMouseWinPC.h"
#include "CursorImages.h"
#include "gui/HintMouseCursor.h"
#include "gui/MouseCursor.h"
#include "render/RenderSystemFixture.h"

namespace {

// A cursor placed by hand, as a derived cursor may do.
class CPlacedCursor : public zelgame::CMouseCursor {
 public:
  void Place(float x, float y) {
    m_x = x;
    m_y = y;
    UpdateMatrix();
  }
};

class StarterCursorsTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    zelfile::GlobalFileSystemDestroy();
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    fs->SetRootAppPath(moru_test::Wide(MORU_DATA_OUT).c_str());
    fs->SetRootDataPath(L"Data");
    fs->InsertResourcesPath(L"Textures/", zelfile::RESOURCE_TEXTURE);
  }
  void TearDown() override {
    m_cursor.Release(0);
    CRenderSystemTest::TearDown();
    zelcore::GlobalMouseDestroy();
    zelfile::GlobalFileSystemDestroy();
  }
  void LoadPack() {
    m_render->Set2DOrthoInfo(float(m_width), float(m_height));
    m_render->Set2DSizeInfo(float(m_width), float(m_height));
    m_render->SetSizeGraphicsInfo(float(m_width), float(m_height));
    m_render->CalculateInterfaceKoef();
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
    ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001),
              S_OK)
        << Log();
    ASSERT_EQ(m_cursor.Load(L"Data/Cursors/Cursors.xml"), 0) << Log();
  }
  CPlacedCursor m_cursor;
};

TEST_F(StarterCursorsTest, ThePacksCursorAndHintStylesLoadWithoutAnError) {
  ASSERT_TRUE(InitRecording(1366, 900));
  LoadPack();
  ASSERT_EQ(m_cursor.GetCountCursors(), 1);
  ASSERT_TRUE(m_cursor.SetCursor(L"cur_def", 1));
  zelgame::SCursorEntry* drawn = m_cursor.GetEntry(0, false);
  zelgame::SCursorEntry* system = m_cursor.GetEntry(0, true);
  ASSERT_NE(drawn, nullptr);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(drawn->CountCadr, 4);
  EXPECT_EQ(drawn->Program.size(), 8u);  // 0, 1, 2, 3, 2, 1, 0 and the loop step
  // The lantern points with its tip, as the arrow does.
  EXPECT_FLOAT_EQ(drawn->HotX, 1);
  EXPECT_FLOAT_EQ(drawn->HotY, 1);
  EXPECT_FLOAT_EQ(system->HotX, 1);
  for (float side : {drawn->TextureWidth, drawn->TextureHeight, system->TextureWidth, system->TextureHeight})
    EXPECT_TRUE(zelcursorgen::IsPowerOfTwo(int(side))) << side;
  zelgame::CHintMouseCursor* hints = m_cursor.GetHintCursor();
  ASSERT_EQ(hints->GetCountStyles(), 2);
  EXPECT_EQ(hints->GetStyle(0)->Backing, nullptr);
  EXPECT_NE(hints->GetStyle(1)->Backing, nullptr);
  m_cursor.SetHint(L"hint_bubble", L"A lantern for the way home");
  m_cursor.Update(0.5f);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

TEST_F(StarterCursorsTest, TheSystemLookArrowPointsUpAndLeftFromThePointer) {
  MORU_REQUIRE_GL(160, 120);
  LoadPack();
  ASSERT_TRUE(m_cursor.SetCursor(L"cur_def", 1));
  m_cursor.SetVisible(1);
  m_cursor.SetWindowsCursor(1);
  m_cursor.Place(40, 30);
  m_render->SetColorClear(0xFF404040u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(m_cursor.Render(), 0);
  const std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(m_render->EndRender(), 1);
  SavePicture("starter_cursor_arrow", pixels);
  // The tip on the pointer, the body below and to the right, the clear colour elsewhere.
  int outline = 0;  // the tip's outline, within a pixel of the pointer (texel centres)
  for (int y = 29; y <= 31; ++y)
    for (int x = 39; x <= 41; ++x) outline += Pixel(pixels, x, y) == 0x000000u;
  EXPECT_GT(outline, 0);
  EXPECT_EQ(Pixel(pixels, 42, 40), 0xFFFFFFu);
  EXPECT_EQ(Pixel(pixels, 36, 26), 0x404040u);
  EXPECT_EQ(Pixel(pixels, 42, 24), 0x404040u);
  EXPECT_EQ(Pixel(pixels, 55, 30), 0x404040u);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

TEST_F(StarterCursorsTest, TheLanternsTipSitsOnThePointerItsBodyBelowAndRight) {
  MORU_REQUIRE_GL(160, 120);
  LoadPack();
  ASSERT_TRUE(m_cursor.SetCursor(L"cur_def", 1));
  m_cursor.SetVisible(1);
  m_cursor.Place(40, 30);
  m_render->SetColorClear(0xFF404040u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(m_cursor.Render(), 0);
  const std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(m_render->EndRender(), 1);
  SavePicture("starter_cursor_lantern", pixels);
  // Drawn pixels only within the frame's square from the pointer down and right, the tip's
  // outline within two pixels of the pointer, the glow in the middle of the lantern.
  int outsideSquare = 0, nearTip = 0;
  for (int y = 0; y < 120; ++y) {
    for (int x = 0; x < 160; ++x) {
      if (Pixel(pixels, x, y) == 0x404040u) continue;
      const bool inSquare = x >= 39 && x < 72 && y >= 29 && y < 62;
      outsideSquare += !inSquare;
      nearTip += x <= 42 && y <= 32;
    }
  }
  EXPECT_EQ(outsideSquare, 0);
  EXPECT_GT(nearTip, 0);
  const uint32_t glow = Pixel(pixels, 40 + 13, 30 + 13);
  EXPECT_GT(glow >> 16, 0xE0u) << std::hex << glow;
  EXPECT_GT((glow >> 8) & 0xFF, 0x80u) << std::hex << glow;
  EXPECT_LT(glow & 0xFF, 0xA0u) << std::hex << glow;
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

}  // namespace
