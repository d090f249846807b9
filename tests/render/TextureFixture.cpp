// The texture test fixtures and fixture-file makers.
#include "render/TextureFixture.h"

#include <png.h>

#include <cstring>

#include "support/TgaWriter.h"

namespace moru_test {

// Makes the texture tests' input files and runs the fixture that loads them. TestPixel computes
// every pixel from its coordinates, so the file makers and the checks share one formula; pixel (3,
// 2) is 0x85090806, blue in the low byte. Path names the scratch files, LoadFile and LoadMemory
// pass them or their bytes to the loader, and Level0 reads the result back. Textures gather in
// m_made and must be deleted through the manager while it still exists.
uint32_t TestPixel(int x, int y) {
  const uint32_t b = uint32_t(x * 2) & 0xFF, g = uint32_t(y * 4) & 0xFF, r = uint32_t(x + y * 3) & 0xFF;
  const uint32_t a = 0x80u | (uint32_t(x + y) & 0x7F);
  return b | g << 8 | r << 16 | a << 24;
}

std::string MakeTga(const STga& tga) {
  STgaLayout layout;
  layout.type = tga.type;
  layout.depth = tga.depth;
  layout.topDown = tga.topDown;
  layout.idLength = tga.idLength;
  layout.colourMap = tga.colourMap;
  return MakeTgaFile(tga.width, tga.height, TestPixel, layout);
}

std::string MakePng(int width, int height, bool alpha) {
  std::vector<uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = TestPixel(x, y);
      // Shifting from the low byte up emits B, G, R and then A, the order that PNG_FORMAT_BGR and
      // PNG_FORMAT_BGRA below declare.
      for (int i = 0; i < (alpha ? 4 : 3); ++i) pixels.push_back(uint8_t(p >> (8 * i)));
    }
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = alpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
  png_alloc_size_t size = 0;
  // The first call only measures; the second writes and stores the real length in size, to which
  // the string is then cut. Row stride 0 tells libpng that the rows are packed without gaps.
  if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) return "";
  std::string out(size, '\0');
  if (!png_image_write_to_memory(&image, &out[0], &size, 0, pixels.data(), 0, nullptr)) return "";
  out.resize(size);
  return out;
}

void CTextureTest::SetUp() {
  CaptureLog();
  m_dir = std::make_unique<CScratchDir>(
      std::string("textures_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
  if (GLWidth() > 0) {
    MORU_REQUIRE_GL(GLWidth(), GLHeight());
  } else {
    ASSERT_TRUE(InitRecording(64, 48));
  }
  m_manager = std::make_unique<zelcore::CTextureManagerWinPC>();
  m_loader = static_cast<zelcore::CTextureLoaderWinPC*>(m_manager->GetLoader());
  ASSERT_NE(m_loader, nullptr);
}

// Runs even when SetUp stopped at a failed assertion, so the manager may be null. The order
// matters: textures go first through the manager, then the manager, then the render system, and
// the scratch folder last.
void CTextureTest::TearDown() {
  if (m_manager) {
    for (zelcore::CBaseTexture*& texture : m_made) m_manager->DeletePlatformTexture(&texture);
  }
  m_made.clear();
  m_manager.reset();
  CRenderSystemTest::TearDown();
  m_dir.reset();
}

// A failed assertion here leaves only this helper; the calling test runs on.
void CTextureTest::Write(const std::string& name, const std::string& bytes) {
  ASSERT_TRUE(WriteFile(Path(name), bytes)) << name;
}

std::string CTextureTest::MakeJpeg(const std::string& name, int width, int height,
                                   const std::string& options) {
  const bool grey = options.find("-grayscale") != std::string::npos;
  std::string image = std::string(grey ? "P5\n" : "P6\n") + std::to_string(width) + " " +
                      std::to_string(height) + "\n255\n";
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = TestPixel(x, y);
      const int b = p & 0xFF, g = (p >> 8) & 0xFF, r = (p >> 16) & 0xFF;
      if (grey) {
        // The same rounded-down average as in ExpectNearImage, so a grey JPEG is compared with
        // exactly what was encoded.
        image.push_back(char((r + g + b) / 3));
      } else {
        image.push_back(char(r));
        image.push_back(char(g));
        image.push_back(char(b));
      }
    }
  }
  // The source picture stays beside the JPEG under the full name plus an extension, such as
  // wide.jpg.ppm, and a test may reuse it.
  const std::string source = Path(name + (grey ? ".pgm" : ".ppm"));
  if (!WriteFile(source, image)) return "";
  const std::string command = "cjpeg -quality 95 " + options + " -outfile '" + Path(name) + "' '" +
                              source + "'";
  if (RunTool(command) != 0) return "";
  return ReadFile(Path(name));
}

std::string CTextureTest::Scramble(const std::string& name, const std::string& file) {
  const std::string plain = Path(name + ".plain");
  if (!WriteFile(plain, file)) return "";
  if (RunTool(std::string("'") + TEXSCRAMBLE_PATH + "' pack '" + plain + "' '" + Path(name) + "'") != 0) {
    return "";
  }
  return ReadFile(Path(name));
}

CTextureTest::SLoad CTextureTest::LoadFile(const std::string& name, bool pow2, bool mip,
                                           zelcore::ED3D_USAGE usage) {
  SLoad load;
  zelcore::CBaseTexture* texture = nullptr;
  // Starts as true so that the check after a successful load proves the loader cleared it.
  bool language = true;
  load.result = m_loader->CreateTextureFromFile(WPath(name).c_str(), usage, &texture, load.width,
                                                load.height, language, pow2, mip);
  if (load.result == S_OK) {
    EXPECT_FALSE(language) << "not from a language folder";
  }
  Keep(texture);
  load.texture = dynamic_cast<zelcore::CTextureWinPC*>(texture);
  EXPECT_EQ(texture == nullptr, load.texture == nullptr);
  return load;
}

CTextureTest::SLoad CTextureTest::LoadMemory(const std::wstring& name, const std::string& bytes,
                                             bool pow2, bool mip) {
  SLoad load;
  zelcore::CBaseTexture* texture = nullptr;
  bool language = true;
  // The loader gets a private writable copy, and comparing it with the original afterwards shows
  // whether the loader changed its input.
  std::vector<unsigned char> copy(bytes.begin(), bytes.end());
  load.result = m_loader->CreateTextureFromFile(name.c_str(), copy.data(), uint32_t(copy.size()),
                                                zelcore::D3D_USAGE_DEFAULT, &texture, load.width,
                                                load.height, language, pow2, mip);
  EXPECT_EQ(std::string(copy.begin(), copy.end()), bytes) << "the caller's bytes were written";
  Keep(texture);
  load.texture = dynamic_cast<zelcore::CTextureWinPC*>(texture);
  return load;
}

std::vector<uint8_t> CTextureTest::Level0(zelcore::CTextureWinPC* texture) {
  std::vector<uint8_t> level;
  if (!texture || !texture->m_texture) return level;
  D3DLOCKED_RECT locked;
  if (FAILED(texture->m_texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) return level;
  // Pitch may be larger than the visible row, so only width x 4 bytes of each row are copied. A
  // null texture or a failed lock gives an empty vector, which callers must check before indexing.
  const size_t rowBytes = size_t(texture->m_width) * 4;
  for (int y = 0; y < texture->m_height; ++y) {
    const uint8_t* row = static_cast<const uint8_t*>(locked.pBits) + size_t(y) * size_t(locked.Pitch);
    level.insert(level.end(), row, row + rowBytes);
  }
  texture->m_texture->UnlockRect(0);
  return level;
}

void CTextureTest::Keep(zelcore::CBaseTexture* texture) {
  if (texture) m_made.push_back(texture);
}

}  // namespace moru_test
