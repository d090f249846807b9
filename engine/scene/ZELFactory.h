// zelgame::ZELFactory: makes independent copies of objects that other objects own, so that
// copying a composite gives the copy its own parts. A stateless singleton; each Clone answers a
// new object that the caller owns and deletes through its virtual destructor, or null for a
// null source or a failed allocation; nothing is logged. Main thread only.
#pragma once

namespace ParticleEngine {
class CParticleEffect;
}

namespace zelgame {

class CTriggerMouse3D;
class CStaticObject3D;
class CPointObject3D;
class CTriangleObject3D;
class CGUIRichTextBox;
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
  // The static object's copy, with its own copy of its trigger. Afterwards the two draw separate
  // model records: the copy the one both shared, the source a private copy of it (with the
  // handle's overall alpha), so the source's model handle changes although it is const.
  CStaticObject3D* Clone(const CStaticObject3D* source);
  CPointObject3D* Clone(const CPointObject3D* source);
  CTriangleObject3D* Clone(const CTriangleObject3D* source);
  // What the source's own Clone answers, unchanged.
  ParticleEngine::CParticleEffect* Clone(const ParticleEngine::CParticleEffect* source);
  // What the source's own Clone answers; null (the answer deleted) when that is not a rich text
  // box.
  CGUIRichTextBox* Clone(const CGUIRichTextBox* source);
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
