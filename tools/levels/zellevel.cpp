// zellevel LEVEL.txt LEVEL.dat LAYOUT.txt: a level's deck file and its layout description for
// zelmodel, from the level's readable description (see LevelText.h).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "LevelText.h"

namespace {
bool Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zellevel LEVEL.txt LEVEL.dat LAYOUT.txt\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "zellevel: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  zellevel::SLevelText level;
  std::string error;
  if (!zellevel::ReadLevelText(text.str(), level, error)) {
    std::cerr << "zellevel: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  if (!Write(argv[2], zellevel::DeckFileBytes(level)) ||
      !Write(argv[3], zellevel::LayoutDescription(level))) {
    std::cerr << "zellevel: cannot write the output\n";
    return 1;
  }
  return 0;
}
