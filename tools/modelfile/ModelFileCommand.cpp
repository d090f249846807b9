// zelmodel's work, kept in the library so that its failures are told the same way wherever
// it runs. The output is written only after the whole description was read and checked.
#include "ModelFileCommand.h"

#include <fstream>
#include <ostream>
#include <sstream>

#include "ModelFileWriter.h"
#include "ModelTextReader.h"

namespace zelmodelfile {

std::string CModelFileCommand::Usage() {
  return "usage: zelmodel INPUT.txt OUTPUT\n"
         "Builds a .ZELM, .ZELT or .ZELP model file from its text description.\n";
}

int CModelFileCommand::Run(const std::vector<std::string>& args, std::ostream& err) {
  if (args.size() != 2) {
    err << Usage();
    return 2;
  }
  const std::string& input = args[0];
  const std::string& output = args[1];
  std::ifstream stream(input, std::ios::binary);
  if (!stream) {
    err << "zelmodel: cannot open " << input << "\n";
    return 1;
  }
  std::ostringstream text;
  text << stream.rdbuf();
  if (stream.bad()) {
    err << "zelmodel: cannot read " << input << "\n";
    return 1;
  }

  SModelFile file;
  std::string error;
  if (!CModelTextReader::Parse(text.str(), input, file, error)) {
    err << "zelmodel: " << error << "\n";
    return 1;
  }
  const std::vector<std::string> problems = CModelFileWriter::Check(file);
  for (const std::string& problem : problems) err << "zelmodel: " << input << ": " << problem << "\n";
  if (!problems.empty()) return 1;
  if (!CModelFileWriter::Save(file, output, error)) {
    err << "zelmodel: " << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace zelmodelfile
