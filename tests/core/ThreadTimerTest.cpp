/*
 * Tests the timer against a fake clock, and the mutex and thread wrapper against real threads.
 * Flags shared between threads are atomic, and loops wait on them so that a check starts only once
 * the other thread has reached the needed state.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "core/Mutex.h"
#include "core/Thread.h"
#include "core/Timer.h"
#include "support/TestSupport.h"

using namespace zelcore;

TEST(TimerTest, ElapsedAndAbsoluteAreIndependent) {
  // Declared before the timer, so the timer's first reading already comes from the fake clock.
  moru_test::CFakeClock clock;
  CTimerWinPC timer;
  clock.Advance(0.25);
  EXPECT_DOUBLE_EQ(timer.GetElapsedTime(), 0.25);
  EXPECT_DOUBLE_EQ(timer.GetElapsedTime(), 0.0);
  clock.Advance(0.5);
  EXPECT_DOUBLE_EQ(timer.GetAbsoluteTime(), 0.75);  // does not move the elapsed reference
  EXPECT_DOUBLE_EQ(timer.GetElapsedTime(), 0.5);
  EXPECT_DOUBLE_EQ(timer.GetAbsoluteTime(), 0.75);  // nor the reverse
  // Resets the absolute reference too; without it the next reading would be 0.875.
  timer.ZeroTimer();
  clock.Advance(0.125);
  EXPECT_DOUBLE_EQ(timer.GetAbsoluteTime(), 0.125);
  EXPECT_DOUBLE_EQ(timer.GetElapsedTime(), 0.125);
  clock.Advance(-1.0);  // a counter going back reads as no time, not negative time
  EXPECT_DOUBLE_EQ(timer.GetElapsedTime(), 0.0);
}

TEST(MutexTest, OwnerMayLockAgainAndOthersWait) {
  CMutex mutex;
  mutex.Lock(INFINITE);
  mutex.Lock(INFINITE);
  std::atomic<bool> got{false};
  std::thread other([&] {
    mutex.Lock(0);  // times out at once: not the owner
    got = mutex.IsOwnedByCaller();
    mutex.Unlock();  // not the owner: does nothing
  });
  other.join();
  EXPECT_FALSE(got);
  // Two locks need two unlocks: after this one the caller still owns the mutex.
  mutex.Unlock();
  EXPECT_TRUE(mutex.IsOwnedByCaller());
  mutex.Unlock();
  EXPECT_FALSE(mutex.IsOwnedByCaller());
  std::thread third([&] {
    mutex.Lock(INFINITE);
    got = mutex.IsOwnedByCaller();
    mutex.Unlock();
  });
  third.join();
  EXPECT_TRUE(got);
}

TEST(MutexTest, DestroyingAHeldMutexGivesUpAfterAboutASecond) {
  // Allocated on the heap so that it can be deleted while another thread holds it.
  auto* mutex = new CMutex;
  std::atomic<bool> held{false}, done{false};
  std::thread holder([&] {
    mutex->Lock(INFINITE);
    held = true;
    while (!done) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  while (!held) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const auto start = std::chrono::steady_clock::now();
  delete mutex;
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // Set only after the delete, so the holder keeps its lock for the whole measured time.
  done = true;
  holder.join();
  // The lower bound proves the destructor waited, the upper one that it gave up; the wide gap
  // allows for a busy machine.
  EXPECT_GE(seconds, 0.9);
  EXPECT_LT(seconds, 5.0);
}

namespace {
class CCountingThread : public CThread {
 public:
  std::atomic<int> loops{0};
  void ExecuteThread() override {
    // The loop must poll the stop request, since releasing the thread waits for this function to
    // return.
    while (!IsStopRequested()) {
      ++loops;
      std::this_thread::yield();
    }
  }
};

DWORD SetFlag(void* p) {
  static_cast<std::atomic<int>*>(p)->store(1);
  return 0;
}
}  // namespace

TEST(ThreadTest, StartReleaseAndRestart) {
  CCountingThread thread;
  EXPECT_FALSE(thread.HasHandle());
  ASSERT_TRUE(thread.StartThread());
  EXPECT_TRUE(thread.IsRunningFlag());
  while (thread.loops.load() == 0) std::this_thread::yield();
  // Starting again releases the running thread first.
  std::atomic<int> flag{0};
  ASSERT_TRUE(thread.StartThread(&SetFlag, &flag));
  // Waits for SetFlag to finish, so the flag is certain to be 1 on the next line.
  thread.ReleaseThread();
  EXPECT_EQ(flag.load(), 1);
  EXPECT_FALSE(thread.IsRunningFlag());
  // A released thread keeps its handle, so HasHandle does not tell whether it is running.
  EXPECT_TRUE(thread.HasHandle());
  ASSERT_TRUE(thread.StartThread());
  while (thread.loops.load() == 0) std::this_thread::yield();
  // The destructor of a running thread asks it to stop and joins.
}
