// The texture manager's device side: textures from pixels with and without power-of-two
// padding, refused formats, mip bytes and the texture memory count, level-0 locks with and
// without the system-memory copy, the white fallback texture, and deletion.
#include <algorithm>

#include "platform/d3d9/D3D9Testing.h"
#include "render/TextureFixture.h"

namespace moru_test {
namespace {

using zelcore::CBaseTexture;
using zelcore::CBaseTextureManager;
using zelcore::CTextureWinPC;

// Each test asks the manager for textures through Create and then compares three things: the
// fields of the texture object, the bytes that Level0 returns, and the lines counted in the log.
// The log counts are exact, so a message written twice fails a test just as a missing one does.
class TextureManagerWinPCTest : public CTextureTest {
 protected:
  // Null pixels request a texture without source data. A refused request comes back as nullptr,
  // which lets callers test for refusal and for success on the same return value.
  CTextureWinPC* Create(unsigned width, unsigned height, const std::vector<uint32_t>* pixels,
                        bool pow2, bool mip = false,
                        zelcore::ED3D_USAGE usage = zelcore::D3D_USAGE_DEFAULT,
                        zelcore::EImageFormat format = zelcore::IMAGE_FORMAT_A8R8G8B8) {
    CBaseTexture* texture = nullptr;
    const int made = m_manager->CreatePlatformTexture(width, height, format,
                                                      pixels ? pixels->data() : nullptr, usage,
                                                      pow2, mip, &texture);
    // Handed over before the checks below, so a failed expectation does not skip it.
    Keep(texture);
    // The return code and the out pointer must agree: nonzero with a texture, 0 with the pointer
    // still null. Every refusal tested through Create therefore checks the code as well.
    EXPECT_EQ(made != 0, texture != nullptr);
    return dynamic_cast<CTextureWinPC*>(texture);
  }
  // Pixels go in row by row without gaps, so pixel (x, y) sits at index y * width + x.
  static std::vector<uint32_t> Image(unsigned width, unsigned height) {
    std::vector<uint32_t> pixels;
    for (unsigned y = 0; y < height; ++y)
      for (unsigned x = 0; x < width; ++x) pixels.push_back(TestPixel(int(x), int(y)));
    return pixels;
  }
};

TEST_F(TextureManagerWinPCTest, ThreeByFiveIsPaddedToFourByEightOnlyWithPowersOfTwo) {
  const std::vector<uint32_t> image = Image(3, 5);
  CTextureWinPC* padded = Create(3, 5, &image, true);
  ASSERT_NE(padded, nullptr) << Log();
  // Each side is rounded up on its own: 3 becomes 4 and 5 becomes 8. At 4 bytes a pixel, level 0
  // then takes 4 * 8 * 4 = 128 bytes.
  EXPECT_EQ(padded->m_width, 4);
  EXPECT_EQ(padded->m_height, 8);
  EXPECT_EQ(padded->m_level0Size, 4u * 8 * 4);
  std::vector<uint8_t> level = Level0(padded);
  // The source rows are 3 pixels wide but the texture rows are 4, so a straight block copy would
  // shift each row after the first. The loop also requires column 3 and rows 5 to 7 to be zero.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(PixelAt(level, 4, x, y), (x < 3 && y < 5) ? TestPixel(x, y) : 0u) << x << ", " << y;

  CTextureWinPC* exact = Create(3, 5, &image, false);
  ASSERT_NE(exact, nullptr);
  EXPECT_EQ(exact->m_width, 3);
  EXPECT_EQ(exact->m_height, 5);
  level = Level0(exact);
  // The rows are 3 wide here, so index 7 is pixel (1, 2).
  for (int i = 0; i < 15; ++i) EXPECT_EQ(PixelAt(level, 3, i % 3, i / 3), image[size_t(i)]);

  CTextureWinPC* empty = Create(2, 2, nullptr, false, false, zelcore::D3D_USAGE_DEFAULT,
                                zelcore::IMAGE_FORMAT_X8R8G8B8);
  ASSERT_NE(empty, nullptr);
  // Without source pixels the level must read as zeros: 2 * 2 pixels of 4 bytes make 16.
  EXPECT_EQ(Level0(empty), std::vector<uint8_t>(16, 0));
  zelcore::STextureLevelDesc desc;
  EXPECT_EQ(m_manager->GetPlatformTextureLevelDesc(empty, &desc), 1);
  EXPECT_EQ(desc.Format, zelcore::IMAGE_FORMAT_X8R8G8B8);
  EXPECT_EQ(desc.Width, 2);
  EXPECT_FALSE(m_manager->IsPlatformTextureAlpha(empty));
  EXPECT_TRUE(m_manager->IsPlatformTextureAlpha(exact));
}

TEST_F(TextureManagerWinPCTest, RefusedRequestsLogAndMakeNothing) {
  // Taken before the refused requests, so the comparison at the end shows that none of them left a
  // device object behind.
  const int live = zeld3d9::LiveObjectCount();
  EXPECT_EQ(Create(4, 4, nullptr, false, false, zelcore::D3D_USAGE_DEFAULT, zelcore::EImageFormat(21)), nullptr);
  EXPECT_EQ(LogCount("CTextureManagerWinPC::CreatePlatformTexture. Invalid Image Format 21"), 1) << Log();
  // One past the limit on one side is enough to be refused, even though the other side is 1.
  EXPECT_EQ(Create(8193, 1, nullptr, false), nullptr);
  EXPECT_EQ(LogCount("CreatePlatformTexture. Texture size 8193 x 1 above 8192."), 1) << Log();
  // The device refuses what it cannot hold.
  EXPECT_EQ(Create(0, 4, nullptr, false), nullptr);
  EXPECT_EQ(LogCount("CTextureManagerWinPC::CreatePlatformTexture. Create d3d texture."), 1);
  EXPECT_EQ(zeld3d9::LiveObjectCount(), live);
}

TEST_F(TextureManagerWinPCTest, MipBytesAndTheTextureMemoryCount) {
  // MipBytes counts the levels below level 0 at 4 bytes a pixel, so 4 x 4 gives (2 * 2 + 1 * 1) *
  // 4 = 20 and 1 x 1 gives 0. A side that has reached 1 stays there while the other goes on
  // halving: 4 x 1 is followed by 2 x 1 and 1 x 1, which is 12 bytes.
  EXPECT_EQ(CTextureWinPC::MipBytes(256, 256), 87380u);
  EXPECT_EQ(CTextureWinPC::MipBytes(4, 4), 20u);
  EXPECT_EQ(CTextureWinPC::MipBytes(1, 1), 0u);
  EXPECT_EQ(CTextureWinPC::MipBytes(4, 1), 2u * 4 + 4);
  // The result is never below 1, even for 0, and a side that is already a power of two is kept.
  EXPECT_EQ(CTextureWinPC::PowerOfTwoSide(0), 1u);
  EXPECT_EQ(CTextureWinPC::PowerOfTwoSide(1), 1u);
  EXPECT_EQ(CTextureWinPC::PowerOfTwoSide(100), 128u);
  EXPECT_EQ(CTextureWinPC::PowerOfTwoSide(128), 128u);

  // The count is static, not per manager, so the test compares differences from this starting
  // value.
  const uint32_t before = CBaseTextureManager::GetUseTextureMemory();
  CTextureWinPC* mipped = Create(256, 256, nullptr, false, true);
  ASSERT_NE(mipped, nullptr);
  EXPECT_TRUE(m_manager->IsPlatformTextureMipMapLevels(mipped));
  // Level 0 adds 262144 bytes and the smaller levels 87380, so the count rises by 349524. The
  // plain 16 x 8 texture below adds just its 512 bytes.
  EXPECT_EQ(CBaseTextureManager::GetUseTextureMemory() - before, 256u * 256 * 4 + 87380);
  CTextureWinPC* plain = Create(16, 8, nullptr, false);
  ASSERT_NE(plain, nullptr);
  EXPECT_FALSE(m_manager->IsPlatformTextureMipMapLevels(plain));
  EXPECT_EQ(CBaseTextureManager::GetUseTextureMemory() - before, 256u * 256 * 4 + 87380 + 16 * 8 * 4);
  // The loop variable is a reference because the manager takes the address of the pointer, here
  // the list's own slot. The list is emptied afterwards so that it holds no slots of deleted
  // textures.
  for (CBaseTexture*& texture : m_made) m_manager->DeletePlatformTexture(&texture);
  m_made.clear();
  EXPECT_EQ(CBaseTextureManager::GetUseTextureMemory(), before);
}

TEST_F(TextureManagerWinPCTest, LocksNestAndTheCopyReachesTheDeviceAtTheLastUnlock) {
  const std::vector<uint32_t> image = Image(4, 4);
  CTextureWinPC* copied = Create(4, 4, &image, false, false, zelcore::D3D_USAGE_SYSTEM_COPY);
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->m_systemCopy.size(), 64u);
  void* first = nullptr;
  void* second = nullptr;
  ASSERT_EQ(m_manager->LockLevelPlatformTexture(0, &first, 0, copied), 1);
  ASSERT_EQ(m_manager->LockLevelPlatformTexture(0, &second, 0, copied), 1);
  // With a system copy both locks return the same memory, and each one raises the count.
  EXPECT_EQ(first, copied->m_systemCopy.data());
  EXPECT_EQ(second, first);
  EXPECT_EQ(copied->m_lockCount, 2);
  // In a row of 4 pixels, index 5 is pixel (1, 1).
  static_cast<uint32_t*>(first)[5] = 0x12345678u;
  ASSERT_EQ(m_manager->UnlockLevelPlatformTexture(0, copied), 1);
  // One lock is still open, so the device level must keep the old pixel although the copy has
  // already changed. The write goes across when the count falls from 1 to 0.
  EXPECT_EQ(PixelAt(Level0(copied), 4, 1, 1), TestPixel(1, 1)) << "written before the last unlock";
  ASSERT_EQ(m_manager->UnlockLevelPlatformTexture(0, copied), 1);
  EXPECT_EQ(PixelAt(Level0(copied), 4, 1, 1), 0x12345678u);
  EXPECT_EQ(copied->m_lockCount, 0);

  // Without a copy the device level itself is handed out; it does not lock twice.
  CTextureWinPC* direct = Create(4, 4, &image, false);
  ASSERT_NE(direct, nullptr);
  ASSERT_EQ(m_manager->LockLevelPlatformTexture(0, &first, 0, direct), 1);
  static_cast<uint32_t*>(first)[0] = 0xCAFEF00Du;
  // The refused lock must not be counted: the single unlock below is enough to close the texture.
  EXPECT_EQ(m_manager->LockLevelPlatformTexture(0, &second, 0, direct), 0);
  EXPECT_EQ(LogCount("CTextureManagerWinPC::LockLevelPlatformTexture. Lock level d3d texture."), 1);
  ASSERT_EQ(m_manager->UnlockLevelPlatformTexture(0, direct), 1);
  EXPECT_EQ(PixelAt(Level0(direct), 4, 0, 0), 0xCAFEF00Du);
  // An unlock too many fails at the device and leaves the count at 0.
  EXPECT_EQ(m_manager->UnlockLevelPlatformTexture(0, direct), 0);
  EXPECT_EQ(direct->m_lockCount, 0);
  EXPECT_EQ(LogCount("CTextureManagerWinPC::UnlockLevelPlatformTexture. Unlock level d3d texture."), 1);
}

TEST_F(TextureManagerWinPCTest, OnlyLevelZeroLocksAndBadArgumentsAreRefused) {
  // Made with mip levels, so level 1 is refused because of its number and not because the texture
  // lacks it.
  CTextureWinPC* texture = Create(8, 8, nullptr, false, true);
  ASSERT_NE(texture, nullptr);
  void* bits = nullptr;
  EXPECT_EQ(m_manager->LockLevelPlatformTexture(1, &bits, 0, texture), 0);
  EXPECT_EQ(LogCount("LockLevelPlatformTexture. Unssuported lock level texture. For level != 0."), 1) << Log();
  EXPECT_EQ(m_manager->UnlockLevelPlatformTexture(1, texture), 0);
  EXPECT_EQ(LogCount("UnlockLevelPlatformTexture. Unssuported Unlock level texture. For level != 0."), 1);
  EXPECT_EQ(m_manager->LockLevelPlatformTexture(0, nullptr, 0, texture), 0);
  EXPECT_EQ(m_manager->LockLevelPlatformTexture(0, &bits, 0, nullptr), 0);
  EXPECT_EQ(m_manager->UnlockLevelPlatformTexture(0, nullptr), 0);
  EXPECT_EQ(texture->m_lockCount, 0);

  // A local object that is never passed to Keep, since it must not be deleted through the manager.
  CTextureWinPC hollow;  // no device texture
  EXPECT_EQ(m_manager->LockLevelPlatformTexture(0, &bits, 0, &hollow), 0);
  EXPECT_EQ(LogCount("CTextureManagerWinPC::LockLevelPlatformTexture. Null d3d texture."), 1);
  EXPECT_EQ(m_manager->UnlockLevelPlatformTexture(0, &hollow), 0);
  EXPECT_EQ(LogCount("CTextureManagerWinPC::UnlockLevelPlatformTexture. Null d3d texture."), 1);
  EXPECT_EQ(m_manager->GetPlatformTextureLevelDesc(texture, nullptr), 0);
}

TEST_F(TextureManagerWinPCTest, UnlockAllWritesOpenCopiesOnly) {
  const std::vector<uint32_t> image = Image(2, 2);
  CTextureWinPC* copied = Create(2, 2, &image, false, false, zelcore::D3D_USAGE_SYSTEM_COPY);
  CTextureWinPC* direct = Create(2, 2, &image, false);
  ASSERT_TRUE(copied && direct);
  void* bits = nullptr;
  EXPECT_EQ(m_manager->UnlockAllLevelPlatformTexture(copied), 0) << "no open lock";
  ASSERT_EQ(m_manager->LockLevelPlatformTexture(0, &bits, 0, copied), 1);
  // Two locks are open, and the single call below must take the count from 2 to 0 and write the
  // copy to the device.
  ASSERT_EQ(m_manager->LockLevelPlatformTexture(0, &bits, 0, copied), 1);
  static_cast<uint32_t*>(bits)[3] = 0x01020304u;
  EXPECT_EQ(m_manager->UnlockAllLevelPlatformTexture(copied), 1);
  EXPECT_EQ(copied->m_lockCount, 0);
  EXPECT_EQ(PixelAt(Level0(copied), 2, 1, 1), 0x01020304u);

  ASSERT_EQ(m_manager->LockLevelPlatformTexture(0, &bits, 0, direct), 1);
  // A texture without a copy is refused and its lock stays open, count included, so the ordinary
  // unlock is still needed and still succeeds.
  EXPECT_EQ(m_manager->UnlockAllLevelPlatformTexture(direct), 0);
  EXPECT_EQ(direct->m_lockCount, 1);
  EXPECT_EQ(m_manager->UnlockLevelPlatformTexture(0, direct), 1);
}

TEST_F(TextureManagerWinPCTest, WhiteFallbackIsMadeOnceAndOwnedByTheManager) {
  EXPECT_EQ(m_manager->GetWhiteTexture(), nullptr);
  ASSERT_TRUE(m_manager->CreateEmptyTexture()) << Log();
  CBaseTexture* white = m_manager->GetWhiteTexture();
  // A second call also reports success but must keep the existing texture, so pointers fetched
  // earlier stay valid.
  ASSERT_TRUE(m_manager->CreateEmptyTexture());
  EXPECT_EQ(m_manager->GetWhiteTexture(), white);
  CTextureWinPC* texture = dynamic_cast<CTextureWinPC*>(white);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->m_width, 32);
  EXPECT_EQ(texture->m_height, 32);
  EXPECT_EQ(texture->m_format, zelcore::IMAGE_FORMAT_X8R8G8B8);
  const std::vector<uint8_t> level = Level0(texture);
  // All 32 * 32 * 4 = 4096 bytes are checked, including the unused fourth byte of each pixel.
  EXPECT_TRUE(std::all_of(level.begin(), level.end(), [](uint8_t b) { return b == 0xFF; }));
  EXPECT_EQ(texture->GetCountSubTextures(), 1);
  const int live = zeld3d9::LiveObjectCount();
  // This test creates no other texture, so destroying the manager must release exactly one device
  // object. The white and texture pointers dangle from here on.
  m_manager.reset();
  EXPECT_EQ(zeld3d9::LiveObjectCount(), live - 1);
}

TEST_F(TextureManagerWinPCTest, DeleteTakesOnlyItsOwnObjects) {
  struct COther : CBaseTexture {
    int GetCountSubTextures() override { return 0; }
  } other;
  // The object lives on the stack, so deleting it would be an error. The manager has to recognise
  // the foreign type by its cast and leave both object and slot alone.
  CBaseTexture* slot = &other;
  m_manager->DeletePlatformTexture(&slot);
  EXPECT_EQ(slot, &other);
  EXPECT_EQ(LogCount("CTextureManagerWinPC::DeletePlatformTexture. invalid dynamic cast."), 1) << Log();
  CBaseTexture* none = nullptr;
  m_manager->DeletePlatformTexture(&none);
  m_manager->DeletePlatformTexture(nullptr);
  // The failed cast accounts for the one error, so a null slot and a null address are both passed
  // over silently.
  EXPECT_EQ(LogCount("ERROR"), 1);
}

TEST_F(TextureManagerWinPCTest, WithoutDeviceNothingIsCreated) {
  // The old render system has to go before the instance is fetched again. The fetch then yields
  // one without a device, and m_render no longer points at the destroyed one.
  zelcore::GlobalRenderSystemDestroy();
  m_render = zelcore::CGlobalRenderSystemGetInstance2();
  EXPECT_EQ(Create(4, 4, nullptr, false), nullptr);
  EXPECT_EQ(LogCount("CTextureManagerWinPC::CreatePlatformTexture. D3D Device null!"), 1) << Log();
  // The white texture fails too, and adds a log line of its own.
  EXPECT_FALSE(m_manager->CreateEmptyTexture());
  EXPECT_EQ(LogCount("CreateEmptyTexture. Create texture."), 1);
}

}  // namespace
}  // namespace moru_test
