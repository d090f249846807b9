// The texture loader: TGA decoding (storage order, run-length packets, damage), JPEG through
// libjpeg (baseline, progressive, grey, damaged), the JPEG with an alpha plane, the scrambled
// container, other formats from memory, classification by content and name, size probes, the
// power-of-two padding, mip chains, the system-memory copy and the texture memory count.
#include <cstdlib>

#include "platform/d3d9/D3D9Testing.h"
#include "platform/d3dx/D3DX9.h"
#include "render/TextureFixture.h"
#include "render/TextureScramble.h"
#include "support/PngWriter.h"

namespace moru_test {
namespace {

using zelcore::CBaseTextureLoader;

// The level holds the test image at the top left, upright, and transparent black elsewhere.
void ExpectImageAndPadding(const std::vector<uint8_t>& level, int deviceWidth, int deviceHeight,
                           int width, int height) {
  // PixelAt indexes without a bounds check, so the size must be proved first. A mismatch ends this
  // helper, not the test that called it.
  ASSERT_EQ(level.size(), size_t(deviceWidth) * deviceHeight * 4);
  int wrong = 0;
  // Both loops stop after five wrong pixels, so a flipped or shifted image doesn't flood the
  // output with thousands of failures.
  for (int y = 0; y < deviceHeight && wrong < 5; ++y) {
    for (int x = 0; x < deviceWidth && wrong < 5; ++x) {
      const uint32_t expected = (x < width && y < height) ? TestPixel(x, y) : 0u;
      if (PixelAt(level, deviceWidth, x, y) != expected) {
        ++wrong;
        ADD_FAILURE() << "pixel " << x << ", " << y << ": " << std::hex << PixelAt(level, deviceWidth, x, y)
                      << " instead of " << expected;
      }
    }
  }
}

struct STgaCase {
  const char* name;
  int type;
  bool topDown;
};

class TgaLayoutTest : public CTextureTest, public ::testing::WithParamInterface<STgaCase> {};

// 100 x 50 is rounded up to 128 x 64, and each layout must give the same upright level. The memory
// count is compared as a difference, since it is global: 128 x 64 x 4 = 32768 bytes, with no mip
// chain added.
TEST_P(TgaLayoutTest, HundredByFiftyIsUprightAndPaddedToPowersOfTwo) {
  STga tga;
  tga.width = 100;
  tga.height = 50;
  tga.type = GetParam().type;
  tga.topDown = GetParam().topDown;
  // The identification field moves the pixel data from byte 18 to byte 23, so a decoder that
  // ignored its length would read shifted pixels.
  tga.idLength = 5;
  Write("picture.tga", MakeTga(tga));
  const uint32_t before = zelcore::CBaseTextureManager::GetUseTextureMemory();
  SLoad load = LoadFile("picture.tga", true);
  ASSERT_EQ(load.result, S_OK) << Log();
  ASSERT_NE(load.texture, nullptr);
  EXPECT_EQ(load.width, 100);
  EXPECT_EQ(load.height, 50);
  EXPECT_EQ(load.texture->m_width, 128);
  EXPECT_EQ(load.texture->m_height, 64);
  EXPECT_EQ(load.texture->m_format, zelcore::IMAGE_FORMAT_A8R8G8B8);
  EXPECT_EQ(load.texture->m_level0Size, 128u * 64 * 4);
  EXPECT_FALSE(load.texture->m_hasMipMaps);
  EXPECT_EQ(zelcore::CBaseTextureManager::GetUseTextureMemory() - before, 128u * 64 * 4);
  const std::vector<uint8_t> level = Level0(load.texture);
  ExpectImageAndPadding(level, 128, 64, 100, 50);
  // The picture is written only to help with a failure, and only when the level is complete,
  // because the writer is told to read 64 rows of 512 bytes.
  if (HasFailure() && level.size() == 128u * 64 * 4) {
    WritePngBgrx(TestOutDir() + "/tga_" + GetParam().name + ".png", 128, 64, level.data(), 128 * 4);
  }
}

// The names become parts of the test names, so they may hold only letters, digits and underscores.
// The depth isn't set here, so types 3 and 11 too are written with STga's default of 32 bits.
INSTANTIATE_TEST_SUITE_P(Layouts, TgaLayoutTest,
                         ::testing::Values(STgaCase{"plain_bottom_up", 2, false},
                                           STgaCase{"plain_top_down", 2, true},
                                           STgaCase{"grey_type_bottom_up", 3, false},
                                           STgaCase{"rle_bottom_up", 10, false},
                                           STgaCase{"rle_top_down", 11, true}),
                         [](const ::testing::TestParamInfo<STgaCase>& info) { return info.param.name; });

// The padded TGA drawn texel for texel with the raw device: upright on screen, black padding.
class TextureLoaderDrawTest : public CTextureTest {
 protected:
  // A width above 0 makes SetUp ask for the OpenGL device instead of the recording one. 160 x 80
  // leaves 32 columns and 16 rows free around the 128 x 64 quad, where the clear colour must
  // survive.
  int GLWidth() const override { return 160; }
  int GLHeight() const override { return 80; }
};

// The field order is fixed by the vertex declaration in the test: four floats at byte 0, two at
// byte 16. The size of the struct, 24 bytes, is the stride of the draw call.
struct STexturedVertex {  // POSITIONT + TEXCOORD0
  float x, y, z, rhw, u, v;
};

TEST_F(TextureLoaderDrawTest, PaddedTgaDrawsUpright) {
  STga tga;
  tga.width = 100;
  tga.height = 50;
  Write("draw.tga", MakeTga(tga));
  SLoad load = LoadFile("draw.tga", true);
  ASSERT_EQ(load.result, S_OK) << Log();
  IDirect3DDevice9* device = m_render->GetDevice();
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_POSITIONT, 0},
      {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
      D3DDECL_END(),
  };
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
  // Direct3D 9 puts pixel centres on whole coordinates, so the quad is moved by half a pixel.
  // Pixel 0 then samples at 0.5 / 128, the centre of texel 0; without the shift, samples would
  // fall on texel borders.
  const float x0 = -0.5f, y0 = -0.5f, x1 = 128 - 0.5f, y1 = 64 - 0.5f;
  const STexturedVertex quad[4] = {{x0, y0, 0.5f, 1, 0, 0}, {x1, y0, 0.5f, 1, 1, 0},
                                   {x0, y1, 0.5f, 1, 0, 1}, {x1, y1, 0.5f, 1, 1, 1}};
  ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF0000FF, 1, 0), D3D_OK);
  ASSERT_EQ(device->BeginScene(), D3D_OK);
  // Blending must be off because the test image's alpha runs from 0x80 to 0xFF and would mix in
  // the blue background, and the transparent padding would not show as black.
  device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  // Point filtering and a colour stage that selects the texture alone keep the texels unchanged,
  // so the comparison below can be exact.
  device->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
  device->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
  device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  ASSERT_EQ(device->SetTexture(0, load.texture->m_texture), D3D_OK);
  ASSERT_EQ(device->SetVertexDeclaration(declaration), D3D_OK);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(STexturedVertex)), D3D_OK);
  // The device lets go of the texture before TearDown deletes it.
  device->SetTexture(0, nullptr);
  ASSERT_EQ(device->EndScene(), D3D_OK);
  declaration->Release();
  const std::vector<uint8_t> pixels = ReadBack();
  SavePicture("texture_loader_padded_tga", pixels);
  // The samples take the first two and the last row and column of the 100 x 50 image plus its
  // middle, which shows a flip or an offset by one texel. Alpha is masked off on the expected
  // side.
  for (int y : {0, 1, 25, 49}) {
    for (int x : {0, 1, 50, 99}) {
      EXPECT_EQ(Pixel(pixels, x, y), TestPixel(x, y) & 0xFFFFFF) << x << ", " << y;
    }
  }
  // Column 110 lies right of the image but inside the quad, and row 60 below lies under the image;
  // both must show padding, not the clear colour.
  for (int y : {0, 49, 50, 63}) EXPECT_EQ(Pixel(pixels, 110, y), 0u) << "padding at 110, " << y;
  EXPECT_EQ(Pixel(pixels, 20, 60), 0u);
  EXPECT_EQ(Pixel(pixels, 140, 10), 0xFFu) << "outside the quad: the clear colour";
}

// A type 2 file may carry a colour map it doesn't use. The loader has to step over those bytes to
// reach the pixels, and without the power-of-two flag 7 x 3 stays 7 x 3.
TEST_F(CTextureTest, TgaWithColourMapAndWithoutPaddingKeepsItsSize) {
  STga tga;
  tga.width = 7;
  tga.height = 3;
  tga.colourMap = true;
  tga.topDown = true;
  Write("mapped.tga", MakeTga(tga));
  SLoad load = LoadFile("mapped.tga");
  ASSERT_EQ(load.result, S_OK) << Log();
  EXPECT_EQ(load.texture->m_width, 7);
  EXPECT_EQ(load.texture->m_height, 3);
  ExpectImageAndPadding(Level0(load.texture), 7, 3, 7, 3);
}

TEST_F(CTextureTest, EmptyBottomUpTgaWithPaddingIsOneTransparentColumn) {
  STga tga;
  tga.width = 0;
  tga.height = 4;
  std::string file = MakeTga(tga) + "pad";  // pixel data must start inside the file
  Write("empty.tga", file);
  SLoad load = LoadFile("empty.tga", true);
  ASSERT_EQ(load.result, S_OK) << Log();
  EXPECT_EQ(load.width, 0);
  EXPECT_EQ(load.texture->m_width, 1);
  EXPECT_EQ(load.texture->m_height, 4);
  // Width 0 is padded to 1, so the level is 1 x 4 x 4 = 16 bytes, and no image pixel covers any of
  // them.
  EXPECT_EQ(Level0(load.texture), std::vector<uint8_t>(16, 0));
}

// The file is made by a function called inside the test body. An empty logLine means that no
// further message is checked for the case.
struct SBadTga {
  const char* name;
  std::string (*make)();
  const char* logLine;  // besides the loader's two lines
};

class BadTgaTest : public CTextureTest, public ::testing::WithParamInterface<SBadTga> {};

// A refusal must leave nothing behind: the memory count and the number of live device objects are
// taken before the load and must match after it. Padding and mip maps are both requested. The
// decoder step and the outer call each log one line.
TEST_P(BadTgaTest, IsRefusedWithoutTexture) {
  Write("bad.tga", GetParam().make());
  const uint32_t before = zelcore::CBaseTextureManager::GetUseTextureMemory();
  const int liveBefore = zeld3d9::LiveObjectCount();
  SLoad load = LoadFile("bad.tga", true, true);
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_EQ(load.texture, nullptr);
  EXPECT_EQ(zelcore::CBaseTextureManager::GetUseTextureMemory(), before);
  EXPECT_EQ(zeld3d9::LiveObjectCount(), liveBefore) << "a device texture was left behind";
  EXPECT_EQ(LogCount("LoadTexturePlatform. Create texture from tga."), 1) << Log();
  EXPECT_EQ(LogCount("CreateTextureFromFile. LoadTexturePlatform. File"), 1);
  if (*GetParam().logLine) {
    EXPECT_EQ(LogCount(GetParam().logLine), 1) << Log();
  }
}

std::string Tga24() {
  STga tga;
  tga.width = tga.height = 4;
  tga.depth = 24;
  return MakeTga(tga);
}
// Byte 2 of the header is the image type, and 1 means colour-mapped. Everything else stays a valid
// 4 x 4 file, so only the type can cause the refusal.
std::string TgaColourMapped() {
  STga tga;
  tga.width = tga.height = 4;
  std::string file = MakeTga(tga);
  file[2] = 1;
  return file;
}
// 12 bytes end inside the 18-byte header.
std::string TgaShortHeader() { return MakeTga(STga{4, 4}).substr(0, 12); }
// Keeps the complete 18-byte header and nothing after it, so a size of 4 x 4 is announced without
// a single pixel.
std::string TgaNoPixels() {
  STga tga;
  tga.width = tga.height = 4;
  return MakeTga(tga).substr(0, 18 + 0);
}
// One row is enough to pass the limit of 8192 in width while the file stays near 36000 bytes.
std::string TgaTooWide() {
  STga tga;
  tga.width = 9000;
  tga.height = 1;
  return MakeTga(tga);
}
// An identification length of 255 puts the pixel data at byte 18 + 255 = 273, far behind the end
// of a file of at most 40 bytes.
std::string TgaIdPastEnd() {
  std::string file = MakeTga(STga{2, 2});
  file[0] = char(0xFF);
  return file.substr(0, 40);
}

INSTANTIATE_TEST_SUITE_P(
    Damage, BadTgaTest,
    ::testing::Values(SBadTga{"depth24", Tga24, ""},
                      SBadTga{"colour_mapped_type", TgaColourMapped, "LoadTgaFile. Invalid type file tga."},
                      SBadTga{"short_header", TgaShortHeader, ""},
                      SBadTga{"header_only", TgaNoPixels, ""},
                      SBadTga{"id_past_end", TgaIdPastEnd, ""},
                      SBadTga{"too_wide", TgaTooWide, "LoadTgaFile. Texture size 9000 x 1 above 8192. File "}),
    [](const ::testing::TestParamInfo<SBadTga>& info) { return info.param.name; });

TEST_F(CTextureTest, CutTgaKeepsWhatWasDecodedAndZeroesTheRest) {
  // In the plain case 128 pixel bytes lose 54, which leaves 74: two rows of 32 bytes and 10 bytes
  // of a third row, which is dropped whole, so 16 pixels survive. In the run-length case 400
  // pixels make three packets of 128 and one of 16; the short last packet is dropped, so 384
  // survive.
  struct SCut {
    int type, width, height;
    size_t cut;    // bytes taken off the end
    int decoded;   // pixels that survive
  };
  // Plain: two whole rows of 8 and part of the third. Run-length: raw packets of 128 pixels
  // running across row ends, the last one of 16 pixels losing a byte.
  for (const SCut& c : {SCut{2, 8, 4, 8 * 4 * 4 - 8 * 4 * 2 - 10, 16}, SCut{10, 200, 2, 1, 384}}) {
    SCOPED_TRACE(c.type);
    STga tga;
    tga.width = c.width;
    tga.height = c.height;
    tga.type = c.type;
    // With the top row stored first, the bytes cut from the end belong to the last pixels of the
    // image, so index i below is also the storage order.
    tga.topDown = true;
    std::string file = MakeTga(tga);
    file.resize(file.size() - c.cut);
    // A new name each time: the file object keeps a file it opened by the same name.
    const std::string name = "cut" + std::to_string(c.type) + ".tga";
    Write(name, file);
    SLoad load = LoadFile(name);
    ASSERT_EQ(load.result, S_OK) << Log();
    const std::vector<uint8_t> level = Level0(load.texture);
    const int total = c.width * c.height;
    for (int i = 0; i < total; ++i) {
      const uint32_t expected = i < c.decoded ? TestPixel(i % c.width, i / c.width) : 0u;
      ASSERT_EQ(PixelAt(level, c.width, i % c.width, i / c.width), expected) << i;
    }
  }
}

// A 64 x 64 chain has seven levels: 64, 32, 16, 8, 4, 2 and 1. The count rises by level 0 (16384
// bytes) plus MipBytes; the system-memory copy, though as large as level 0, adds nothing to it.
TEST_F(CTextureTest, MipChainAndSystemCopyAreCountedAndReleased) {
  STga tga;
  tga.width = 64;
  tga.height = 64;
  Write("mip.tga", MakeTga(tga));
  const uint32_t before = zelcore::CBaseTextureManager::GetUseTextureMemory();
  SLoad load = LoadFile("mip.tga", false, true, zelcore::D3D_USAGE_SYSTEM_COPY);
  ASSERT_EQ(load.result, S_OK) << Log();
  zelcore::CTextureWinPC* texture = load.texture;
  EXPECT_TRUE(texture->m_hasMipMaps);
  EXPECT_EQ(texture->m_texture->GetLevelCount(), 7u);
  EXPECT_EQ(texture->m_usage, zelcore::D3D_USAGE_SYSTEM_COPY);
  EXPECT_EQ(texture->m_systemCopy, Level0(texture));
  const uint32_t expected = 64 * 64 * 4 + uint32_t(zelcore::CTextureWinPC::MipBytes(64, 64));
  EXPECT_EQ(zelcore::CBaseTextureManager::GetUseTextureMemory() - before, expected);
  // Level 1 is the box filter of level 0.
  D3DLOCKED_RECT locked;
  ASSERT_EQ(texture->m_texture->LockRect(1, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
  const uint8_t* texel = static_cast<const uint8_t*>(locked.pBits);
  // Only blue is checked. The four texels hold 0, 2, 0 and 2, so the sum is 4 and (4 + 2) / 4
  // gives 1; adding 2 rounds to the nearest value.
  unsigned sum = 0;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) sum += TestPixel(x, y) & 0xFF;
  EXPECT_EQ(texel[0], (sum + 2) / 4);
  texture->m_texture->UnlockRect(1);
  zelcore::CBaseTexture* base = texture;
  // The texture is deleted by hand here, so it must leave m_made first or TearDown would delete it
  // a second time.
  m_made.clear();
  m_manager->DeletePlatformTexture(&base);
  EXPECT_EQ(base, nullptr);
  EXPECT_EQ(zelcore::CBaseTextureManager::GetUseTextureMemory(), before);
}

// ---- JPEG ----

// Within `tolerance` of the test image, channel by channel, over the image; alpha as given.
void ExpectNearImage(const std::vector<uint8_t>& level, int deviceWidth, int width, int height,
                     int tolerance, bool grey, int alpha /* -1 the test image's, -2 not checked */) {
  // Colour differences are gathered into one worst value and judged once at the end, since JPEG
  // loses detail everywhere. Alpha is not lossy in any of these cases, so it is compared exactly
  // and stops at the first difference.
  int worst = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint32_t p = TestPixel(x, y);
      const uint32_t got = PixelAt(level, deviceWidth, x, y);
      int channels[3] = {int(p & 0xFF), int((p >> 8) & 0xFF), int((p >> 16) & 0xFF)};
      if (grey) channels[0] = channels[1] = channels[2] = (channels[0] + channels[1] + channels[2]) / 3;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(int((got >> (8 * c)) & 0xFF) - channels[c]);
        if (d > worst) worst = d;
      }
      if (alpha >= 0) {
        ASSERT_EQ(int(got >> 24), alpha) << x << ", " << y;
      } else if (alpha == -1) {
        ASSERT_EQ(got >> 24, TestPixel(x, y) >> 24) << x << ", " << y;
      }
    }
  }
  EXPECT_LE(worst, tolerance);
}

TEST_F(CTextureTest, BaselineJpegLoadsWithinJpegToleranceAndPadsTransparentBlack) {
  // Sampling 1x1 keeps the colour channels at full resolution; otherwise neighbouring pixels would
  // share colour and drift further from the test image.
  const std::string jpeg = MakeJpeg("photo.jpg", 40, 30, "-sample 1x1");
  ASSERT_FALSE(jpeg.empty()) << "cjpeg failed";
  SLoad load = LoadFile("photo.jpg", true);
  ASSERT_EQ(load.result, S_OK) << Log();
  EXPECT_EQ(load.width, 40);
  EXPECT_EQ(load.height, 30);
  EXPECT_EQ(load.texture->m_width, 64);
  EXPECT_EQ(load.texture->m_height, 32);
  EXPECT_EQ(load.texture->m_format, zelcore::IMAGE_FORMAT_X8R8G8B8);
  const std::vector<uint8_t> level = Level0(load.texture);
  ExpectNearImage(level, 64, 40, 30, 12, false, 0xFF);
  // In rows 0 to 29 the padding starts at column 40, in rows 30 and 31 at column 0. It must be
  // zero in all four bytes, although the format has no alpha and image pixels carry 0xFF there.
  for (int y = 0; y < 32; ++y)
    for (int x = (y < 30 ? 40 : 0); x < 64; ++x) ASSERT_EQ(PixelAt(level, 64, x, y), 0u) << x << ", " << y;

  // The same file named in upper case is still a JPEG, and its size probe decodes nothing.
  Write("PICTURE.JPG", jpeg);
  int width = 0, height = 0;
  EXPECT_EQ(m_loader->GetTextureRealSize(WPath("PICTURE.JPG").c_str(), width, height), S_OK);
  EXPECT_EQ(m_loader->GetKind(), CBaseTextureLoader::KIND_JPEG);
  EXPECT_EQ(width, 40);
  EXPECT_EQ(height, 30);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();
}

// 33 x 17 is no multiple of JPEG's 8 x 8 blocks, so the last column and row come from partly used
// blocks. The single grey channel must be spread over B, G and R.
TEST_F(CTextureTest, GreyJpegLoadsAsRgb) {
  ASSERT_FALSE(MakeJpeg("grey.jpg", 33, 17, "-grayscale").empty()) << "cjpeg failed";
  SLoad load = LoadFile("grey.jpg");
  ASSERT_EQ(load.result, S_OK) << Log();
  EXPECT_EQ(load.texture->m_width, 33);
  ExpectNearImage(Level0(load.texture), 33, 33, 17, 6, true, 0xFF);
}

// The same progressive stream is tried twice. As a plain JPEG both the load and the size probe
// refuse it; behind the header of the alpha-plane format it must decode.
TEST_F(CTextureTest, ProgressiveJpegIsRefusedAloneButDecodesBehindAnAlphaPlane) {
  const std::string jpeg = MakeJpeg("progressive.jpg", 24, 16, "-progressive -sample 1x1");
  ASSERT_FALSE(jpeg.empty()) << "cjpeg failed";
  SLoad load = LoadFile("progressive.jpg");
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_EQ(load.texture, nullptr);
  EXPECT_EQ(LogCount("LoadTexturePlatform. Create texture from jpg."), 1) << Log();
  EXPECT_EQ(LogCount("CreateTextureFromFile. LoadTexturePlatform. File"), 1);
  int width = 0, height = 0;
  EXPECT_EQ(m_loader->GetTextureRealSize(WPath("progressive.jpg").c_str(), width, height), E_FAIL);
  EXPECT_EQ(LogCount("GetPlatformTextureRealSize. load jpg."), 1);

  // The explicit length 7 is needed because the literal holds zero bytes. With the four offset
  // bytes the header is 11 bytes long, so the alpha plane starts at 11 plus the JPEG's size.
  std::string file("\xDA\x0C\0\0abc", 7);
  const uint32_t alphaAt = uint32_t(11 + jpeg.size());
  for (int i = 0; i < 4; ++i) file.push_back(char((alphaAt >> (8 * i)) & 0xFF));
  file += jpeg;
  // One alpha byte per pixel, row by row. The values wrap at 256, so the check below casts i * 7
  // to a byte as well.
  for (int i = 0; i < 24 * 16; ++i) file.push_back(char(i * 7));
  Write("progressive_alpha.jpg", file);
  load = LoadFile("progressive_alpha.jpg");
  ASSERT_EQ(load.result, S_OK) << Log();
  EXPECT_EQ(load.texture->m_format, zelcore::IMAGE_FORMAT_A8R8G8B8);
  const std::vector<uint8_t> level = Level0(load.texture);
  for (int i = 0; i < 24 * 16; ++i) ASSERT_EQ(level[size_t(i) * 4 + 3], uint8_t(i * 7)) << i;
}

TEST_F(CTextureTest, DamagedJpegLogsLibjpegsMessage) {
  Write("junk.jpg", std::string(64, 'j'));
  SLoad load = LoadFile("junk.jpg");
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_EQ(LogCount("libjpeg error: Not a JPEG file"), 1) << Log();
  // A stream cut inside its header fails the size probe the same way.
  const std::string jpeg = MakeJpeg("cut.jpg", 16, 16, "");
  ASSERT_FALSE(jpeg.empty());
  // Replaces the complete file before it is ever loaded; 30 bytes end before the picture's size
  // can be read.
  Write("cut.jpg", jpeg.substr(0, 30));
  int width = 0, height = 0;
  EXPECT_EQ(m_loader->GetTextureRealSize(WPath("cut.jpg").c_str(), width, height), E_FAIL);
  // The count covers the whole test: one message from the junk file and one from this probe.
  EXPECT_EQ(LogCount("libjpeg error: "), 2) << Log();
  EXPECT_EQ(width, 0);
}

// A stream cut inside its scan still decodes (the rest grey); libjpeg's warning about it goes
// to the log with the file's name.
TEST_F(CTextureTest, JpegCutInItsScanLogsLibjpegsWarningWithTheFile) {
  const std::string jpeg = MakeJpeg("whole.jpg", 64, 64, "-quality 95");
  ASSERT_GT(jpeg.size(), 600u);
  Write("halfway.jpg", jpeg.substr(0, jpeg.size() / 2));
  SLoad load = LoadFile("halfway.jpg");
  ASSERT_EQ(load.result, S_OK) << Log();
  EXPECT_EQ(LogCount("libjpeg warning: Premature end of JPEG file. File "), 1) << Log();
  // The file name must occur as often as the warning, so together with the check above it is
  // logged exactly once.
  EXPECT_EQ(LogCount("halfway.jpg"), LogCount("Premature end of JPEG file. File ")) << Log();
}

TEST_F(CTextureTest, CmykAndOversizedJpegsAreRefusedByName) {
  // 9000 x 1 passes the limit in one direction only. The size probe has to refuse it too, not just
  // the load.
  ASSERT_FALSE(MakeJpeg("wide.jpg", 9000, 1, "").empty()) << "cjpeg failed";
  EXPECT_EQ(LoadFile("wide.jpg").result, E_FAIL);
  EXPECT_EQ(LogCount("LoadJpgFile. Texture size 9000 x 1 above 8192. File "), 1) << Log();
  int width = 0, height = 0;
  EXPECT_EQ(m_loader->GetTextureRealSize(WPath("wide.jpg").c_str(), width, height), E_FAIL);

  // Starts from the PPM that MakeJpeg left in the scratch folder and cuts it to 16 x 1, so that
  // the colour space, not the width, is the reason for the refusal.
  ASSERT_EQ(RunTool("convert '" + Path("wide.jpg.ppm") + "' -crop 16x1+0+0 -colorspace CMYK '" +
                    Path("cmyk.jpg") + "'"),
            0)
      << "ImageMagick's convert failed";
  const int live = zeld3d9::LiveObjectCount();
  EXPECT_EQ(LoadFile("cmyk.jpg").result, E_FAIL);
  EXPECT_EQ(zeld3d9::LiveObjectCount(), live);
  EXPECT_EQ(LogCount("LoadJpgFile. Unsupported JPEG colour space "), 1) << Log();
}

// ---- kind 3290 ----

std::string WithAlphaPlane(const std::string& jpeg, uint32_t alphaAt, const std::string& plane) {
  // Lays out the tag and filler (7 bytes), the plane's offset (4 bytes, low byte first), the JPEG
  // and the plane. The offset is taken as given, not computed, so that a test can pass a wrong
  // one.
  std::string file = std::string("\xDA\x0C\0\0zzz", 7);
  for (int i = 0; i < 4; ++i) file.push_back(char((alphaAt >> (8 * i)) & 0xFF));
  return file + jpeg + plane;
}

TEST_F(CTextureTest, AlphaPlaneGivesEveryPixelItsAlpha) {
  const std::string jpeg = MakeJpeg("colour.jpg", 20, 10, "-sample 1x1");
  ASSERT_FALSE(jpeg.empty());
  std::string plane;
  // 200 different values from 255 down to 56, so a plane read from the wrong place or with the
  // wrong row length can't match by chance.
  for (int i = 0; i < 200; ++i) plane.push_back(char(255 - i));
  // Named .tga: the first value decides before the name does.
  Write("layered.tga", WithAlphaPlane(jpeg, uint32_t(11 + jpeg.size()), plane));
  SLoad load = LoadFile("layered.tga", true);
  ASSERT_EQ(load.result, S_OK) << Log();
  EXPECT_EQ(m_loader->GetKind(), CBaseTextureLoader::KIND_JPEG_ALPHA);
  EXPECT_EQ(load.texture->m_width, 32);
  EXPECT_EQ(load.texture->m_height, 16);
  const std::vector<uint8_t> level = Level0(load.texture);
  // The plane has rows of 20 while the padded level has rows of 32. Pixel (3, 2) takes plane byte
  // 43, value 212, and is found at level byte (2 * 32 + 3) * 4 + 3 = 271.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 20; ++x) ASSERT_EQ(level[(size_t(y) * 32 + x) * 4 + 3], uint8_t(255 - (y * 20 + x)));
  ExpectNearImage(level, 32, 20, 10, 12, false, -2);
  int width = 0, height = 0;
  EXPECT_EQ(m_loader->GetTextureRealSize(WPath("layered.tga").c_str(), width, height), S_OK);
  EXPECT_EQ(width, 20);
  EXPECT_EQ(height, 10);
}

TEST_F(CTextureTest, AlphaPlaneOutsideTheFileIsRefused) {
  const std::string jpeg = MakeJpeg("colour.jpg", 20, 10, "");
  ASSERT_FALSE(jpeg.empty());
  // The first offset starts the 200-byte plane one byte late, so only its last byte lies outside.
  // The second would wrap in 32 bits: 0xFFFFFFF0 + 200 gives 184, which looks like a place inside
  // the file.
  for (uint32_t alphaAt : {uint32_t(11 + jpeg.size() + 1), 0xFFFFFFF0u}) {
    SCOPED_TRACE(alphaAt);
    // The offset makes the name differ in each round, because the file object keeps a file it
    // opened by the same name.
    const std::string name = "short_plane" + std::to_string(alphaAt) + ".jpg";
    Write(name, WithAlphaPlane(jpeg, alphaAt, std::string(200, 'a')));
    const int live = zeld3d9::LiveObjectCount();
    SLoad load = LoadFile(name);
    EXPECT_EQ(load.result, E_FAIL);
    EXPECT_EQ(zeld3d9::LiveObjectCount(), live);
  }
  EXPECT_EQ(LogCount("LoadJpgFileTga. Alpha layer outside the file. File "), 2) << Log();
  EXPECT_EQ(LogCount("LoadTexturePlatform. Create texture from jpg tga."), 2);
  // Shorter than the header the decoder reads first.
  Write("tiny.jpg", std::string("\xDA\x0C\0\0ab", 6));
  EXPECT_EQ(LoadFile("tiny.jpg").result, E_FAIL);
}

// ---- the scrambled container ----

TEST_F(CTextureTest, ScrambledTgaDecodesByItsNameAndOtherNamesGiveNoTexture) {
  STga tga;
  tga.width = 5;
  tga.height = 6;
  const std::string plain = MakeTga(tga);
  const std::string container = Scramble("a.tga", plain);
  // The container adds a header of 7 bytes and keeps the length of the content. The next check
  // makes sure that the content really is changed, since an unchanged copy would pass the decoding
  // checks as well.
  ASSERT_EQ(container.size(), plain.size() + 7);
  EXPECT_NE(container.substr(7), plain);
  SLoad load = LoadFile("a.tga", true);
  ASSERT_EQ(load.result, S_OK) << Log();
  EXPECT_EQ(load.width, 5);
  EXPECT_EQ(load.texture->m_width, 8);
  ExpectImageAndPadding(Level0(load.texture), 8, 8, 5, 6);

  // The same container named .bmp: read and accepted, but no decoder takes it.
  Write("a.bmp", container);
  load = LoadFile("a.bmp");
  // Success with a null texture is a possible outcome, so a caller has to check the texture and
  // not only the result.
  EXPECT_EQ(load.result, S_OK);
  EXPECT_EQ(load.texture, nullptr);
  EXPECT_EQ(m_loader->GetKind(), CBaseTextureLoader::KIND_SCRAMBLED);

  // From memory, named .tga, the caller's bytes stay as they were (checked by LoadMemory).
  load = LoadMemory(L"mem.tga", container);
  ASSERT_EQ(load.result, S_OK) << Log();
  ASSERT_NE(load.texture, nullptr);
  EXPECT_EQ(load.texture->m_width, 5);

  // The tool's unpack gives the file back.
  ASSERT_EQ(RunTool(std::string("'") + TEXSCRAMBLE_PATH + "' unpack '" + Path("a.tga") + "' '" +
                    Path("back.tga") + "'"),
            0);
  EXPECT_EQ(ReadFile(Path("back.tga")), plain);
  // The unpacked file no longer has the container's header, so unpacking it again must fail. The
  // tool's error output is dropped because the failure is expected.
  EXPECT_NE(RunTool(std::string("'") + TEXSCRAMBLE_PATH + "' unpack '" + Path("back.tga") + "' '" +
                    Path("x.tga") + "' 2>/dev/null"),
            0);
}

TEST_F(CTextureTest, ScrambledJpegDecodesAndEveryByteValueRoundTrips) {
  const std::string jpeg = MakeJpeg("s.jpg", 12, 12, "");
  ASSERT_FALSE(jpeg.empty());
  // Writes the container over the plain JPEG of the same name, so the load below can only succeed
  // by unscrambling.
  Scramble("s.jpg", jpeg);
  SLoad load = LoadFile("s.jpg");
  ASSERT_EQ(load.result, S_OK) << Log();
  EXPECT_EQ(load.texture->m_format, zelcore::IMAGE_FORMAT_X8R8G8B8);
  // The mapping must be a permutation of the 256 byte values. Each value has to come back after
  // the round trip, and each scrambled value has to turn up exactly once.
  int seen[256] = {};
  for (int b = 0; b < 256; ++b) {
    ASSERT_EQ(zelcore::UnscrambleTextureByte(zelcore::ScrambleTextureByte(uint8_t(b))), b);
    ++seen[zelcore::ScrambleTextureByte(uint8_t(b))];
  }
  for (int b = 0; b < 256; ++b) EXPECT_EQ(seen[b], 1);
}

// ---- classification ----

TEST_F(CTextureTest, ClassificationBySizeContentAndName) {
  // Three bytes are too few for the four-byte first value that classification reads, so the file
  // is refused before any decoder runs.
  Write("three.tga", "abc");
  EXPECT_EQ(LoadFile("three.tga").result, E_FAIL);
  EXPECT_EQ(LogCount("TestFile. Invalid size file "), 1) << Log();
  EXPECT_EQ(LogCount("CreateTextureFromFile. Load file in memory. File "), 1);

  // Four bytes are classified, then refused by the TGA decoder.
  Write("four.tga", "abcd");
  EXPECT_EQ(LoadFile("four.tga").result, E_FAIL);
  EXPECT_EQ(m_loader->GetKind(), CBaseTextureLoader::KIND_TGA);
  EXPECT_EQ(LogCount("LoadTexturePlatform. Create texture from tga."), 1);

  // 2798 without "ZEL" is not a container; by name it is nothing the loader reads.
  Write("not_container.png", std::string("\xEE\x0A\0\0ZEX", 7) + std::string(20, 'x'));
  EXPECT_EQ(LoadFile("not_container.png").result, E_FAIL);
  EXPECT_EQ(m_loader->GetKind(), CBaseTextureLoader::KIND_OTHER);

  // A missing file is not logged while the error-log switch is off.
  m_loader->SetEnableErrorFindLog(false);
  // The count is compared with its earlier value, since the files above have already logged the
  // same line.
  const int before = LogCount("CreateTextureFromFile. Load file in memory.");
  EXPECT_EQ(LoadFile("missing.tga").result, E_FAIL);
  EXPECT_EQ(LogCount("CreateTextureFromFile. Load file in memory."), before);
  // Starting from 5 shows that a failed probe resets the width. The probe logs its own line
  // although the switch is off; the switch silenced only the load's message.
  int width = 5, height = 5;
  EXPECT_EQ(m_loader->GetTextureRealSize(WPath("missing.tga").c_str(), width, height), E_FAIL);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(LogCount("GetTextureRealSize. Load file in memory. File "), 1);

  // From memory: null or short data is refused.
  zelcore::CBaseTexture* texture = nullptr;
  bool language = false;
  // The length of 10 would be acceptable, so the null pointer alone causes the refusal.
  EXPECT_EQ(m_loader->CreateTextureFromFile(L"x.tga", nullptr, 10, zelcore::D3D_USAGE_DEFAULT,
                                            &texture, width, height, language, false, false),
            E_FAIL);
  EXPECT_EQ(LogCount("CBaseTextureLoader::CreateTextureFromFile. Invalid size file or point buffer"), 1);
}

TEST_F(CTextureTest, PngFromMemoryGoesToD3dxButByFileNameIsRefused) {
  // The alpha channel decides the format: this picture must load as A8R8G8B8, the opaque one below
  // as X8R8G8B8. Padding takes 5 x 3 to 8 x 4.
  const std::string withAlpha = MakePng(5, 3, true);
  ASSERT_FALSE(withAlpha.empty());
  SLoad load = LoadMemory(L"icon.png", withAlpha, true, true);
  ASSERT_EQ(load.result, S_OK) << Log();
  EXPECT_EQ(load.width, 5);
  EXPECT_EQ(load.height, 3);
  EXPECT_EQ(load.texture->m_format, zelcore::IMAGE_FORMAT_A8R8G8B8);
  EXPECT_EQ(load.texture->m_width, 8);
  EXPECT_EQ(load.texture->m_height, 4);
  EXPECT_TRUE(load.texture->m_hasMipMaps);
  EXPECT_EQ(load.texture->m_countedMipBytes, uint32_t(zelcore::CTextureWinPC::MipBytes(8, 4)));
  ExpectImageAndPadding(Level0(load.texture), 8, 4, 5, 3);

  const std::string opaque = MakePng(6, 2, false);
  // The extension .dat says nothing about the format, so the picture must be recognised by its
  // content.
  load = LoadMemory(L"opaque.dat", opaque);
  ASSERT_EQ(load.result, S_OK) << Log();
  EXPECT_EQ(load.texture->m_format, zelcore::IMAGE_FORMAT_X8R8G8B8);
  EXPECT_EQ(load.texture->m_width, 6);
  EXPECT_FALSE(load.texture->m_hasMipMaps);
  // The chain exists, so its bytes count even unfiltered.
  EXPECT_EQ(load.texture->m_countedMipBytes, uint32_t(zelcore::CTextureWinPC::MipBytes(6, 2)));

  // The same bytes that loaded from memory are refused when they come from a file, because by name
  // .png is no kind that the file path reads.
  Write("icon.png", withAlpha);
  load = LoadFile("icon.png");
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_EQ(LogCount("CreateTextureFromFile. Load file in memory. File "), 1) << Log();

  // A PNG cut after its header: the size is known, the pixels are not.
  load = LoadMemory(L"cut.png", withAlpha.substr(0, withAlpha.size() - 20));
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_EQ(LogCount("LoadUnknownTypeFile. Create d3d texture from memory."), 1) << Log();
  // D3DX here never scales an image.
  IDirect3DTexture9* scaled = nullptr;
  // D3DX_DEFAULT as width and height asks for powers of two, 8 x 4 for this 5 x 3 picture, and the
  // default filter would stretch the image to fit. The call must fail and leave the pointer null.
  EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(m_render->GetDevice(), withAlpha.data(),
                                                UINT(withAlpha.size()), D3DX_DEFAULT, D3DX_DEFAULT,
                                                1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                D3DX_DEFAULT, 0, nullptr, nullptr, &scaled),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(scaled, nullptr);

  // Without a readable header the load already fails when the picture's size is asked for, one
  // step earlier than the cut PNG, and so logs a different line. The outer line is counted for
  // both.
  load = LoadMemory(L"junk.png", std::string(40, 'q'));
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_EQ(LogCount("LoadUnknownTypeFile. get d3d image info."), 1);
  EXPECT_EQ(LogCount("CreateTextureFromFile. LoadTexturePlatform. Create from memory"), 2);
}

TEST_F(CTextureTest, SizeProbesReadHeadersOnly) {
  STga tga;
  // 300 doesn't fit in one byte, so the probe must read both bytes of the width field.
  tga.width = 300;
  tga.height = 2;
  std::string file = MakeTga(tga).substr(0, 18);
  file += "x";  // pixel data would be cut; the probe does not look
  Write("big.tga", file);
  int width = 0, height = 0;
  EXPECT_EQ(m_loader->GetTextureRealSize(WPath("big.tga").c_str(), width, height), S_OK);
  EXPECT_EQ(width, 300);
  EXPECT_EQ(height, 2);
  // Only the type changes to colour-mapped; the probe applies the same type rule as the full load
  // even though the size could be read.
  file[2] = 1;
  Write("mapped.tga", file);
  EXPECT_EQ(m_loader->GetTextureRealSize(WPath("mapped.tga").c_str(), width, height), E_FAIL);
  EXPECT_EQ(LogCount("GetTextureSizeTgaFile. Invalid type file tga."), 1);
  // A container by another name has no size, and that is no failure.
  Write("c.bmp", std::string("\xEE\x0A\0\0ZELxyz", 10));
  EXPECT_EQ(m_loader->GetTextureRealSize(WPath("c.bmp").c_str(), width, height), S_OK);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(height, 0);
  EXPECT_EQ(m_loader->SaveTexture(L"x.tga", nullptr, 0), 0);
}

TEST_F(CTextureTest, WithoutDeviceNothingIsMade) {
  STga tga;
  tga.width = tga.height = 2;
  Write("t.tga", MakeTga(tga));
  // The manager and the loader made in SetUp outlive the render system here. The load must notice
  // the missing device when it runs, so the loader can't rely on a device it saw earlier.
  zelcore::GlobalRenderSystemDestroy();
  // The old m_render points to a destroyed object, so it is replaced before TearDown can use it.
  m_render = zelcore::CGlobalRenderSystemGetInstance2();  // a render system without device
  SLoad load = LoadFile("t.tga");
  EXPECT_EQ(load.result, E_FAIL);
  EXPECT_EQ(LogCount("CTextureLoaderWinPC::LoadTgaFile. D3D Device null!"), 1) << Log();
}

}  // namespace
}  // namespace moru_test
