// The controller keys of an exported animation and their sampling into per-frame values: one
// key record, the out-of-range modes, and the curve that fills a frame field from its keys
// (linear between neighbouring keys, the modes before the first key and after the last).
// Everything is sampled while loading; nothing here runs per frame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Vec3.h"

// One key of a controller; a new key is all zeros.
struct SMaxAnimKey {
  int32_t frame = 0;
  float alpha = 0.0f;
  zelmath::Vec3<float> scale;
  // Used in the first key only (before) and the last key only (after); 0 leaves those frames.
  int32_t beforeMode = 0;
  int32_t afterMode = 0;
  float u = 0.0f;
  float v = 0.0f;
};

enum EMaxAnimRangeMode : int32_t {
  MAX_ANIM_RANGE_NONE = 0,
  MAX_ANIM_RANGE_CONSTANT = 1,
  MAX_ANIM_RANGE_OSCILLATE = 2,
  MAX_ANIM_RANGE_LOOP = 3,
  MAX_ANIM_RANGE_LINEAR = 4,
  MAX_ANIM_RANGE_RELATIVE_REPEAT = 5,
};

// The mode of an outOfRange attribute value ("constant", "oscillate", "loop" or "cycle",
// "linear", "relativeRepeat", compared exactly); anything else 0.
int32_t MaxAnimRangeMode(const std::wstring& value);

// One key of a curve: its frame and its value.
struct SMaxAnimCurveKey {
  int32_t frame;
  float value;
};

// Fills `field` (one value a frame) from the keys, in order: each pair of neighbouring keys
// blends linearly over its frames (two keys on one frame give the later value), then the frames
// before the first key by `before` and after the last by `after`. With fewer than two keys
// nothing changes. Key frames must lie within the field. A mode that would read a frame outside
// the field reads the value of the nearest key instead.
void SampleMaxAnimCurve(std::vector<float>& field, const std::vector<SMaxAnimCurveKey>& keys, int32_t before,
                        int32_t after);

// The numbers of a `v` text, separated by spaces, read as decimal text whatever the locale;
// reading stops at the first word that is no number.
std::vector<float> ParseMaxAnimNumbers(const char* text);
