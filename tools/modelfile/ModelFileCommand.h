// The zelmodel command line: `zelmodel INPUT OUTPUT` reads a model text description (see
// ModelTextReader.h) and writes the model file it describes. It refuses a description that
// CModelFileWriter::Check finds fault with, so the data pack never ships a damaged model.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zelmodelfile {

class CModelFileCommand {
 public:
  // `args` without the program name. Returns the exit status: 0 when the file was written,
  // 1 for a failure (told on `err`, and no output file is left), 2 for bad usage.
  static int Run(const std::vector<std::string>& args, std::ostream& err);
  static std::string Usage();
};

}  // namespace zelmodelfile
