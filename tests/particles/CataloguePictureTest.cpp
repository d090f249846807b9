// The pack's demonstration object of the catalogue particle system drawn by OpenGL, seeded,
// after one and two seconds: the fountain's quads (left) rise and fall while they step through
// the strip's frames and fade, the model shards (centre, below) tumble, the orbiting quads
// (right, above) circle their emitter. The pictures go to build/test-out.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ParticleFixture.h"
#include "core/FileSystemWinPC.h"
#include "core/Random.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "particles/catalogue/ParticleEmiterStateManager.h"
#include "particles/catalogue/ParticleSystem.h"
#include "support/TestSupport.h"

namespace {

class CataloguePictureTest : public particles_test::CParticleTest {
 protected:
  int GLWidth() const override { return 256; }
  void CopyFromPack(const std::string& name) {
    const std::filesystem::path from = std::filesystem::path(MORU_DATA_OUT) / "Data/Particles" / name;
    const std::filesystem::path to = std::filesystem::path(m_data->Path()) / "Data/Particles" / name;
    std::error_code error;
    std::filesystem::create_directories(to.parent_path(), error);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing,
                          error);
    EXPECT_FALSE(error) << error.message() << " copying " << from;
  }
  void TearDown() override {
    GlobalParticleEmiterStateManagerDestroy();
    CParticleTest::TearDown();
  }
  // Lit pixels (any channel above 40) in the picture's columns [x0, x1) and rows [y0, y1).
  int Lit(const std::vector<uint8_t>& pixels, int x0, int x1, int y0, int y1) {
    int lit = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const uint32_t p = Pixel(pixels, x, y);
        if ((p & 0xFF) > 40 || ((p >> 8) & 0xFF) > 40 || ((p >> 16) & 0xFF) > 40) ++lit;
      }
    return lit;
  }
};

TEST_F(CataloguePictureTest, TheDemoSystemFountainsTumblesAndCircles) {
  for (const char* name : {"Emiters.xml", "Demo_System.xml", "Demo_System.ZELM", "Catalogue"}) CopyFromPack(name);
  // The shards' pictures, found as the pack finds them: under its texture folder.
  const std::filesystem::path textures = std::filesystem::path(m_data->Path()) / "Data/Textures/Particles";
  std::filesystem::create_directories(textures);
  for (const char* colour : {"green", "blue", "magenta"}) {
    const std::string file = std::string("shard_") + colour + ".tga";
    std::filesystem::copy_file(std::filesystem::path(MORU_DATA_OUT) / "Data/Textures/Particles" / file, textures / file,
                               std::filesystem::copy_options::overwrite_existing);
  }
  zelfile::CGlobalFileSystemGetInstance()->InsertResourcesPath(L"Data/Textures", zelfile::RESOURCE_TEXTURE);
  ASSERT_EQ(CGlobalParticleEmiterStateManagerGetInstance()->Load(L"Data\\Particles\\Emiters.xml"), 1) << Log();
  zelxml::TiXmlDocument doc(L"Data/Particles/Demo_System.xml");
  ASSERT_TRUE(doc.LoadFile());
  zel::SRand(20261227);
  zelgame::CParticleSystem system;
  ASSERT_EQ(system.Load(doc.RootElement(), L"Data/Particles/Demo_System.ZELM", 0x10009), 0) << Log();
  ASSERT_EQ(system.DrawList().size(), 3u);
  int frame = 0;
  for (int second = 1; second <= 2; ++second) {
    for (; frame < second * 60; ++frame) ASSERT_EQ(system.Update(1.0f / 60.0f, nullptr), 1);
    LookDownOrthographic(200.0f, 200.0f, 0xFF101018u);
    EXPECT_EQ(m_render->Clear(), 1);
    EXPECT_EQ(m_render->BeginRender(), 1);
    EXPECT_EQ(system.Render(), 1);
    const std::vector<uint8_t> pixels = ReadBack();
    SavePicture("catalogue_demo_" + std::to_string(second) + "s", pixels);
    EXPECT_EQ(m_render->EndRender(), 1);
    // The world's 200 units over 256 pixels, z up the screen: the fountain left of centre, the
    // shards in the lower middle, the ring in the upper right.
    EXPECT_GT(Lit(pixels, 20, 110, 40, 200), 200) << "fountain, " << second << " s";
    EXPECT_GT(Lit(pixels, 110, 170, 120, 220), 50) << "shards, " << second << " s";
    EXPECT_GT(Lit(pixels, 170, 256, 30, 120), 100) << "ring, " << second << " s";
    EXPECT_LT(Lit(pixels, 0, 256, 0, 256), 256 * 256 / 2);
  }
  for (int id : system.DrawList()) EXPECT_GT(system.GetEmiter(id)->Particles().size(), 3u) << id;
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

}  // namespace
