// zelmodel: builds a model file from its text description (see ModelTextReader.h).
#include <iostream>
#include <string>
#include <vector>

#include "ModelFileCommand.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  return zelmodelfile::CModelFileCommand::Run(args, std::cerr);
}
