// Saving a texture: a TGA and a PNG of a known pattern read back pixel for pixel (the TGA by the
// engine's own decoder, the PNG by libpng); other kinds of name and existing files are refused
// with a log line and leave the disk as it was.
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "render/RenderSystemFixture.h"
#include "render/Texture.h"
#include "render/TextureManagerWinPC.h"

using zelcore::CTexture;

namespace {

// Fills a 7 x 5 texture with known bytes in SetUp, and the tests call its Save with different
// paths. A return of 1 leads to reading the file back and comparing its bytes with m_pattern, and
// a return of 0 to checking the new log text and the disk. LockedBytes supplies the engine's view
// of a texture for that comparison. SetUp needs the render system before it can ask for the
// texture manager, and the texture handle, being a member, outlives the test body and is released
// in TearDown.
class TextureSaveTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    ASSERT_TRUE(InitRecording(64, 48));
    m_files = std::make_unique<moru_test::CScratchDir>("texture_save");
    m_textures = dynamic_cast<zelcore::CTextureManagerWinPC*>(m_render->GetTextureManager());
    ASSERT_NE(m_textures, nullptr);
    // 37 is odd, so the values repeat only after 256 steps and the 140 bytes all differ. A swapped
    // channel, row or pixel therefore shows up in the comparison.
    for (size_t i = 0; i < m_pattern.size(); ++i) m_pattern[i] = uint8_t(i * 37 + 11);
    ASSERT_EQ(m_textures->CreateTexture(m_texture, 7, 5, zelcore::IMAGE_FORMAT_A8R8G8B8, m_pattern.data(),
                                        zelcore::D3D_USAGE_DEFAULT, false, false),
              S_OK);
  }
  void TearDown() override {
    // The texture goes first, while the fixture's render system still stands, and the global file
    // system goes last.
    m_texture.Release(0);
    moru_test::CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }
  std::vector<uint8_t> LockedBytes(CTexture& t) {
    void* bits = nullptr;
    if (!t.Lock(&bits, 0) || !bits) return {};
    // Takes the rows as packed, 4 bytes a pixel: 7 x 5 x 4 = 140. A failed lock gives an empty
    // vector, which cannot equal the pattern.
    const size_t size = size_t(t.GetWidth()) * size_t(t.GetHeight()) * 4;
    std::vector<uint8_t> out(static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + size);
    t.Unlock();
    return out;
  }

  std::unique_ptr<moru_test::CScratchDir> m_files;
  zelcore::CTextureManagerWinPC* m_textures = nullptr;
  std::vector<uint8_t> m_pattern = std::vector<uint8_t>(7 * 5 * 4);
  CTexture m_texture;
};

TEST_F(TextureSaveTest, TgaAndPngReadBackTheSame) {
  const std::string tga = *m_files / "shot.tga";
  ASSERT_EQ(m_texture.Save(moru_test::Wide(tga).c_str(), 100), 1) << Log();
  CTexture back;
  ASSERT_EQ(m_textures->CreateTextureFromFile(moru_test::Wide(tga).c_str(), back, 0x10000, zelcore::D3D_USAGE_DEFAULT),
            S_OK)
      << Log();
  EXPECT_EQ(back.GetWidth(), 7);
  EXPECT_EQ(back.GetHeight(), 5);
  EXPECT_EQ(LockedBytes(back), m_pattern);
  back.Release(0);

  const std::string png = *m_files / "shot.png";
  ASSERT_EQ(m_texture.Save(moru_test::Wide(png).c_str(), 100), 1) << Log();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, png.c_str()));
  // Set between the two libpng calls, because PNG_IMAGE_SIZE and the final read both depend on it.
  // BGRA is the byte order of an A8R8G8B8 pixel in little-endian memory, so the bytes compare
  // without a swap.
  image.format = PNG_FORMAT_BGRA;
  EXPECT_EQ(image.width, 7u);
  EXPECT_EQ(image.height, 5u);
  std::vector<uint8_t> read(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, read.data(), 0, nullptr));
  EXPECT_EQ(read, m_pattern);
}

TEST_F(TextureSaveTest, OtherNamesAndExistingFilesAreRefused) {
  const std::string existing = *m_files / "kept.png";
  ASSERT_TRUE(moru_test::WriteFile(existing, "not mine"));
  const struct {
    std::string path;
    const char* line;
    bool leftOver;
  } cases[] = {
      {*m_files / "shot.bmp", "Only .png and .tga files are written", false},
      {*m_files / "shot", "Only .png and .tga files are written", false},
      {existing, "Cannot create file", true},
      {*m_files / "no_such_folder/shot.png", "Cannot create file", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The search starts at the log's old end. Two cases expect the same line, and the second would
    // otherwise pass on the first one's message.
    const size_t before = Log().size();
    EXPECT_EQ(m_texture.Save(moru_test::Wide(c.path).c_str(), 100), 0);
    EXPECT_NE(Log().find(c.line, before), std::string::npos) << Log();
    EXPECT_EQ(moru_test::FileExists(c.path), c.leftOver);
  }
  EXPECT_EQ(moru_test::ReadFile(existing), "not mine");
}

}  // namespace
