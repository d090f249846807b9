// zelgame::CCamera: the scene camera. It holds an eye position and orientation, the fields of
// view, near and far distances and the wide-screen coefficients, and turns them into a view
// matrix and two projection matrices (with and without the wide coefficients) in UpdateMatrix:
// a setter only flags its group, so between a setter and the next update the matrices are those
// of the previous update. The matrices are the device's own (row vectors, depth 0 to 1) and go
// to the render system as they are. It also converts points between the world and screen
// pixels of the render system's mode; without a render system those answer zeros. The camera
// is an object, not a geometry object: its slots 32 to 61 follow the object base's. Main
// thread only.
#pragma once

#include <cstdint>

#include "core/Mat4.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "scene/BaseObject.h"

namespace zelgame {

enum EProjectionType : int32_t {
  PROJECTION_ORTHOGRAPHIC = 0,
  PROJECTION_PERSPECTIVE = 1,
};

class CCamera : public CBaseObject {
 public:
  typedef zelmath::Vec2<float> Vec2;
  typedef zelmath::Vec3<float> Vec3;
  typedef zelmath::Mat4<float> Mat4;

  CCamera() = default;

  // ---- slots of the object base ----
  using CBaseObject::Load;
  // Reads nothing; 0. The form with a path still reads the common attributes.
  HRESULT Load(TiXmlElement* element, uint32_t flags) override;
  HRESULT Render() override;
  // UpdateMatrix; 0.
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT ReInit() override;
  // The camera owns nothing; 0.
  HRESULT Release(int mode) override;

  // ---- slots 32 to 61 ----
  // 32 to 38: the projection group. Any type but orthographic and perspective builds nothing.
  // Orthographic fields of view are the view volume's size in world units, perspective ones
  // are angles in degrees.
  virtual void SetProjectionType(EProjectionType type);
  virtual void SetFovY(float fov);
  virtual void SetFovX(float fov);
  virtual void SetNearDist(float distance);
  virtual void SetFarDist(float distance);
  virtual void SetWideKoef(float x, float y);
  // Stored for the owner; a code equal to the stored one flags nothing.
  virtual void SetOrientationScreen(uint32_t orientation);
  // 39 to 46
  virtual EProjectionType GetProjectionType() const;
  virtual float GetFovY() const;
  virtual float GetFovX() const;
  virtual float GetNearDist() const;
  virtual float GetFarDist() const;
  virtual float GetWideKoefX() const;
  virtual float GetWideKoefY() const;
  virtual uint32_t GetOrientationScreen() const;
  // 47, 48: the view group; a null pointer leaves its vector.
  virtual void SetDirection(const Vec3* direction, const Vec3* up);
  virtual void SetPosition(const Vec3* position);
  // 49 to 52. Right is (1, 0, 0) whatever the view: the camera neither reads nor changes it.
  virtual Vec3 GetDirection() const;
  virtual Vec3 GetUp() const;
  virtual Vec3 GetRight() const;
  virtual Vec3 GetPosition() const;
  // 53, 54: valid while the camera lives, always showing the latest update. wide nonzero: the
  // projection with the wide coefficients; 0: the plain one.
  virtual const Mat4* GetProjectionMatrix(int wide) const;
  virtual const Mat4* GetViewMatrix() const;
  // 55 to 60: conversions between screen pixels and the world. Their int has the opposite sense
  // of GetProjectionMatrix's: nonzero means without the wide coefficients. The screen point is
  // taken at depth 0 of the device space, and no form divides by the homogeneous coordinate,
  // so they are exact for orthographic projections only. The Ortho forms use an orthographic
  // volume of the render system's 2D field of view (or of the given width and height) in place
  // of the camera's projection.
  virtual Vec3 OrthoScreenToWorld(const Vec2& screen, int plain);
  virtual Vec3 OrthoScreenToWorld(float width, float height, const Vec2& screen, int plain);
  virtual Vec3 ScreenToWorld(const Vec2& screen, int plain);
  virtual Vec2 WorldToOrthoScreen(const Vec3& world, int plain);
  virtual Vec2 WorldToOrthoScreen(float width, float height, const Vec3& world, int plain);
  virtual Vec2 WorldToScreen(const Vec3& world, int plain);
  // 61: rebuilds the flagged matrices and clears both flags.
  virtual void UpdateMatrix();

 protected:
  void UpdateView();
  void UpdateProject();

  bool m_projectionChanged = false;
  bool m_viewChanged = false;
  Vec3 m_right{1.0f, 0.0f, 0.0f};
  Vec3 m_up{0.0f, 1.0f, 0.0f};
  Vec3 m_direction{0.0f, 0.0f, 1.0f};
  Vec3 m_position;
  Mat4 m_view;
  Mat4 m_projection;
  Mat4 m_projectionPlain;
  float m_fovY = 0.0f;
  float m_fovX = 0.0f;
  float m_near = 1.0f;
  float m_far = 100.0f;
  float m_wideX = 1.0f;
  float m_wideY = 1.0f;
  uint32_t m_orientationScreen = 0;
  EProjectionType m_projectionType = PROJECTION_ORTHOGRAPHIC;

 private:
  // The screen point through the inverses of `projection` and of the view.
  Vec3 Unproject(const Mat4& projection, const Vec2& screen, float screenWidth, float screenHeight) const;
};

}  // namespace zelgame
