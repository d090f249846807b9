// zelcursor: writes the mouse cursor images. See RunCursorGen.
#include <iostream>
#include <string>
#include <vector>

#include "CursorImages.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  const int rc = zelcursorgen::RunCursorGen(args, out, err);
  std::cout << out;
  std::cerr << err;
  return rc;
}
