// zelmath::Rect2: a 2D rectangle by its edges (left and right are x, top and bottom y; y grows
// downwards in screen and design space), with its width and height and three values the users
// of a rectangle fill (two scale factors, 1 by default, and a last value, 0 by default).
// Width and height are always the absolute edge differences: they are recomputed whenever a
// rectangle is built from its edges, copied or assigned, never taken from the source.
// Header only; instantiated with float and int.
#pragma once

#include <cmath>
#include <cstdlib>

namespace zelmath {

template <typename T>
class Rect2 {
 public:
  Rect2()
      : left(0), top(0), right(0), bottom(0), width(0), height(0), scaleX(1), scaleY(1),
        extra(0) {}
  Rect2(T left_, T top_, T right_, T bottom_)
      : left(left_), top(top_), right(right_), bottom(bottom_), scaleX(1), scaleY(1), extra(0) {
    UpdateSize();
  }
  Rect2(const Rect2& o) { Assign(o); }
  Rect2& operator=(const Rect2& o) {
    Assign(o);
    return *this;
  }

  // Sets the edges (kept as passed, not swapped) and recomputes the size; the other values stay.
  void Set(T left_, T top_, T right_, T bottom_) {
    left = left_;
    top = top_;
    right = right_;
    bottom = bottom_;
    UpdateSize();
  }
  void UpdateSize() {
    width = std::abs(right - left);
    height = std::abs(bottom - top);
  }

  // Edges and the last value; width, height and the factors are not compared.
  bool operator==(const Rect2& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom &&
           extra == o.extra;
  }
  bool operator!=(const Rect2& o) const { return !(*this == o); }

  T left;
  T top;
  T right;
  T bottom;
  T width;
  T height;
  T scaleX;
  T scaleY;
  T extra;

 private:
  void Assign(const Rect2& o) {
    left = o.left;
    top = o.top;
    right = o.right;
    bottom = o.bottom;
    UpdateSize();
    scaleX = o.scaleX;
    scaleY = o.scaleY;
    extra = o.extra;
  }
};

}  // namespace zelmath
