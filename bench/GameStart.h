// What the benchmarks that run the game from its pack do before they start it (header only: each
// bench/*.cpp is its own program).
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace moru_bench {

// The game writes its logs into a scratch application-data folder made from `folder` (a mkdtemp
// pattern, filled in), OpenAL Soft plays into its null back end when there is no audio device,
// and the working folder is the one of the program beside its pack. False if that folder is
// not there.
inline bool PrepareGameStart(char* folder) {
  if (mkdtemp(folder)) setenv("XDG_DATA_HOME", folder, 1);
  const std::string conf = std::string(folder) + "/alsoft.conf";
  if (FILE* f = std::fopen(conf.c_str(), "w")) {
    std::fputs("[general]\ndrivers=null\n", f);
    std::fclose(f);
    if (!std::getenv("ALSOFT_CONF")) setenv("ALSOFT_CONF", conf.c_str(), 1);
  }
  return chdir(LANTERNFALL_DIR) == 0;
}

// Up to eight figures a child process hands back.
using SFigures = std::array<double, 8>;

// Runs `work` (a callable filling an SFigures and returning true) in a child process of its
// own, so that it starts as a program does: the GL library sizes its renderer's pool once a
// process, from the thread that loads it, and the game's singletons are made once. The figures
// come back through a pipe. False when the child failed, crashed or wrote nothing. The calling
// process must not have started a GL window or other threads that the child would need.
template <typename Work>
bool RunInChild(Work work, SFigures& figures) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    close(pipeEnds[0]);
    SFigures out{};
    const bool ok = work(out);
    if (ok && write(pipeEnds[1], out.data(), sizeof(out)) != static_cast<ssize_t>(sizeof(out))) _exit(2);
    std::fflush(nullptr);
    _exit(ok ? 0 : 1);
  }
  close(pipeEnds[1]);
  size_t got = 0;
  char* into = reinterpret_cast<char*>(figures.data());
  while (got < sizeof(figures)) {
    const ssize_t n = read(pipeEnds[0], into + got, sizeof(figures) - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return got == sizeof(figures) && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace moru_bench
