/*
 * Answers flat hit tests by reducing 3D triangles to two coordinates. PickOrthoTriangles projects
 * the point and each transformed triangle the same way, tries containment first and then, for
 * touch, closeness to an edge, and stops at the first hit. BoxInRect is a separate interval test
 * on x and z.
 */
#include "scene/OrthoPick.h"

#include <algorithm>
#include <cmath>

#include "core/InputMouseWinPC.h"
#include "core/Triangle3.h"
#include "mesh/MeshTri.h"

namespace zelgame {

typedef zelmath::Vec2<float> Vec2;
typedef zelmath::Vec3<float> Vec3;

// Uses barycentric weights left multiplied by the determinant, which avoids a division and works
// for either winding. With a (0,0), b (4,0), c (0,4) and p (1,1), u and v are 64 and t is 128 -
// 256 = -128, so p is inside; p (2,2) gives t = 0 and is outside.
bool IsPointInTriangle2D(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
  const Vec2 e1 = b - a, e2 = c - a, w = p - a;
  const float d11 = e1.Dot(e1), d12 = e1.Dot(e2), d22 = e2.Dot(e2);
  const float w1 = w.Dot(e1), w2 = w.Dot(e2);
  const float u = w1 * d22 - w2 * d12;
  const float v = w2 * d11 - w1 * d12;
  const float t = u + v - (d11 * d22 - d12 * d12);
  // Sign bits, so that -0 counts as negative: u and v at +0 are inside, t at +0 is not.
  return !std::signbit(u) && !std::signbit(v) && std::signbit(t);
}

namespace {
bool NearEdge(const Vec2& p, const Vec2& s, const Vec2& e, float radius) {
  const Vec2 edge = e - s;
  const float k = (p - s).Dot(edge);
  const float lengthSq = edge.LengthSq();
  Vec2 nearest = s;
  // Past either end the distance is measured to s. That suffices because the caller goes round the
  // triangle, where each edge's end is the next edge's start. A zero-length edge gives 0/0, which
  // fails the comparison and also leaves s.
  if (k >= 0.0f && k / lengthSq <= 1.0f) nearest = s + edge * (k / lengthSq);
  return radius * radius >= (p - nearest).LengthSq();
}

Vec2 Project(const Vec3& v, EPickAxis dropped) {
  switch (dropped) {
    case PICK_DROP_X: return Vec2(v.y, v.z);
    case PICK_DROP_Y: return Vec2(v.x, v.z);
    default: return Vec2(v.x, v.y);
  }
}

float Along(const Vec3& v, EPickAxis dropped) {
  return dropped == PICK_DROP_X ? v.x : dropped == PICK_DROP_Y ? v.y : v.z;
}
}  // namespace

// Measures to the edges only, so a point deep inside a large triangle is not near; pair it with
// IsPointInTriangle2D to cover the interior.
bool IsPointNearTriangle2D(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c, float radius) {
  return NearEdge(p, a, b, radius) || NearEdge(p, b, c, radius) || NearEdge(p, c, a, radius);
}

bool IsMouseTouchActive() {
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  return mouse && mouse->IsActiveTouch();
}

int PickOrthoTriangles(zelcore::CMeshTri& model, const zelmath::Mat4<float>& transform, EPickAxis dropped,
                       const Vec3& point, bool touch, float& out) {
  zelcore::CBaseInputMouse* mouse = touch ? zelcore::CGlobalMouseGetInstance() : nullptr;
  const float radius = mouse ? mouse->GetRadiusTouchPick() : 0.0f;
  const Vec2 p = Project(point, dropped);
  const unsigned count = model.GetCountTri();
  for (unsigned i = 0; i < count; ++i) {
    const zelmath::Triangle3<float> triangle = model.GetTri(i, false);
    // Corner a is kept in 3D because its dropped coordinate is the answer; b and c are needed only
    // in projection.
    const Vec3 a = transform.TransformPoint(triangle.a);
    const Vec2 pa = Project(a, dropped);
    const Vec2 pb = Project(transform.TransformPoint(triangle.b), dropped);
    const Vec2 pc = Project(transform.TransformPoint(triangle.c), dropped);
    // Index order decides, not distance: with touch, triangle 0 passing within the radius wins
    // over triangle 1 that contains the point.
    if (IsPointInTriangle2D(p, pa, pb, pc) || (mouse && IsPointNearTriangle2D(p, pa, pb, pc, radius))) {
      out = Along(a, dropped);
      return 1;
    }
  }
  return 0;
}

int BoxInRect(const zelmath::AABBox3<float>& box, const zelmath::Rect2<float>& rect) {
  const float xMin = std::min(box.min.x, box.max.x), xMax = std::max(box.min.x, box.max.x);
  const float zFirst = box.min.z, zSecond = box.max.z;
  // Two intervals overlap when either one's start lies in the other, touching ends included. For
  // box 2..5 and rectangle 4..8, 2 is not in 4..8 but 4 is in 2..5. The rectangle needs left <=
  // right and bottom <= top.
  const bool x = (xMin >= rect.left && xMin <= rect.right) || (rect.left >= xMin && rect.left <= xMax);
  const bool z = (zFirst >= rect.bottom && zFirst <= rect.top) || (rect.bottom >= zFirst && rect.bottom <= zSecond);
  return x && z ? 1 : 0;
}

}  // namespace zelgame
