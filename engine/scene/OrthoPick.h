// Picking against a triangle list seen along one world axis, as pick volumes and ground areas
// do it: each triangle, in index order, is transformed by the object's matrix and projected by
// dropping that axis; the first one that contains the point (or, with touch, lies within the
// mouse's touch radius of it) is hit, and its first corner's coordinate along the dropped axis
// is the answer. Pick volumes are flat along the dropped axis, so no value is interpolated.
// Also the overlap of an object's box with a world rectangle.
#pragma once

#include "core/AABBox3.h"
#include "core/Mat4.h"
#include "core/Rect2.h"
#include "core/Vec2.h"
#include "core/Vec3.h"

namespace zelcore {
class CMeshTri;
}

namespace zelgame {

enum EPickAxis { PICK_DROP_X = 0, PICK_DROP_Y = 1, PICK_DROP_Z = 2 };

// Whether p lies in the triangle a, b, c. Points on the edges from a are inside, points on the
// edge b-c outside; a degenerate triangle contains nothing.
bool IsPointInTriangle2D(const zelmath::Vec2<float>& p, const zelmath::Vec2<float>& a,
                         const zelmath::Vec2<float>& b, const zelmath::Vec2<float>& c);
// Whether p lies within `radius` of one of the triangle's edges (a-b, b-c, c-a).
bool IsPointNearTriangle2D(const zelmath::Vec2<float>& p, const zelmath::Vec2<float>& a,
                           const zelmath::Vec2<float>& b, const zelmath::Vec2<float>& c, float radius);
// 1 with the hit triangle's first corner along `dropped` in `out`; 0 with `out` untouched. The
// point's coordinate along the dropped axis is ignored. With touch, triangles within the
// mouse's touch pick radius are hit too (no mouse: no touch).
int PickOrthoTriangles(zelcore::CMeshTri& model, const zelmath::Mat4<float>& transform, EPickAxis dropped,
                       const zelmath::Vec3<float>& point, bool touch, float& out);
// Whether the mouse is in touch mode (false without a mouse).
bool IsMouseTouchActive();

// Whether a box (world x and z) overlaps a world rectangle (x across, z up): the box's x values
// are ordered, its z values taken as stored.
int BoxInRect(const zelmath::AABBox3<float>& box, const zelmath::Rect2<float>& rect);

}  // namespace zelgame
