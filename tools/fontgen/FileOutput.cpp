// Plain stream writing behind WriteWholeFile.
#include "FileOutput.h"

#include <fstream>

namespace zelfontgen {

// Closes the stream before testing it, so that a failed open, write or final flush shows up in the
// one check.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  if (!file) {
    error = "cannot write \"" + path + "\"";
    return false;
  }
  return true;
}

}  // namespace zelfontgen
