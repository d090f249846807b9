// Damaged and odd input: raw sound tables, Ogg files with false lengths or cut headers, files
// with six channels, missing files and empty WAV files. Run under the sanitizers.
#include <AL/al.h>
#include <ogg/ogg.h>

#include <cstdio>
#include <cstring>

#include "platform/os/FileOs.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundBufferWinPC.h"
#include "sound/SoundFixture.h"

namespace {

// Little-endian raw table pieces.
std::string Int32(int32_t value) {
  std::string bytes(4, '\0');
  for (int i = 0; i < 4; ++i) bytes[size_t(i)] = char(uint32_t(value) >> (8 * i));
  return bytes;
}
std::string Float(float value) {
  int32_t bits = 0;
  std::memcpy(&bits, &value, 4);
  return Int32(bits);
}
std::string Utf16(const std::wstring& text, int32_t statedLength = -1) {
  std::string bytes = Int32(statedLength < 0 ? int32_t(text.size()) : statedLength);
  for (wchar_t c : text) {
    bytes += char(uint16_t(c) & 0xFF);
    bytes += char(uint16_t(c) >> 8);
  }
  return bytes;
}

// The Ogg pages of a file, each as its header and body bytes.
std::vector<std::string> OggPages(const std::string& file) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, long(file.size()));
  std::memcpy(buffer, file.data(), file.size());
  ogg_sync_wrote(&sync, long(file.size()));
  std::vector<std::string> pages;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1)
    pages.push_back(std::string(reinterpret_cast<char*>(page.header), size_t(page.header_len)) +
                    std::string(reinterpret_cast<char*>(page.body), size_t(page.body_len)));
  ogg_sync_clear(&sync);
  return pages;
}

// The page with its granule position replaced and its checksum made again.
std::string WithGranule(std::string page, int64_t granule) {
  for (int i = 0; i < 8; ++i) page[size_t(6 + i)] = char(uint64_t(granule) >> (8 * i));
  ogg_page view;
  view.header = reinterpret_cast<unsigned char*>(&page[0]);
  view.header_len = 27 + static_cast<unsigned char>(page[26]);
  view.body = view.header + view.header_len;
  view.body_len = long(page.size()) - view.header_len;
  ogg_page_checksum_set(&view);
  return page;
}

class DamagedInputTest : public CSoundTest {
 protected:
  void SetUp() override {
    ASSERT_NE(InitLoopback(), nullptr);
    m_game = zelgame::CGlobalGameSoundSystemGetInstance();
  }
  // Writes a raw table (8 header bytes, then `body`) beside an XML name and loads it.
  int LoadRaw(const std::string& body) {
    EXPECT_TRUE(moru_test::WriteFile(Scratch("Raw.dat"), "ZELSOUND" + body));
    return m_game->Load(moru_test::Wide(Scratch("Raw.xml")).c_str(), nullptr);
  }
  static std::string Record(const std::wstring& name, const std::wstring& file, int32_t group, int32_t priority,
                            float volume, int32_t cached, int32_t stream) {
    return Utf16(name) + Utf16(file) + Int32(group) + Int32(priority) + Float(volume) + Int32(cached) + Int32(stream);
  }
  // The size of the OpenAL buffer a whole-buffer load of `path` made, -1 when it was refused.
  int LoadedBytes(const std::string& path) {
    zelsound::CSound sound(0);
    if (!System()->LoadSound(moru_test::Wide(path).c_str(), &sound, 1, 1, 0)) return -1;
    zelsound::CSoundBufferWinPC* buffer = System()->GetSoundBuffer(System()->FindSoundBuffer(sound.GetFileName()));
    ALint size = -1;
    if (buffer) alGetBufferi(buffer->GetBufferAL(), AL_SIZE, &size);
    return size;
  }

  zelgame::CGameSoundSystem* m_game = nullptr;
};

TEST_F(DamagedInputTest, RawTableWrittenAfterEightBytesReloadsTheSameTable) {
  const std::string xml = "<GameSounds><Stream><Sound Name=\"M\" File=\"" + Fixture("tone660_2500ms_stereo.ogg") +
                          "\" NumVolume=\"1\" Prioritet=\"7\" Volume=\"0.25\"/></Stream><Sounds>"
                          "<Sound Name=\"\xD0\x9A\xD0\xBB\xD0\xB8\xD0\xBA\" File=\"" + Fixture("tone770_400ms_mono.wav") +
                          "\" Cached=\"1\" NumVolume=\"4\"/><Sound Name=\"Empty\"/></Sounds></GameSounds>";
  ASSERT_TRUE(moru_test::WriteFile(Scratch("Table.xml"), xml));
  ASSERT_EQ(m_game->ReadSoundsFromXml(moru_test::Wide(Scratch("Table.xml")).c_str(), nullptr), 1);
  const std::vector<zelgame::SGameSoundRecord> written = m_game->GetRecords();
  ASSERT_EQ(written.size(), 3u);
  FILE* out = zelos::OpenStream(moru_test::Wide(Scratch("Table.dat")).c_str(), "wb");
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(std::fwrite("8 BYTES.", 1, 8, out), 8u);
  ASSERT_TRUE(m_game->WriteSoundsToBin(out));
  std::fclose(out);
  zelgame::GlobalGameSoundSystemDestroy();

  zelgame::CGameSoundSystem* reloaded = zelgame::CGlobalGameSoundSystemGetInstance();
  int calls = 0;
  static int* counter = nullptr;
  counter = &calls;
  ASSERT_EQ(reloaded->Load(moru_test::Wide(Scratch("Table.xml")).c_str(), [] { ++*counter; }), 1);
  EXPECT_EQ(calls, 3);
  const std::vector<zelgame::SGameSoundEntry>& entries = reloaded->GetEntries();
  ASSERT_EQ(entries.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(entries[i].priority, written[i].priority);
    EXPECT_EQ(entries[i].volume, written[i].volume);
    EXPECT_EQ(entries[i].cached, written[i].cached);
    EXPECT_EQ(entries[i].sound->GetVolumeGroup(), written[i].volumeGroup);
  }
  EXPECT_TRUE(entries[0].sound->IsStream());
  EXPECT_FALSE(entries[1].sound->IsStream());
  EXPECT_NE(reloaded->LockSound(L"\x41A\x43B\x438\x43A"), nullptr);
  reloaded->UnlockSound(L"\x41A\x43B\x438\x43A");
  EXPECT_FALSE(entries[2].sound->IsInit());
}

TEST_F(DamagedInputTest, RawNamesOfLengthZeroAndOverTheLimit) {
  const std::wstring file = moru_test::Wide(Fixture("tone440_1000ms_mono.ogg"));
  const std::wstring longName(300, L'n');
  const std::string body = Int32(5) + Int32(0) + Record(L"A", file, 1, 3, 0.5f, 1, 0) +
                           Record(longName, file, 2, 9, 0.75f, 1, 0) + Utf16(std::wstring(L"\0x", 2)) +
                           Record(L"B", file, -5, -6, 7.0f, 1, 0);
  ASSERT_EQ(LoadRaw(body), 1);
  const std::vector<zelgame::SGameSoundEntry>& entries = m_game->GetEntries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].priority, 3);
  EXPECT_EQ(entries[0].volume, 0.5f);
  // 259 units of the long name, and every field after it where it stands.
  EXPECT_NE(m_game->LockSound(std::wstring(259, L'n').c_str()), nullptr);
  EXPECT_EQ(entries[1].priority, 9);
  EXPECT_EQ(entries[1].volume, 0.75f);
  EXPECT_EQ(entries[1].sound->GetVolumeGroup(), 2);
  EXPECT_TRUE(entries[1].sound->IsInit());
  EXPECT_EQ(entries[2].priority, 0);
  EXPECT_EQ(entries[2].volume, 1.0f);
  EXPECT_EQ(entries[2].sound->GetVolumeGroup(), 0);
}

TEST_F(DamagedInputTest, CutAndNegativeRawTablesFail) {
  const std::wstring file = moru_test::Wide(Fixture("tone440_1000ms_mono.ogg"));
  const std::string whole = Int32(1) + Record(L"A", file, 0, 0, 1.0f, 1, 0);
  for (size_t cut = 0; cut < whole.size(); cut += 3) {
    m_game->Release();
    EXPECT_EQ(LoadRaw(whole.substr(0, cut)), 0) << cut;
  }
  m_game->Release();
  EXPECT_EQ(LoadRaw(Int32(1) + Utf16(L"A", -1)), 0);
  EXPECT_EQ(LoadRaw(Int32(1) + Utf16(L"A", 0x7FFFFFFF)), 0);
  EXPECT_GE(Count(MainLog(), "Fail to load sounds from dat file"), 3);
  m_game->Release();
  EXPECT_EQ(LoadRaw(Int32(-3)), 1);
  EXPECT_TRUE(m_game->GetEntries().empty());
}

TEST_F(DamagedInputTest, AnOggThatStatesAFalseLengthLoadsWithinItsBlock) {
  const std::string original = moru_test::ReadFile(Fixture("tone330_6000ms_stereo.ogg"));
  std::vector<std::string> pages = OggPages(original);
  ASSERT_GT(pages.size(), 4u);
  const int whole = LoadedBytes(Fixture("tone330_6000ms_stereo.ogg"));
  ASSERT_EQ(whole, 6 * 44100 * 4);
  for (int64_t stated : {int64_t(1000), int64_t(1) << 40}) {
    std::string patched;
    for (size_t i = 0; i + 1 < pages.size(); ++i) patched += pages[i];
    patched += WithGranule(pages.back(), stated);
    const std::string path = Scratch("stated" + std::to_string(stated) + ".ogg");
    ASSERT_TRUE(moru_test::WriteFile(path, patched));
    const int bytes = LoadedBytes(path);
    // Everything before the last page decodes; the last page is trimmed to what it states, or
    // not at all (its padding decodes too).
    EXPECT_GT(bytes, whole - 8 * 4096) << stated;
    EXPECT_LE(bytes, whole + 4096) << stated;
  }
}

TEST_F(DamagedInputTest, RefusedFilesSayWhy) {
  const std::string original = moru_test::ReadFile(Fixture("tone440_1000ms_mono.ogg"));
  ASSERT_TRUE(moru_test::WriteFile(Scratch("cut.ogg"), original.substr(0, 200)));
  EXPECT_EQ(LoadedBytes(Scratch("cut.ogg")), -1);
  EXPECT_EQ(Count(SoundLog(), "ov_open_callbacks."), 1);
  EXPECT_EQ(LoadedBytes(Fixture("six_channels.ogg")), -1);
  EXPECT_EQ(Count(SoundLog(), "6 channels: only mono and stereo play."), 1);
  EXPECT_EQ(LoadedBytes(Scratch("missing.ogg")), -1);
  EXPECT_EQ(Count(SoundLog(), "No find sound file "), 1);
  ASSERT_TRUE(moru_test::WriteFile(Scratch("empty.wav"), "RIFF"));
  EXPECT_EQ(LoadedBytes(Scratch("empty.wav")), -1);
  EXPECT_EQ(Count(SoundLog(), "CSoundBufferWinPC::LoadWav. No sound data in"), 1);
  // A failed id is reused by the next buffer and not found in between.
  EXPECT_EQ(System()->FindSoundBuffer(moru_test::Wide(Scratch("cut.ogg")).c_str()), -1);
  EXPECT_EQ(LoadedBytes(Fixture("tone440_1000ms_mono.ogg")), 44100 * 2);

  // The stream refuses six channels and a cut file when it opens them.
  zelsound::CSound six(0), cut(0);
  ASSERT_TRUE(System()->LoadSound(WFixture("six_channels.ogg").c_str(), &six, 0, 1, 0));
  ASSERT_TRUE(System()->LoadSound(moru_test::Wide(Scratch("cut.ogg")).c_str(), &cut, 0, 1, 0));
  six.Play(50, 0.0f);
  cut.Play(50, 0.0f);
  EXPECT_NE(six.IsState(), zelsound::SOURCE_PLAYING);
  EXPECT_NE(cut.IsState(), zelsound::SOURCE_PLAYING);
  EXPECT_EQ(Count(SoundLog(), "CSoundBufferStreamWinPC::LoadOgg. Open callbacks sound file ogg."), 1);
  EXPECT_EQ(Count(SoundLog(), "CSoundBufferStreamWinPC::LoadOgg. File"), 1);
}

TEST_F(DamagedInputTest, BufferIdsOutsideTheTableAreInvalid) {
  uint32_t name = 0;
  for (int32_t id : {-1, 0, 5}) EXPECT_FALSE(System()->GetSoundBufferAL(id, name));
  EXPECT_EQ(Count(SoundLog(), "CSoundSystemWinPC::GetSoundBufferAL. Invalid sound buffer ID."), 3);
  EXPECT_TRUE(System()->IsSupportedFormat(L".OgG"));
  EXPECT_FALSE(System()->IsSupportedFormat(L".wav"));
}

}  // namespace
