// The zelfont command line: reads the options, builds the font and writes its description
// (BASE.xml), glyph texture (BASE.tga) and, with --effect, effect texture (BASE_effect.tga).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zelfontgen {

class CFontGenCommand {
 public:
  // `args` without the program name. Returns the exit status: 0 when every file was written,
  // 1 for a failure (told on `err`), 2 for bad usage. Notes on left-out codes go to `out`.
  static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
  static std::string Usage();
};

}  // namespace zelfontgen
