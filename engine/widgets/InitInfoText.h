// zelgame::SInitInfoText, how a control draws a text in its rectangle (colours, effect,
// alignment, wrapping and fitting), and zelgame::SInitInfoKeyText, a reference to a localised
// text by group and key. Plain records; the readers are in InitInfoReaders.h.
#pragma once

#include <cstdint>

#include "core/Rect2.h"

namespace zelgame {

// Alignment flags: the vertical one ORed with the horizontal one.
enum : uint32_t {
  TEXT_ALIGN_TOP = 0,
  TEXT_ALIGN_VCENTER = 4,
  TEXT_ALIGN_BOTTOM = 8,
  TEXT_ALIGN_LEFT = 0,
  TEXT_ALIGN_HCENTER = 1,
  TEXT_ALIGN_RIGHT = 2,
};

struct SInitInfoText {
  SInitInfoText();
  // The constructor's values with effect 2 (the form rich text starts from).
  void Init();

  // 1 when the reader found something the element gave (see LoadInitInfoText).
  int32_t Given;
  uint32_t Effect;
  uint32_t Color;        // ARGB
  uint32_t ColorEffect;  // ARGB
  uint32_t Orientation;  // alignment flags, default centre and centre (5)
  zelmath::Rect2<float> Rect;
  int32_t fEraseRect;
  int32_t fPerenos;  // wrap mode handed to line breaking, 0 off
  wchar_t PerenosString[100];
  int32_t TypeScale;  // 0 none, 1 shrink to fit, 2 fit
  float MaxScale;
  float MinScale;
};

struct SInitInfoKeyText {
  SInitInfoKeyText();

  wchar_t KeyText[100];   // text group
  wchar_t NameText[100];  // text key
};

}  // namespace zelgame
