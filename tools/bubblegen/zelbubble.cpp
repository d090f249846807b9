// zelbubble: writes the speech bubble's frame and tail textures. See RunBubbleGen.
#include <iostream>
#include <string>
#include <vector>

#include "BubbleTextures.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  const int rc = zelbubblegen::RunBubbleGen(args, out, err);
  std::cout << out;
  std::cerr << err;
  return rc;
}
