// zelgame::CGUICheckBox: a background whose state model is the box, with a tick (a second
// background, drawn only while ticked) and a title (a label). Both are children named "Check"
// and "Title", owned through the child list. A release over the box toggles it and raises
// CheckChange; SetCheck sets the state without an event.
#pragma once

#include "gui/GUIBackground.h"

namespace zelgame {

class CGUILabel;
class ZELFactory;

class CGUICheckBox : public CGUIBackground {
  friend class ZELFactory;

 public:
  explicit CGUICheckBox(CGUIBaseObject* parent = nullptr);
  ~CGUICheckBox() override;

 protected:
  CGUICheckBox(const CGUICheckBox& other);
  CGUICheckBox& operator=(const CGUICheckBox& other);

 public:
  using CGUIBackground::Load;
  int Load(uint32_t flags) override;
  // Box and title, then the tick over them while ticked.
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  // The title and the box itself; the tick is shown only by Render.
  void SetVisible(int visible) override;
  int UnLoad(uint32_t flags) override;
  void SetAlpha(float alpha) override;
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  // Box trigger, tick and the width the title's text really takes.
  using CGUIBackground::GetRectTrigger;
  zelmath::Rect2<float> GetRectTrigger(int space, int mode) override;

  virtual void SetCheck(int check);
  virtual int GetCheck() const;

 protected:
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIBackground::LoadProperty;
  // Names the part and appends it to the child list.
  void RegisterPart(CGUIBaseObject* part, const wchar_t* name);

  CGUIBackground* m_tick = nullptr;
  CGUILabel* m_title = nullptr;
  int32_t m_ticked = 0;
};

}  // namespace zelgame
