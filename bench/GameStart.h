// What the benchmarks that run the game from its pack do before they start it (header only: each
// bench/*.cpp is its own program).
#pragma once

#include <unistd.h>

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

}  // namespace moru_bench
