/*
 * Turns the text and keys of animation controllers into one value per frame. ParseMaxAnimNumbers
 * reads the numbers, MaxAnimRangeMode maps a mode's name to its constant, and SampleMaxAnimCurve
 * fills a field from the keys. The span between the keys has to be filled first, because
 * SampleBefore and SampleAfter mostly build the outer frames by copying from it. Both read through
 * a CCurveReader that refers to the very field being written. Nothing is kept between calls.
 */
#include "effects/MaxAnimKeys.h"

#include <charconv>
#include <cstring>

int32_t MaxAnimRangeMode(const std::wstring& value) {
  if (value == L"constant") return MAX_ANIM_RANGE_CONSTANT;
  if (value == L"oscillate") return MAX_ANIM_RANGE_OSCILLATE;
  if (value == L"loop" || value == L"cycle") return MAX_ANIM_RANGE_LOOP;
  if (value == L"linear") return MAX_ANIM_RANGE_LINEAR;
  if (value == L"relativeRepeat") return MAX_ANIM_RANGE_RELATIVE_REPEAT;
  // Both samplers ignore this mode, so the frames outside the keys keep what the field held
  // before.
  return MAX_ANIM_RANGE_NONE;
}

namespace {

// The field's value at s, or, off the field, the value of the key nearest to that side.
class CCurveReader {
 public:
  // Holds a reference, not a copy: reads see frames written since, and the field must not go away
  // or be resized while the reader is in use.
  CCurveReader(const std::vector<float>& field, float first, float last)
      : m_field(field), m_first(first), m_last(last) {}
  float operator()(int64_t s) const {
    if (s < 0) return m_first;
    // Reached when both keys lie on the field's last frame: with 5 frames and keys on frame 4, the
    // linear mode asks for frame 5 and gets the last key's value.
    if (s >= static_cast<int64_t>(m_field.size())) return m_last;
    return m_field[static_cast<size_t>(s)];
  }

 private:
  const std::vector<float>& m_field;
  float m_first, m_last;
};

// Walks down from the frame before the first key to frame 0; with the first key on frame 0 no loop
// runs.
void SampleBefore(std::vector<float>& F, const CCurveReader& at, int64_t k0, int64_t kl, float a0, float al,
                  int32_t mode) {
  switch (mode) {
    case MAX_ANIM_RANGE_CONSTANT:
      for (int64_t f = k0 - 1; f >= 0; --f) F[f] = a0;
      break;
    case MAX_ANIM_RANGE_OSCILLATE: {
      // Bounces between the keys without repeating the turning frame: with keys on 5 and 7, frames
      // 4 down to 0 read 6, 7, 6, 5, 6.
      int64_t s = k0 + 1, step = 1;
      for (int64_t f = k0 - 1; f >= 0; --f) {
        F[f] = at(s);
        if (s >= kl) step = -1;
        if (s <= k0) step = 1;
        s += step;
      }
      break;
    }
    case MAX_ANIM_RANGE_LOOP: {
      // Starts on the last key's frame, but a wrap steps past it: with keys on 5 and 7, frames 4
      // down to 0 read 7, 6, 5, 6, 5.
      int64_t s = kl;
      for (int64_t f = k0 - 1; f >= 0; --f) {
        F[f] = at(s);
        if (s <= k0) s = kl;
        --s;
      }
      break;
    }
    case MAX_ANIM_RANGE_LINEAR: {
      // The slope of the first keyed step, carried outwards from the frame just written: 10 on
      // frame 5 and 12 on frame 6 give 8 on frame 4 and 6 on frame 3.
      const float d = at(k0 + 1) - at(k0);
      for (int64_t f = k0 - 1; f >= 0; --f) F[f] = F[f + 1] - d;
      break;
    }
    case MAX_ANIM_RANGE_RELATIVE_REPEAT: {
      // The rise from first key to last: with 10 on frame 5, 12 on 6 and 14 on 7, frame 4 takes 12
      // - 4 = 8.
      const float d = al - a0;
      int64_t s = kl;
      for (int64_t f = k0 - 1; f >= 0; --f) {
        --s;
        F[f] = at(s) - d;
        if (s <= k0) s = kl - 1;
      }
      break;
    }
    default:
      break;
  }
}

void SampleAfter(std::vector<float>& F, const CCurveReader& at, int64_t k0, int64_t kl, float a0, float al,
                 int32_t mode) {
  const int64_t n = static_cast<int64_t>(F.size());
  switch (mode) {
    case MAX_ANIM_RANGE_CONSTANT:
      for (int64_t f = kl; f < n; ++f) F[f] = al;
      break;
    case MAX_ANIM_RANGE_OSCILLATE: {
      // With keys on 5 and 7, the frames from 8 on read 6, 5, 6, 7, 6.
      int64_t s = kl - 1, step = -1;
      for (int64_t f = kl + 1; f < n; ++f) {
        F[f] = at(s);
        if (s <= k0) step = 1;
        if (s >= kl) step = -1;
        s += step;
      }
      break;
    }
    case MAX_ANIM_RANGE_LOOP: {
      int64_t s = k0;
      for (int64_t f = kl + 1; f < n; ++f) {
        F[f] = at(s);
        if (s >= kl) s = k0;
        ++s;
      }
      break;
    }
    case MAX_ANIM_RANGE_LINEAR: {
      const float d = at(kl) - at(kl - 1);
      for (int64_t f = kl + 1; f < n; ++f) F[f] = F[f - 1] + d;
      break;
    }
    case MAX_ANIM_RANGE_RELATIVE_REPEAT: {
      const float d = al - a0;
      int64_t s = k0;
      for (int64_t f = kl + 1; f < n; ++f) {
        F[f] = at(s) + d;
        if (s >= kl) s = k0;
        ++s;
      }
      break;
    }
    default:
      break;
  }
}

}  // namespace

void SampleMaxAnimCurve(std::vector<float>& field, const std::vector<SMaxAnimCurveKey>& keys, int32_t before,
                        int32_t after) {
  if (keys.size() < 2 || field.empty()) return;
  const int64_t n = static_cast<int64_t>(field.size());
  for (const SMaxAnimCurveKey& key : keys) {
    // All keys are checked before the first write, so one bad frame leaves the whole field
    // unchanged.
    if (key.frame < 0 || key.frame >= n) return;
  }
  for (size_t k = 0; k + 1 < keys.size(); ++k) {
    const SMaxAnimCurveKey& a = keys[k];
    const SMaxAnimCurveKey& b = keys[k + 1];
    // Two keys on one frame make a jump; without this branch the blend below would divide by zero.
    if (a.frame == b.frame) {
      field[a.frame] = b.value;
      continue;
    }
    for (int32_t f = a.frame; f <= b.frame; ++f) {
      // With 0 on frame 10 and 8 on frame 14, frame 11 has t = 0.25 and gets 2. Both ends are
      // included, so a shared key is written twice with the same value.
      const float t = static_cast<float>(f - a.frame) / static_cast<float>(b.frame - a.frame);
      field[f] = (1.0f - t) * a.value + t * b.value;
    }
  }
  const SMaxAnimCurveKey& first = keys.front();
  const SMaxAnimCurveKey& last = keys.back();
  const CCurveReader at(field, first.value, last.value);
  SampleBefore(field, at, first.frame, last.frame, first.value, last.value, before);
  SampleAfter(field, at, first.frame, last.frame, first.value, last.value, after);
}

std::vector<float> ParseMaxAnimNumbers(const char* text) {
  std::vector<float> numbers;
  if (!text) return numbers;
  const char* p = text;
  const char* end = text + std::strlen(text);
  while (p < end) {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
    if (p == end) break;
    // std::from_chars accepts a minus sign but no plus, so the plus is stepped over here.
    if (*p == '+') ++p;
    float value = 0.0f;
    const std::from_chars_result read = std::from_chars(p, end, value);
    // Text such as "1 2 x 3" yields 1 and 2. A number too large for a float also ends the reading.
    if (read.ec != std::errc() || read.ptr == p) break;
    numbers.push_back(value);
    p = read.ptr;
  }
  return numbers;
}
