// The packed form of an XML file: the 8 bytes "zel_pack" and then the document's bytes, each
// stored as (K - byte) mod 256. K is 0, so that no byte of a text is stored as a zero (a stored
// zero ends the document). The same operation turns a stored byte back.
#pragma once

#include <cstddef>
#include <string>

namespace zelxml {

class CXmlPack {
 public:
  static constexpr char kMagic[] = "zel_pack";
  static constexpr size_t kMagicSize = 8;
  static constexpr unsigned char kKey = 0;

  static unsigned char Transform(unsigned char byte) { return static_cast<unsigned char>(kKey - byte); }
  static void Transform(char* bytes, size_t size);

  // A file of at least 9 bytes that begins with the magic.
  static bool IsPacked(const char* bytes, size_t size);
  // The magic and the transformed bytes of `plain`.
  static std::string Pack(const std::string& plain);

  // The text handed to the parser for the bytes of a file, plain or packed: up to the first
  // byte stored as zero, turned back when packed, with every CR LF and every lone CR made LF.
  static std::string ParseText(const char* bytes, size_t size);
};

}  // namespace zelxml
