// texscramble: "texscramble pack IN OUT" writes IN (a .jpg or .tga file) as a scrambled texture
// container; "texscramble unpack IN OUT" writes the file inside a container. The loader picks
// the decoder by the container's name, so OUT should keep the image's extension.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "render/TextureScramble.h"

namespace {

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out);
}

int Usage() {
  std::cerr << "usage: texscramble pack|unpack IN OUT\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return Usage();
  const std::string command = argv[1];
  if (command != "pack" && command != "unpack") return Usage();
  std::vector<uint8_t> input;
  if (!ReadAll(argv[2], input)) {
    std::cerr << "texscramble: cannot read " << argv[2] << "\n";
    return 1;
  }
  std::vector<uint8_t> output;
  if (command == "pack") {
    output = zelcore::ScrambleTextureFile(input.data(), input.size());
  } else if (!zelcore::UnscrambleTextureFile(input.data(), input.size(), output)) {
    std::cerr << "texscramble: " << argv[2] << " is not a scrambled texture container\n";
    return 1;
  }
  if (!WriteAll(argv[3], output)) {
    std::cerr << "texscramble: cannot write " << argv[3] << "\n";
    return 1;
  }
  return 0;
}
