// Damaged and odd input: raw sound tables, Ogg files with false lengths or cut headers, files
// with six channels, chained files whose links differ, a stream rewound over a damaged file,
// missing files and empty WAV files. Run under the sanitizers.
#include <AL/al.h>
#include <ogg/ogg.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/FileOs.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundBufferStreamWinPC.h"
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

// The file's pages with their stream serial number replaced and their checksums made again: the
// fixtures share one serial when the tool made them within the same second, and two links of a
// chain need two.
std::string WithSerial(const std::string& file, uint32_t serial) {
  std::string out;
  for (std::string page : OggPages(file)) {
    for (int i = 0; i < 4; ++i) page[size_t(14 + i)] = char(serial >> (8 * i));
    ogg_page view;
    view.header = reinterpret_cast<unsigned char*>(&page[0]);
    view.header_len = 27 + static_cast<unsigned char>(page[26]);
    view.body = view.header + view.header_len;
    view.body_len = long(page.size()) - view.header_len;
    ogg_page_checksum_set(&view);
    out += page;
  }
  return out;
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

namespace {

// Every block a stream of `path` gives from its start: the byte size of each, READ_END or the
// first other result ending the list as a negative number.
std::vector<int> StreamBlocks(zelsound::CSoundBufferStreamWinPC& stream) {
  std::vector<int> sizes;
  for (int i = 0; i < 40; ++i) {
    uint32_t buffer = 0;
    const int32_t result = stream.ReadBlock(buffer);
    if (result != zelsound::CSoundBufferStreamWinPC::READ_FILLED) {
      sizes.push_back(-result);
      break;
    }
    ALint size = 0;
    alGetBufferi(buffer, AL_SIZE, &size);
    sizes.push_back(size);
    stream.SetBufferFree(buffer);
  }
  return sizes;
}

}  // namespace

// A chained file is links one after the other, each with its own channel count. Each link is
// checked like the first, and the samples of a link whose count differs from the first's never
// reach a buffer of the first's format.
TEST_F(DamagedInputTest, EachLinkOfAChainedFileIsChecked) {
  const std::string stereo = WithSerial(moru_test::ReadFile(Fixture("tone880_500ms_stereo.ogg")), 1);
  const std::string longer = WithSerial(moru_test::ReadFile(Fixture("tone660_2500ms_stereo.ogg")), 2);
  const std::string mono = WithSerial(moru_test::ReadFile(Fixture("tone440_1000ms_mono.ogg")), 3);
  const std::string six = WithSerial(moru_test::ReadFile(Fixture("six_channels.ogg")), 4);
  const int stereoBytes = 22050 * 4;  // 0.5 s
  struct SCase {
    const char* name;
    std::string bytes;
    int wholeBytes;  // -1: refused
    const char* line;
    std::vector<int> blocks;  // what the stream reads
  };
  const SCase cases[] = {
      {"stereo then stereo", stereo + longer, stereoBytes + 110250 * 4, nullptr, {262144, 262144, 4912, -1}},
      {"stereo then mono", stereo + mono, stereoBytes, "Link 2 has another channel count:", {stereoBytes, -1}},
      {"stereo then 5.1", stereo + six, -1, "Link 2: 6 channels: only mono and stereo play.", {-2}},
      {"5.1 then stereo", six + stereo, -1, "Link 1: 6 channels: only mono and stereo play.", {-2}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = Scratch(std::string(c.name) + ".ogg");
    ASSERT_TRUE(moru_test::WriteFile(path, c.bytes));
    const int before = c.line ? Count(SoundLog(), c.line) : 0;
    EXPECT_EQ(LoadedBytes(path), c.wholeBytes);
    zelsound::CSoundBufferStreamWinPC stream;
    ASSERT_TRUE(stream.Load(moru_test::Wide(path).c_str()));
    EXPECT_EQ(StreamBlocks(stream), c.blocks);
    if (c.line) {
      EXPECT_EQ(Count(SoundLog(), c.line), before + 2) << SoundLog();
      // A file that failed its link check is not opened again: a rewind leaves it ended.
      for (int pass = 0; pass < 3; ++pass) {
        EXPECT_TRUE(stream.GoToBegin());
        EXPECT_EQ(StreamBlocks(stream), std::vector<int>{-zelsound::CSoundBufferStreamWinPC::READ_END}) << pass;
      }
      EXPECT_EQ(Count(SoundLog(), c.line), before + 2) << "no line of a new opening\n" << SoundLog();
    }
    stream.CloseStream();
    stream.DeleteBuffers();
  }
}

// A stream rewinds by opening its file again: what it reads after a rewind is what it read
// first, the buffers still queued stay taken, and a damaged file (a page missing in its middle)
// plays what decodes, with a line, every time through.
TEST_F(DamagedInputTest, AStreamRewindsByReopeningItsFile) {
  const std::string original = moru_test::ReadFile(Fixture("tone330_6000ms_stereo.ogg"));
  const std::vector<std::string> pages = OggPages(original);
  ASSERT_GE(pages.size(), 5u);  // two of headers, then sound
  std::string holed;
  for (size_t i = 0; i < pages.size(); ++i)
    if (i != pages.size() / 2) holed += pages[i];
  ASSERT_TRUE(moru_test::WriteFile(Scratch("holed.ogg"), holed));

  for (const std::string& path : {Fixture("tone330_6000ms_stereo.ogg"), Scratch("holed.ogg")}) {
    SCOPED_TRACE(path);
    zelsound::CSoundBufferStreamWinPC stream;
    ASSERT_TRUE(stream.Load(moru_test::Wide(path).c_str()));
    const std::vector<int> first = StreamBlocks(stream);
    ASSERT_GE(first.size(), 4u);
    EXPECT_EQ(first.back(), -zelsound::CSoundBufferStreamWinPC::READ_END);
    EXPECT_TRUE(stream.GoToBegin());
    EXPECT_EQ(StreamBlocks(stream), first);

    // Two blocks queued, then a rewind: only the third buffer is free to fill.
    EXPECT_TRUE(stream.GoToBegin());
    uint32_t a = 0, b = 0, c = 0, d = 0;
    ASSERT_EQ(stream.ReadBlock(a), zelsound::CSoundBufferStreamWinPC::READ_FILLED);
    ASSERT_EQ(stream.ReadBlock(b), zelsound::CSoundBufferStreamWinPC::READ_FILLED);
    EXPECT_TRUE(stream.GoToBegin());
    ASSERT_EQ(stream.ReadBlock(c), zelsound::CSoundBufferStreamWinPC::READ_FILLED);
    EXPECT_NE(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(stream.ReadBlock(d), zelsound::CSoundBufferStreamWinPC::READ_NO_FREE_BUFFER);
    stream.CloseStream();
    stream.DeleteBuffers();
  }
  EXPECT_GE(Count(SoundLog(), "File " + Scratch("holed.ogg") + ". Damaged data skipped."), 2) << SoundLog();
  EXPECT_EQ(Count(SoundLog(), "File " + Fixture("tone330_6000ms_stereo.ogg") + ". Damaged"), 0);
}
