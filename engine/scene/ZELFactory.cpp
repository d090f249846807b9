// The clone factory.
#include "scene/ZELFactory.h"

#include <new>

#include "gui/GUIBackground.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckBox.h"
#include "gui/GUILabel.h"
#include "mesh/BaseMeshManager.h"
#include "particles/ParticleEffect.h"
#include "scene/PointObject3D.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "scene/TriggerMouse3D.h"
#include "widgets/GUIRichTextBox.h"

namespace zelgame {

ZELFactory ZELFactory::_instance;

ZELFactory* ZELFactory::GetInst() { return &_instance; }

// Hands back null when the allocation fails instead of throwing. What the copy shares with its
// source is settled by the class's own copy constructor, here and in the other Clones that use
// new.
CTriggerMouse3D* ZELFactory::Clone(const CTriggerMouse3D* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CTriggerMouse3D(*source);
}

// Needs the copy before the mesh step, as its handle is an argument of that step. The source must
// not be an object defined const, because its model handle is changed through the cast.
CStaticObject3D* ZELFactory::Clone(const CStaticObject3D* source) {
  if (!source) return nullptr;
  CStaticObject3D* copy = new (std::nothrow) CStaticObject3D(*source);
  if (!copy) return nullptr;
  // The copy keeps the record both handles share; the source's handle takes a private copy.
  const_cast<CStaticObject3D*>(source)->GetMesh().Clone(copy->GetMesh(), zelcore::MESH_CLONE_KEEP_ALPHA);
  return copy;
}

CPointObject3D* ZELFactory::Clone(const CPointObject3D* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CPointObject3D(*source);
}

CTriangleObject3D* ZELFactory::Clone(const CTriangleObject3D* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CTriangleObject3D(*source);
}

ParticleEngine::CParticleEffect* ZELFactory::Clone(const ParticleEngine::CParticleEffect* source) {
  if (!source) return nullptr;
  return const_cast<ParticleEngine::CParticleEffect*>(source)->Clone();
}

// Clone answers the base type, so the cast checks what was made. A null answer passes through: the
// cast gives null and deleting null does nothing.
CGUIRichTextBox* ZELFactory::Clone(const CGUIRichTextBox* source) {
  if (!source) return nullptr;
  CGUIBaseObject* made = source->Clone();
  CGUIRichTextBox* box = dynamic_cast<CGUIRichTextBox*>(made);
  if (!box) delete made;
  return box;
}

// Makes exactly a CGUIBackground: a derived object passed through this pointer type would lose its
// derived part. The three element Clones below work the same way.
CGUIBackground* ZELFactory::Clone(const CGUIBackground* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CGUIBackground(*source);
}

CGUIButton* ZELFactory::Clone(const CGUIButton* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CGUIButton(*source);
}

CGUICheckBox* ZELFactory::Clone(const CGUICheckBox* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CGUICheckBox(*source);
}

CGUILabel* ZELFactory::Clone(const CGUILabel* source) {
  if (!source) return nullptr;
  return new (std::nothrow) CGUILabel(*source);
}

}  // namespace zelgame
