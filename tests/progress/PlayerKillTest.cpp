// A save survives the game being killed at any moment: a child process loads the players and
// saves one profile in a loop, reporting each finished save, and is killed with SIGKILL at a
// chosen file step or after a random time. A fresh manager then loads the folder: it must find
// the last reported save or the one after it, and leave only the profile's three files.
//
// The seed is printed; MORU_KILL_SEED replays a run, MORU_KILL_ROUNDS sets its length.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <random>

#include "PlayerTestSupport.h"
#include "progress/PlayerManager.h"
#include "platform/os/FileReplaceOs.h"

using namespace play_test;

namespace {

const int kSavesPerChild = 200;

int gStepsLeft = 0;

bool KillAtStep(int, const char*) {
  if (--gStepsLeft == 0) raise(SIGKILL);
  return true;
}

// The child's whole life: load, then save the profile with rising numbers until killed.
[[noreturn]] void RunChild(int reportFd, int killStep) {
  if (killStep > 0) {
    gStepsLeft = killStep;
    zelos::SetFileStepHook(KillAtStep);
  }
  CPlayerManager::DestroyInstance();
  CPlayerManager* players = CPlayerManager::GetInstance();
  players->LoadPlayers();
  CPlayer& player = players->GetCurrentPlayer();
  if (player.name != L"Kite") _exit(3);
  const int32_t first = player.finishCount;
  for (int32_t save = first + 1; save <= first + kSavesPerChild; ++save) {
    players->GetCurrentPlayer().finishCount = save;
    players->SaveCurrentPlayer();
    if (write(reportFd, &save, sizeof save) != sizeof save) _exit(4);
  }
  _exit(0);
}

int EnvInt(const char* name, int fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::atoi(value) : fallback;
}

class PlayerKillTest : public PlayerFixture {};

TEST_F(PlayerKillTest, EveryLoadFindsTheLastSaveOrTheOneAfter) {
  const unsigned seed = static_cast<unsigned>(EnvInt("MORU_KILL_SEED", static_cast<int>(std::time(nullptr))));
  const int rounds = EnvInt("MORU_KILL_ROUNDS", 300);
  std::printf("kill test seed %u, %d rounds\n", seed, rounds);
  RecordProperty("seed", static_cast<int>(seed));
  std::mt19937 random(seed);

  m_players->CreatePlayer(L"Kite");
  m_players->SelectPlayer(L"Kite");
  m_players->GetCurrentPlayer().tutorialDone = 1;
  m_players->SaveCurrentPlayer();
  int32_t last = 0;
  int stepKills = 0, timeKills = 0, finished = 0;
  const std::set<std::string> profileFiles = {"Kite.dat", "Kite.dat.olds", "Kite.dat.oldr"};

  for (int round = 0; round < rounds; ++round) {
    // Even rounds stop at one of the file steps of the load and of the first twelve saves (the
    // eleventh refreshes the read-back backup): about 17 steps for the load, 9 for a save and 6
    // more for the read-back. Odd rounds stop after a random time.
    const bool byStep = round % 2 == 0;
    const int killStep = byStep ? std::uniform_int_distribution<int>(1, 140)(random) : 0;
    const int killMicros = std::uniform_int_distribution<int>(0, 40000)(random);
    SCOPED_TRACE(::testing::Message() << "seed " << seed << " round " << round
                                      << (byStep ? " step " : " microseconds ")
                                      << (byStep ? killStep : killMicros));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::fflush(stdout);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunChild(fds[1], killStep);
    }
    close(fds[1]);
    if (!byStep) {
      usleep(static_cast<useconds_t>(killMicros));
      kill(child, SIGKILL);
    }
    int32_t reported = last;
    int32_t value = 0;
    while (read(fds[0], &value, sizeof value) == sizeof value) reported = value;
    close(fds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
      ++(byStep ? stepKills : timeKills);
    } else {
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
      ++finished;
    }

    Restart();
    m_players->LoadPlayers();
    ASSERT_EQ(m_players->GetPlayerCount(), 1);
    const CPlayer& player = m_players->GetCurrentPlayer();
    ASSERT_EQ(player.name, L"Kite");
    ASSERT_EQ(player.tutorialDone, 1);
    ASSERT_TRUE(player.finishCount == reported || player.finishCount == reported + 1)
        << "loaded " << player.finishCount << ", last reported " << reported;
    ASSERT_EQ(SaveFiles(), profileFiles);
    last = player.finishCount;
  }
  std::printf("killed at a step %d times, after a time %d times, %d children finished; last save %d\n",
              stepKills, timeKills, finished, last);
  EXPECT_GT(stepKills + timeKills, rounds * 3 / 4);
}

}  // namespace
