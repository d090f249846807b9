/*
 * Draws a total shared among several segments by overlapping full-size models and masking the part
 * of each that must not show. LoadProperty builds the models, SetProgress stores the values and
 * the order of the segments, and Render turns them into mask scales and depths. m_order holds
 * indexes into m_records, so the two are cleared together whenever the records are rebuilt. Until
 * SetProgress gives a total of at least 1, Render draws nothing beyond the base class.
 */
#include "widgets/GUIMultiProgressBar.h"

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "widgets/BaseTextBlockStyle.h"
#include "widgets/GUIRichTextBox.h"
#include "widgets/ProgressReaders.h"

namespace zelgame {

namespace {
const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIMultiProgressBar";
// Used for the models in place of the caller's flags, which still reach the base class and the
// spline.
const uint32_t kModelFlags = 0x10009;
}  // namespace

CGUIMultiProgressBar::CGUIMultiProgressBar(CGUIBaseObject* parent) : CGUIBaseObject(parent) {}

CGUIMultiProgressBar::~CGUIMultiProgressBar() { CGUIMultiProgressBar::Release(0); }

HRESULT CGUIMultiProgressBar::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "MultiProgressBar", flags, kSource);
}

HRESULT CGUIMultiProgressBar::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load label property.");
  if (CGUIBaseObject::LoadProperty(element, root, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  if (!property) return ZEL_FAIL(E_FAIL, "", kSource, L"No property in CGUIMultiProgressBar.");
  m_back = LoadNamedModel(m_defaultModelFile, property, "ProgressBack", kModelFlags,
                          L"No load background model in CGUIMultiProgressBar.", kSource);
  m_records.clear();
  m_order.clear();
  for (TiXmlElement* child = property->FirstChildElementUpper("FillingModel"); child;
       child = child->NextSiblingElementUpper("FillingModel")) {
    SRecord record;
    record.model = LoadNamedModel(m_defaultModelFile, child, nullptr, kModelFlags,
                                  L"No load filling model in CGUIMultiProgressBar", kSource);
    // A model that fails to load takes no slot, so later segments move down: if the second of
    // three fails, the third gets index 1. It also means that a held record has a model, which
    // Render and SetPosition3D rely on without a check.
    if (!record.model) continue;
    record.label = std::make_shared<CGUIRichTextBox>(nullptr);
    record.label->SetMaxRect(zelmath::Rect2<float>(0.0f, 0.0f, 400.0f, 500.0f));
    m_records.push_back(record);
  }
  m_alphaRight = LoadNamedModel(m_defaultModelFile, property, "AplhaRight", kModelFlags,
                                L"No Load Alpha Right in CGUIMultiProgressBar", kSource);
  m_spline.reset();
  if (const wchar_t* name = ChildLoadName(property, "SplineAlhpa")) {
    auto spline = std::make_shared<CPointObject3D>();
    // LoadModel reports success as 1; on another result m_spline stays empty and Render uses an
    // offset of 0.
    if (spline->LoadModel(PointFileOf(m_defaultModelFile).c_str(), name, flags) == 1)
      m_spline = spline;
    else
      ZEL_LOG_ERROR("", kSource, L"No Load spline in CGUIMultiProgressBar.");
  }
  if (TiXmlElement* styleElement = property->FirstChildElementUpper("Style")) {
    CBaseTextBlockStyle style;
    if (InitCBaseTextBlockStyle(style, styleElement) < 0) ZEL_LOG_ERROR("", kSource, L"Load style in hints.");
    // Runs after the records are made, since the style is handed to the labels that exist at this
    // point.
    for (SRecord& record : m_records) record.label->SetDefStyle(style);
  }
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("Render2D")) SetRender2D(a->IntValue());
  SetMaxAlpha(m_maxAlpha);
  SetAlpha(m_alpha);
  return 0;
}

void CGUIMultiProgressBar::SetProgress(const MultiProgress& progress) {
  m_total = progress.total;
  m_order.clear();
  // Segments without an entry must count as 0 in Render's sum, so old values are wiped first.
  for (SRecord& record : m_records) record.value = 0;
  for (const MultiProgress::SEntry& entry : progress.entries) {
    // Unused entries keep their default index of -1 and are dropped here too.
    if (entry.index < 0 || entry.index >= int(m_records.size())) continue;
    m_records[size_t(entry.index)].value = uint32_t(entry.value);
    m_order.push_back(entry.index);
  }
}

HRESULT CGUIMultiProgressBar::Render() {
  CGUIBaseObject::Render();
  if (m_total < 1 || !GetVisible()) return 0;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return 0;
  const Vec3 p = GetPosition3D();
  if (m_back) {
    m_back->SetPosition3D(Vec3(p.x, p.y + 5.0f, p.z));
    m_back->Render();
  }
  float sx = 0.0f;
  if (m_spline) {
    m_spline->SetPosition3D(p);
    // Point 2 is the third point; its x is the mask's offset from the bar's position. With fewer
    // than three points the offset stays 0.
    if (m_spline->GetCountPoint() > 2) sx = m_spline->GetPoint(2, false).x;
  }
  // 64 bits wide, so that adding several 32-bit values cannot overflow.
  int64_t sum = 0;
  for (const SRecord& record : m_records) sum += record.value;
  float step = 0.0f;
  // Goes from the last entry to the first, with sum holding the share up to and including the
  // current segment. For a total of 100 and entries 30 and 20, the second is drawn first under a
  // mask scaled to 0.5 and so ends at 50; the first follows with 0.7, ends at 30 and leaves 30 to
  // 50 to the second.
  for (auto it = m_order.rbegin(); it != m_order.rend(); ++it) {
    const SRecord& record = m_records[size_t(*it)];
    // Pushed and popped once per segment; the mask is drawn before its model so that it can hide
    // the model's unfilled part.
    render->SetGlobalZEnable(1, true);
    if (m_alphaRight) {
      m_alphaRight->SetPosition3D(Vec3(p.x + sx, p.y + step + 15.0f, p.z));
      m_alphaRight->SetScaleX(float(m_total - sum) / float(m_total));
      m_alphaRight->RenderTruncateTexture();
    }
    record.model->SetPosition3D(Vec3(p.x, p.y + step + 10.0f, p.z));
    record.model->Render();
    sum -= record.value;
    render->PopGlobalZEnable();
    // Moves the next mask and model pair 50 further in y, clear of the pair just drawn, whose
    // parts are 5 apart.
    step += 50.0f;
  }
  return 0;
}

HRESULT CGUIMultiProgressBar::Update(float frameTime, CMouseCursor* cursor) {
  return CGUIBaseObject::Update(frameTime, cursor);
}

HRESULT CGUIMultiProgressBar::Release(int mode) {
  m_back.reset();
  m_alphaRight.reset();
  m_spline.reset();
  m_records.clear();
  m_order.clear();
  m_total = 0;
  return CGUIBaseObject::Release(mode);
}

// Brings the models to the bare position; Render sets the back, mask and drawn segments again with
// their depth offsets.
void CGUIMultiProgressBar::SetPosition3D(const Vec3& position) {
  CGUIBaseObject::SetPosition3D(position);
  if (m_back) m_back->SetPosition3D(position);
  if (m_alphaRight) m_alphaRight->SetPosition3D(position);
  for (SRecord& record : m_records) record.model->SetPosition3D(position);
}

void CGUIMultiProgressBar::SetRender2D(int render2D) {
  if (m_alphaRight) m_alphaRight->SetRender2D(render2D);
}

}  // namespace zelgame
