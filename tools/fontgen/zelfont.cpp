// zelfont: makes an engine bitmap font from a TrueType font. See CFontGenCommand::Usage.
#include <iostream>
#include <string>
#include <vector>

#include "FontGenCommand.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  return zelfontgen::CFontGenCommand::Run(args, std::cout, std::cerr);
}
