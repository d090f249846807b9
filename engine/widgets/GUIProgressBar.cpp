/*
 * Shows one value from 0 to 1 by moving or shrinking a mask over a filling model. LoadProperty
 * picks the mode and axis, SetProgress turns the value into a mask scale or shift, and Render
 * draws the mask before the chosen filling so that the covered part stays hidden. Alpha,
 * visibility, 2D mode and the world matrix are passed on to the held models through ForEachModel,
 * so these setters have an effect on models that are already loaded.
 */
#include "widgets/GUIProgressBar.h"

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "widgets/ProgressReaders.h"

namespace zelgame {

namespace {
const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIProgressBar";
}

CGUIProgressBar::CGUIProgressBar(CGUIBaseObject* parent) : CGUIBaseObject(parent) {}

CGUIProgressBar::~CGUIProgressBar() { CGUIProgressBar::Release(0); }

// Visits the models that are present and skips empty ones, so callers need no null checks. The
// body stands ahead of its uses because its return of control to each lambda is compiled in this
// file.
template <typename F>
void CGUIProgressBar::ForEachModel(F f) const {
  if (m_back) f(*m_back);
  for (const SharedModel& model : m_fillings)
    if (model) f(*model);
  if (m_mask) f(*m_mask);
  if (m_foreground) f(*m_foreground);
}

HRESULT CGUIProgressBar::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "ComboBox", flags, kSource);
}

HRESULT CGUIProgressBar::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load label property.");
  if (CGUIBaseObject::LoadProperty(element, root, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  // A description without properties gives 1, which is not negative and so does not count as a
  // failure in the tests used here.
  if (!property) return 1;
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("Displacement")) m_displacement = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("fScale")) m_scale = a->BoolValue();
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("OrientationX")) m_orientationX = a->BoolValue();
  m_back = LoadNamedModel(m_defaultModelFile, property, "ProgressBack", flags, nullptr, kSource);
  m_foreground = LoadNamedModel(m_defaultModelFile, property, "ProgressForeground", flags, nullptr, kSource);
  m_mask = LoadNamedModel(m_defaultModelFile, property, "AlphaModel", flags,
                           L"No load model alpha in GUIProgressBar.", kSource);
  // The mask's loaded place on the chosen axis is the zero point for shifts, so OrientationX must
  // have been read before this.
  if (m_mask) m_alphaHome = m_orientationX ? m_mask->GetPosition3D().x : m_mask->GetPosition3D().z;
  m_fillings.clear();
  for (TiXmlElement* child = property->FirstChildElementUpper("FillingModel"); child;
       child = child->NextSiblingElementUpper("FillingModel")) {
    SharedModel model = LoadNamedModel(m_defaultModelFile, child, nullptr, flags,
                                       L"No load modelfilling in GUIProgressBar.", kSource);
    // A filling that fails to load takes no index, and those after it move down by one.
    if (model) m_fillings.push_back(model);
  }
  // From here on the object's state is pushed to the models, so these calls must stay below the
  // loading above.
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("Render2D")) SetRender2D(a->BoolValue() ? 1 : 0);
  UpdateTempMatrix();
  SetMaxAlpha(m_maxAlpha);
  SetAlpha(m_alpha);
  SetHeight(0.0f);
  return 0;
}

void CGUIProgressBar::SetProgress(float p) {
  // Written as a negated test so that a NaN, which fails every comparison, also becomes 0.
  if (!(p >= 0.0f)) p = 0.0f;
  if (p > 1.0f) p = 1.0f;
  // The value is stored before the mask is looked at, so GetProgress works without a mask. For
  // 0.25, scale mode stores 0.75; shift mode with a displacement of 80 stores 20.
  if (m_scale)
    m_scaleValue = 1.0f - p;
  else
    m_shift = m_displacement * p;
  if (!m_mask) return;
  if (m_scale) {
    if (m_orientationX)
      m_mask->SetScaleX(1.0f - p);
    else
      m_mask->SetScaleZ(1.0f - p);
  } else if (m_orientationX) {
    // Counted from the loaded place and not from the current one, so repeated calls do not add up.
    m_mask->SetPositionX3D(m_alphaHome + m_shift);
  } else {
    m_mask->SetPositionZ3D(m_alphaHome + m_shift);
  }
}

// Undoes SetProgress: 1 - 0.75 or 20 / 80 gives 0.25 again. A displacement that is not above 0
// gives 0, which avoids dividing by zero.
float CGUIProgressBar::GetProgress() const {
  if (m_scale) return 1.0f - m_scaleValue;
  return m_displacement > 0.0f ? m_shift / m_displacement : 0.0f;
}

// The middle of the mask box's face at the lowest x, or the origin when there is no mask.
CGUIProgressBar::Vec3 CGUIProgressBar::GetProgressPoint() {
  if (!m_mask) return Vec3(0.0f, 0.0f, 0.0f);
  const zelmath::AABBox3<float> box = m_mask->GetAABBox(1);
  return Vec3(box.min.x, (box.min.y + box.max.y) / 2.0f, (box.min.z + box.max.z) / 2.0f);
}

void CGUIProgressBar::SetHeight(float y) {
  if (m_back) m_back->SetPositionY3D(y);
  if (m_mask) m_mask->SetPositionY3D(y + 2.0f);
  // Counts the fillings so that the foreground lands one step past the last: at height 0, two
  // fillings get 1 and 2 and the foreground 3.
  int placed = 0;
  for (const SharedModel& model : m_fillings)
    if (model) model->SetPositionY3D(y + 1.0f + float(placed++));
  if (m_foreground) m_foreground->SetPositionY3D(y + 1.0f + float(placed));
}

// Stored without a range check; the drawing methods test what GetFilling returns for it and draw
// no filling on null.
void CGUIProgressBar::SetCurrModelFilling(short index) { m_currFilling = index; }

HRESULT CGUIProgressBar::Render() {
  if (!GetVisible()) return 0;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return 0;
  if (m_back) m_back->Render();
  // Depth is switched on for the mask and filling pair alone and restored before the foreground.
  render->SetGlobalZEnable(1, true);
  if (m_mask) m_mask->RenderTruncateTexture();
  if (CStaticObject3D* filling = GetFilling(m_currFilling)) filling->Render();
  render->PopGlobalZEnable();
  if (m_foreground) m_foreground->Render();
  return 0;
}

// Draws the filling without the back or the mask and does not look at GetVisible, so the caller
// decides when it shows.
void CGUIProgressBar::RenderAsOverlay(float alpha) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return;
  render->SetGlobalZEnable(1, true);
  if (CStaticObject3D* filling = GetFilling(m_currFilling)) {
    // This height stays on the filling afterwards, until SetHeight places it again.
    filling->SetPositionY3D(11.0f);
    filling->RenderAsOverlayZ(alpha);
  }
  render->PopGlobalZEnable();
  if (m_foreground) m_foreground->Render();
}

HRESULT CGUIProgressBar::Release(int mode) {
  m_back.reset();
  m_fillings.clear();
  m_mask.reset();
  m_foreground.reset();
  return CGUIBaseObject::Release(mode);
}

void CGUIProgressBar::SetAlpha(float alpha) {
  CGUIBaseObject::SetAlpha(alpha);
  // Read from the members after the base call, so the models get the alpha the base class has
  // stored, scaled by the maximum.
  const float value = m_maxAlpha * m_alpha;
  ForEachModel([value](CStaticObject3D& model) { model.SetAlpha(value); });
}

void CGUIProgressBar::SetVisible(int visible) {
  CGUIBaseObject::SetVisible(visible);
  ForEachModel([visible](CStaticObject3D& model) { model.SetVisible(visible); });
}

void CGUIProgressBar::SetRender2D(int render2D) {
  CGUIBaseObject::SetRender2D(render2D);
  ForEachModel([render2D](CStaticObject3D& model) { model.SetRender2D(render2D); });
}

void CGUIProgressBar::UpdateTempMatrix() {
  CGUIBaseObject::UpdateTempMatrix();
  const Mat4 temp = GetTempMatrix3D();
  ForEachModel([&temp](CStaticObject3D& model) { model.SetWorldMatrix3D(temp); });
}

}  // namespace zelgame
