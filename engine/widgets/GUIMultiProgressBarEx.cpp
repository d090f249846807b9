/*
 * Lays segments end to end, each as wide as its part of the total, on a background whose length
 * follows the fill. LoadProperty takes the full width from a spline; SetProgress stores the values
 * and fits the background, and Render sizes and places the segments from the same width and fill.
 * Since the middle piece gets its stretch in SetProgress alone, that call has to come after
 * loading.
 */
#include "widgets/GUIMultiProgressBarEx.h"

#include <cmath>
#include <string>

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "widgets/ProgressReaders.h"

namespace zelgame {

namespace {
const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIMultiProgressBarEx";
const uint32_t kModelFlags = 0x10009;
}  // namespace

CGUIMultiProgressBarEx::CGUIMultiProgressBarEx(CGUIBaseObject* parent) : CGUIBaseObject(parent) {}

CGUIMultiProgressBarEx::~CGUIMultiProgressBarEx() { CGUIMultiProgressBarEx::Release(0); }

HRESULT CGUIMultiProgressBarEx::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "MultiProgressBar", flags, kSource);
}

HRESULT CGUIMultiProgressBarEx::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load label property.");
  if (CGUIBaseObject::LoadProperty(element, root, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  if (!property) return ZEL_FAIL(E_FAIL, "", kSource, L"No property in CGUIMultiProgressBarEx.");
  const wchar_t* background = ChildLoadName(property, "Background");
  // The description gives one base name, and the left, middle and right models are found by adding
  // these endings.
  const wchar_t* suffixes[_countPieces] = {L"_L", L"_M", L"_R"};
  for (int i = 0; i < _countPieces; ++i) {
    m_pieces[i] = background ? LoadSharedModel(m_defaultModelFile, (std::wstring(background) + suffixes[i]).c_str(),
                                               kModelFlags)
                             : SharedModel();
    if (!m_pieces[i]) return ZEL_FAIL(E_FAIL, "", kSource, L"No load background model in CGUIMultiProgressBarEx.");
  }
  m_bars.clear();
  for (TiXmlElement* child = property->FirstChildElementUpper("Bar"); child;
       child = child->NextSiblingElementUpper("Bar")) {
    SharedModel bar = LoadNamedModel(m_defaultModelFile, child, nullptr, kModelFlags, nullptr, kSource);
    // A missing bar fails the whole load, so a bar's index equals its place in the description,
    // which the first number of a Values pair refers to.
    if (!bar) return ZEL_FAIL(E_FAIL, "", kSource, L"No load filling model in CGUIMultiProgressBarEx.");
    m_bars.push_back(bar);
  }
  const wchar_t* splineName = ChildLoadName(property, "SplineMaxSize");
  auto spline = std::make_shared<CPointObject3D>();
  if (!splineName || spline->LoadModel(PointFileOf(m_defaultModelFile).c_str(), splineName, 0x9) != 1)
    return ZEL_FAIL(E_FAIL, "", kSource, L"No load spline in CGUIMultiProgressBarEx.");
  m_spline = spline;
  const int points = m_spline->GetCountPoint();
  // The full width is the x distance between the last two points: with x at 0, 10 and 250 it is
  // 240. With fewer points the load still succeeds and m_fullWidth keeps its earlier value, 0 at
  // first.
  if (points < 2)
    ZEL_LOG_ERROR("", kSource, L"Not enaugh points in spline. CGUIMultiProgressBarEx.");
  else
    m_fullWidth = std::fabs(m_spline->GetPoint(uint32_t(points - 1), false).x -
                            m_spline->GetPoint(uint32_t(points - 2), false).x);
  SetMaxAlpha(m_maxAlpha);
  SetAlpha(m_alpha);
  return 0;
}

void CGUIMultiProgressBarEx::SetProgress(const Values& values, int total, float fill) {
  m_values = values;
  m_total = total;
  m_fill = fill;
  const Vec3 p = GetPosition3D();
  // The width is used directly as a scale, so the middle model is taken to be one unit wide. A
  // full width of 240 and a fill of 0.5 give a scale of 120, and the right piece starts 120 from
  // the bar's x.
  if (m_pieces[1]) m_pieces[1]->SetScaleX(m_fullWidth * m_fill);
  if (m_pieces[2]) m_pieces[2]->SetPositionX3D(p.x + m_fullWidth * m_fill);
}

void CGUIMultiProgressBarEx::SetPosition3D(const Vec3& position) {
  CGUIBaseObject::SetPosition3D(position);
  for (const SharedModel& piece : m_pieces)
    if (piece) piece->SetPosition3D(position);
  for (const SharedModel& bar : m_bars) bar->SetPosition3D(position);
  // The loop above put the right piece at the bar's own x; this moves it back to the end of the
  // fill.
  if (m_pieces[2]) m_pieces[2]->SetPositionX3D(position.x + m_fill * m_fullWidth);
}

HRESULT CGUIMultiProgressBarEx::Render() {
  CGUIBaseObject::Render();
  if (!GetVisible()) return 0;
  if (m_pieces[0]) m_pieces[0]->Render();
  if (m_pieces[1]) m_pieces[1]->Render();
  // Each segment's width is a share of the total: without a total there is nothing to share.
  if (m_total != 0) {
    const float x = GetPosition3D().x;
    float offset = 0.0f;
    for (const auto& entry : m_values) {
      CStaticObject3D* bar = GetBar(entry.first);
      // A value whose index has no bar is passed over without adding to offset, so the next
      // segment closes up.
      if (!bar) continue;
      // With a full width of 240, a fill of 0.5 and 30 out of 100, w is 36. Converting to float
      // first keeps the division from being cut to a whole number.
      const float w = float(entry.second) * m_fullWidth * m_fill / float(m_total);
      // Half a unit wider than its share, while offset grows by w alone, so neighbours overlap and
      // no gap shows between them.
      bar->SetScaleX(w + 0.5f);
      bar->SetPositionX3D(x + offset);
      bar->Render();
      offset += w;
    }
  }
  // Drawn last, after the segments that run up to it.
  if (m_pieces[2]) m_pieces[2]->Render();
  return 0;
}

// Drops the models and values; m_fullWidth and m_fill keep theirs.
HRESULT CGUIMultiProgressBarEx::Release(int mode) {
  for (SharedModel& piece : m_pieces) piece.reset();
  m_bars.clear();
  m_spline.reset();
  m_values.clear();
  m_total = 0;
  return CGUIBaseObject::Release(mode);
}

}  // namespace zelgame
