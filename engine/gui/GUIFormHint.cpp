/*
 * Draws a hint's frame from up to nine models and stretches it around a rectangle. LoadProperty
 * loads the models named in "Ramka" and measures the centre one, whose size is the unit for all
 * scaling. SetRect and SetPosition3D only store their values; Visible does the layout from them,
 * so it has to be called after they change, even if the hint is already shown. Render then draws
 * the parts that exist. The hint owns its models, and a missing one is a null slot.
 */
#include "gui/GUIFormHint.h"

#include <cmath>

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "scene/StaticObject3D.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\GUIExtention\\GUIFormHint";
// Indexed by part number: the name at position i fills m_parts[i], so the order must match the
// constants TL to BR.
const wchar_t* const kPartNames[CGUIFormHint::kParts] = {L"N_TL", L"N_TC", L"N_TR", L"N_CL", L"N_CC",
                                                          L"N_CR", L"N_BL", L"N_BC", L"N_BR"};
// Centre, centre-left, centre-right, top-centre, bottom-centre, then the corners.
const int kDrawOrder[CGUIFormHint::kParts] = {CGUIFormHint::CC, CGUIFormHint::CL, CGUIFormHint::CR,
                                               CGUIFormHint::TC, CGUIFormHint::BC, CGUIFormHint::TL,
                                               CGUIFormHint::TR, CGUIFormHint::BL, CGUIFormHint::BR};

}  // namespace

CGUIFormHint::CGUIFormHint(CGUIBaseObject* parent) : CGUIBaseObject(parent) {}

CGUIFormHint::~CGUIFormHint() { DeleteParts(); }

void CGUIFormHint::DeleteParts() {
  // The loop variable is a reference, so the slot itself becomes null and a second call, as from
  // the destructor after Release, deletes nothing twice.
  for (CStaticObject3D*& part : m_parts) {
    delete part;
    part = nullptr;
  }
}

HRESULT CGUIFormHint::Release(int mode) {
  DeleteParts();
  return CGUIBaseObject::Release(mode);
}

HRESULT CGUIFormHint::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "FormHint", flags, kSource);
}

HRESULT CGUIFormHint::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  (void)root;
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load label property.");
  if (FAILED(CGUIBaseObject::LoadProperty(element, 0, flags))) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  if (!property) return 0;
  TiXmlElement* frame = property->FirstChildElementUpper("Ramka");
  if (!frame) return ZEL_FAIL(E_FAIL, "", kSource, L"No find teg <Ramka>");
  // The returns above leave m_parts untouched. Without this call a second load would overwrite the
  // pointers and leak the old models.
  DeleteParts();
  for (int part = 0; part < kParts; ++part) {
    const wchar_t* name = frame->AttributeUpper(kPartNames[part]);
    if (!name) continue;
    CStaticObject3D* model = new CStaticObject3D();
    if (!model->LoadModel(GetDefaultFileModel(), name, flags)) {
      delete model;
      continue;
    }
    m_parts[part] = model;
  }
  // The centre's rectangle in world units, the units of the hint's width and height, so the
  // frame fits at any interface scale.
  if (m_parts[CC])
    m_centre = m_parts[CC]->GetRect(2, 1);
  else
    ZEL_LOG_WARNING("", kSource, L"The frame has no centre model N_CC: it is not laid out.");
  // Models just created have not received the hint's stored alpha, so it is applied again. The
  // maximum goes first because SetAlpha multiplies by it.
  SetMaxAlpha(m_maxAlpha);
  SetAlpha(m_alpha);
  return 0;
}

void CGUIFormHint::SetRect(const zelmath::Rect2<float>& r) {
  m_rect.left = r.left;
  m_rect.top = r.top;
  m_rect.right = r.right;
  m_rect.bottom = r.bottom;
  // Sizes are derived from the edges, not copied from r, and fabs makes the direction of the axis
  // irrelevant: top 10 and bottom -30 give a height of 40.
  m_rect.width = std::fabs(r.right - r.left);
  m_rect.height = std::fabs(r.bottom - r.top);
  m_rect.scaleX = r.scaleX;
  m_rect.scaleY = r.scaleY;
  m_rect.extra = r.extra;
}

void CGUIFormHint::Visible(bool show) {
  const float W = m_rect.width, H = m_rect.height;
  const float Cw = m_centre.width, Ch = m_centre.height;
  // Also guards the divisions below. Without a measurable centre only the flag changes and the
  // parts stay where they are.
  if (!m_parts[CC] || Cw <= 0.0f || Ch <= 0.0f) {
    m_shown = show;
    return;
  }
  // The stretched length comes out 2 units over the rectangle: for W 200 and Cw 50, sx is 4.04 and
  // the centre becomes 202 wide.
  const float sx = (W + 2) / Cw;
  const float sy = (H + 2) / Ch;
  auto part = [this](int i) { return m_parts[i]; };
  // The else value of 1 undoes the stretch a wider rectangle left earlier. Corners are never
  // scaled.
  for (int i : {TC, BC, CC})
    if (part(i)) part(i)->SetScaleX(W > Cw ? sx : 1.0f);
  for (int i : {CL, CR, CC})
    if (part(i)) part(i)->SetScaleZ(H > Ch ? sy : 1.0f);
  // AddPosition3D below accumulates, so without this reset each call would push the frame further
  // away.
  for (CStaticObject3D* p : m_parts)
    if (p) p->SetPosition3D(Vec3(0.0f, 0.0f, 0.0f));
  if (sx > 1) {
    // Half the growth goes to each side: W 200 and Cw 50 move the left column to -75 and the right
    // one to 75.
    const float e = (W - Cw) / 2;
    for (int i : {TL, CL, BL})
      if (part(i)) part(i)->SetPositionX3D(-e);
    for (int i : {TR, CR, BR})
      if (part(i)) part(i)->SetPositionX3D(e);
  }
  if (sy > 1) {
    const float f = (H - Ch) / 2;
    for (int i : {TL, TC, TR})
      if (part(i)) part(i)->SetPositionZ3D(f);
    for (int i : {BL, BC, BR})
      if (part(i)) part(i)->SetPositionZ3D(-f);
  }
  // The parts are laid out around zero, while m_position is the rectangle's top left corner with Z
  // pointing up. Position (10, 0, 100) with W 200 and H 40 gives (110, 0, 80).
  const Vec3 offset(m_position.x + W / 2, m_position.y, m_position.z - H / 2);
  for (CStaticObject3D* p : m_parts)
    if (p) p->AddPosition3D(offset);
  m_shown = show;
}

HRESULT CGUIFormHint::Render() {
  if (!m_shown) return 0;
  for (int i : kDrawOrder)
    if (m_parts[i]) m_parts[i]->Render();
  return 0;
}

void CGUIFormHint::SetAlpha(float alpha) {
  // Comes first because the loop reads the stored m_alpha, not the argument.
  CGUIBaseObject::SetAlpha(alpha);
  for (CStaticObject3D* p : m_parts)
    if (p) p->SetAlpha(m_maxAlpha * m_alpha);
}

void CGUIFormHint::SetPosition3D(const Vec3& position) {
  CGUIBaseObject::SetPosition3D(position);
  m_position = position;
}

CGUIFormHint::Vec3 CGUIFormHint::GetPosition3D() const { return m_position; }

void CGUIFormHint::SetWorldMatrix3D(const Mat4& world) {
  CGUIBaseObject::SetWorldMatrix3D(world);
  for (CStaticObject3D* p : m_parts)
    if (p) p->SetWorldMatrix3D(world);
}

}  // namespace zelgame
