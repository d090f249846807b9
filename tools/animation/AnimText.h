// The readable text of an exported animation and the two files made from it. One statement a
// line; blank lines and lines starting with '#' are skipped.
//
//   kind anim | kind description     first statement: a key file or a description
//   rate N, ticks N                  frame rate and ticks per frame (30 and 160)
// Key files:
//   texture 0|1                      the texture offset is animated
//   duration SECONDS                 default (frames - 1) / rate
//   frame PX PY PZ DX DY DZ UX UY UZ SX SY SZ ALPHA U V
//   vertex X Y Z                     a vertex position of the frame above; every frame the same
//                                    count, or none
//   count N, vertexcount N           write these counts instead of the true ones (damaged files)
//   truncate BYTES                   cut the file to that many bytes
// Descriptions:
//   node NAME                        a node; the name is the rest of the line
//   parent NAME                      its parentNode
//   samples N                        write this count instead of the number of samples
//   sample A0 ... A11                one "S" (the numbers as written)
//   controller NAME                  a controller of the node (rest of the line)
//   before MODE, after MODE          its outOfRangeBefore and outOfRangeAfter
//   keys N                           write this key count instead of the number of keys
//   key T V...                       one key ("Key" for visibility and offsets, else "K")
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelanim {

struct SAnimFrame {
  float values[15] = {0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 1, 1, 1, 0, 0};
  std::vector<float> vertices;  // x y z a vertex
};

struct SAnimKey {
  std::string t;
  std::string v;
};

struct SAnimController {
  std::string name, before, after;
  long long count = -1;  // -1: the number of keys
  std::vector<SAnimKey> keys;
};

struct SAnimNode {
  std::string name, parent;
  long long samplesCount = -1;
  std::vector<std::string> samples;
  std::vector<SAnimController> controllers;
};

struct SAnimText {
  bool description = false;
  int32_t rate = 30, ticks = 160, texture = 0;
  bool hasDuration = false;
  float duration = 0.0f;
  bool hasCount = false, hasVertexCount = false;
  int32_t countOverride = 0, vertexCountOverride = 0;
  long long truncate = -1;
  std::vector<SAnimFrame> frames;
  std::vector<SAnimNode> nodes;
};

// false with `error` ("line N: ...") on a statement it cannot read.
bool ReadAnimText(const std::string& text, SAnimText& out, std::string& error);
// The key file's bytes, little-endian, as the game reads them.
std::string KeyFileBytes(const SAnimText& anim);
// The description's XML text.
std::string DescriptionXml(const SAnimText& anim);

}  // namespace zelanim
