// zelgame::CGUIProgressBarEx: a value between 0 and 1 shown as a bar model scaled along X
// between a background and a foreground model. A copy gets its own copies of the models.
#pragma once

#include "gui/GUIBaseObject.h"
#include "widgets/SharedModel.h"

namespace zelgame {

class CGUIProgressBarEx : public CGUIBaseObject {
 public:
  explicit CGUIProgressBarEx(CGUIBaseObject* parent = nullptr);
  CGUIProgressBarEx(const CGUIProgressBarEx& other);
  CGUIProgressBarEx& operator=(const CGUIProgressBarEx& other);
  ~CGUIProgressBarEx() override;

  using CGUIBaseObject::Load;
  // Reads the file's first "ProgressBarEx" element.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Release(int mode) override;
  void SetAlpha(float alpha) override;
  void SetVisible(int visible) override;
  void SetPosition3D(const Vec3& position) override;
  void SetWorldMatrix3D(const Mat4& world) override;
  // Clamped to 0..1; the bar's X scale.
  virtual void SetProgress(float progress);

  // ---- outside the virtual table ----
  float GetProgress() const { return m_progress; }
  CStaticObject3D* GetBackgroundModel() const { return m_background.get(); }
  CStaticObject3D* GetBarModel() const { return m_bar.get(); }
  CStaticObject3D* GetForegroundModel() const { return m_foreground.get(); }

 protected:
  using CGUIBaseObject::LoadProperty;
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  template <typename F>
  void ForEachModel(F f) const;

  SharedModel m_background;
  SharedModel m_bar;
  SharedModel m_foreground;
  float m_progress = 1.0f;
};

}  // namespace zelgame
