// The model animation player's schedule at a fixed frame time of 1/60 s: the frame, the state
// and the callbacks after every update for once plays with and without a hold (forward and
// reverse), loops until a queued play and for a time, start frames, random frames, huge frame
// times, pauses, stops and new frame times; deferred deletion of a shown animation; the loads'
// failures; an instance the store no longer knows.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "ModelAnimationFixture.h"

using scene_test::CSeenAnimation;
using zelgame::CGlobalModelAnimationManagerGetInstance;

namespace {

const float kDt = 1.0f / 60.0f;

// What the callbacks saw, with the number of the update they ran in.
std::string* g_trace = nullptr;
int g_now = 0;
void Started(const wchar_t* name) { *g_trace += " " + std::to_string(g_now) + ":+" + moru_test::Narrow(name); }
void Ended(const wchar_t* name) { *g_trace += " " + std::to_string(g_now) + ":-" + moru_test::Narrow(name); }

// Callbacks that change the play list of the player they run in.
zelgame::CModelAnimation3D* g_player = nullptr;
void EndedPlaysWalk(const wchar_t*) { g_player->Play(L"walk", true, false, 0.0f, nullptr, nullptr); }
void StartedClears(const wchar_t*) { g_player->Clear(); }

class ModelAnimationPlayerTest : public scene_test::CModelAnimationTest {
 protected:
  void SetUp() override {
    CModelAnimationTest::SetUp();
    const std::string frames = moru_test::Narrow(WriteFrames());
    auto cadr = [](int k, const char* times) {
      return "<Cadr NameModel=\"f" + std::to_string(k) + "\" " + times + "/>";
    };
    std::string xml = "<Animations>";
    xml += "<Animation Name=\"walk\" FileModel=\"" + frames + "\">";
    for (int k = 0; k < 4; ++k) xml += cadr(k, "MinTime=\"0.07\"");
    xml += "</Animation><Animation Name=\"tenth\" FileModel=\"" + frames + "\">";
    for (int k = 0; k < 4; ++k) xml += cadr(k, "MinTime=\"0.1\"");
    xml += "</Animation><Animation Name=\"one\" FileModel=\"" + frames + "\">" + cadr(0, "MinTime=\"0.07\"");
    xml += "</Animation><Animation Name=\"rnd\" FileModel=\"" + frames + "\">" +
           cadr(0, "MinTime=\"0.1\" MaxTime=\"0.3\"") + cadr(1, "MinTime=\"0.07\"") + "</Animation></Animations>";
    const std::wstring file = WriteAnimations("player.xml", xml);
    ASSERT_EQ(CGlobalModelAnimationManagerGetInstance()->LoadAnimations(file.c_str()), 1);
    for (const wchar_t* name : {L"walk", L"tenth", L"one", L"rnd"}) ASSERT_EQ(m_player.LoadAnimation(name, 0x10001), 1);
  }
  void TearDown() override {
    m_player.Release(0);
    CModelAnimationTest::TearDown();
  }

  // Notes what changed since the last call: " N:n=NAME" (the play on show), " N:cF" (its
  // frame), " N:sS" (the state).
  void Note(int update) {
    const std::string name = moru_test::Narrow(m_player.GetTempAnimation());
    const std::string at = " " + std::to_string(update) + ":";
    if (name != m_name) m_trace += at + "n=" + name;
    if (m_player.GetTempAnimationCadr() != m_cadr) m_trace += at + "c" + std::to_string(m_player.GetTempAnimationCadr());
    if (m_player.IsState() != m_state) m_trace += at + "s" + std::to_string(m_player.IsState());
    m_name = name;
    m_cadr = m_player.GetTempAnimationCadr();
    m_state = m_player.IsState();
  }

  CSeenAnimation m_player;
  std::string m_trace;
  std::string m_name;
  int m_cadr = -1;
  int m_state = 2;
};

TEST_F(ModelAnimationPlayerTest, TheScheduleUpdateByUpdate) {
  using Action = std::function<void(CSeenAnimation&)>;
  struct SCase {
    const char* what;
    Action start;
    int updates;
    std::vector<std::pair<int, Action>> actions;  // run before that update
    std::string expected;
    float dt = kDt;
  };
  auto play = [](const wchar_t* name, bool reverse, float hold) {
    return [=](CSeenAnimation& p) { p.Play(name, true, reverse, hold, Started, Ended); };
  };
  const std::vector<SCase> cases = {
      {"one frame, no hold: ends with its frame, no end callback", play(L"one", false, 0.0f), 40, {},
       "0:+one 0:n=one 0:c0 0:s0 5:s2"},
      {"one frame, hold 0.5: the end callback on entering the hold", play(L"one", false, 0.5f), 40, {},
       "0:+one 0:n=one 0:c0 0:s0 5:-one 35:s2"},
      {"reverse, no hold: the end callback when frame 0 is used up", play(L"one", true, 0.0f), 40, {},
       "0:+one 0:n=one 0:c0 0:s0 5:-one 5:s2"},
      {"reverse, hold 0.5: no end callback", play(L"one", true, 0.5f), 40, {}, "0:+one 0:n=one 0:c0 0:s0 35:s2"},
      {"a loop until queued finishes its pass; the queued play gets that update's whole time",
       [](CSeenAnimation& p) { p.PlayLoop(L"walk", true, false, 0.0f, Started, Ended); },
       30,
       {{7, [](CSeenAnimation& p) { p.Play(L"one", false, false, 0.0f, Started, Ended); }}},
       "0:+walk 0:n=walk 0:c0 0:s0 5:c1 9:c2 13:c3 17:+one 17:n=one 17:c0 21:s2"},
      {"a start frame past the end: the first",
       [](CSeenAnimation& p) { p.PlayCadr(L"walk", 7, true, false, 0.0f, nullptr, nullptr); }, 0, {},
       "0:n=walk 0:c0 0:s0"},
      {"a start frame past the end, reverse: the last",
       [](CSeenAnimation& p) { p.PlayCadr(L"walk", 7, true, true, 0.0f, nullptr, nullptr); }, 0, {},
       "0:n=walk 0:c3 0:s0"},
      {"a start frame inside",
       [](CSeenAnimation& p) { p.PlayCadr(L"walk", 2, true, false, 0.0f, nullptr, nullptr); }, 9, {},
       "0:n=walk 0:c2 0:s0 5:c3 9:s2"},
      {"a random frame lasts a new time at each showing (0.125 s, then 0.225 s)",
       [](CSeenAnimation& p) { p.PlayLoop(L"rnd", true, false, 0.0f, nullptr, nullptr); }, 26, {},
       "0:n=rnd 0:c0 0:s0 8:c1 12:c0 26:c1"},
      {"a 10 s update steps at most frames + 1",
       [](CSeenAnimation& p) { p.PlayLoop(L"walk", true, false, 0.0f, nullptr, nullptr); }, 1, {},
       "0:n=walk 0:c0 0:s0 1:c1", 10.0f},
      {"paused updates do not count",
       [](CSeenAnimation& p) { p.Play(L"walk", true, false, 0.0f, nullptr, nullptr); },
       7,
       {{2, [](CSeenAnimation& p) { p.Pause(); }}, {4, [](CSeenAnimation& p) { p.UnPause(); }}},
       "0:n=walk 0:c0 0:s0 2:s1 4:s0 7:c1"},
      {"new frame times apply from the next frame change",
       [](CSeenAnimation& p) { p.Play(L"walk", true, false, 0.0f, nullptr, nullptr); },
       17,
       {{3, [](CSeenAnimation& p) { p.UpdateAnimationByNewValues(0.2f, 0.2f); }}},
       "0:n=walk 0:c0 0:s0 5:c1 17:c2"},
      {"Stop keeps the frame; a play after it replaces the list",
       [](CSeenAnimation& p) {
         p.Play(L"walk", true, false, 0.0f, nullptr, nullptr);
         p.Play(L"one", false, false, 0.0f, nullptr, nullptr);
       },
       4,
       {{2, [](CSeenAnimation& p) { p.Stop(0); }},
        {3, [](CSeenAnimation& p) { p.Play(L"tenth", false, false, 0.0f, nullptr, nullptr); }}},
       "0:n=walk 0:c0 0:s0 2:s2 3:n=tenth 3:s0"},
      {"a name not loaded ends at once",
       [](CSeenAnimation& p) { p.Play(L"nothing", true, false, 0.0f, Started, Ended); }, 2, {}, "0:s0 1:s2"},
  };
  g_trace = &m_trace;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    m_player.Clear();
    m_trace.clear();
    m_name.clear();
    m_cadr = -1;
    m_state = 2;
    moru_test::CScriptedRandom random({4096, 20479});
    g_now = 0;
    c.start(m_player);
    Note(0);
    for (int i = 1; i <= c.updates; ++i) {
      g_now = i;
      for (const auto& action : c.actions)
        if (action.first == i) action.second(m_player);
      m_player.Update(c.dt, nullptr);
      Note(i);
    }
    EXPECT_EQ(m_trace.substr(m_trace.empty() ? 0 : 1), c.expected);
    if (std::string(c.what).find("random") != std::string::npos) {
      EXPECT_EQ(random.Taken(), 2);
    }
  }
  g_trace = nullptr;
  EXPECT_EQ(m_player.GetCountPlayListAnimation(), 1) << "an ended play stays in the list";
}

TEST_F(ModelAnimationPlayerTest, ALoopForATimeEndsAfterItsLastPass) {
  // Four frames of 0.1 s looped for 2.0 s: the loop stops once loop time + 0.1 reaches 2.0,
  // then plays on to the last frame: five passes, twenty frames shown, the end near 2.0 s.
  m_player.PlayLoop(L"tenth", true, false, 2.0f, nullptr, nullptr);
  std::vector<int> shown = {m_player.GetTempAnimationCadr()};
  int end = 0;
  for (int i = 1; i <= 200 && !end; ++i) {
    m_player.Update(kDt, nullptr);
    if (m_player.IsState() == 2) end = i;
    if (m_player.GetTempAnimationCadr() != shown.back()) shown.push_back(m_player.GetTempAnimationCadr());
  }
  EXPECT_GE(end, 119);
  EXPECT_LE(end, 121);
  ASSERT_EQ(shown.size(), 20u);
  for (size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], int(i % 4)) << i;
}

TEST_F(ModelAnimationPlayerTest, QueuesAndDeferredDeletion) {
  m_player.PlayLoop(L"walk", true, false, 2.0f, nullptr, nullptr);
  m_player.Play(L"one", false, false, 0.0f, nullptr, nullptr);
  EXPECT_EQ(m_player.GetCountPlayListAnimation(), 2);
  EXPECT_STREQ(m_player.GetEndAnimation(), L"one");
  EXPECT_STREQ(m_player.GetTempAnimation(), L"walk");

  // The shown animation's deletion waits for its play to leave the list.
  zelgame::CModelAnimationManager* store = CGlobalModelAnimationManagerGetInstance();
  const zelgame::SAnimModelDesc* walk = store->GetDesc(store->FindAnimation(L"walk"));
  m_player.Clear();
  m_player.Play(L"walk", true, false, 0.0f, nullptr, nullptr);
  m_player.Play(L"one", false, false, 0.0f, nullptr, nullptr);
  EXPECT_EQ(m_player.DeleteAnimation(L"walk", 0), 1);
  EXPECT_EQ(m_player.DeleteAnimation(L"walk", 0), 1) << "already waiting";
  EXPECT_EQ(m_player.GetCountCadr(L"walk"), 4);
  EXPECT_EQ(walk->CountRef, 1);
  for (int i = 0; i < 17; ++i) m_player.Update(kDt, nullptr);
  EXPECT_STREQ(m_player.GetTempAnimation(), L"one");
  EXPECT_EQ(m_player.GetCountCadr(L"walk"), -1);
  EXPECT_EQ(walk->CountRef, 0);
  EXPECT_EQ(m_player.LoadAnimation(L"walk", 0x10001), 1);
  EXPECT_EQ(m_player.GetCountCadr(L"walk"), 4);
  // Not shown: given back at once.
  EXPECT_EQ(m_player.DeleteAnimation(L"tenth", 1), 1);
  EXPECT_EQ(m_player.GetCountCadr(L"tenth"), -1);
  EXPECT_EQ(m_player.DeleteAnimation(L"tenth", 1), 0);
  EXPECT_EQ(m_player.Play(1), 1);
  EXPECT_EQ(m_player.Play(0), 1);
  m_player.Clear();
  EXPECT_EQ(m_player.Play(0), 0);
  EXPECT_EQ(m_player.IsState(), 2);
}

TEST_F(ModelAnimationPlayerTest, ACallbackMayChangeThePlayList) {
  g_player = &m_player;
  // The end callback on entering the hold starts another play in place of the list.
  m_player.Play(L"one", true, false, 0.5f, nullptr, EndedPlaysWalk);
  for (int i = 0; i < 5; ++i) m_player.Update(kDt, nullptr);
  EXPECT_STREQ(m_player.GetTempAnimation(), L"walk");
  EXPECT_EQ(m_player.GetCountPlayListAnimation(), 1);
  EXPECT_EQ(m_player.IsState(), 0);
  EXPECT_EQ(m_player.GetTempAnimationCadr(), 0);
  for (int i = 0; i < 5; ++i) m_player.Update(kDt, nullptr);
  EXPECT_EQ(m_player.GetTempAnimationCadr(), 1);
  // The start callback of the next play empties the list.
  m_player.Play(L"one", true, false, 0.0f, nullptr, nullptr);
  m_player.PlayBlend(L"walk", false, false, 0.0f, StartedClears, nullptr);
  for (int i = 0; i < 6; ++i) m_player.Update(kDt, nullptr);
  EXPECT_EQ(m_player.GetCountPlayListAnimation(), 0);
  EXPECT_EQ(m_player.IsState(), 2);
  g_player = nullptr;
}

TEST_F(ModelAnimationPlayerTest, LoadFailuresAndAnInstanceTheStoreForgot) {
  EXPECT_EQ(m_player.LoadAnimation(L"nothing", 0x10001), 0);
  EXPECT_EQ(LogCount("LoadAnimation. No load animation - nothing"), 1);
  EXPECT_EQ(m_player.LoadAnimation(L"walk", 0x10001), 1) << "already loaded";

  // The store is released while the player holds its instances: the player frees them itself
  // (the store's line stays), so nothing leaks.
  m_player.Play(L"walk", true, false, 0.0f, nullptr, nullptr);
  CGlobalModelAnimationManagerGetInstance()->Release();
  EXPECT_EQ(m_player.Release(0), 0);
  EXPECT_EQ(LogCount("DeleteAnimation. Invalid id animation."), 4);
  EXPECT_EQ(m_player.GetCountCadr(L"walk"), -1);
  EXPECT_EQ(m_player.IsState(), 2);
}

}  // namespace
