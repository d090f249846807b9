// What the fuzz targets share: the scratch file through which a target hands its input to the
// engine's readers (they read files by name), and a log folder of the target's own, so that the
// engine's log lines do not go to standard output on every run.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "core/DebugLog.h"

namespace moru_fuzz {

// "/tmp/fuzz_<name>_<pid><extension>", written whole for each input.
class CInputFile {
 public:
  CInputFile(const char* name, const char* extension)
      : m_path("/tmp/fuzz_" + std::string(name) + "_" + std::to_string(getpid()) + extension),
        m_widePath(m_path.begin(), m_path.end()) {}

  bool Write(const uint8_t* data, size_t size) const {
    FILE* out = std::fopen(m_path.c_str(), "wb");
    if (!out) return false;
    const bool whole = size == 0 || std::fwrite(data, 1, size, out) == size;
    return std::fclose(out) == 0 && whole;
  }

  const std::string& Path() const { return m_path; }
  const wchar_t* WidePath() const { return m_widePath.c_str(); }

 private:
  std::string m_path;
  std::wstring m_widePath;
};

// Opens the main log, and with soundLog the sound log too, in "/tmp/fuzz_<name>_logs_<pid>".
inline void OpenLogs(const char* name, bool soundLog) {
  const std::string folder = "/tmp/fuzz_" + std::string(name) + "_logs_" + std::to_string(getpid());
  mkdir(folder.c_str(), 0755);
  const std::wstring wide(folder.begin(), folder.end());
  zelcore::InitDebugSystem("", wide.c_str(), L"log.html");
  if (soundLog) zelcore::InitDebugSystem("S", wide.c_str(), L"soundlog.html");
}

}  // namespace moru_fuzz
