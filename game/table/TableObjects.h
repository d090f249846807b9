// What the table asks of the scene objects it lays cards on and draws with. A layout place is a
// triangle object of the level's layout file; a picture is a static model owned by the card
// model cache. The table, the cards, the flights and the cache only hold these two contracts,
// so the engine's scene objects plug in through a thin adapter each (and tests give their own).
// Failures: getters of an object that has nothing loaded give zero values.
#pragma once

#include <string>

#include "core/AABBox3.h"
#include "core/Mat4.h"
#include "core/Vec3.h"
#include "render/RGBColor.h"


// One layout place: where a tableau card lies, turned which way, and what picks it.
class ITablePlace {
 public:
  virtual ~ITablePlace() = default;
  // The model name of the place's mesh, as the layout file spells it.
  virtual std::wstring GetNameModel() const = 0;
  virtual zelmath::Vec3<float> GetPosition3D() const = 0;
  virtual void SetPosition3D(const zelmath::Vec3<float>& position) = 0;
  virtual zelmath::Vec3<float> GetDirection3D() const = 0;
  virtual void SetDirection3D(const zelmath::Vec3<float>& direction) = 0;
  virtual void SetScaleZ(float scale) = 0;
  // True when the point (table coordinates) lies on the place seen from above.
  virtual bool PickOrthoPointY(const zelmath::Vec3<float>& point) = 0;
  // The bounding box of the place's mesh.
  virtual zelmath::AABBox3<float> GetBox() const = 0;
  // Puts the place back to the height (z) it was loaded at.
  virtual void LoadPosZ() = 0;
  virtual void AddPositionZ3D(float z) = 0;
  // The matrix the place is drawn and picked with on top of its own placing.
  virtual void SetWorldMatrix3D(const zelmath::Mat4<float>& matrix) = 0;
  // Draws the place's triangles (a developer view of the layout).
  virtual void Render() = 0;
};

// One picture the table draws (a card face, a digit, a greeting text).
class ITableModel {
 public:
  virtual ~ITableModel() = default;
  virtual zelmath::Vec3<float> GetPosition3D() const = 0;
  virtual void SetPosition3D(const zelmath::Vec3<float>& position) = 0;
  virtual zelmath::Vec3<float> GetDirection3D() const = 0;
  virtual void SetDirection3D(const zelmath::Vec3<float>& direction) = 0;
  virtual void SetScaleX(float scale) = 0;
  virtual void SetScaleZ(float scale) = 0;
  virtual float GetAlpha() const = 0;
  virtual void SetAlpha(float alpha) = 0;
  virtual void SetRender2D(int render2D) = 0;
  virtual void SetWorldMatrix3D(const zelmath::Mat4<float>& matrix) = 0;
  // The matrix set last (identity before one is set).
  virtual zelmath::Mat4<float> GetWorldMatrix3D() const { return zelmath::Mat4<float>(); }
  virtual void Render() = 0;
  virtual void RenderColor(float alpha, const zelcore::SRGBColor& colour) = 0;
  virtual void RenderAsOverlay(float strength) = 0;
  virtual void RenderShadow(float x, float y, float strength, const zelcore::SRGBColor& colour) = 0;
};


// One particle effect the table plays (shared ones belong to the card model cache).
class ITableEffect {
 public:
  virtual ~ITableEffect() = default;
  virtual void Start(int type, float time) = 0;
  virtual void Stop(int type) = 0;
  virtual void Update(float dt) = 0;
  virtual void SetPosition3D(const zelmath::Vec3<float>& position) = 0;
  // Moves the effect and the particles it has already sent out.
  virtual void SetPosition3DWithParticles(const zelmath::Vec3<float>& position) {
    SetPosition3D(position);
  }
  virtual void SetWorldMatrix3D(const zelmath::Mat4<float>&) {}
  virtual void Render() {}
  // True when the effect has nothing left to show.
  virtual bool IsEffectWorkEnd() const { return true; }
  // False for an effect that can never end by itself (waiting for it would never finish).
  virtual bool CanEnd() const { return true; }
};

// The mouse cursor the level scene hands the table each frame (null when a window took the
// mouse). Space 1 is the table's own coordinate space.
class ITableCursor {
 public:
  virtual ~ITableCursor() = default;
  virtual zelmath::Vec3<float> GetPosition3D(int space) const = 0;
  virtual void SetPosition3D(const zelmath::Vec3<float>& position, int space) = 0;
};
