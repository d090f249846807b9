// CMoveMask: scene type "MOVE_MASK". One model that follows the mouse: its offset from the
// place it loaded at moves towards one twentieth of the cursor's position, at most 250 units a
// second, inside a rectangle. The last cursor position seen is shared by every mask, so a frame
// without a cursor goes on following it. Main thread only.
#pragma once

#include <memory>

#include "scene/BaseGeometryObject.h"
#include "scene/StaticObject3D.h"

class CMoveMask : public zelgame::CBaseGeometryObject {
 public:
  CMoveMask();
  ~CMoveMask() override;

  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // Reads the model, IsReg (exactly 1 lowers the base by 50 in Z) and the four limits. 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void SetAlpha(float alpha) override;

 protected:
  void UpdateTempMatrix() override;

 public:
  const Vec3& GetOffset() const { return m_offset; }
  const Vec3& GetBase() const { return m_base; }
  zelgame::CStaticObject3D* GetModel() const { return m_model.get(); }
  // The cursor position every mask follows.
  static Vec3& LastCursor();

 private:
  std::unique_ptr<zelgame::CStaticObject3D> m_model;
  Vec3 m_offset;
  Vec3 m_base;
  float m_maxX = 50.0f;
  float m_minX = -49.0f;
  float m_maxZ = 24.0f;
  float m_minZ = -96.0f;
  bool m_isReg = false;
};
