/*
 * Holds a camera's view and projection parameters, turns them into matrices and converts points
 * between screen and world. The setters only store values and raise a changed flag; UpdateMatrix,
 * which Update calls, rebuilds what is flagged. Until then the matrix getters and the conversions
 * work with the matrices built last. Two projections are kept side by side, one with the wide
 * factors applied and one plain, and the conversions choose between them by their last argument.
 */
#include "scene/Camera.h"

#include <cmath>

#include "render/BaseRenderSystem.h"
#include "scene/MatrixRoutines.h"

namespace zelgame {

namespace {

// Degrees to radians as the projection has always taken them.
const float kRadiansPerDegree = 0.017453292f;

// An orthographic volume of w by h between the near and far distances.
zelmath::Mat4<float> Orthographic(float w, float h, float n, float f) {
  // Depth runs from 0 at the near distance to 1 at the far one: with n = 1 and f = 101, m22 is
  // 0.01 and m32 is -0.01, so depth 101 gives 1.01 - 0.01 = 1. The sizes must not be zero, nor n
  // equal f, as all of them end up in divisors.
  zelmath::Mat4<float> m;
  m.m00 = 2.0f / w;
  m.m11 = 2.0f / h;
  m.m22 = 1.0f / (f - n);
  m.m32 = -n / (f - n);
  return m;
}

}  // namespace

HRESULT CCamera::Load(TiXmlElement* element, uint32_t flags) {
  (void)element;
  (void)flags;
  return 0;
}

HRESULT CCamera::Render() { return 0; }

HRESULT CCamera::Update(float frameTime, CMouseCursor* cursor) {
  (void)frameTime;
  (void)cursor;
  UpdateMatrix();
  return 0;
}

HRESULT CCamera::ReInit() { return 0; }

HRESULT CCamera::Release(int mode) {
  (void)mode;
  return 0;
}

// ---- projection group ----

void CCamera::SetProjectionType(EProjectionType type) {
  m_projectionType = type;
  m_projectionChanged = true;
}

void CCamera::SetFovY(float fov) {
  m_fovY = fov;
  m_projectionChanged = true;
}

void CCamera::SetFovX(float fov) {
  m_fovX = fov;
  m_projectionChanged = true;
}

void CCamera::SetNearDist(float distance) {
  m_near = distance;
  m_projectionChanged = true;
}

void CCamera::SetFarDist(float distance) {
  m_far = distance;
  m_projectionChanged = true;
}

void CCamera::SetWideKoef(float x, float y) {
  m_wideX = x;
  m_wideY = y;
  m_projectionChanged = true;
}

void CCamera::SetOrientationScreen(uint32_t orientation) {
  // Unlike the other projection setters, this one raises no flag when the value stays the same.
  if (orientation == m_orientationScreen) return;
  m_orientationScreen = orientation;
  m_projectionChanged = true;
}

EProjectionType CCamera::GetProjectionType() const { return m_projectionType; }
float CCamera::GetFovY() const { return m_fovY; }
float CCamera::GetFovX() const { return m_fovX; }
float CCamera::GetNearDist() const { return m_near; }
float CCamera::GetFarDist() const { return m_far; }
float CCamera::GetWideKoefX() const { return m_wideX; }
float CCamera::GetWideKoefY() const { return m_wideY; }
uint32_t CCamera::GetOrientationScreen() const { return m_orientationScreen; }

// ---- view group ----

void CCamera::SetDirection(const Vec3* direction, const Vec3* up) {
  if (direction) {
    m_direction = *direction;
    m_viewChanged = true;
  }
  if (up) {
    m_up = *up;
    m_viewChanged = true;
  }
}

void CCamera::SetPosition(const Vec3* position) {
  if (!position) return;
  m_position = *position;
  m_viewChanged = true;
}

CCamera::Vec3 CCamera::GetDirection() const { return m_direction; }
CCamera::Vec3 CCamera::GetUp() const { return m_up; }
CCamera::Vec3 CCamera::GetRight() const { return m_right; }
CCamera::Vec3 CCamera::GetPosition() const { return m_position; }

// Nonzero picks the matrix with the wide factors, the reverse of the `plain` argument of the
// conversions. The pointer leads to a member, so its contents change with the next rebuild.
const CCamera::Mat4* CCamera::GetProjectionMatrix(int wide) const { return wide ? &m_projection : &m_projectionPlain; }

const CCamera::Mat4* CCamera::GetViewMatrix() const { return &m_view; }

// ---- matrices ----

void CCamera::UpdateMatrix() {
  if (m_viewChanged) UpdateView();
  if (m_projectionChanged) UpdateProject();
  m_viewChanged = false;
  m_projectionChanged = false;
}

void CCamera::UpdateView() { zelmath::MatrixLookTo(m_view, m_position, m_direction, m_up); }

void CCamera::UpdateProject() {
  const float n = m_near, f = m_far;
  // For orthographic projection the two fov values are the width and height of the volume, not
  // angles. A type that is neither of the two leaves both matrices as they were.
  if (m_projectionType == PROJECTION_ORTHOGRAPHIC) {
    m_projection = Orthographic(m_wideX * m_fovX, m_wideY * m_fovY, n, f);
    m_projectionPlain = Orthographic(m_fovX, m_fovY, n, f);
  } else if (m_projectionType == PROJECTION_PERSPECTIVE) {
    // Element (3, 3) keeps the identity's 1.
    auto perspective = [&](Mat4& m, float kx, float ky) {
      m.SetIdentity();
      // The wide factor scales the angle, not its tangent: a fov of 60 degrees with factor 1.5
      // gives a half angle of 45 degrees and an element of 1, while the plain matrix uses 30
      // degrees and gets about 1.73.
      m.m00 = float(1.0 / std::tan(double(kx * m_fovX * 0.5f * kRadiansPerDegree)));
      m.m11 = float(1.0 / std::tan(double(ky * m_fovY * 0.5f * kRadiansPerDegree)));
      m.m22 = f / (f - n);
      m.m23 = 1.0f;
      m.m32 = -n * f / (f - n);
    };
    perspective(m_projection, m_wideX, m_wideY);
    perspective(m_projectionPlain, 1.0f, 1.0f);
  }
}

// ---- conversions ----

CCamera::Vec3 CCamera::Unproject(const Mat4& projection, const Vec2& screen, float w, float h) const {
  Mat4 inverseProjection, inverseView;
  zelmath::Inverse(inverseProjection, projection);
  zelmath::Inverse(inverseView, m_view);
  // Pixel (0, 0) becomes (-1, 1) and pixel (w, h) becomes (1, -1); y is flipped because screen
  // rows count downwards. Depth 0 puts the result on the near plane.
  const Vec3 device(2.0f * screen.x / w - 1.0f, 1.0f - 2.0f * screen.y / h, 0.0f);
  return inverseView.TransformPoint(inverseProjection.TransformPoint(device));
}

CCamera::Vec3 CCamera::ScreenToWorld(const Vec2& screen, int plain) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return Vec3();
  return Unproject(*GetProjectionMatrix(plain ? 0 : 1), screen, float(render->GetModeWidth()),
                   float(render->GetModeHeight()));
}

CCamera::Vec3 CCamera::OrthoScreenToWorld(const Vec2& screen, int plain) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return Vec3();
  return OrthoScreenToWorld(render->GetOrthoFovX(), render->GetOrthoFovY(), screen, plain);
}

// Builds its own orthographic matrix from the given size, so it works whatever projection type the
// camera has. It takes the near and far distances as they stand now, even if UpdateMatrix has not
// run since they were set.
CCamera::Vec3 CCamera::OrthoScreenToWorld(float width, float height, const Vec2& screen, int plain) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return Vec3();
  if (!plain) {
    width *= m_wideX;
    height *= m_wideY;
  }
  return Unproject(Orthographic(width, height, m_near, m_far), screen, float(render->GetModeWidth()),
                   float(render->GetModeHeight()));
}

CCamera::Vec2 CCamera::WorldToOrthoScreen(const Vec3& world, int plain) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return Vec2();
  return WorldToOrthoScreen(render->GetOrthoFovX(), render->GetOrthoFovY(), world, plain);
}

CCamera::Vec2 CCamera::WorldToOrthoScreen(float width, float height, const Vec3& world, int plain) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return Vec2();
  if (!plain) {
    width *= m_wideX;
    height *= m_wideY;
  }
  const float w = float(render->GetModeWidth()), h = float(render->GetModeHeight());
  const Vec3 v = m_view.TransformPoint(world);
  // No projection matrix is needed, as x and y only scale with the volume. With width 200 and a
  // 1000 pixel mode, view x = 50 gives 1000 * (0.5 + 1) * 0.5 = 750.
  return Vec2(w * (v.x * 2.0f / width + 1.0f) * 0.5f, h * (1.0f - v.y * 2.0f / height) * 0.5f);
}

CCamera::Vec2 CCamera::WorldToScreen(const Vec3& world, int plain) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return Vec2();
  const float w = float(render->GetModeWidth()), h = float(render->GetModeHeight());
  // The depth in q is dropped and nothing is clipped, so a point outside the view still gets
  // coordinates and the caller has to test for that itself.
  const Vec3 q = GetProjectionMatrix(plain ? 0 : 1)->TransformPoint(m_view.TransformPoint(world));
  return Vec2(w * (q.x + 1.0f) * 0.5f, h * (1.0f - q.y) * 0.5f);
}

}  // namespace zelgame
