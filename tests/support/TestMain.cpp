// The entry of every test program: the tests, then the end of the program at a point of our
// choosing.
//
// With the sanitizers, the leak check runs here, right after the last test, while every thread
// the libraries started (the GL driver's workers, the sound mixer) is alive and idle. Left to
// the exit, it runs while those libraries' own exit code stops and joins their threads, and a
// thread that ends while the checker holds the process stopped can keep it waiting for good:
// the tests have passed and the program never ends. One check is all a program gets; the one
// at exit is then off.
//
// The rest of the exit (static objects, the libraries' exit handlers) is watched: when it has
// not ended a minute after the tests did, the program writes where it stood to the log and to
// a file in the test output folder (exit-hangs/), and ends with the tests' own result. A test
// of the shutdown itself ends its objects inside the test, where a hang fails it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/TestSupport.h"

#ifdef MORU_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

namespace {

constexpr auto kExitAllowed = std::chrono::seconds(60);

void WatchTheExit(int result, std::string program) {
  std::this_thread::sleep_for(kExitAllowed);
  const std::string folder = moru_test::TestOutDir() + "/exit-hangs";
  moru_test::MakeDirs(folder);
  const std::string file = folder + "/" + program + "-" + std::to_string(getpid()) + ".txt";
  const std::string line = program + ": the exit had not ended " + std::to_string(kExitAllowed.count()) +
                           " s after the tests did (result " + std::to_string(result) +
                           "); the program ends with the tests' result\n";
  moru_test::WriteFile(file, line);
  std::fputs(line.c_str(), stderr);
  std::fflush(stderr);
  _exit(result);
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(nullptr);
#ifdef MORU_LEAK_CHECK
  // A leak found ends the program here with the sanitizer's report.
  __lsan_do_leak_check();
#endif
  std::string program = argc > 0 && argv[0] ? argv[0] : "test";
  program = program.substr(program.find_last_of('/') + 1);
  std::thread(WatchTheExit, result, program).detach();
  return result;
}
