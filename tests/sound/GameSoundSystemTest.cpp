// The table of named sounds: loading, shared buffers, the per-frame play queue, lookups.
#include <algorithm>

#include "sound/GameSoundSystem.h"
#include "sound/SoundBufferWinPC.h"
#include "sound/SoundFixture.h"

namespace {

// Each test that needs sounds writes a small XML table, loads it through the game sound system and
// sends requests by name. Requests wait in a queue until Update, or a query by name, hands them to
// the channels. The game system comes from a global getter, so the fixture holds a plain pointer
// and does not delete it.
class GameSoundSystemTest : public CSoundTest {
 protected:
  void SetUp() override {
    ASSERT_NE(InitLoopback(), nullptr);
    m_game = zelgame::CGlobalGameSoundSystemGetInstance();
  }
  // Writes a table into the scratch folder and loads it.
  int LoadTable(const std::string& body) {
    const std::string path = Scratch("Sounds.xml");
    // EXPECT is used here because the ASSERT macros return without a value and would not compile
    // in a function that returns int.
    EXPECT_TRUE(moru_test::WriteFile(path, "<GameSounds>" + body + "</GameSounds>"));
    return m_game->Load(moru_test::Wide(path).c_str(), nullptr);
  }
  // The extra text goes into the tag as it stands, so it must be well-formed XML attributes.
  static std::string Sound(const std::string& name, const std::string& file, const std::string& extra = "") {
    return "<Sound Name=\"" + name + "\" File=\"" + Fixture(file) + "\" " + extra + "/>";
  }
  // The unlock directly after the lock keeps the lock count balanced. Asking the returned sound
  // for its state also bypasses the request queue, whereas IsState of the game system would carry
  // out a waiting request.
  zelsound::CSound* Entry(const wchar_t* name) {
    zelsound::CSound* sound = m_game->LockSound(name);
    m_game->UnlockSound(name);
    return sound;
  }

  zelgame::CGameSoundSystem* m_game = nullptr;
};

TEST_F(GameSoundSystemTest, TableGroupsFilesAndSharedBuffers) {
  ASSERT_EQ(LoadTable("<Sounds>" + Sound("Tone", "tone770_400ms_mono.wav", "Cached=\"1\" NumVolume=\"3\" Volume=\"0.5\"") +
                      Sound("Twin", "TONE770_400MS_MONO.ogg", "Cached=\"true\"") + Sound("Uncached", "tone440_1000ms_mono.ogg") +
                      "<Sound Name=\"Silent\"/><Sound File=\"x.ogg\"/>" + Sound("Music", "tone330_6000ms_stereo.ogg") +
                      "</Sounds><Stream>" + Sound("Music", "tone660_2500ms_stereo.ogg", "Prioritet=\"-4\"") + "</Stream>"),
            1);
  // "Stream" comes first; the same name under "Sounds" is a duplicate.
  const std::vector<zelgame::SGameSoundEntry>& entries = m_game->GetEntries();
  // Five are left of seven: the sound without a name is skipped, and so is the second Music.
  ASSERT_EQ(entries.size(), 5u);
  EXPECT_EQ(Count(MainLog(), "duplicate name sound Music"), 1);
  // The table gives -4, which is stored as 0.
  EXPECT_EQ(entries[0].priority, 0);
  EXPECT_TRUE(entries[0].sound->IsStream());

  zelsound::CSound* tone = Entry(L"Tone");
  zelsound::CSound* twin = Entry(L"Twin");
  ASSERT_TRUE(tone && twin);
  EXPECT_FALSE(tone->IsStream());
  EXPECT_EQ(tone->GetVolumeGroup(), 3);
  EXPECT_EQ(tone->GetVolume(), 0.5f);
  const std::wstring file = tone->GetFileName();
  EXPECT_EQ(file.substr(file.size() - 4), L".ogg") << "a table's \".wav\" loads the \".ogg\"";
  const int32_t id = System()->FindSoundBuffer(tone->GetFileName());
  ASSERT_GE(id, 0);
  // One name was written with ".wav" and the other in capitals with ".ogg". Both must lead to the
  // same buffer id, so the lookup ignores case and the two sounds hold one buffer with a count of
  // 2.
  EXPECT_EQ(System()->FindSoundBuffer(twin->GetFileName()), id);
  EXPECT_EQ(System()->GetSoundBuffer(id)->GetCountRef(), 2);
  // Without the Cached attribute a sound is streamed even under "Sounds". Together with Music that
  // makes two open streams.
  EXPECT_TRUE(Entry(L"Uncached")->IsStream());
  EXPECT_EQ(System()->GetCountOpenStream(), 2);
  EXPECT_FALSE(Entry(L"Silent")->IsInit());
  // A sound with no file accepts the request, yet Update leaves it uninitialised.
  EXPECT_EQ(m_game->Play(L"Silent", 0.0f, false), 1);
  m_game->Update();
  EXPECT_EQ(m_game->IsState(L"Silent"), zelsound::SOURCE_NOT_INIT);

  m_game->Release();
  EXPECT_EQ(System()->GetCountOpenStream(), 0);
  // The id can still be looked up after the release; only its reference count has dropped to 0.
  EXPECT_EQ(System()->GetSoundBuffer(id)->GetCountRef(), 0);
}

TEST_F(GameSoundSystemTest, TwentyRequestsStartTheSixteenMostImportantInRequestOrder) {
  std::string body = "<Sounds>";
  for (int i = 0; i < 20; ++i)
    body += Sound("S" + std::to_string(i), "tone440_1000ms_mono.ogg", "Cached=\"1\"");
  ASSERT_EQ(LoadTable(body + "</Sounds>"), 1);
  // Even requests at 7 (made first), odd at 5.
  for (int i = 0; i < 20; ++i) {
    const std::wstring name = L"S" + std::to_wstring(i);
    EXPECT_EQ(m_game->PlayP(name.c_str(), i % 2 ? 5 : 7, 0.0f, false), 1);
    // The second request is refused although 1 is more important, and it must not alter the first.
    // Had it replaced the priorities, all twenty would be equal and sounds 0 to 15 would play.
    EXPECT_EQ(m_game->PlayP(name.c_str(), 1, 0.0f, false), 0) << "one request a frame";
  }
  EXPECT_EQ(Entry(L"S1")->IsState(), zelsound::SOURCE_STOPPED) << "nothing starts before Update";
  m_game->Update();
  std::vector<int> playing;
  for (int i = 0; i < 20; ++i)
    if (Entry((L"S" + std::to_wstring(i)).c_str())->IsState() == zelsound::SOURCE_PLAYING) playing.push_back(i);
  // The ten odd sounds at 5 go first and take ten channels. The six left go to the even sounds at
  // 7 in request order: 0, 2, 4, 6, 8 and 10.
  const std::vector<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19};
  EXPECT_EQ(playing, expected);
  EXPECT_EQ(m_game->GetQueueSize(), 0u) << "the rest are dropped";
  // The four surplus requests are dropped without a failed channel search, which would have logged
  // this line.
  EXPECT_EQ(Count(SoundLog(), "No find free channel."), 0);
}

// The queue sorts by the plain number, so 150 comes seventeenth, behind sixteen requests at 99.
// The channels would rank it as 50 and let it steal from a 99, so S16 staying stopped shows that
// it was dropped before reaching them.
TEST_F(GameSoundSystemTest, OneHundredFiftyQueuesAfterNinetyNine) {
  std::string body = "<Sounds>";
  for (int i = 0; i < 17; ++i)
    body += Sound("S" + std::to_string(i), "tone440_1000ms_mono.ogg", "Cached=\"1\"");
  ASSERT_EQ(LoadTable(body + "</Sounds>"), 1);
  // Requested first and ranked like 50 by the channels, but queued by its number.
  ASSERT_EQ(m_game->PlayP(L"S16", 150, 0.0f, false), 1);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(m_game->PlayP((L"S" + std::to_wstring(i)).c_str(), 99, 0.0f, false), 1);
  m_game->Update();
  EXPECT_EQ(Entry(L"S16")->IsState(), zelsound::SOURCE_STOPPED);
  EXPECT_EQ(Entry(L"S15")->IsState(), zelsound::SOURCE_PLAYING);
}

TEST_F(GameSoundSystemTest, RequestsWithinOneFrame) {
  ASSERT_EQ(LoadTable("<Sounds>" + Sound("A", "tone440_1000ms_mono.ogg", "Cached=\"1\"") +
                      Sound("B", "tone880_500ms_stereo.ogg", "Cached=\"1\"") + "</Sounds>"),
            1);
  // Play then Stop: nothing plays.
  EXPECT_EQ(m_game->Play(L"A", 0.0f, false), 1);
  // Stop has to withdraw the waiting request as well, or the next Update would start the sound.
  m_game->Stop(L"A", 0.0f);
  m_game->Update();
  EXPECT_EQ(m_game->IsState(L"A"), zelsound::SOURCE_STOPPED);
  // Play then IsState: the query carries the request out.
  EXPECT_EQ(m_game->PlayLoop(L"B", 0.0f, false), 1);
  EXPECT_EQ(m_game->IsState(L"B"), zelsound::SOURCE_PLAYING);
  EXPECT_EQ(m_game->IsLoop(L"B"), 1);
  // The query has used up the request, so a later Update has nothing left to start.
  EXPECT_EQ(m_game->GetQueueSize(), 0u);
  EXPECT_EQ(m_game->UnPause(L"B"), 0) << "not paused";
  EXPECT_EQ(m_game->Pause(L"B"), 1);
  EXPECT_EQ(m_game->IsState(L"B"), zelsound::SOURCE_PAUSED);
  EXPECT_EQ(m_game->UnPause(L"B"), 1);
  EXPECT_EQ(m_game->IsState(L"B"), zelsound::SOURCE_PLAYING);
}

TEST_F(GameSoundSystemTest, MissingNamesAreLoggedOnceAndLocksCounted) {
  ASSERT_EQ(LoadTable("<Sounds>" + Sound("A", "tone440_1000ms_mono.ogg", "Cached=\"1\"") + "</Sounds>"), 1);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(m_game->Play(L"Nowhere", 0.0f, false), 0);
  EXPECT_EQ(m_game->LockSound(L"Nowhere"), nullptr);
  const std::string log = MainLog();
  // The count covers the hundred Play calls and the LockSound after them, since the shorter text
  // is also part of Play's line. A missing name is therefore logged once across both methods, and
  // the next check shows that the line came from Play.
  EXPECT_EQ(Count(log, "No find sound Nowhere"), 1) << log;
  EXPECT_EQ(Count(log, "Play sound. No find sound Nowhere"), 1) << log;
  // Nothing holds a lock here, so both calls take the count below zero. Unlike missing names, this
  // is logged each time.
  m_game->UnlockSound(L"A");
  m_game->UnlockSound(L"A");
  // The log may hold the "<" as itself or as an XML entity, so both spellings are counted and
  // added.
  EXPECT_EQ(Count(MainLog(), "UnlockSound. iLock &lt; 0 name sound A") + Count(MainLog(), "UnlockSound. iLock < 0 name sound A"),
            2);
}

TEST_F(GameSoundSystemTest, BadTablesAreRefusedWithTheirLines) {
  EXPECT_EQ(m_game->Load(moru_test::Wide(Scratch("none.xml")).c_str(), nullptr), 0);
  EXPECT_EQ(Count(MainLog(), "GameSoundSystem. Load. Load xml file"), 1);
  EXPECT_EQ(Count(MainLog(), "Fail to load sounds from xml file"), 1);
  // This file is valid XML with the wrong root element, so it fails at a later step than the
  // missing file and logs a different line.
  ASSERT_TRUE(moru_test::WriteFile(Scratch("other.xml"), "<Other/>"));
  EXPECT_EQ(m_game->Load(moru_test::Wide(Scratch("other.xml")).c_str(), nullptr), 0);
  EXPECT_EQ(Count(MainLog(), "Load. No find teg GameSounds."), 1);
  EXPECT_TRUE(m_game->GetEntries().empty());
}

TEST_F(GameSoundSystemTest, TestSoundsFormatReplacesTheExtension) {
  // Only a dot after the last slash or backslash starts an extension, so the folder "x.y" stays
  // whole and "folder.x/" gets ".ogg" after its slash. Of several dots in a name the last one
  // counts: "c.d.OGG" becomes "c.d.ogg".
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"a/b/c.wav", L"a/b/c.ogg"},      {L"c:\\x.y\\name", L"c:\\x.y\\name.ogg"},
      {L"a.b/c.d.OGG", L"a.b/c.d.ogg"},  {L"plain", L"plain.ogg"},
      {L"folder.x/", L"folder.x/.ogg"},  {L"", L".ogg"},
  };
  for (const auto& c : cases) {
    // The method edits its argument in place, so it needs a copy of the constant case.
    std::wstring file = c.first;
    m_game->TestSoundsFormat(file);
    EXPECT_EQ(file, c.second);
  }
}

}  // namespace
