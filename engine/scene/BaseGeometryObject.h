// zelgame::CBaseGeometryObject: an object with a place. It keeps a position, a support point
// (subtracted from the position to place the origin), the right, up and direction axes, a scale
// and a parent transform (the world matrix), and rebuilds at once, with no dirty flags, the
// matrices that follow from them:
//   orientation  the three axes without scale;
//   location     the scaled axes in rows 0 to 2, position - support point in row 3;
//   translate    the identity with position - support point in row 3;
//   temp         location * world, the complete transform;
//   draw         the temp matrix, which 3D objects bind when they draw;
//   screen       the temp matrix, or for a 2D object its form in screen pixels.
// Every setter and getter of place and orientation also comes in a form that takes a space:
// 0 screen pixels, 1 2D design units, 2 world units (x across, y depth, z up). The 2D forms
// swap the world's depth and up axes and go through the render system's conversions; without
// a render system they leave the place alone and answer zeros. Any other space makes a setter
// do nothing and a getter answer zeros.
//
// Slots 32 to 138 follow the 32 of CBaseObject, in this order. Every internal call from one
// slot to another goes through the virtual table, so an override (UpdateTempMatrix,
// SetPosition3D, SetWorldMatrix3D, ...) is reached from every operation that ends in it.
// Overloaded slots hide each other in a derived class that overrides one of them: bring the
// others back with a using-declaration. Main thread only.
#pragma once

#include <memory>

#include "core/Mat4.h"
#include "core/Vec3.h"
#include "scene/BaseObject.h"

namespace zelcore {
class CBaseRenderSystem;
}

namespace zelgame {

class CBaseGeometryObject : public CBaseObject {
 public:
  typedef zelmath::Vec3<float> Vec3;
  typedef zelmath::Mat4<float> Mat4;

  // object2D nonzero: the object belongs to the 2D screen layer and its screen matrix holds the
  // temp matrix in screen pixels (when a render system exists).
  explicit CBaseGeometryObject(int object2D = 0);
  // Place, axes, scale, world matrix, both flags and the saved position; the other matrices are
  // rebuilt from them.
  CBaseGeometryObject(const CBaseGeometryObject& other);
  // The same values; the matrices are rebuilt before the flags are taken, so the screen matrix
  // keeps the target's former 2D form until the next update.
  CBaseGeometryObject& operator=(const CBaseGeometryObject& other);
  // Calls this class's own Release.
  ~CBaseGeometryObject() override;

  // ---- slots of the object base ----
 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  HRESULT ReInit() override;
  // Drops the saved position and puts place, axes, scale and all seven matrices back to their
  // defaults without rebuilding; 0.
  HRESULT Release(int mode) override;
  // Place, axes and scale back to their defaults, world and screen matrices the identity, and
  // the rest rebuilt.
  void LoadTransformForMesh() override;
  void SetAlpha(float alpha) override;
  void Stop(int mode) override;
  // Frame 0: the object-space box; 2: transformed by the location matrix; any other: by the
  // temp matrix (corners not re-sorted).
  zelmath::AABBox3<float> GetAABBox(int frame) override;
  // The box of GetAABBox(frame) as a rectangle in the space: world x and z for space 2; for
  // spaces 0 and 1 the box's place in that space, or with frame 0 its size (in pixels, the
  // scale members then KH and KW); any other space the default rectangle.
  zelmath::Rect2<float> GetRect(int space, int frame) override;

  // ---- slots 32 to 138 ----
 protected:
  // 32 to 40: the rebuilds; each ends in UpdateTempMatrix.
  virtual void UpdateScaleMatrix();
  virtual void UpdateOrientationMatrix();
  // Orthonormal frame around the direction, up or right axis, or from direction and up.
  virtual void CalculateOrientationMatrixDir();
  virtual void CalculateOrientationMatrixUp();
  virtual void CalculateOrientationMatrixRight();
  virtual void CalculateOrientationMatrixDirUp();
  virtual void UpdateTranslateMatrix();
  virtual void UpdateTempMatrix();
  virtual void UpdateTempMatrix2D();

 public:
  // 41 to 53: position. In a 2D space the vector is (x, y, depth).
  virtual void SetPosition(const Vec3& position, int space);
  virtual void SetPosition3D(const Vec3& position);
  virtual void SetPositionX(float x, int space);
  virtual void SetPositionX3D(float x);
  // In a 2D space: the screen's y, world z.
  virtual void SetPositionY(float y, int space);
  virtual void SetPositionY3D(float y);
  // In a 2D space: the depth, world y, taken as it comes.
  virtual void SetPositionZ(float z, int space);
  virtual void SetPositionZ3D(float z);
  // In a 2D space the vector is converted as a point (offsets included) and added.
  virtual void AddPosition(const Vec3& offset, int space);
  virtual void AddPosition3D(const Vec3& offset);
  virtual void AddPositionX3D(float x);
  virtual void AddPositionY3D(float y);
  virtual void AddPositionZ3D(float z);
  // 54 to 56: the axes, rebuilt into a frame around the one that is set.
  virtual void SetDirection(const Vec3& direction, int space);
  virtual void SetDirection3D(const Vec3& direction);
  virtual void SetUp3D(const Vec3& up);
  // 57 to 62
  virtual Vec3 GetPosition(int space) const;
  virtual Vec3 GetPosition3D() const;
  virtual Vec3 GetDirection(int space) const;
  virtual Vec3 GetDirection3D() const;
  virtual Vec3 GetRight3D() const;
  virtual Vec3 GetUp3D() const;
  // 63 to 66: the support point. keep nonzero: the position moves so that the object stays
  // where it was drawn.
  virtual void SetNewOpornPoint(const Vec3& point, int space, int keep);
  virtual void SetNewOpornPoint3D(const Vec3& point, int keep);
  virtual Vec3 GetOpornPoint(int space) const;
  virtual Vec3 GetOpornPoint3D() const;
  // 67, 68
  virtual void SetOrientation3D(const Vec3& direction, const Vec3& up);
  virtual void GetOrientation3D(Vec3& direction, Vec3& up, Vec3& right) const;
  // 69 to 79: scale along right, up and direction.
  virtual void SetScaleX(float x);
  virtual void SetScaleY(float y);
  virtual void SetScaleZ(float z);
  virtual void SetScale(float x, float y, float z);
  virtual void SetScale(const Vec3& scale);
  virtual void AddScale(const Vec3& scale);
  virtual void MultiplyScale(const Vec3& scale);
  virtual float GetScaleX() const;
  virtual float GetScaleY() const;
  virtual float GetScaleZ() const;
  virtual Vec3 GetScale() const;
  // 80 to 87: whole matrices.
  virtual void SetWorldMatrix3D(const Mat4& world);
  virtual void SetWorldMatrix(const Mat4& world, int space);
  // Axes, scale (the row lengths) and position from the matrix; the support point stays.
  virtual void SetLocationMatrix3D(const Mat4& location);
  // The 2D form keeps the rows' lengths out of the scale: the scale becomes (1, 1, 1).
  virtual void SetLocationMatrix(const Mat4& location, int space);
  // The rows become the axes, normalised but not made perpendicular.
  virtual void SetOrientationMatrix3D(const Mat4& orientation);
  virtual void SetOrientationMatrix(const Mat4& orientation, int space);
  // The position from row 3.
  virtual void SetTranslateMatrix3D(const Mat4& translate);
  virtual void SetTranslateMatrix(const Mat4& translate, int space);
  // 88 to 107: each matrix as a copy and into the caller's matrix, in 3D and in a space. A 2D
  // form without a render system, or a space other than 0 to 2, answers the zero matrix as a
  // copy and leaves the caller's matrix untouched.
  virtual Mat4 GetWorldMatrix3D() const;
  virtual void GetWorldMatrix3D(Mat4& out) const;
  virtual Mat4 GetWorldMatrix(int space) const;
  virtual void GetWorldMatrix(Mat4& out, int space) const;
  virtual Mat4 GetTempMatrix3D() const;
  virtual void GetTempMatrix3D(Mat4& out) const;
  virtual Mat4 GetTempMatrix(int space) const;
  virtual void GetTempMatrix(Mat4& out, int space) const;
  virtual Mat4 GetLocationMatrix3D() const;
  virtual void GetLocationMatrix3D(Mat4& out) const;
  virtual Mat4 GetLocationMatrix(int space) const;
  virtual void GetLocationMatrix(Mat4& out, int space) const;
  virtual Mat4 GetOrientationMatrix3D() const;
  virtual void GetOrientationMatrix3D(Mat4& out) const;
  // Needs no render system.
  virtual Mat4 GetOrientationMatrix(int space) const;
  virtual void GetOrientationMatrix(Mat4& out, int space) const;
  virtual Mat4 GetTranslateMatrix3D() const;
  virtual void GetTranslateMatrix3D(Mat4& out) const;
  virtual Mat4 GetTranslateMatrix(int space) const;
  virtual void GetTranslateMatrix(Mat4& out, int space) const;
  // 108 to 123: turns (radians). The RotateAxis forms turn the frame about the object's own
  // axes and leave the position; the RotateWorld forms turn frame and position about world
  // axes through the origin. A turn by 0 does nothing. The SetAngle forms build the frame anew
  // from the reference axes turned about one current axis.
  virtual void Rotate2D(float angle);
  virtual void RotateAxis(const Vec3& axis, float angle);
  virtual void RotateAxisZ(float angle);
  virtual void RotateAxisY(float angle);
  virtual void RotateAxisX(float angle);
  virtual void SetAngleAxisZ(float angle);
  virtual void SetAngleAxisY(float angle);
  virtual void SetAngleAxisX(float angle);
  // 0.
  virtual float GetAngleAxisZ() const;
  // The turn about up: -asin of the direction's x over its length; 0 for a zero direction.
  virtual float GetAngleAxisY() const;
  // 0.
  virtual float GetAngleAxisX() const;
  virtual void RotateWorld2D(float angle);
  virtual void RotateWorldAxisZ(float angle);
  virtual void RotateWorldAxisY(float angle);
  virtual void RotateWorldAxisX(float angle);
  virtual void RotateWorldAxis(const Vec3& axis, float angle);
  // 124, 125: derived classes draw through the 2D path while it is set.
  virtual void SetRender2D(int render2D);
  virtual int GetRender2D() const;
  // 126 to 138: one saved position, created by the first Save call. Without one, LoadPos does
  // nothing and GetSavePos answers the current position.
  virtual void SavePos();
  virtual void SavePosX();
  virtual void SavePosY();
  virtual void SavePosZ();
  virtual void LoadPos();
  virtual void LoadPosX();
  virtual void LoadPosY();
  virtual void LoadPosZ();
  virtual Vec3 GetSavePos() const;
  virtual float GetSavePosX() const;
  virtual float GetSavePosY() const;
  virtual float GetSavePosZ() const;
  // True when no position is saved.
  virtual bool IsSavePos() const;

  // ---- outside the virtual table ----
  const Mat4& GetDrawMatrix() const { return m_drawMatrix; }
  const Mat4& GetScreenMatrix() const { return m_screenMatrix; }
  int GetObject2D() const { return m_object2D; }

  // The 2D form of a world matrix in a 2D space (0 or 1): depth and up swapped, up turned into
  // the screen's downward y, the translation converted into the space. And back.
  static Mat4 ToSpace2D(zelcore::CBaseRenderSystem& render, const Mat4& world, int space);
  static Mat4 FromSpace2D(zelcore::CBaseRenderSystem& render, const Mat4& matrix, int space);

 protected:
  Vec3 m_opornPoint;
  std::unique_ptr<Vec3> m_savePos;
  Vec3 m_position;
  Vec3 m_right{1.0f, 0.0f, 0.0f};
  Vec3 m_direction{0.0f, 0.0f, 1.0f};
  Vec3 m_up{0.0f, 1.0f, 0.0f};
  Vec3 m_scale{1.0f, 1.0f, 1.0f};
  Mat4 m_locationMatrix;
  Mat4 m_tempMatrix;
  Mat4 m_drawMatrix;
  Mat4 m_screenMatrix;
  Mat4 m_worldMatrix;
  Mat4 m_orientationMatrix;
  Mat4 m_translateMatrix;
  int32_t m_render2D = 0;
  int32_t m_object2D = 0;

 private:
  // The saved position, made from the current one when there is none; null when it cannot be
  // allocated.
  Vec3* SavedPosition();
  void ResetTransform();
};

}  // namespace zelgame
