// zelgame::CGUIProgressBar: a value between 0 and 1 shown with pre-built models: a back model,
// filling models (one of them drawn), an alpha mask that slides or scales over them, and a
// foreground. Copies share the models; the last holder frees them.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/GUIBaseObject.h"
#include "widgets/SharedModel.h"

namespace zelgame {

class CGUIProgressBar : public CGUIBaseObject {
 public:
  explicit CGUIProgressBar(CGUIBaseObject* parent = nullptr);
  CGUIProgressBar(const CGUIProgressBar& other) = default;
  CGUIProgressBar& operator=(const CGUIProgressBar& other) = default;
  ~CGUIProgressBar() override;

  using CGUIBaseObject::Load;
  // Reads the file's first "ComboBox" element.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Release(int mode) override;
  void SetAlpha(float alpha) override;
  void SetVisible(int visible) override;
  void SetRender2D(int render2D) override;
  void UpdateTempMatrix() override;

  // Clamped to 0..1. Scale mode scales the mask to 1 - p along its axis; otherwise the mask
  // stands at its loaded place plus displacement x p.
  virtual void SetProgress(float progress);
  virtual float GetProgress() const;
  // The mask's left edge at its middle, in space 1; (0, 0, 0) without a mask.
  virtual Vec3 GetProgressPoint();
  // Stacks the parts in depth from y: back, fillings, mask, foreground.
  virtual void SetHeight(float y);
  virtual void SetCurrModelFilling(short index);
  virtual void RenderAsOverlay(float alpha);

  // ---- outside the virtual table ----
  CStaticObject3D* GetAlphaModel() const { return m_mask.get(); }
  CStaticObject3D* GetBackModel() const { return m_back.get(); }
  CStaticObject3D* GetForegroundModel() const { return m_foreground.get(); }
  int GetFillingCount() const { return int(m_fillings.size()); }
  CStaticObject3D* GetFilling(int i) const { return i >= 0 && i < GetFillingCount() ? m_fillings[size_t(i)].get() : nullptr; }
  int GetCurrModelFilling() const { return m_currFilling; }
  float GetDisplacement() const { return m_displacement; }

 protected:
  using CGUIBaseObject::LoadProperty;
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  template <typename F>
  void ForEachModel(F f) const;

  SharedModel m_back;
  std::vector<SharedModel> m_fillings;
  SharedModel m_mask;
  SharedModel m_foreground;
  bool m_scale = false;
  bool m_orientationX = true;
  float m_displacement = 0.0f;
  float m_shift = 0.0f;
  int32_t m_currFilling = 0;
  float m_scaleValue = 1.0f;
  // Where the mask stood after loading; outside scale mode it moves from there.
  float m_alphaHome = 0.0f;
};

}  // namespace zelgame
