/*
 * Keeps an object's place as a position, a support point, three axes and a scale, and turns them
 * into matrices as soon as one of them changes. A setter stores its values, squares up the frame
 * if it was given a new axis, and calls a rebuild for the part it touched: the axis and scale rows
 * or the translation row. Those rebuilds end in UpdateTempMatrix, which multiplies in the parent's
 * world matrix and refreshes the draw and screen matrices. Calls with a 2D space convert through
 * the global render system first, then join the same path. Fields changed directly need the
 * matching rebuild call afterwards, or the matrices go stale.
 */
#include "scene/BaseGeometryObject.h"

#include <cmath>
#include <new>

#include "render/BaseRenderSystem.h"
#include "scene/MatrixRoutines.h"

namespace zelgame {

// Brings the class's own types to namespace scope, so the free helpers below can name them.
typedef CBaseGeometryObject::Vec3 Vec3;
typedef CBaseGeometryObject::Mat4 Mat4;

namespace {

// Looked up again for each use and not cached. Callers test the result for null and then fall back
// to leaving values alone or answering zeros.
zelcore::CBaseRenderSystem* RenderSystem() { return zelcore::CGlobalRenderSystemGetInstance(); }

bool Is2D(int space) { return space == 0 || space == 1; }

// The answer of the copy-returning getters when a 2D form cannot be made. Its corner element is 0
// too, so it differs from an identity or from a real transform.
Mat4 ZeroMatrix() {
  Mat4 m;
  m.SetZero();
  return m;
}

Vec3 Row(const Mat4& m, int row) { return Vec3(m.m[row][0], m.m[row][1], m.m[row][2]); }

// Vectors are rows here, so w is 0 for an axis row and 1 for the translation row.
void SetRow(Mat4& m, int row, const Vec3& v, float w) {
  m.m[row][0] = v.x;
  m.m[row][1] = v.y;
  m.m[row][2] = v.z;
  m.m[row][3] = w;
}

// The length of an axis taken out of a matrix row; exactly 1 when the squared length is.
float RowLength(const Vec3& v) {
  const float q = v.LengthSq();
  return q == 1.0f ? 1.0f : std::sqrt(q);
}

// Rows 0 to 2 of the 2D form of a world matrix, with row 3 (0, 0, 0, 1): depth and up swapped,
// world up turned into the screen's downward y.
Mat4 Rows2D(const Mat4& w) {
  // A world vector (x, y, z) becomes (x, -z, y). The world direction row also lands in row 1 with
  // its sign turned, which makes the identity map to the identity. A right axis of (0, 0, 1),
  // pointing up in the world, becomes (0, -1, 0), up on a screen whose y grows downward.
  return Mat4(w.m00, -w.m02, w.m01, 0.0f, -w.m20, w.m22, -w.m21, 0.0f, w.m10, -w.m12, w.m11, 0.0f, 0.0f, 0.0f,
              0.0f, 1.0f);
}

// The rows of a 2D matrix as world right, up and direction.
void AxesFrom2D(const Mat4& m, Vec3& right, Vec3& up, Vec3& direction) {
  // Exact inverse of Rows2D: m.m01 holds -w.m02, so negating it gives the world z of the right
  // axis back. A sign changed in one of the two helpers must be changed in the other.
  right = Vec3(m.m00, m.m02, -m.m01);
  up = Vec3(m.m20, m.m22, -m.m21);
  direction = Vec3(-m.m10, -m.m12, m.m11);
}

}  // namespace

// The axis rows only change places and signs, while the translation needs the render system
// because it depends on the scale and offsets of the chosen space. World z feeds the screen's y,
// and world y passes into m32 as depth without conversion.
Mat4 CBaseGeometryObject::ToSpace2D(zelcore::CBaseRenderSystem& render, const Mat4& world, int space) {
  Mat4 r = Rows2D(world);
  r.m30 = render.Convert3DToX2D(world.m30, space);
  r.m31 = render.Convert3DToY2D(world.m32, space);
  r.m32 = world.m31;
  return r;
}

// Undoes ToSpace2D for the same space. The fourth column is written as 0, 0, 0, 1 whatever the
// input holds there.
Mat4 CBaseGeometryObject::FromSpace2D(zelcore::CBaseRenderSystem& render, const Mat4& m, int space) {
  Vec3 right, up, direction;
  AxesFrom2D(m, right, up, direction);
  Mat4 r;
  SetRow(r, 0, right, 0.0f);
  SetRow(r, 1, up, 0.0f);
  SetRow(r, 2, direction, 0.0f);
  SetRow(r, 3, Vec3(render.Convert2DToX3D(m.m30, space), m.m32, render.Convert2DToZ3D(m.m31, space)), 1.0f);
  return r;
}

// ---- construction ----

CBaseGeometryObject::CBaseGeometryObject(int object2D) : m_object2D(object2D) {
  // Virtual calls made during construction reach this class's own versions, so an override in a
  // derived class does not run for these first rebuilds.
  UpdateTranslateMatrix();
  UpdateOrientationMatrix();
}

// The saved position is copied into an allocation of its own; if that fails, the copy simply has
// none. The 2D flag is already set when the body runs, so the rebuild gives the screen matrix its
// pixel form at once.
CBaseGeometryObject::CBaseGeometryObject(const CBaseGeometryObject& other)
    : CBaseObject(other),
      m_opornPoint(other.m_opornPoint),
      m_savePos(other.m_savePos ? new (std::nothrow) Vec3(*other.m_savePos) : nullptr),
      m_position(other.m_position),
      m_right(other.m_right),
      m_direction(other.m_direction),
      m_up(other.m_up),
      m_scale(other.m_scale),
      m_worldMatrix(other.m_worldMatrix),
      m_render2D(other.m_render2D),
      m_object2D(other.m_object2D) {
  UpdateTranslateMatrix();
  UpdateOrientationMatrix();
}

CBaseGeometryObject& CBaseGeometryObject::operator=(const CBaseGeometryObject& other) {
  // Without this test a self-assignment would drop the saved position in the next statement before
  // it could be copied.
  if (this == &other) return *this;
  m_savePos.reset();
  CBaseObject::operator=(other);
  m_opornPoint = other.m_opornPoint;
  // The old saved position is already gone, so a source without one, or a failed allocation,
  // leaves this object without one as well.
  if (other.m_savePos) m_savePos.reset(new (std::nothrow) Vec3(*other.m_savePos));
  m_position = other.m_position;
  m_right = other.m_right;
  m_direction = other.m_direction;
  m_up = other.m_up;
  m_scale = other.m_scale;
  m_worldMatrix = other.m_worldMatrix;
  UpdateTranslateMatrix();
  UpdateOrientationMatrix();
  m_render2D = other.m_render2D;
  m_object2D = other.m_object2D;
  return *this;
}

// The qualified name fixes the call to this class's version; overrides belong to derived parts
// that are already destroyed by now.
CBaseGeometryObject::~CBaseGeometryObject() { CBaseGeometryObject::Release(0); }

// ---- slots of the object base ----

zelmath::AABBox3<float> CBaseGeometryObject::GetAABBoxPr() { return zelmath::AABBox3<float>(); }

HRESULT CBaseGeometryObject::ReInit() { return 0; }

// Touches the fields only. The caller has to bring the matrices into line, either by resetting
// them or by running the rebuilds.
void CBaseGeometryObject::ResetTransform() {
  m_opornPoint = Vec3();
  m_position = Vec3();
  m_right = Vec3(1.0f, 0.0f, 0.0f);
  m_direction = Vec3(0.0f, 0.0f, 1.0f);
  m_up = Vec3(0.0f, 1.0f, 0.0f);
  m_scale = Vec3(1.0f, 1.0f, 1.0f);
}

// Setting identities is enough because the default fields describe just that: no offset, reference
// axes, scale 1. Both 2D flags survive, and the screen matrix of a 2D object stays the identity
// until the next rebuild.
HRESULT CBaseGeometryObject::Release(int mode) {
  (void)mode;
  m_savePos.reset();
  ResetTransform();
  for (Mat4* m : {&m_locationMatrix, &m_tempMatrix, &m_drawMatrix, &m_screenMatrix, &m_worldMatrix,
                  &m_orientationMatrix, &m_translateMatrix})
    m->SetIdentity();
  return 0;
}

// Unlike Release, this keeps the saved position. The world matrix must be the identity before the
// rebuilds, since they multiply it into the temp matrix.
void CBaseGeometryObject::LoadTransformForMesh() {
  ResetTransform();
  m_worldMatrix.SetIdentity();
  m_screenMatrix.SetIdentity();
  UpdateTranslateMatrix();
  UpdateOrientationMatrix();
}

// Accepts the call and stores nothing; a derived class that has an alpha must override it.
void CBaseGeometryObject::SetAlpha(float alpha) { (void)alpha; }

void CBaseGeometryObject::Stop(int mode) { (void)mode; }

// The box comes from the virtual GetAABBoxPr, so a derived class only supplies its object-space
// box and gets the transformed ones from here. Frame 2 leaves out the parent's world matrix, the
// other nonzero frames include it.
zelmath::AABBox3<float> CBaseGeometryObject::GetAABBox(int frame) {
  const zelmath::AABBox3<float> box = GetAABBoxPr();
  if (frame == 0) return box;
  zelmath::AABBox3<float> out;
  return zelmath::TransformAABBox(out, box, frame == 2 ? m_locationMatrix : m_tempMatrix);
}

// The larger z becomes the top edge in each space. The space is checked first, so an unknown one
// returns before the virtual box calls are made.
zelmath::Rect2<float> CBaseGeometryObject::GetRect(int space, int frame) {
  zelmath::Rect2<float> rect;
  if (space != 2 && !Is2D(space)) return rect;
  const zelmath::AABBox3<float> box = GetAABBox(frame);
  if (space == 2) {
    rect.Set(box.min.x, box.max.z, box.max.x, box.min.z);
  } else if (frame != 0) {
    // Without a render system the rectangle keeps its default, because a place on the screen
    // cannot be worked out.
    if (zelcore::CBaseRenderSystem* render = RenderSystem())
      rect.Set(render->Convert3DToX2D(box.min.x, space), render->Convert3DToY2D(box.max.z, space),
               render->Convert3DToX2D(box.max.x, space), render->Convert3DToY2D(box.min.z, space));
  } else {
    // An object-space box is a size, not a place: no screen offsets, only the pixel factors.
    float left = box.min.x, right = box.max.x, top = -box.max.z, bottom = -box.min.z;
    // Design units need no factors, so space 1 skips the lookup. A box with z from -1 to 3 gives
    // top -3 and bottom 1; in space 0 both are then multiplied by KH, or stay unscaled without a
    // render system.
    zelcore::CBaseRenderSystem* render = space == 0 ? RenderSystem() : nullptr;
    if (render) {
      const float kw = render->GetKW(), kh = render->GetKH();
      left *= kw;
      right *= kw;
      top *= kh;
      bottom *= kh;
      rect.scaleX = kh;
      rect.scaleY = kw;
    }
    rect.Set(left, top, right, bottom);
  }
  return rect;
}

// ---- rebuilds ----

void CBaseGeometryObject::UpdateScaleMatrix() {
  // Takes the unit axes from the orientation matrix, not from the axis fields, so that matrix must
  // be current. Row 3 is left alone because scale does not move the origin. A right axis of (1, 0,
  // 0) with scale x 2 gives the row (2, 0, 0).
  SetRow(m_locationMatrix, 0, Row(m_orientationMatrix, 0) * m_scale.x, 0.0f);
  SetRow(m_locationMatrix, 1, Row(m_orientationMatrix, 1) * m_scale.y, 0.0f);
  SetRow(m_locationMatrix, 2, Row(m_orientationMatrix, 2) * m_scale.z, 0.0f);
  UpdateTempMatrix();
}

// Writes the axes twice, plain into the orientation matrix and scaled into the location matrix.
// Row 3 of the location matrix belongs to UpdateTranslateMatrix, so an operation that changes both
// axes and position has to call both rebuilds.
void CBaseGeometryObject::UpdateOrientationMatrix() {
  SetRow(m_orientationMatrix, 0, m_right, 0.0f);
  SetRow(m_orientationMatrix, 1, m_up, 0.0f);
  SetRow(m_orientationMatrix, 2, m_direction, 0.0f);
  SetRow(m_orientationMatrix, 3, Vec3(), 1.0f);
  SetRow(m_locationMatrix, 0, m_right * m_scale.x, 0.0f);
  SetRow(m_locationMatrix, 1, m_up * m_scale.y, 0.0f);
  SetRow(m_locationMatrix, 2, m_direction * m_scale.z, 0.0f);
  UpdateTempMatrix();
}

// Keeps the heading of the direction and recomputes the other two, starting from whichever of
// right and up is less parallel to it. Direction (0, 1, 0) with up (0, 1, 0) and right (1, 0, 0)
// compares 1 with 0, so up becomes (0, 0, -1) and right stays (1, 0, 0); starting from up would
// have given a zero cross product. The direction must not be zero.
void CBaseGeometryObject::CalculateOrientationMatrixDir() {
  Vec3 d = m_direction;
  zelmath::Normalize(d);
  if (std::fabs(m_up.Dot(d)) > std::fabs(m_right.Dot(d))) {
    m_up = m_direction.Cross(m_right);
    m_right = m_up.Cross(m_direction);
  } else {
    m_right = m_up.Cross(m_direction);
    m_up = m_direction.Cross(m_right);
  }
  // The cross products used the direction at its given length, which changes only their lengths
  // and not their headings, so normalising once at the end is enough.
  zelmath::Normalize(m_right);
  zelmath::Normalize(m_direction);
  zelmath::Normalize(m_up);
}

// The same scheme with up as the fixed axis. Setting up to (0, 0, 1) while the direction is also
// (0, 0, 1) takes the first branch: direction becomes (0, -1, 0) and right stays (1, 0, 0).
void CBaseGeometryObject::CalculateOrientationMatrixUp() {
  Vec3 u = m_up;
  zelmath::Normalize(u);
  if (std::fabs(m_direction.Dot(u)) > std::fabs(m_right.Dot(u))) {
    m_direction = m_right.Cross(m_up);
    m_right = m_up.Cross(m_direction);
  } else {
    m_right = m_up.Cross(m_direction);
    m_direction = m_right.Cross(m_up);
  }
  zelmath::Normalize(m_right);
  zelmath::Normalize(m_direction);
  zelmath::Normalize(m_up);
}

// The same scheme with right as the fixed axis; on a tie the direction is recomputed first, from
// the current up.
void CBaseGeometryObject::CalculateOrientationMatrixRight() {
  Vec3 r = m_right;
  zelmath::Normalize(r);
  if (std::fabs(m_up.Dot(r)) > std::fabs(m_direction.Dot(r))) {
    m_up = m_direction.Cross(m_right);
    m_direction = m_right.Cross(m_up);
  } else {
    m_direction = m_right.Cross(m_up);
    m_up = m_direction.Cross(m_right);
  }
  zelmath::Normalize(m_right);
  zelmath::Normalize(m_direction);
  zelmath::Normalize(m_up);
}

// The direction wins and up is only a hint. Direction (0, 0, 1) with up (0, 1, 1) gives right (1,
// 0, 0) and up (0, 1, 0). There is no branch for parallel inputs, which would make right a zero
// vector, so the two must differ in heading.
void CBaseGeometryObject::CalculateOrientationMatrixDirUp() {
  m_right = m_up.Cross(m_direction);
  m_up = m_direction.Cross(m_right);
  zelmath::Normalize(m_right);
  zelmath::Normalize(m_direction);
  zelmath::Normalize(m_up);
}

// Only row 3 is written; the translate matrix relies on its other rows already being the identity.
// Position (5, 0, 0) with support point (2, 0, 0) gives (3, 0, 0).
void CBaseGeometryObject::UpdateTranslateMatrix() {
  const Vec3 t = m_position - m_opornPoint;
  SetRow(m_locationMatrix, 3, t, 1.0f);
  SetRow(m_translateMatrix, 3, t, 1.0f);
  UpdateTempMatrix();
}

// Location comes first in the product, so the object's own scale, turn and offset apply before the
// parent's. An offset of (1, 0, 0) under a parent that scales by 2 ends up at (2, 0, 0).
void CBaseGeometryObject::UpdateTempMatrix() {
  zelmath::MatrixMultiply(m_tempMatrix, m_locationMatrix, m_worldMatrix);
  m_drawMatrix = m_tempMatrix;
  // Set for 2D objects too, so that the screen matrix still holds a current transform when the 2D
  // step finds no render system.
  m_screenMatrix = m_tempMatrix;
  if (m_object2D) UpdateTempMatrix2D();
}

void CBaseGeometryObject::UpdateTempMatrix2D() {
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render) return;
  m_screenMatrix = ToSpace2D(*render, m_tempMatrix, 0);
  // Depth is flattened for drawing on the screen layer. GetTempMatrix(0) converts anew from the
  // temp matrix and still reports the depth.
  m_screenMatrix.m32 = 0.0f;
}

// ---- position ----

void CBaseGeometryObject::SetPosition(const Vec3& position, int space) {
  if (Is2D(space)) {
    // If there is no render system the old position stays, but the rebuild below runs all the same
    // and reaches any override.
    if (zelcore::CBaseRenderSystem* render = RenderSystem()) m_position = render->Convert2DTo3D(position, space);
    UpdateTranslateMatrix();
  } else if (space == 2) {
    SetPosition3D(position);
  }
}

void CBaseGeometryObject::SetPosition3D(const Vec3& position) {
  m_position = position;
  UpdateTranslateMatrix();
}

void CBaseGeometryObject::SetPositionX(float x, int space) {
  if (Is2D(space)) {
    if (zelcore::CBaseRenderSystem* render = RenderSystem()) m_position.x = render->Convert2DToX3D(x, space);
    UpdateTranslateMatrix();
  } else if (space == 2) {
    SetPositionX3D(x);
  }
}

void CBaseGeometryObject::SetPositionX3D(float x) {
  m_position.x = x;
  UpdateTranslateMatrix();
}

void CBaseGeometryObject::SetPositionY(float y, int space) {
  if (Is2D(space)) {
    // The screen's y runs along world z, so the 2D form writes z, while SetPositionY3D writes the
    // depth coordinate y.
    if (zelcore::CBaseRenderSystem* render = RenderSystem()) m_position.z = render->Convert2DToZ3D(y, space);
    UpdateTranslateMatrix();
  } else if (space == 2) {
    SetPositionY3D(y);
  }
}

void CBaseGeometryObject::SetPositionY3D(float y) {
  m_position.y = y;
  UpdateTranslateMatrix();
}

void CBaseGeometryObject::SetPositionZ(float z, int space) {
  if (Is2D(space)) {
    // Depth needs no conversion, so this works without a render system, unlike the x and y forms.
    m_position.y = z;
    UpdateTranslateMatrix();
  } else if (space == 2) {
    SetPositionZ3D(z);
  }
}

void CBaseGeometryObject::SetPositionZ3D(float z) {
  m_position.z = z;
  UpdateTranslateMatrix();
}

void CBaseGeometryObject::AddPosition(const Vec3& offset, int space) {
  if (Is2D(space)) {
    zelcore::CBaseRenderSystem* render = RenderSystem();
    // Without a render system the offset is added as it stands, as if it were in world units.
    AddPosition3D(render ? render->Convert2DTo3D(offset, space) : offset);
  } else if (space == 2) {
    AddPosition3D(offset);
  }
}

// Ends in the virtual SetPosition3D, as do the three single-axis forms below, so overriding that
// one method catches all these moves.
void CBaseGeometryObject::AddPosition3D(const Vec3& offset) { SetPosition3D(m_position + offset); }

void CBaseGeometryObject::AddPositionX3D(float x) { AddPosition3D(Vec3(x, 0.0f, 0.0f)); }

void CBaseGeometryObject::AddPositionY3D(float y) { AddPosition3D(Vec3(0.0f, y, 0.0f)); }

void CBaseGeometryObject::AddPositionZ3D(float z) { AddPosition3D(Vec3(0.0f, 0.0f, z)); }

// ---- axes ----

void CBaseGeometryObject::SetDirection(const Vec3& direction, int space) {
  if (Is2D(space)) {
    // Only swaps depth and up and keeps the signs, unlike the matrix forms: 2D (0, 1, 0) becomes
    // world (0, 0, 1). GetDirection swaps them back the same way.
    m_direction = Vec3(direction.x, direction.z, direction.y);
    CalculateOrientationMatrixDir();
    UpdateOrientationMatrix();
  } else if (space == 2) {
    SetDirection3D(direction);
  }
}

void CBaseGeometryObject::SetDirection3D(const Vec3& direction) {
  m_direction = direction;
  // The frame has to be squared up before the rebuild, which copies the axis fields into the
  // matrices as they are.
  CalculateOrientationMatrixDir();
  UpdateOrientationMatrix();
}

void CBaseGeometryObject::SetUp3D(const Vec3& up) {
  m_up = up;
  CalculateOrientationMatrixUp();
  UpdateOrientationMatrix();
}

// Answers the position as it was set, with neither the support point subtracted nor the parent's
// world matrix applied. For the final place of the origin, read row 3 of the temp matrix.
Vec3 CBaseGeometryObject::GetPosition(int space) const {
  if (Is2D(space)) {
    zelcore::CBaseRenderSystem* render = RenderSystem();
    return render ? render->Convert3DTo2D(m_position, space) : Vec3();
  }
  return space == 2 ? GetPosition3D() : Vec3();
}

Vec3 CBaseGeometryObject::GetPosition3D() const { return m_position; }

Vec3 CBaseGeometryObject::GetDirection(int space) const {
  if (Is2D(space)) return Vec3(m_direction.x, m_direction.z, m_direction.y);
  return space == 2 ? GetDirection3D() : Vec3();
}

Vec3 CBaseGeometryObject::GetDirection3D() const { return m_direction; }

Vec3 CBaseGeometryObject::GetRight3D() const { return m_right; }

Vec3 CBaseGeometryObject::GetUp3D() const { return m_up; }

// ---- support point ----

void CBaseGeometryObject::SetNewOpornPoint(const Vec3& point, int space, int keep) {
  if (Is2D(space)) {
    if (zelcore::CBaseRenderSystem* render = RenderSystem()) SetNewOpornPoint3D(render->Convert2DTo3D(point, space), keep);
  } else if (space == 2) {
    SetNewOpornPoint3D(point, keep);
  }
}

void CBaseGeometryObject::SetNewOpornPoint3D(const Vec3& point, int keep) {
  if (keep) SetPosition3D(m_opornPoint + m_position - point);
  m_opornPoint = point;
  UpdateTranslateMatrix();
}

Vec3 CBaseGeometryObject::GetOpornPoint(int space) const {
  if (Is2D(space)) {
    zelcore::CBaseRenderSystem* render = RenderSystem();
    return render ? render->Convert3DTo2D(m_opornPoint, space) : Vec3();
  }
  return space == 2 ? GetOpornPoint3D() : Vec3();
}

Vec3 CBaseGeometryObject::GetOpornPoint3D() const { return m_opornPoint; }

void CBaseGeometryObject::SetOrientation3D(const Vec3& direction, const Vec3& up) {
  m_direction = direction;
  m_up = up;
  // Both axes are stored before this call because it derives right from the pair; up may come back
  // changed, the direction only normalised.
  CalculateOrientationMatrixDirUp();
  UpdateOrientationMatrix();
}

void CBaseGeometryObject::GetOrientation3D(Vec3& direction, Vec3& up, Vec3& right) const {
  direction = m_direction;
  up = m_up;
  right = m_right;
}

// ---- scale ----

void CBaseGeometryObject::SetScaleX(float x) {
  m_scale.x = x;
  UpdateScaleMatrix();
}

void CBaseGeometryObject::SetScaleY(float y) {
  m_scale.y = y;
  UpdateScaleMatrix();
}

void CBaseGeometryObject::SetScaleZ(float z) {
  m_scale.z = z;
  UpdateScaleMatrix();
}

void CBaseGeometryObject::SetScale(float x, float y, float z) {
  m_scale = Vec3(x, y, z);
  UpdateScaleMatrix();
}

void CBaseGeometryObject::SetScale(const Vec3& scale) {
  m_scale = scale;
  UpdateScaleMatrix();
}

void CBaseGeometryObject::AddScale(const Vec3& scale) {
  m_scale += scale;
  UpdateScaleMatrix();
}

void CBaseGeometryObject::MultiplyScale(const Vec3& scale) {
  m_scale = Vec3(m_scale.x * scale.x, m_scale.y * scale.y, m_scale.z * scale.z);
  UpdateScaleMatrix();
}

float CBaseGeometryObject::GetScaleX() const { return m_scale.x; }

float CBaseGeometryObject::GetScaleY() const { return m_scale.y; }

float CBaseGeometryObject::GetScaleZ() const { return m_scale.z; }

Vec3 CBaseGeometryObject::GetScale() const { return m_scale; }

// ---- whole matrices ----

void CBaseGeometryObject::SetWorldMatrix3D(const Mat4& world) {
  m_worldMatrix = world;
  UpdateTempMatrix();
}

void CBaseGeometryObject::SetWorldMatrix(const Mat4& world, int space) {
  if (Is2D(space)) {
    // Converted to world form once, on entry; the stored parent matrix is in world units whatever
    // space it was given in.
    if (zelcore::CBaseRenderSystem* render = RenderSystem()) m_worldMatrix = FromSpace2D(*render, world, space);
    UpdateTempMatrix();
  } else if (space == 2) {
    SetWorldMatrix3D(world);
  }
}

void CBaseGeometryObject::SetLocationMatrix3D(const Mat4& location) {
  m_right = Row(location, 0);
  m_up = Row(location, 1);
  m_direction = Row(location, 2);
  m_position = Row(location, 3);
  // The lengths must be read before the rows are normalised, or the scale would come out as 1. A
  // row (0, 0, 3) gives scale z 3 and direction (0, 0, 1). Lengths are not negative, so a mirrored
  // matrix keeps its mirroring in the axes.
  m_scale = Vec3(RowLength(m_right), RowLength(m_up), RowLength(m_direction));
  zelmath::Normalize(m_direction);
  zelmath::Normalize(m_right);
  zelmath::Normalize(m_up);
  UpdateOrientationMatrix();
  // Row 3 was taken as the position, so the support point is subtracted from it here: (5, 0, 0)
  // with support point (2, 0, 0) reads back as (3, 0, 0).
  UpdateTranslateMatrix();
}

void CBaseGeometryObject::SetLocationMatrix(const Mat4& location, int space) {
  if (Is2D(space)) {
    // Axes, position and scale are replaced together or, without a render system, not at all; the
    // rebuilds below then repeat the old state.
    if (zelcore::CBaseRenderSystem* render = RenderSystem()) {
      AxesFrom2D(location, m_right, m_up, m_direction);
      m_position = Vec3(render->Convert2DToX3D(location.m30, space), location.m32,
                        render->Convert2DToZ3D(location.m31, space));
      m_scale = Vec3(1.0f, 1.0f, 1.0f);
      zelmath::Normalize(m_direction);
      zelmath::Normalize(m_right);
      zelmath::Normalize(m_up);
    }
    UpdateOrientationMatrix();
    UpdateTranslateMatrix();
  } else if (space == 2) {
    SetLocationMatrix3D(location);
  }
}

// Row lengths are thrown away and the object's scale stays, so a scaled matrix passed in here
// changes only the headings.
void CBaseGeometryObject::SetOrientationMatrix3D(const Mat4& orientation) {
  m_right = Row(orientation, 0);
  m_up = Row(orientation, 1);
  m_direction = Row(orientation, 2);
  zelmath::Normalize(m_right);
  zelmath::Normalize(m_up);
  zelmath::Normalize(m_direction);
  UpdateOrientationMatrix();
}

void CBaseGeometryObject::SetOrientationMatrix(const Mat4& orientation, int space) {
  if (Is2D(space)) {
    // No translation is involved, so no render system is needed and spaces 0 and 1 give the same
    // result.
    AxesFrom2D(orientation, m_right, m_up, m_direction);
    zelmath::Normalize(m_right);
    zelmath::Normalize(m_up);
    zelmath::Normalize(m_direction);
    UpdateOrientationMatrix();
  } else if (space == 2) {
    SetOrientationMatrix3D(orientation);
  }
}

// Only row 3 is read; axes in the given matrix are ignored. The support point is still subtracted
// in the rebuild.
void CBaseGeometryObject::SetTranslateMatrix3D(const Mat4& translate) {
  m_position = Row(translate, 3);
  UpdateTranslateMatrix();
}

void CBaseGeometryObject::SetTranslateMatrix(const Mat4& translate, int space) {
  if (Is2D(space)) {
    if (zelcore::CBaseRenderSystem* render = RenderSystem())
      m_position = Vec3(render->Convert2DToX3D(translate.m30, space), translate.m32,
                        render->Convert2DToZ3D(translate.m31, space));
    UpdateTranslateMatrix();
  } else if (space == 2) {
    SetTranslateMatrix3D(translate);
  }
}

// ---- matrix getters ----

Mat4 CBaseGeometryObject::GetWorldMatrix3D() const { return m_worldMatrix; }

void CBaseGeometryObject::GetWorldMatrix3D(Mat4& out) const { out = m_worldMatrix; }

Mat4 CBaseGeometryObject::GetWorldMatrix(int space) const {
  if (space == 2) return GetWorldMatrix3D();
  zelcore::CBaseRenderSystem* render = Is2D(space) ? RenderSystem() : nullptr;
  return render ? ToSpace2D(*render, m_worldMatrix, space) : ZeroMatrix();
}

void CBaseGeometryObject::GetWorldMatrix(Mat4& out, int space) const {
  if (space == 2) return GetWorldMatrix3D(out);
  if (zelcore::CBaseRenderSystem* render = Is2D(space) ? RenderSystem() : nullptr)
    out = ToSpace2D(*render, m_worldMatrix, space);
}

Mat4 CBaseGeometryObject::GetTempMatrix3D() const { return m_tempMatrix; }

void CBaseGeometryObject::GetTempMatrix3D(Mat4& out) const { out = m_tempMatrix; }

// Built from the 3D matrix on each call, not read from the stored screen matrix, so it works for
// objects without the 2D flag and for either 2D space.
Mat4 CBaseGeometryObject::GetTempMatrix(int space) const {
  if (space == 2) return GetTempMatrix3D();
  zelcore::CBaseRenderSystem* render = Is2D(space) ? RenderSystem() : nullptr;
  return render ? ToSpace2D(*render, m_tempMatrix, space) : ZeroMatrix();
}

void CBaseGeometryObject::GetTempMatrix(Mat4& out, int space) const {
  if (space == 2) return GetTempMatrix3D(out);
  if (zelcore::CBaseRenderSystem* render = Is2D(space) ? RenderSystem() : nullptr)
    out = ToSpace2D(*render, m_tempMatrix, space);
}

Mat4 CBaseGeometryObject::GetLocationMatrix3D() const { return m_locationMatrix; }

void CBaseGeometryObject::GetLocationMatrix3D(Mat4& out) const { out = m_locationMatrix; }

Mat4 CBaseGeometryObject::GetLocationMatrix(int space) const {
  if (space == 2) return GetLocationMatrix3D();
  zelcore::CBaseRenderSystem* render = Is2D(space) ? RenderSystem() : nullptr;
  return render ? ToSpace2D(*render, m_locationMatrix, space) : ZeroMatrix();
}

void CBaseGeometryObject::GetLocationMatrix(Mat4& out, int space) const {
  if (space == 2) return GetLocationMatrix3D(out);
  if (zelcore::CBaseRenderSystem* render = Is2D(space) ? RenderSystem() : nullptr)
    out = ToSpace2D(*render, m_locationMatrix, space);
}

Mat4 CBaseGeometryObject::GetOrientationMatrix3D() const { return m_orientationMatrix; }

void CBaseGeometryObject::GetOrientationMatrix3D(Mat4& out) const { out = m_orientationMatrix; }

// An orientation has no translation to convert, so the row swap alone is the whole 2D form.
Mat4 CBaseGeometryObject::GetOrientationMatrix(int space) const {
  if (space == 2) return GetOrientationMatrix3D();
  return Is2D(space) ? Rows2D(m_orientationMatrix) : ZeroMatrix();
}

void CBaseGeometryObject::GetOrientationMatrix(Mat4& out, int space) const {
  if (space == 2) return GetOrientationMatrix3D(out);
  if (Is2D(space)) out = Rows2D(m_orientationMatrix);
}

Mat4 CBaseGeometryObject::GetTranslateMatrix3D() const { return m_translateMatrix; }

void CBaseGeometryObject::GetTranslateMatrix3D(Mat4& out) const { out = m_translateMatrix; }

Mat4 CBaseGeometryObject::GetTranslateMatrix(int space) const {
  if (space == 2) return GetTranslateMatrix3D();
  // The out form leaves its argument untouched when it cannot answer, so starting from zeros gives
  // this form its failure value.
  Mat4 out = ZeroMatrix();
  GetTranslateMatrix(out, space);
  return out;
}

void CBaseGeometryObject::GetTranslateMatrix(Mat4& out, int space) const {
  if (space == 2) return GetTranslateMatrix3D(out);
  zelcore::CBaseRenderSystem* render = Is2D(space) ? RenderSystem() : nullptr;
  if (!render) return;
  const Mat4& t = m_translateMatrix;
  // The axis rows of a translation are the identity, which the 2D row swap maps to itself, so only
  // row 3 has to be converted.
  out = Mat4::Translation(render->Convert3DToX2D(t.m30, space), render->Convert3DToY2D(t.m32, space), t.m31);
}

// ---- turns ----

void CBaseGeometryObject::Rotate2D(float angle) { RotateAxisZ(angle); }

// The axis is in the same coordinates as the stored axes, not relative to the object's frame. All
// three axes turn together, which keeps the angles between them.
void CBaseGeometryObject::RotateAxis(const Vec3& axis, float angle) {
  // An exact zero also skips the normalising and the rebuild, so overrides of the rebuilds are not
  // called.
  if (angle == 0.0f) return;
  Mat4 r;
  zelmath::MatrixRotationAxis(r, axis.x, axis.y, axis.z, angle);
  m_direction = r.TransformDirection(m_direction);
  m_up = r.TransformDirection(m_up);
  m_right = r.TransformDirection(m_right);
  zelmath::Normalize(m_direction);
  zelmath::Normalize(m_up);
  zelmath::Normalize(m_right);
  UpdateOrientationMatrix();
}

// The direction is the turning axis and would not move, so only right and up are turned.
// Normalising them stops rounding errors in length from building up over many small turns.
void CBaseGeometryObject::RotateAxisZ(float angle) {
  if (angle == 0.0f) return;
  Mat4 r;
  zelmath::MatrixRotationAxis(r, m_direction.x, m_direction.y, m_direction.z, angle);
  m_right = r.TransformDirection(m_right);
  m_up = r.TransformDirection(m_up);
  zelmath::Normalize(m_right);
  zelmath::Normalize(m_up);
  UpdateOrientationMatrix();
}

void CBaseGeometryObject::RotateAxisY(float angle) {
  if (angle == 0.0f) return;
  Mat4 r;
  zelmath::MatrixRotationAxis(r, m_up.x, m_up.y, m_up.z, angle);
  m_right = r.TransformDirection(m_right);
  m_direction = r.TransformDirection(m_direction);
  zelmath::Normalize(m_right);
  zelmath::Normalize(m_direction);
  UpdateOrientationMatrix();
}

void CBaseGeometryObject::RotateAxisX(float angle) {
  if (angle == 0.0f) return;
  Mat4 r;
  zelmath::MatrixRotationAxis(r, m_right.x, m_right.y, m_right.z, angle);
  m_up = r.TransformDirection(m_up);
  m_direction = r.TransformDirection(m_direction);
  zelmath::Normalize(m_up);
  zelmath::Normalize(m_direction);
  UpdateOrientationMatrix();
}

void CBaseGeometryObject::SetAngleAxisZ(float angle) {
  Mat4 r;
  zelmath::MatrixRotationAxis(r, m_direction.x, m_direction.y, m_direction.z, angle);
  // Row 1 of a rotation matrix is the reference axis (0, 1, 0) after the turn. The result
  // therefore does not add to earlier turns, and an angle of 0 is not skipped: it sets up to (0,
  // 1, 0).
  m_up = Row(r, 1);
  CalculateOrientationMatrixUp();
  UpdateOrientationMatrix();
}

void CBaseGeometryObject::SetAngleAxisY(float angle) {
  Mat4 r;
  zelmath::MatrixRotationAxis(r, m_up.x, m_up.y, m_up.z, angle);
  // Row 2 is the reference axis (0, 0, 1) after the turn about the current up. The frame is then
  // rebuilt around that direction, so up may shift to stay perpendicular.
  m_direction = Row(r, 2);
  CalculateOrientationMatrixDir();
  UpdateOrientationMatrix();
}

void CBaseGeometryObject::SetAngleAxisX(float angle) {
  Mat4 r;
  zelmath::MatrixRotationAxis(r, m_right.x, m_right.y, m_right.z, angle);
  m_direction = Row(r, 2);
  m_up = Row(r, 1);
  // Both axes come from one rotation matrix and are perpendicular to each other, which is what
  // this calculation needs.
  CalculateOrientationMatrixDirUp();
  UpdateOrientationMatrix();
}

float CBaseGeometryObject::GetAngleAxisZ() const { return 0.0f; }

float CBaseGeometryObject::GetAngleAxisY() const {
  float x = 0.0f;
  // Dividing by the length brings x into the range asin accepts, and the zero test avoids dividing
  // by 0. Direction (1, 0, 0) gives about -1.571 and (0, 0, 1) gives 0. The result stays within a
  // quarter turn either way, so (0, 0, -1) gives 0 as well.
  if (!m_direction.IsZero()) x = m_direction.x / RowLength(m_direction);
  return float(-std::asin(double(x)));
}

float CBaseGeometryObject::GetAngleAxisX() const { return 0.0f; }

void CBaseGeometryObject::RotateWorld2D(float angle) { RotateWorldAxisZ(angle); }

namespace {
// The world turn shared by the four RotateWorld forms: axes and position (about the origin).
void TurnAboutWorld(const Mat4& r, Vec3& direction, Vec3& up, Vec3& right, Vec3& position) {
  direction = r.TransformDirection(direction);
  up = r.TransformDirection(up);
  right = r.TransformDirection(right);
  // The position is turned as a point and so circles the origin at a constant distance. The
  // support point is not turned; it is subtracted afterwards in the translate rebuild.
  position = r.TransformPoint(position);
  zelmath::Normalize(direction);
  zelmath::Normalize(up);
  zelmath::Normalize(right);
}
}  // namespace

void CBaseGeometryObject::RotateWorldAxisZ(float angle) {
  if (angle == 0.0f) return;
  Mat4 r;
  TurnAboutWorld(zelmath::MatrixRotationZ(r, angle), m_direction, m_up, m_right, m_position);
  // Axes and position have both changed, so both rebuilds are needed. The temp matrix is computed
  // twice, and after the first call it still holds the old translation.
  UpdateOrientationMatrix();
  UpdateTranslateMatrix();
}

void CBaseGeometryObject::RotateWorldAxisY(float angle) {
  if (angle == 0.0f) return;
  Mat4 r;
  TurnAboutWorld(zelmath::MatrixRotationY(r, angle), m_direction, m_up, m_right, m_position);
  UpdateOrientationMatrix();
  UpdateTranslateMatrix();
}

void CBaseGeometryObject::RotateWorldAxisX(float angle) {
  if (angle == 0.0f) return;
  Mat4 r;
  TurnAboutWorld(zelmath::MatrixRotationX(r, angle), m_direction, m_up, m_right, m_position);
  UpdateOrientationMatrix();
  UpdateTranslateMatrix();
}

void CBaseGeometryObject::RotateWorldAxis(const Vec3& axis, float angle) {
  if (angle == 0.0f) return;
  Mat4 r;
  TurnAboutWorld(zelmath::MatrixRotationAxis(r, axis.x, axis.y, axis.z, angle), m_direction, m_up, m_right,
                 m_position);
  UpdateOrientationMatrix();
  UpdateTranslateMatrix();
}

// ---- 2D flag and saved position ----

void CBaseGeometryObject::SetRender2D(int render2D) { m_render2D = render2D; }

// This flag does not influence the matrices here; whether the screen matrix takes its pixel form
// depends on m_object2D.
int CBaseGeometryObject::GetRender2D() const { return m_render2D; }

Vec3* CBaseGeometryObject::SavedPosition() {
  if (!m_savePos) m_savePos.reset(new (std::nothrow) Vec3(m_position));
  return m_savePos.get();
}

void CBaseGeometryObject::SavePos() {
  if (Vec3* saved = SavedPosition()) *saved = m_position;
}

void CBaseGeometryObject::SavePosX() {
  // The first save of a single coordinate stores the other two as well. At (1, 2, 3) it keeps (1,
  // 2, 3); a later call at (7, 8, 9) changes that to (7, 2, 3).
  if (Vec3* saved = SavedPosition()) saved->x = m_position.x;
}

void CBaseGeometryObject::SavePosY() {
  if (Vec3* saved = SavedPosition()) saved->y = m_position.y;
}

void CBaseGeometryObject::SavePosZ() {
  if (Vec3* saved = SavedPosition()) saved->z = m_position.z;
}

void CBaseGeometryObject::LoadPos() {
  // The saved value is kept after loading, so it can be restored again. The move goes through
  // SetPosition3D and rebuilds the matrices.
  if (m_savePos) SetPosition3D(*m_savePos);
}

void CBaseGeometryObject::LoadPosX() {
  // Restores x alone; y and z stay where the object is now.
  if (m_savePos) SetPositionX3D(m_savePos->x);
}

void CBaseGeometryObject::LoadPosY() {
  if (m_savePos) SetPositionY3D(m_savePos->y);
}

void CBaseGeometryObject::LoadPosZ() {
  if (m_savePos) SetPositionZ3D(m_savePos->z);
}

Vec3 CBaseGeometryObject::GetSavePos() const { return m_savePos ? *m_savePos : m_position; }

float CBaseGeometryObject::GetSavePosX() const { return GetSavePos().x; }

float CBaseGeometryObject::GetSavePosY() const { return GetSavePos().y; }

float CBaseGeometryObject::GetSavePosZ() const { return GetSavePos().z; }

bool CBaseGeometryObject::IsSavePos() const { return !m_savePos; }

}  // namespace zelgame
