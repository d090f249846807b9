// zelgame::ZELFactory: makes independent copies of objects that other objects own, so that
// copying a composite gives the copy its own parts. A stateless singleton; each Clone answers a
// new object that the caller owns and deletes through its virtual destructor, or null for a
// null source or a failed allocation. Main thread only.
#pragma once

namespace zelgame {

class CTriggerMouse3D;
class CStaticObject3D;
class CGUIBackground;
class CGUIButton;
class CGUICheckBox;
class CGUILabel;

class ZELFactory {
 public:
  // The one instance; never null.
  static ZELFactory* GetInst();

  // The trigger's own copy: commands and pick model, no sounds, no subscribers.
  CTriggerMouse3D* Clone(const CTriggerMouse3D* source);
  // The static object's copy: its model handle and its own copy of its trigger.
  CStaticObject3D* Clone(const CStaticObject3D* source);
  // GUI elements: the element's copy with its own trigger, state models and parts.
  CGUIBackground* Clone(const CGUIBackground* source);
  CGUIButton* Clone(const CGUIButton* source);
  CGUICheckBox* Clone(const CGUICheckBox* source);
  CGUILabel* Clone(const CGUILabel* source);

 protected:
  ZELFactory() = default;
  ~ZELFactory() = default;

 private:
  static ZELFactory _instance;
};

}  // namespace zelgame
