// Interface::CWSBase: the base of every game window. A GUI form that adds what the window stack
// needs to order, draw and route input between windows: a layer kind (a single bit with a fixed
// meaning in the stack, see WindowStack.h), the game states in which the window is shown, a draw
// order written by the stack, the window's own visibility and input flags (apart from the
// engine object's visibility), and an optional darkening model drawn behind the form, read for
// the layers 4, 16, 32 and 128 from the form's "Component"/"ModelDark". It owns the document of
// its form file for its whole life and extends the form's tag factory with the container and
// indicator controls.
//
// Life: constructed invisible and disabled, loaded once from its form file, shown by the window
// stack (resources loaded, visible, enabled, OnActivate), hidden (invisible, resources
// unloaded), shown again any number of times, destroyed by its singleton. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <set>

#include "gui/GUIForm.h"

namespace zelxml {
class TiXmlDocument;
class TiXmlElement;
}
namespace zelgame {
class CStaticObject3D;
}

namespace Interface {

class CWSBase : public zelgame::CGUIForm {
 public:
  // Layer 2, no states, order 0, invisible, disabled, no darkening model.
  explicit CWSBase(zelgame::CGUIBaseObject* parent = nullptr);
  // The darkening model, the document and the states, then the form.
  ~CWSBase() override;

  // The darkening model, then the form and its controls, while the window is visible; 0.
  HRESULT Render() override;
  // Nothing without a cursor (0); otherwise the GUI base's update.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // The window's own flag only.
  void SetVisible(int visible) override;
  int GetVisible() const override;
  // The form's alpha; the darkening model takes 0.7 x alpha.
  void SetAlpha(float alpha) override;
  using zelgame::CGUIForm::Load;
  // Reads the file into the window's document (plain or packed XML) and builds the form from its
  // first "Form" element; "No load file xml %s." and E_FAIL when the file cannot be read.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  // The window's own flag only.
  void SetEnable(int enable) override;
  int GetEnable() const override;

  // Loads the controls' resources, becomes visible and activates. `previousTop` is the window
  // that was topmost before the stack inserted this one (null when it promotes a queued one).
  virtual void Show(CWSBase* previousTop);
  // Invisible, then the controls' resources unloaded (the enabled flag stays).
  virtual void Hide();
  // Run after every activation; windows fill their view from the game's data here.
  virtual void OnActivate();
  // Enabled, then OnActivate.
  virtual void Activate();
  virtual void Deactivate();
  virtual int32_t GetLayer() const;
  virtual bool IsShownInState(int32_t state) const;
  // The close key was pressed with this window on top: true when the request was handled.
  virtual bool RequestClose();

  // Written by the window stack only.
  int32_t GetOrder() const { return m_order; }
  void SetOrder(int32_t order) { m_order = order; }
  zelgame::CStaticObject3D* GetDarkModel() const { return m_darkModel; }

  // The window factory's own tag that a control tag selects (compared whole, ignoring ASCII
  // case), or null; the form's own tags come first and are not listed here.
  static const char* MatchWindowTag(const char* tag);

 protected:
  // The form's description; then, for the layers 4, 16, 32 and 128, the darkening model of
  // "Component"/"ModelDark" (dropped silently when it fails to load). The form's result.
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using zelgame::CGUIForm::LoadProperty;
  // The form's controls first, then the containers and indicators by tag (see the source).
  zelgame::CGUIBaseObject* MakeGUIElement(zelxml::TiXmlElement* element, int root, uint32_t flags) override;

  int32_t m_layer = 2;
  std::set<int32_t> m_states;

 private:
  int32_t m_order = 0;
  int32_t m_visible = 0;
  int32_t m_enabled = 0;
  std::unique_ptr<zelxml::TiXmlDocument> m_document;
  zelgame::CStaticObject3D* m_darkModel = nullptr;
};

}  // namespace Interface
