// zelgame::CGUIBackground: a GUI element shown as one of its state models (normal, hover,
// disabled, pressed, focused), static model objects read from "Static3D" descriptions or found
// by name in the default model file. The base of the button and the other controls with a body.
#pragma once

#include <string>

#include "gui/GUIBaseObject.h"

namespace zelcore {
class CTexture;
}

namespace zelgame {

class CBaseStaticObject;

enum ETypeTexture { TT_DEFAULT = 0, TT_ACTIVE = 1, TT_DISABLE = 2, TT_DOWN = 3, TT_FOCUS = 4, TT_COUNT = 5 };

class ZELFactory;

class CGUIBackground : public CGUIBaseObject {
  friend class ZELFactory;

 public:
  explicit CGUIBackground(CGUIBaseObject* parent = nullptr);
  ~CGUIBackground() override;

 protected:
  CGUIBackground(const CGUIBackground& other);
  CGUIBackground& operator=(const CGUIBackground& other);
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using CGUIBaseObject::Load;
  int Load(uint32_t flags) override;
  // The model of the state (pressed, hover unless a touch is active, focused, disabled, else
  // normal), then the children.
  HRESULT Render() override;
  HRESULT ReInit() override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override;
  void UpdateTempMatrix() override;
  void SetRender2D(int render2D) override;
  void KorectOpornPoint(int space, const Vec3& point, int setPosition) override;
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  // The state models' world boxes united (children and trigger do not count).
  zelmath::Rect2<float> GetRectRender(int space, int mode) override;
  void SetAllTypeSmooth(uint32_t smooth) override;
  void SetAllTextureClamp(bool clamp) override;
  const wchar_t* GetFirstNameModel() const override;

 protected:
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIBaseObject::LoadProperty;
  void KorectOpornPoint(Vec3& point, CGUIBaseObject* parent) override;
  void GetListModelNameChild(std::vector<std::wstring>* names) override;
  // The named model of the default model file, when the file holds it.
  virtual void LoadImageW(std::wstring& modelName, CBaseStaticObject** place, uint32_t flags);
  // A "Static3D" description; E_FAIL for another tag.
  virtual HRESULT LoadImageW(TiXmlElement* element, CBaseStaticObject** place, uint32_t flags);

 public:
  virtual HRESULT SetTexture(ETypeTexture type, const wchar_t* file);
  virtual HRESULT SetTexture(ETypeTexture type, const zelcore::CTexture& texture);
  virtual HRESULT SetRenderSettings(ETypeTexture type, const wchar_t* name);
  virtual HRESULT SetRenderSettings(ETypeTexture type, int id);
  virtual CBaseStaticObject* GetModel(ETypeTexture type) const;
  // Takes ownership of `model` (null allowed); deleteOld drops the one held.
  virtual HRESULT SetModel(ETypeTexture type, CBaseStaticObject* model, int deleteOld);

 protected:
  void DeleteModels();
  CBaseStaticObject* m_models[TT_COUNT] = {nullptr, nullptr, nullptr, nullptr, nullptr};
};

}  // namespace zelgame
