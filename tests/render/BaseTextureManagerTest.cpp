// Texture manager tests on the recording device: sharing records by name, the release and idle
// policies, handles and their references, stage binding as the device sees it, and private
// textures kept across a re-creation of the device through "tmanager.ds".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/BaseTexture.h"
#include "render/PreDrawInfo.h"
#include "render/RenderSystemFixture.h"
#include "render/Texture.h"
#include "render/TextureManagerWinPC.h"
#include "render/TextureWinPC.h"

using zelcore::CTexture;

namespace {

// An uncompressed 32-bit TGA, first row at the top; pixel (x, y) is B = x, G = y, R = seed.
std::string TgaBytes(int width, int height, uint8_t seed) {
  // An 18-byte TGA header. The bytes left at zero include the identification length and the colour
  // map type, so the pixels start directly behind it.
  std::string bytes(18, '\0');
  // Type 2 is true colour without run-length packing, so each pixel takes exactly the four bytes
  // appended below.
  bytes[2] = 2;
  // Sizes are stored low byte first: a width of 300 would become 0x2C, 0x01.
  bytes[12] = char(width & 0xFF);
  bytes[13] = char(width >> 8);
  bytes[14] = char(height & 0xFF);
  bytes[15] = char(height >> 8);
  bytes[16] = 32;
  // Bit 5 of the descriptor puts the origin at the top left. Without it a reader would take the
  // first row written below as the bottom one.
  bytes[17] = 0x20;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      bytes += char(x);
      bytes += char(y);
      bytes += char(seed);
      bytes += char(0xFF);
    }
  }
  return bytes;
}

// Bytes that step by 7 and wrap at 256: seed 1 starts 1, 8, 15, 22. As 7 shares no factor with
// 256, a value comes back only after 256 bytes, so in the small images used here a shifted or
// swapped row shows up in a comparison.
std::vector<uint8_t> Pattern(int width, int height, uint8_t seed) {
  std::vector<uint8_t> pixels(size_t(width) * height * 4);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(seed + i * 7);
  return pixels;
}

}  // namespace

class TextureManagerTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    // A failed assertion leaves SetUp with m_textures still null. GoogleTest then skips the test
    // body but still runs TearDown, so TearDown must not use m_textures.
    ASSERT_TRUE(InitRecording(64, 48));
    m_files = std::make_unique<moru_test::CScratchDir>(
        std::string("texmanager_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The manager's save file goes below this root, which is why the re-creation test looks for
    // "tmanager.ds" in the scratch folder.
    zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(moru_test::Wide(m_files->Path()).c_str());
    // A borrowed pointer that the fixture does not delete. The cast gives null, and the next line
    // stops the test, if the render system holds another type of manager.
    m_textures = dynamic_cast<zelcore::CTextureManagerWinPC*>(m_render->GetTextureManager());
    ASSERT_NE(m_textures, nullptr);
  }
  // The base teardown comes before the file system is destroyed. Handles that are locals of a test
  // body are gone by then, so they let go of their records before either is torn down.
  void TearDown() override {
    moru_test::CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }
  // Writes a TGA into the scratch folder and returns its full path as a wide name.
  std::wstring Tga(const std::string& name, int width, int height, uint8_t seed = 9) {
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
    // compile in a function that returns one.
    EXPECT_TRUE(moru_test::WriteFile(*m_files / name, TgaBytes(width, height, seed)));
    return moru_test::Wide(*m_files / name);
  }
  // Looks the record up anew at each call and dereferences it unchecked, so the handle must hold
  // an ID that the manager knows; an empty handle will not do.
  const zelcore::STextureInfo& Record(const CTexture& t) { return *m_textures->GetRecord(t.GetID()); }
  int SetTextureCalls() {
    int n = 0;
    for (const std::string& call : *zeld3d9::RecordedCalls(m_render->GetDevice())) {
      // With a start position of 0, rfind can match only at the beginning, which makes this a
      // prefix test adding 1 or 0. The bracket keeps out SetTextureStageState, whose name begins
      // the same way.
      n += call.rfind("SetTexture(", 0) == 0;
    }
    return n;
  }
  // Copies the pixels out and ends the lock before returning, so the lock count is left as it was
  // found. It takes four bytes a pixel and rows without padding, 60 bytes for 3 by 5, and returns
  // an empty vector when the lock fails.
  std::vector<uint8_t> LockedBytes(CTexture& t) {
    void* bits = nullptr;
    if (!t.Lock(&bits, 0) || !bits) return {};
    const size_t size = size_t(t.GetWidth()) * t.GetHeight() * 4;
    std::vector<uint8_t> out(static_cast<uint8_t*>(bits), static_cast<uint8_t*>(bits) + size);
    t.Unlock();
    return out;
  }

  std::unique_ptr<moru_test::CScratchDir> m_files;
  zelcore::CTextureManagerWinPC* m_textures = nullptr;
};

TEST_F(TextureManagerTest, TheSameFileSharesOneRecordUnlessAskedForAPrivateOne) {
  const std::wstring file = Tga("shared.tga", 4, 2);
  CTexture a, b, c;
  // With 0x10000 the file is loaded during the call, so each of the two handles adds a load
  // reference as well as a reference. The deferred test below passes 0 instead.
  ASSERT_EQ(m_textures->CreateTextureFromFile(file.c_str(), a, 0x10000, zelcore::D3D_USAGE_DEFAULT), S_OK);
  ASSERT_EQ(m_textures->CreateTextureFromFile(file.c_str(), b, 0x10000, zelcore::D3D_USAGE_DEFAULT), S_OK);
  EXPECT_EQ(a.GetID(), b.GetID());
  EXPECT_EQ(Record(a).RefCount, 2);
  EXPECT_EQ(Record(a).RefLoad, 2);
  EXPECT_TRUE(a.Equal(b));
  EXPECT_EQ(a.GetWidth(), 4);
  // The request used the full scratch path, but the name handed back is only its last part.
  EXPECT_EQ(std::wstring(a.GetFileName()), L"shared.tga");

  // 0x20000 asks for a private record: the name is already known, yet a new ID comes back, with
  // 0x2 in the record's flags.
  ASSERT_EQ(m_textures->CreateTextureFromFile(file.c_str(), c, 0x10000 | 0x20000, zelcore::D3D_USAGE_DEFAULT),
            S_OK);
  EXPECT_NE(c.GetID(), a.GetID());
  EXPECT_EQ(Record(c).RefCount, 1);
  EXPECT_TRUE(Record(c).Flags & 0x2);

  // Mip-mapped records have name tables of their own.
  CTexture mip;
  ASSERT_EQ(m_textures->CreateTextureFromFile(file.c_str(), mip, 0x100000, zelcore::D3D_USAGE_DEFAULT), S_OK);
  EXPECT_NE(mip.GetID(), a.GetID());
  EXPECT_NE(mip.GetID(), c.GetID());

  // A copy is one more reference; its destruction drops it again.
  {
    CTexture copy(a);
    EXPECT_EQ(copy.GetID(), a.GetID());
    EXPECT_EQ(Record(a).RefCount, 3);
    EXPECT_TRUE(copy.GetLoad());
  }
  EXPECT_EQ(Record(a).RefCount, 2);
}

TEST_F(TextureManagerTest, DeferredLoadHappensOnTheFirstGetterAndTakesALoadReference) {
  const std::wstring file = Tga("deferred.tga", 3, 5);
  CTexture t;
  ASSERT_EQ(m_textures->CreateTextureFromFile(file.c_str(), t, 0, zelcore::D3D_USAGE_DEFAULT), S_OK);
  EXPECT_EQ(Record(t).Texture, nullptr);
  // This check has to come before the size getters, because GetWidth on the next line is what sets
  // off the load.
  EXPECT_FALSE(t.GetLoad());
  EXPECT_EQ(t.GetWidth(), 3);
  EXPECT_EQ(t.GetRealHeight(), 5);
  EXPECT_TRUE(t.GetLoad());
  EXPECT_NE(Record(t).Texture, nullptr);
  // Two getters have run since the creation, but only the one that loaded took a load reference.
  EXPECT_EQ(Record(t).RefLoad, 1);
}

TEST_F(TextureManagerTest, PolicyZeroFreesAtTheLastReleaseAndTheIDIsReused) {
  // Type 0 gives the record up as soon as its last reference goes, with no call to FreeNullMemory.
  m_textures->SetTypeFreeMemory(0);
  const std::wstring file = Tga("policy.tga", 2, 2);
  CTexture t;
  ASSERT_EQ(m_textures->CreateTextureFromFile(file.c_str(), t, 0x10000, zelcore::D3D_USAGE_DEFAULT), S_OK);
  // Release empties the handle, so the ID must be noted first to look at the record afterwards.
  const int id = t.GetID();
  ASSERT_EQ(t.Release(0), S_OK);
  EXPECT_TRUE(t.Empty());
  EXPECT_TRUE(m_textures->GetActiveIDs().empty());
  EXPECT_EQ(m_textures->FindTextureName(file.c_str(), false), -1) << "freed names stay out of the table";
  // The slot outlives the texture: GetRecord still returns a record for the freed ID, only without
  // a device texture.
  EXPECT_EQ(m_textures->GetRecord(id)->Texture, nullptr);

  CTexture next;
  ASSERT_EQ(m_textures->CreateTexture(next, 2, 2, zelcore::IMAGE_FORMAT_A8R8G8B8, nullptr,
                                      zelcore::D3D_USAGE_DEFAULT, false, false),
            S_OK);
  EXPECT_EQ(next.GetID(), id);
}

TEST_F(TextureManagerTest, PolicyOneKeepsTheRecordAsACacheUntilFreeNullMemory) {
  // No policy is set here, so the test also pins down the one in force after SetUp.
  const std::wstring file = Tga("cache.tga", 2, 2);
  CTexture t;
  ASSERT_EQ(m_textures->CreateTextureFromFile(file.c_str(), t, 0x10000, zelcore::D3D_USAGE_DEFAULT), S_OK);
  const int id = t.GetID();
  ASSERT_EQ(t.Release(0), S_OK);
  // No references, but the record is still findable by name. That is the cached state, and the
  // next request for the same file gets the same ID back.
  EXPECT_EQ(m_textures->GetRecord(id)->RefCount, 0);
  CTexture again;
  ASSERT_EQ(m_textures->CreateTextureFromFile(file.c_str(), again, 0x10000, zelcore::D3D_USAGE_DEFAULT), S_OK);
  EXPECT_EQ(again.GetID(), id);
  ASSERT_EQ(again.Release(0), S_OK);
  // Takes the records whose count is zero, so the second handle had to be released first.
  ASSERT_EQ(m_textures->FreeNullMemory(), S_OK);
  EXPECT_TRUE(m_textures->GetActiveIDs().empty());
  EXPECT_EQ(m_textures->FindTextureName(file.c_str(), false), -1);

  // A release that asks for it frees at once.
  CTexture forced;
  ASSERT_EQ(m_textures->CreateTextureFromFile(file.c_str(), forced, 0x10000, zelcore::D3D_USAGE_DEFAULT), S_OK);
  // The argument 1 overrides the policy for this release; with 0 the record stayed cached above.
  ASSERT_EQ(forced.Release(1), S_OK);
  EXPECT_TRUE(m_textures->GetActiveIDs().empty());
}

TEST_F(TextureManagerTest, AnIdleTextureIsDroppedAfterTheIdleTimeAndReloadsOnTheNextBind) {
  // Policy 1 as before, with the 0x1000 bit added for the idle drop; the limit on the next line is
  // in seconds, the unit passed to Update.
  m_textures->SetTypeFreeMemory(0x1000 | 1);
  m_textures->SetTimeFreeMemory(1.5f);
  const std::wstring file = Tga("idle.tga", 4, 4);
  CTexture idle, kept;
  ASSERT_EQ(m_textures->CreateTextureFromFile(file.c_str(), idle, 0x10000, zelcore::D3D_USAGE_DEFAULT), S_OK);
  // This handle is never bound, so it idles at least as long as the other one; only the extra
  // 0x80000 keeps it loaded.
  ASSERT_EQ(m_textures->CreateTextureFromFile(Tga("kept.tga", 4, 4).c_str(), kept, 0x10000 | 0x80000,
                                              zelcore::D3D_USAGE_DEFAULT),
            S_OK);
  ASSERT_EQ(m_textures->BindTexture(0, idle), S_OK);

  moru_test::CFakeClock clock;
  double last = clock.Now();
  // Update gets the time since the previous frame, read from the fake clock, so the test waits for
  // nothing. `last` must move on each time, or every later step would count the earlier ones
  // again.
  auto frame = [&](double seconds) {
    clock.Advance(seconds);
    m_render->Update(float(clock.Now() - last));
    last = clock.Now();
  };
  // Seven steps end 0.1 s short of the 1.5 s limit and the eighth lies 0.1 s beyond it, so
  // rounding in the summed floats cannot decide the result.
  for (int i = 0; i < 7; ++i) frame(0.2);  // 1.4 s
  EXPECT_NE(Record(idle).Texture, nullptr) << "not idle long enough yet";
  frame(0.2);  // 1.6 s
  EXPECT_EQ(Record(idle).Texture, nullptr);
  EXPECT_EQ(m_textures->GetStageID(0), -1) << "a dropped texture is unbound";
  EXPECT_EQ(Record(idle).RefLoad, 1) << "the load count stays";
  EXPECT_NE(Record(kept).Texture, nullptr) << "keep-loaded textures are never dropped";

  // The bind loads the texture again and starts its idle time from zero. It takes no second load
  // reference, as the first was not given up in the drop; otherwise the count would climb with
  // every drop and reload.
  ASSERT_EQ(m_textures->BindTexture(0, idle), S_OK);
  EXPECT_NE(Record(idle).Texture, nullptr);
  EXPECT_EQ(Record(idle).IdleTime, 0.0f);
  EXPECT_EQ(Record(idle).RefLoad, 1);
}

TEST_F(TextureManagerTest, PrivateTexturesSurviveADeviceRecreationByteForByte) {
  // The two private images differ in size and in first byte (1 and 50), so a restore that mixed
  // them up would show. One is created with a system copy and one without.
  const std::vector<uint8_t> plain = Pattern(3, 5, 1);
  const std::vector<uint8_t> copied = Pattern(4, 4, 50);
  CTexture a, b;
  ASSERT_EQ(m_textures->CreateTexture(a, 3, 5, zelcore::IMAGE_FORMAT_A8R8G8B8, plain.data(),
                                      zelcore::D3D_USAGE_DEFAULT, false, false),
            S_OK);
  ASSERT_EQ(m_textures->CreateTexture(b, 4, 4, zelcore::IMAGE_FORMAT_A8R8G8B8, copied.data(),
                                      zelcore::D3D_USAGE_SYSTEM_COPY, false, false),
            S_OK);
  ASSERT_EQ(LockedBytes(a), plain);
  CTexture fromFile;
  ASSERT_EQ(m_textures->CreateTextureFromFile(Tga("file.tga", 2, 2, 77).c_str(), fromFile, 0x10000,
                                              zelcore::D3D_USAGE_DEFAULT),
            S_OK);
  const std::vector<uint8_t> fileBytes = LockedBytes(fromFile);
  // Read once all three textures exist. The same total afterwards shows that what the re-creation
  // took off the count was added back exactly once.
  const uint32_t memory = zelcore::CBaseTextureManager::GetUseTextureMemory();

  IDirect3DDevice9* before = m_render->GetDevice();
  zelcore::SDevInitParams params;
  params.Width = 64;
  params.Height = 48;
  params.Format = 1095;
  // This one call takes the manager through PreReInit, as the log line below shows, and ReInit.
  // The last test of the file calls the two steps by hand.
  ASSERT_EQ(m_render->ReInit(params), 0);
  ASSERT_NE(m_render->GetDevice(), nullptr);
  (void)before;

  EXPECT_EQ(LogCount("CTextureManagerWinPC::PreReInit: Save textures to"), 1);
  EXPECT_EQ(LogCount("ReInit. Read data buffer"), 0);
  EXPECT_FALSE(moru_test::FileExists(*m_files / "tmanager.ds")) << "the file is gone after ReInit";
  EXPECT_EQ(LockedBytes(a), plain);
  EXPECT_EQ(LockedBytes(b), copied);
  EXPECT_EQ(LockedBytes(fromFile), fileBytes) << "a texture with a file is loaded from it again";
  EXPECT_EQ(zelcore::CBaseTextureManager::GetUseTextureMemory(), memory);
  // The record's texture is only a wrapper and could exist with nothing inside, so the device
  // texture it holds is checked too.
  auto* device = dynamic_cast<zelcore::CTextureWinPC*>(Record(a).Texture);
  ASSERT_NE(device, nullptr);
  EXPECT_NE(device->m_texture, nullptr);
}

TEST_F(TextureManagerTest, CloneOfALoadedTextureIsAPrivateCopyOfItsPixels) {
  const std::vector<uint8_t> pixels = Pattern(2, 3, 5);
  CTexture source, copy, empty, emptyCopy;
  ASSERT_EQ(m_textures->CreateTexture(source, 2, 3, zelcore::IMAGE_FORMAT_X8R8G8B8, pixels.data(),
                                      zelcore::D3D_USAGE_DEFAULT, true, false),
            S_OK);
  ASSERT_EQ(copy.Clone(source), S_OK);
  EXPECT_NE(copy.GetID(), source.GetID());
  EXPECT_TRUE(Record(copy).Flags & 0x2);
  EXPECT_EQ(copy.GetWidth(), 2);
  // The source was asked for with 3 rows but has 4, the next power of two. The clone takes all 4
  // as its own height, which is why its greatest V is 1.0 and not 3 / 4 = 0.75.
  EXPECT_EQ(copy.GetHeight(), 4);
  EXPECT_EQ(LockedBytes(copy), LockedBytes(source));
  EXPECT_EQ(copy.GetMaxV(), 1.0f) << "the copy's image is the whole device texture";
  // Cloning an empty handle counts as success and leaves the target empty, and two empty handles
  // are equal.
  EXPECT_EQ(emptyCopy.Clone(empty), S_OK);
  EXPECT_TRUE(emptyCopy.Empty());
  EXPECT_TRUE(empty.Equal(emptyCopy));
}

TEST_F(TextureManagerTest, BadNamesFailQuietlyOrWithTheirLogLine) {
  CTexture t;
  // An empty and a null name are both refused without a log line, one asked to load at once and
  // one deferred.
  EXPECT_EQ(m_textures->CreateTextureFromFile(L"", t, 0x10000, zelcore::D3D_USAGE_DEFAULT), E_FAIL);
  EXPECT_EQ(m_textures->CreateTextureFromFile(nullptr, t, 0, zelcore::D3D_USAGE_DEFAULT), E_FAIL);
  EXPECT_EQ(LogCount("CreateTextureFromFile"), 0);

  m_textures->SetEnableErrorFindLog(false);
  const std::wstring missing = moru_test::Wide(*m_files / "missing.tga");
  // The switch silences only the log. The call still fails and leaves 0x400 on the handle, so the
  // failure can be read from there afterwards.
  EXPECT_EQ(m_textures->CreateTextureFromFile(missing.c_str(), t, 0x10000, zelcore::D3D_USAGE_DEFAULT), E_FAIL);
  EXPECT_TRUE(t.GetFlags() & 0x400);
  EXPECT_EQ(LogCount("missing.tga"), 0);

  m_textures->SetEnableErrorFindLog(true);
  EXPECT_EQ(m_textures->CreateTextureFromFile(missing.c_str(), t, 0x10000, zelcore::D3D_USAGE_DEFAULT), E_FAIL);
  EXPECT_EQ(LogCount("CreateTextureFromFile. Failed create texture."), 1);

  // Sent without 0x10000, which shows that the length is checked when the texture is created and
  // not first when it is loaded.
  const std::wstring longName(400, L'a');
  EXPECT_EQ(m_textures->CreateTextureFromFile(longName.c_str(), t, 0, zelcore::D3D_USAGE_DEFAULT), E_FAIL);
  EXPECT_EQ(LogCount("Name too long"), 1);
  EXPECT_TRUE(t.Empty());
}

TEST_F(TextureManagerTest, InvalidIDsAndStagesAreRefusedAndLogged) {
  CTexture t;
  ASSERT_EQ(m_textures->CreateTexture(t, 2, 2, zelcore::IMAGE_FORMAT_A8R8G8B8, nullptr,
                                      zelcore::D3D_USAGE_DEFAULT, false, false),
            S_OK);
  // Stages count from 0, so 8 is the ninth. Binding a texture and binding none both check the
  // stage, hence two log lines.
  EXPECT_EQ(m_textures->BindTexture(8, t), E_FAIL);
  EXPECT_EQ(m_textures->BindEmptyTexture(100), E_FAIL);
  EXPECT_EQ(LogCount("Invalid texture stage"), 2);
  EXPECT_FALSE(m_textures->IsValidTextureID(57, L"Probe"));
  EXPECT_EQ(LogCount("Probe. Invalid ID texture. ID = 57"), 1);
  // The copy holds a second reference, so the record is freed by the second release and not by the
  // first.
  CTexture second(t);
  ASSERT_EQ(t.Release(0), S_OK);
  ASSERT_EQ(second.Release(0), S_OK);
  // This counts slots, not live textures: it is still 1 after the release, while ID 0, though
  // within range, is no longer valid.
  EXPECT_EQ(m_textures->GetRecordCount(), 1);
  EXPECT_FALSE(m_textures->IsValidTextureID(0, L"Freed"));
}

TEST_F(TextureManagerTest, PreDrawSendsOnlyChangedStagesAndRetiresStagesThatFellOutOfUse) {
  CTexture a, b;
  ASSERT_EQ(m_textures->CreateTexture(a, 2, 2, zelcore::IMAGE_FORMAT_A8R8G8B8, nullptr,
                                      zelcore::D3D_USAGE_DEFAULT, false, false),
            S_OK);
  ASSERT_EQ(m_textures->CreateTexture(b, 2, 2, zelcore::IMAGE_FORMAT_A8R8G8B8, nullptr,
                                      zelcore::D3D_USAGE_DEFAULT, false, false),
            S_OK);
  zelcore::SPreDrawInfo info;
  ASSERT_EQ(m_textures->BindTexture(0, a), S_OK);
  ASSERT_EQ(m_textures->BindTexture(1, b), S_OK);
  // Cleared after the binds, so that the count covers what PreDraw sends.
  zeld3d9::ClearRecordedCalls(m_render->GetDevice());
  m_textures->PreDraw(info, false);
  EXPECT_EQ(SetTextureCalls(), 2);
  // The highest slot is an index and not a count: with stages 0 and 1 in use it is 1.
  EXPECT_EQ(info.HighestSlot, 1);
  EXPECT_EQ(info.StageSpans[0], 1);
  EXPECT_EQ(info.StageSpans[1], 1);
  EXPECT_EQ(m_textures->GetCountBindTexturesForFrame(), 2);

  // Both PreDraw calls below share this recording, so the zero covers a call with no bind before
  // it and one after an unchanged bind.
  zeld3d9::ClearRecordedCalls(m_render->GetDevice());
  m_textures->PreDraw(info, false);
  ASSERT_EQ(m_textures->BindTexture(0, a), S_OK);  // the same texture again changes nothing
  m_textures->PreDraw(info, false);
  EXPECT_EQ(SetTextureCalls(), 0);

  // The highest active stage falls at once, but the device is told only by the next PreDraw.
  ASSERT_EQ(m_textures->BindEmptyTexture(1), S_OK);
  EXPECT_EQ(m_textures->GetHighestActiveStage(), 0);
  m_textures->PreDraw(info, false);
  const std::vector<std::string>& calls = *zeld3d9::RecordedCalls(m_render->GetDevice());
  // The recording runs on from the last clear, so a size of 1 also says that the two earlier
  // PreDraw calls sent nothing of any kind.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], "SetTexture(1, null)");
  EXPECT_EQ(info.HighestSlot, 0);
  EXPECT_EQ(info.StageSpans[1], 0);
  // The span from before this call is kept beside the new one. That is why the same info object
  // goes through every call: the change from 1 to 0 is the sign that the stage was retired.
  EXPECT_EQ(info.PrevStageSpans[1], 1);
}

TEST_F(TextureManagerTest, AFailedLoadBindsTheWhiteTextureWhenAHigherStageIsActive) {
  CTexture broken, other;
  // These 16 bytes are fewer than a TGA header's 18. The file does exist, though, so the deferred
  // creation succeeds and the failure appears only at the load.
  ASSERT_TRUE(moru_test::WriteFile(*m_files / "broken.tga", "not a tga at all"));
  const std::wstring file = moru_test::Wide(*m_files / "broken.tga");
  ASSERT_EQ(m_textures->CreateTextureFromFile(file.c_str(), broken, 0, zelcore::D3D_USAGE_DEFAULT), S_OK);
  EXPECT_EQ(broken.GetWidth(), 0) << "the deferred load fails";
  EXPECT_TRUE(Record(broken).Flags & 0x200);
  ASSERT_EQ(m_textures->CreateTexture(other, 2, 2, zelcore::IMAGE_FORMAT_A8R8G8B8, nullptr,
                                      zelcore::D3D_USAGE_DEFAULT, false, false),
            S_OK);
  // Binding succeeds although there is nothing to show: the stage is marked white and the failure
  // is noted on the handle.
  ASSERT_EQ(m_textures->BindTexture(0, broken), S_OK);
  EXPECT_TRUE(broken.GetFlags() & 0x400);
  EXPECT_TRUE(m_textures->IsStageWhite(0));
  zelcore::SPreDrawInfo info;
  // As the only stage it lies above the highest active stage, so no texture is set on it.
  zeld3d9::ClearRecordedCalls(m_render->GetDevice());
  m_textures->PreDraw(info, false);
  EXPECT_EQ(*zeld3d9::RecordedCalls(m_render->GetDevice()), std::vector<std::string>{"SetTexture(0, null)"});

  // With a real texture on stage 1, stage 0 is no longer above the highest active stage, so the
  // white texture is sent for it in place of null.
  ASSERT_EQ(m_textures->BindTexture(0, broken), S_OK);
  ASSERT_EQ(m_textures->BindTexture(1, other), S_OK);
  zeld3d9::ClearRecordedCalls(m_render->GetDevice());
  m_textures->PreDraw(info, false);
  const std::vector<std::string>& calls = *zeld3d9::RecordedCalls(m_render->GetDevice());
  int whiteBinds = 0;
  // The recording tells only null from not null, so this proves that some texture was set on stage
  // 0.
  for (const std::string& call : calls) whiteBinds += call == "SetTexture(0, texture)";
  EXPECT_EQ(whiteBinds, 1);
  EXPECT_NE(m_textures->GetWhiteTexture(), nullptr);
}

TEST_F(TextureManagerTest, UnLoadWithoutALoadReferenceOrOnAMemoryTextureKeepsItsDeviceTexture) {
  CTexture deferred;
  ASSERT_EQ(m_textures->CreateTextureFromFile(Tga("unload.tga", 2, 2).c_str(), deferred, 0,
                                              zelcore::D3D_USAGE_DEFAULT),
            S_OK);
  // Nothing was loaded, so there is no load reference to give back; the count stays at 0 and does
  // not go negative.
  EXPECT_EQ(deferred.UnLoad(0x10000), 1);
  EXPECT_EQ(Record(deferred).RefLoad, 0);

  const std::string bytes = TgaBytes(2, 2, 3);
  std::vector<unsigned char> data(bytes.begin(), bytes.end());
  CTexture memory;
  ASSERT_EQ(m_textures->CreateTextureFromFile(L"mem.tga", data.data(), data.size(), memory, 0,
                                              zelcore::D3D_USAGE_DEFAULT),
            S_OK);
  // All three bits must be set: 0x80, 0x40 and the private mark 0x2. The pixels came from memory,
  // with no file to read them from again, so UnLoad keeps the device texture.
  EXPECT_EQ(Record(memory).Flags & 0xC2, 0xC2u);
  EXPECT_EQ(memory.UnLoad(0x10000), 1);
  EXPECT_NE(Record(memory).Texture, nullptr);

  CTexture loaded;
  ASSERT_EQ(m_textures->CreateTextureFromFile(Tga("drop.tga", 2, 2).c_str(), loaded, 0x10000,
                                              zelcore::D3D_USAGE_DEFAULT),
            S_OK);
  // Loaded and backed by a file, so this time the texture goes. The result is 1 in all three
  // cases; only the record tells them apart.
  EXPECT_EQ(loaded.UnLoad(0x10000), 1);
  EXPECT_EQ(Record(loaded).Texture, nullptr);
  EXPECT_FALSE(loaded.GetLoad());
}

TEST_F(TextureManagerTest, UnlockAllTexturesEndsOpenLocksOfTexturesWithASystemCopy) {
  const std::vector<uint8_t> pixels = Pattern(2, 2, 8);
  CTexture copied, plain;
  ASSERT_EQ(m_textures->CreateTexture(copied, 2, 2, zelcore::IMAGE_FORMAT_A8R8G8B8, pixels.data(),
                                      zelcore::D3D_USAGE_SYSTEM_COPY, false, false),
            S_OK);
  ASSERT_EQ(m_textures->CreateTexture(plain, 2, 2, zelcore::IMAGE_FORMAT_A8R8G8B8, pixels.data(),
                                      zelcore::D3D_USAGE_DEFAULT, false, false),
            S_OK);
  void* bits = nullptr;
  // Locked twice without an unlock, so a single step down would leave the count at 1.
  ASSERT_EQ(copied.Lock(&bits, 0), 1);
  ASSERT_EQ(copied.Lock(&bits, 0), 1);
  EXPECT_TRUE(Record(copied).Flags & 0x10);
  // Two open locks give one log line, and `plain`, which was not locked, adds none.
  m_textures->UnlockAllTextures(1);
  EXPECT_EQ(LogCount("UnlockAllTextures. iRefLock"), 1);
  EXPECT_EQ(Record(copied).Texture->m_lockCount, 0);
  EXPECT_EQ(copied.LockLevel(1, &bits, 0), 0) << "only level 0 can be locked";
}

TEST_F(TextureManagerTest, WithManagedFilesOffTwoNamesOfOneFileShareARecord) {
  m_textures->SetTypeManagedFiles(0);
  const std::wstring full = Tga("same.tga", 2, 2);
  // The bare name below is found only because the data root is the scratch folder; the full path
  // did not need it.
  zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(moru_test::Wide(m_files->Path()).c_str());
  CTexture byPath, byName, missing;
  ASSERT_EQ(m_textures->CreateTextureFromFile(full.c_str(), byPath, 0x10000, zelcore::D3D_USAGE_DEFAULT), S_OK);
  // Different letter case and no folder, yet the same record: the file found decides here, not the
  // name as written.
  ASSERT_EQ(m_textures->CreateTextureFromFile(L"SAME.tga", byName, 0, zelcore::D3D_USAGE_DEFAULT), S_OK);
  EXPECT_EQ(byName.GetID(), byPath.GetID());
  EXPECT_EQ(Record(byPath).RefCount, 2);
  EXPECT_FALSE(byName.GetLoad()) << "a deferred second handle holds no load reference";
  // With the file system asked first, a missing file makes no record at all.
  EXPECT_EQ(m_textures->CreateTextureFromFile(L"nowhere.tga", missing, 0, zelcore::D3D_USAGE_DEFAULT), E_FAIL);
  EXPECT_TRUE(missing.GetFlags() & 0x400);
  EXPECT_EQ(LogCount("CreateTextureFromFile. No find file nowhere.tga"), 1);
  EXPECT_EQ(m_textures->GetActiveIDs().size(), 1u);
}

TEST_F(TextureManagerTest, ALanguageChangeReloadsTexturesFoundInLanguageFolders) {
  ASSERT_TRUE(moru_test::MakeDirs(*m_files / "Game/Data/Loc/En/Textures"));
  ASSERT_TRUE(moru_test::MakeDirs(*m_files / "Game/Data/Loc/De/Textures"));
  // The two files differ in size, 4 by 4 and 8 by 2, so the width alone tells which language was
  // loaded.
  Tga("Game/Data/Loc/En/Textures/Flag.tga", 4, 4);
  Tga("Game/Data/Loc/De/Textures/Flag.tga", 8, 2);
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  fs->SetRootAppPath(moru_test::Wide(*m_files / "Game").c_str());
  fs->SetRootDataPath(L"Data");
  fs->InsertResourcesPath(L"Textures", zelfile::RESOURCE_TEXTURE);
  // The case differs from the folders and files made above ("flag.tga" for Flag.tga, "loc" for
  // Loc), so the lookup has to ignore it.
  fs->InsertLocalisationFile(L"Loc", L"Textures", L"flag.tga", zelfile::RESOURCE_TEXTURE);
  fs->AddRootLocalisationPath(L"loc");
  fs->SetTempLanguage(L"en");

  CTexture flag;
  ASSERT_EQ(m_textures->CreateTextureFromFile(L"Flag.tga", flag, 0x10000, zelcore::D3D_USAGE_DEFAULT), S_OK);
  EXPECT_TRUE(Record(flag).Flags & 0x20);
  EXPECT_EQ(Record(flag).Width, 4);

  fs->SetTempLanguage(L"de");
  // The file system's cache of recent finds does not follow a language change; four other
  // finds push the old one out.
  ASSERT_TRUE(moru_test::MakeDirs(*m_files / "Game/Data/Textures"));
  // Each find has to succeed, so the files are really written; FileExist is called for its effect
  // on the cache.
  for (const char* other : {"a.tga", "b.tga", "c.tga", "d.tga"}) {
    Tga(std::string("Game/Data/Textures/") + other, 1, 1);
    ASSERT_TRUE(fs->FileExist(moru_test::Wide(other).c_str(), false, zelfile::RESOURCE_TEXTURE, true));
  }
  // The handle is not touched: size and path change in the record it refers to, under the same ID.
  m_textures->ReLoadTexturesLanguage();
  EXPECT_EQ(Record(flag).Width, 8);
  EXPECT_EQ(Record(flag).RealHeight, 2);
  EXPECT_NE(Record(flag).FullPath.find(L"/de/"), std::wstring::npos) << moru_test::Narrow(Record(flag).FullPath);
}

TEST_F(TextureManagerTest, WithoutASaveFileAPrivateTextureIsLostAndSaysSo) {
  // The folder does not exist, so the save file cannot be created.
  zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(moru_test::Wide(*m_files / "no/such/folder").c_str());
  CTexture t;
  const std::vector<uint8_t> pixels = Pattern(2, 2, 3);
  ASSERT_EQ(m_textures->CreateTexture(t, 2, 2, zelcore::IMAGE_FORMAT_A8R8G8B8, pixels.data(),
                                      zelcore::D3D_USAGE_DEFAULT, false, false),
            S_OK);
  // It reports the failure but lets go of the device texture all the same, so the pixels are lost
  // and ReInit has nothing to restore them from.
  EXPECT_EQ(m_textures->PreReInit(), E_FAIL);
  EXPECT_EQ(LogCount("CTextureManagerWinPC::PreReInit. Create save file."), 1);
  EXPECT_EQ(Record(t).Texture, nullptr);
  EXPECT_EQ(m_textures->ReInit(), E_FAIL);
  EXPECT_EQ(LogCount("CTextureManagerWinPC::ReInit. Failed load texture."), 1);
  void* bits = nullptr;
  EXPECT_EQ(t.Lock(&bits, 0), 0) << "nothing left to lock";
}
