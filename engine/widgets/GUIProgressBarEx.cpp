/*
 * Shows a value as a bar scaled along X between two other models. Loading fills three shared model
 * holders from the element's "Property" child, and the overridden setters first update the base
 * object and then pass the same state on to whichever models are present. SetProgress touches the
 * bar alone, while Render draws background, bar and foreground in that order. Assignment clones
 * the models, so two bars can show different values at once.
 */
#include "widgets/GUIProgressBarEx.h"

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "scene/ZELFactory.h"
#include "widgets/ProgressReaders.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIProgressBarEx";

// An empty source gives an empty holder, so a part that was not loaded stays absent in the copy as
// well.
SharedModel CloneModel(const SharedModel& source) {
  return SharedModel(source ? ZELFactory::GetInst()->Clone(source.get()) : nullptr);
}

}  // namespace

CGUIProgressBarEx::CGUIProgressBarEx(CGUIBaseObject* parent) : CGUIBaseObject(parent) {}

CGUIProgressBarEx::CGUIProgressBarEx(const CGUIProgressBarEx& other) : CGUIBaseObject(nullptr) { *this = other; }

CGUIProgressBarEx& CGUIProgressBarEx::operator=(const CGUIProgressBarEx& other) {
  if (this == &other) return *this;
  CGUIBaseObject::operator=(other);
  m_background = CloneModel(other.m_background);
  m_bar = CloneModel(other.m_bar);
  m_foreground = CloneModel(other.m_foreground);
  m_progress = other.m_progress;
  return *this;
}

CGUIProgressBarEx::~CGUIProgressBarEx() { CGUIProgressBarEx::Release(0); }

// Skips parts that are not loaded, so callers need no null checks. The order of the list is also
// the drawing order in Render: the foreground has to come last.
template <typename F>
void CGUIProgressBarEx::ForEachModel(F f) const {
  for (const SharedModel* model : {&m_background, &m_bar, &m_foreground})
    if (*model) f(**model);
}

HRESULT CGUIProgressBarEx::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "ProgressBarEx", flags, kSource);
}

HRESULT CGUIProgressBarEx::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load label property.");
  if (CGUIBaseObject::LoadProperty(element, root, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  if (!property) return ZEL_FAIL(E_FAIL, "", kSource, L"No property in GUIProgressBarEx.");
  HRESULT result = 0;
  const struct {
    SharedModel* place;
    const char* tag;
    const wchar_t* failure;
  } parts[] = {{&m_background, "Background", L"No load background model in GUIProgressBarEx."},
               {&m_bar, "Bar", L"No load filling model in GUIProgressBarEx."},
               {&m_foreground, "Foreground", L"No load foreground model in GUIProgressBarEx."}};
  // A part that fails to load sets the result to failure but does not end the loop, so the other
  // parts are still loaded and usable.
  for (const auto& part : parts) {
    *part.place = LoadNamedModel(m_defaultModelFile, property, part.tag, flags | 0x9, nullptr, kSource);
    if (!*part.place) result = ZEL_FAIL(E_FAIL, "", kSource, L"%ls", part.failure);
  }
  // The base class read these values before the models existed. Setting them again hands alpha and
  // visibility to the models just loaded.
  SetMaxAlpha(m_maxAlpha);
  SetAlpha(m_alpha);
  SetVisible(GetVisible());
  return result;
}

void CGUIProgressBarEx::SetProgress(float p) {
  // Written as a negated test so that NaN, which fails every comparison, also becomes 0.
  if (!(p >= 0.0f)) p = 0.0f;
  if (p > 1.0f) p = 1.0f;
  m_progress = p;
  if (m_bar) m_bar->SetScaleX(p);
}

HRESULT CGUIProgressBarEx::Render() {
  const HRESULT result = CGUIBaseObject::Render();
  if (!GetVisible()) return result;
  ForEachModel([](CStaticObject3D& model) { model.Render(); });
  return result;
}

HRESULT CGUIProgressBarEx::Release(int mode) {
  m_background.reset();
  m_bar.reset();
  m_foreground.reset();
  return CGUIBaseObject::Release(mode);
}

void CGUIProgressBarEx::SetAlpha(float alpha) {
  CGUIBaseObject::SetAlpha(alpha);
  // The models get the product of both factors: a maximum of 0.8 and an alpha of 0.5 give 0.4.
  const float value = m_maxAlpha * m_alpha;
  ForEachModel([value](CStaticObject3D& model) { model.SetAlpha(value); });
}

void CGUIProgressBarEx::SetVisible(int visible) {
  CGUIBaseObject::SetVisible(visible);
  ForEachModel([visible](CStaticObject3D& model) { model.SetVisible(visible); });
}

void CGUIProgressBarEx::SetPosition3D(const Vec3& position) {
  CGUIBaseObject::SetPosition3D(position);
  ForEachModel([&position](CStaticObject3D& model) { model.SetPosition3D(position); });
}

void CGUIProgressBarEx::SetWorldMatrix3D(const Mat4& world) {
  CGUIBaseObject::SetWorldMatrix3D(world);
  ForEachModel([&world](CStaticObject3D& model) { model.SetWorldMatrix3D(world); });
}

}  // namespace zelgame
