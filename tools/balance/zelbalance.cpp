// zelbalance LIST.txt INFO.dat: the balance file from its readable list (see BalanceText.h).
#include <fstream>
#include <iostream>
#include <sstream>

#include "BalanceText.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: zelbalance LIST.txt INFO.dat\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::cerr << "zelbalance: cannot read " << argv[1] << "\n";
    return 1;
  }
  std::stringstream text;
  // An empty input sets failbit on text, but str() still gives an empty string, so the reader
  // reports value 2 as missing.
  text << in.rdbuf();
  zelbalance::SBalanceText balance;
  std::string error;
  if (!zelbalance::ReadBalanceText(text.str(), balance, error)) {
    std::cerr << "zelbalance: " << argv[1] << ": " << error << "\n";
    return 1;
  }
  // Opening empties an existing file, so this waits until the whole list has been accepted. Binary
  // mode keeps the size at 112 bytes.
  std::ofstream out(argv[2], std::ios::binary);
  out << zelbalance::BalanceFileBytes(balance);
  if (!out) {
    std::cerr << "zelbalance: cannot write " << argv[2] << "\n";
    return 1;
  }
  return 0;
}
