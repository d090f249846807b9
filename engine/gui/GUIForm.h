// zelgame::CGUIForm: a GUI element described by a form file, which builds its children from the
// description's "Component" part: one control per child element, chosen by the element's tag
// without regard to case. Every window of the game and the engine's containers are forms. A
// derived form adds control types by overriding MakeGUIElement: it calls this factory first and
// tries its own tags only when it answers null.
//
// The form hands its defaults (model file, trigger file, text group) to every control it makes,
// registers each control under its name (names, not tags, are unique in a form: a later control
// of a name held is logged and dropped) and, as a root, anchors the tree once every control
// exists. A control that fails to load is logged and skipped; the form loads on. Load flags
// reach the controls without bit 0x8 (the form's controls never place themselves by a model's
// stored transform; triggers and state models ask for it again themselves). Main thread only.
#pragma once

#include "gui/GUIBaseObject.h"

namespace zelgame {

class CGUIForm : public CGUIBaseObject {
 public:
  explicit CGUIForm(CGUIBaseObject* parent = nullptr);
  // Release(0): the controls go with the form.
  ~CGUIForm() override;

  using CGUIBaseObject::Load;
  // The base's, with bit 0x8 of the flags cleared.
  HRESULT Load(TiXmlElement* element, uint32_t flags) override;
  HRESULT Load(TiXmlElement* element, const wchar_t* defaultModelFile, const wchar_t* defaultTriggerFile,
               const wchar_t* defaultKeyText, uint32_t flags) override;
  // Reads the file's first "Form" element (plain or packed XML). E_FAIL, with the form as it
  // was, when the file cannot be read; a file without "Form" fails after the form was released.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  // The same, the controls starting from the three defaults.
  virtual HRESULT Load(const wchar_t* file, const wchar_t* defaultModelFile, const wchar_t* defaultTriggerFile,
                       const wchar_t* defaultKeyText, uint32_t flags);

  // Null gives the first control (null for an empty form); otherwise the control after the
  // given one, or null when it is the last one or not a control of this form.
  virtual CGUIBaseObject* IterateChild(CGUIBaseObject* child);

 protected:
  // The common description with root 0, then the controls of "Component" in document order;
  // a root is anchored at (0, 0, 0) afterwards, but only when "Component" exists.
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;
  using CGUIBaseObject::LoadProperty;

  // The tag factory: a control of the element's tag, loaded from the element with the form's
  // defaults; null for an unknown tag or a control that failed to load (logged, deleted). The
  // caller owns what it answers. `root` is not used here.
  virtual CGUIBaseObject* MakeGUIElement(TiXmlElement* element, int root, uint32_t flags);
  // Called after a control was added, with its element; nothing here, 1.
  virtual int LoadObjectTag(TiXmlElement* element, CGUIBaseObject* child);
  // Makes, registers and hooks one control.
  virtual void LoadChild(TiXmlElement* element, int root, uint32_t flags);
};

}  // namespace zelgame
