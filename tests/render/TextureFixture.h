// Fixtures of the texture tests: the render system on the recording device (textures keep real
// memory there, so level 0 can be read back), a texture manager with its loader, the main log
// captured, a scratch folder for fixture files, and makers of those files: TGA through the shared
// writer, JPEG through libjpeg's cjpeg from a PPM or PGM written here, PNG through libpng.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "render/RenderSystemFixture.h"
#include "render/TextureLoaderWinPC.h"
#include "render/TextureManagerWinPC.h"
#include "render/TextureWinPC.h"

namespace moru_test {

// The test image: pixel (x, y) as B, G, R, A; A is never 0, so padding is told apart.
uint32_t TestPixel(int x, int y);

struct STga {
  int width = 0, height = 0;
  int type = 2;          // 2 or 3 plain, 10 or 11 run-length coded
  int depth = 32;
  bool topDown = false;  // descriptor bit 0x20
  int idLength = 0;
  bool colourMap = false;
};
// A TGA file of TestPixel (the image's top row is row 0 whatever the storage order).
std::string MakeTga(const STga& tga);
// A PNG made by libpng of width x height TestPixel, with or without its alpha channel.
std::string MakePng(int width, int height, bool alpha);

class CTextureTest : public CRenderSystemTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // The OpenGL device of this size instead of the recording one (0: recording).
  virtual int GLWidth() const { return 0; }
  virtual int GLHeight() const { return 0; }

  std::string Path(const std::string& name) const { return *m_dir / name; }
  std::wstring WPath(const std::string& name) const { return Wide(Path(name)); }
  void Write(const std::string& name, const std::string& bytes);
  // A JPEG made by cjpeg from a width x height PPM of TestPixel (its R, G, B) or, with
  // "-grayscale", of the same image's grey; `options` are cjpeg's. "" when cjpeg failed.
  std::string MakeJpeg(const std::string& name, int width, int height, const std::string& options);
  // A scrambled container of `file` made by the container tool.
  std::string Scramble(const std::string& name, const std::string& file);

  struct SLoad {
    HRESULT result = E_FAIL;
    zelcore::CTextureWinPC* texture = nullptr;  // deleted by TearDown
    int width = -1, height = -1;
  };
  SLoad LoadFile(const std::string& name, bool pow2 = false, bool mip = false,
                 zelcore::ED3D_USAGE usage = zelcore::D3D_USAGE_DEFAULT);
  SLoad LoadMemory(const std::wstring& name, const std::string& bytes, bool pow2 = false,
                   bool mip = false);
  // Level 0 of the device texture, width x height x 4 bytes, rows top first.
  std::vector<uint8_t> Level0(zelcore::CTextureWinPC* texture);
  // Keeps `texture` for deletion at the end of the test.
  void Keep(zelcore::CBaseTexture* texture);

  std::unique_ptr<CScratchDir> m_dir;
  std::unique_ptr<zelcore::CTextureManagerWinPC> m_manager;
  zelcore::CTextureLoaderWinPC* m_loader = nullptr;
  std::vector<zelcore::CBaseTexture*> m_made;
};

inline uint32_t PixelAt(const std::vector<uint8_t>& level, int width, int x, int y) {
  const size_t at = (size_t(y) * size_t(width) + size_t(x)) * 4;
  return uint32_t(level[at]) | uint32_t(level[at + 1]) << 8 | uint32_t(level[at + 2]) << 16 |
         uint32_t(level[at + 3]) << 24;
}

}  // namespace moru_test
