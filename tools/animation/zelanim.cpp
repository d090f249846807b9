// zelanim INPUT.txt OUTPUT: an exported animation's key file or description from its readable
// text (see AnimText.h).
#include <fstream>
#include <iostream>
#include <sstream>

#include "AnimText.h"

// Returns 2 for a wrong argument count and 1 for a file or text it can't use.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zelanim INPUT.txt OUTPUT\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "zelanim: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  text << in.rdbuf();
  zelanim::SAnimText anim;
  std::string error;
  if (!zelanim::ReadAnimText(text.str(), anim, error)) {
    std::cerr << "zelanim: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  const std::string bytes = anim.description ? zelanim::DescriptionXml(anim) : zelanim::KeyFileBytes(anim);
  // Opened only after the text has been accepted, so a bad input leaves an existing output file as
  // it was. Binary mode keeps a 0A byte from becoming 0D 0A on Windows.
  std::ofstream out(argv[2], std::ios::binary);
  out << bytes;
  if (!out) {
    std::cerr << "zelanim: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
