/*
 * Shows a window of m_visibleLines lines, starting at m_topLine, over a longer list of texts with
 * optional images, and keeps a marker model on the selected line. LoadProperty builds the slider,
 * marker, images and four text styles and works out how many lines fit. Scrolling, selecting and
 * adding or removing a single line end in SetSelIndex, which limits the selection, brings the
 * slider in line and places the marker. Update turns slider, button and mouse events into those
 * calls, and Render draws from the state they leave. Rows are counted downwards along Z from the
 * top of the trigger's rectangle.
 */
#include "gui/GUIListBox.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "core/BaseInputKeyboard.h"
#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "gui/GUISlayder.h"
#include "gui/MouseCursor.h"
#include "render/BaseRenderSystem.h"
#include "scene/MatrixRoutines.h"
#include "scene/StaticObject3D.h"
#include "scene/TriggerMouse3D.h"
#include "widgets/InitInfoReaders.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIListBox";
typedef zelmath::Rect2<float> Rect;
typedef zelmath::Vec3<float> V3;

// Virtual keys.
enum : uint8_t { VKEY_PRIOR = 33, VKEY_NEXT = 34, VKEY_LEFT = 37, VKEY_UP = 38, VKEY_RIGHT = 39, VKEY_DOWN = 40,
                 VKEY_DELETE = 46 };

// Folds ASCII letters only, whatever the locale, so tags can be compared without regard to case.
// Null gives an empty string.
std::string Folded(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out) c = char((c >= 'A' && c <= 'Z') ? c + 32 : c);
  return out;
}

bool AllZero(const Rect& r) { return r.left == 0.0f && r.top == 0.0f && r.right == 0.0f && r.bottom == 0.0f; }

uint32_t WithAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0x00FFFFFFu) | (alpha << 24); }

// trunc(value) when it is finite and fits an int; false otherwise.
bool TruncToInt(double value, int& out) {
  // A division by a zero pitch ends up here as an infinity or NaN and is refused.
  if (!std::isfinite(value)) return false;
  const double t = std::trunc(value);
  // The range is tested while the value is still a double, because casting one that does not fit
  // an int is undefined.
  if (t < double(INT_MIN) || t > double(INT_MAX)) return false;
  out = int(t);
  return true;
}

// The image's state models with the description tags that fill them and their messages.
struct SImagePlace {
  const char* tag;
  // A pointer to member, so that one loop can fill whichever field belongs to the tag.
  CBaseStaticObject* SInfoImage::*place;
  const wchar_t* failure;
};
// The tags must be lower case, since they are compared with folded names.
const SImagePlace kImagePlaces[] = {{"default", &SInfoImage::Default, L"Load model default image"},
                                    {"active", &SInfoImage::Active, L"Load model active image"},
                                    {"down", &SInfoImage::Down, L"Load model down image"},
                                    {"disable", &SInfoImage::Disable, L"Load model disbale image"},
                                    {"focus", &SInfoImage::Focus, L"Load model focus image"}};

// Lets the five state models be walked as an array. This relies on SInfoImage keeping them side by
// side with Default first; a change of that order or count must be matched here and in the loops
// to 5.
CBaseStaticObject** Models(SInfoImage& image) { return &image.Default; }

}  // namespace

CGUIListBox::CGUIListBox(CGUIBaseObject* parent) : CGUIBackground(parent) {
  for (SInitInfoText& style : m_styles) style.Init();
}

// The qualified call names the version that runs, as virtual dispatch in a destructor does not
// reach derived classes.
CGUIListBox::~CGUIListBox() { CGUIListBox::Release(0); }

// Visits the marker and each state model that was loaded, skipping empty places. These models are
// not added as children, so settings meant for them are passed on through here.
template <typename F>
void CGUIListBox::ForEachModel(F f) {
  if (m_selectModel) f(*m_selectModel);
  for (SInfoImage& image : m_images)
    for (int i = 0; i < 5; ++i)
      if (CBaseStaticObject* model = Models(image)[i]) f(*model);
}

// The list owns the models its image records point to. Records are plain pointers when copied, so
// a model must not stand in two records, or it would be deleted twice.
void CGUIListBox::ReleaseImages(int mode) {
  for (SInfoImage& image : m_images)
    for (int i = 0; i < 5; ++i) {
      if (CBaseStaticObject* model = Models(image)[i]) {
        model->Release(mode);
        delete model;
      }
    }
  m_images.clear();
}

HRESULT CGUIListBox::Release(int mode) {
  // Only the pointers are dropped here: the slider was handed over with AddChild, and the two
  // buttons were found among its own children.
  m_slider = nullptr;
  m_plus = nullptr;
  m_minus = nullptr;
  if (m_selectModel) {
    m_selectModel->Release(mode);
    delete m_selectModel;
    m_selectModel = nullptr;
  }
  // KorectOpornPoint subtracts this offset from the marker's position, so a new marker must start
  // with none.
  m_selectPlaced = Vec3(0.0f, 0.0f, 0.0f);
  m_font.Release(mode);
  ReleaseImages(mode);
  m_lines.clear();
  m_selection = -1;
  m_topLine = 0;
  m_visibleLines = 0;
  m_selectRenderTop = 0;
  m_lineInterval = 0.0f;
  m_imageInterval = 0.0f;
  m_imageOrientation = 0;
  for (SInitInfoText& style : m_styles) style.Init();
  return CGUIBackground::Release(mode);
}

zelmath::AABBox3<float> CGUIListBox::GetAABBoxPr() {
  zelmath::AABBox3<float> box = CGUIBackground::GetAABBoxPr();
  if (!m_selectModel) return box;
  const zelmath::AABBox3<float> model = m_selectModel->GetAABBox(2);
  // An all-zero box means the background has no extent. Joining it would pull the origin in: a
  // marker spanning 5 to 7 would give 0 to 7.
  const bool empty = box.min.x == 0.0f && box.min.y == 0.0f && box.min.z == 0.0f && box.max.x == 0.0f &&
                     box.max.y == 0.0f && box.max.z == 0.0f;
  if (empty) return model;
  zelmath::JoinAABBox(box, model);
  return box;
}

int CGUIListBox::Load(uint32_t flags) {
  m_font.Load(flags);
  ForEachModel([flags](CBaseStaticObject& model) { model.Load(flags); });
  return CGUIBaseObject::Load(flags);
}

int CGUIListBox::UnLoad(uint32_t flags) {
  m_font.UnLoad(flags);
  ForEachModel([flags](CBaseStaticObject& model) { model.UnLoad(flags); });
  return CGUIBaseObject::UnLoad(flags);
}

HRESULT CGUIListBox::ReInit() {
  if (m_selectModel) m_selectModel->ReInit();
  if (CGUIBackground::ReInit() < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"ReInit base class.");
  // Follows the renewal of marker and base, because it reads the trigger's rectangle and then
  // moves the marker.
  PlaceSelection();
  m_font.ReInit();
  return 0;
}

// Models and text styles get the same product of maximum and current alpha, the models as a float
// and the colours as a byte: 0.5 becomes 127. A negative product counts as 0 for the colours.
void CGUIListBox::SetAlpha(float alpha) {
  CGUIBackground::SetAlpha(alpha);
  const float v = m_maxAlpha * m_alpha;
  ForEachModel([v](CBaseStaticObject& model) { model.GetMesh().SetAlphaAll(v); });
  const uint32_t byte = v < 0.0f ? 0u : uint32_t(int64_t(255.0f * v)) & 0xFFu;
  for (SInitInfoText& style : m_styles) {
    style.Color = WithAlpha(style.Color, byte);
    style.ColorEffect = WithAlpha(style.ColorEffect, byte);
  }
}

// The marker and the images take the list's draw matrix as their world matrix, so the positions
// given to them elsewhere are in the list's own space.
void CGUIListBox::UpdateTempMatrix() {
  CGUIBackground::UpdateTempMatrix();
  const Mat4 draw = GetDrawMatrix();
  ForEachModel([&draw](CBaseStaticObject& model) { model.SetWorldMatrix3D(draw); });
}

void CGUIListBox::SetRender2D(int render2D) {
  ForEachModel([render2D](CBaseStaticObject& model) { model.SetRender2D(render2D); });
  CGUIBackground::SetRender2D(render2D);
}

void CGUIListBox::SetAllTypeSmooth(uint32_t smooth) {
  ForEachModel([smooth](CBaseStaticObject& model) { model.GetMesh().SetAllTypeSmooth(smooth); });
  CGUIBackground::SetAllTypeSmooth(smooth);
}

void CGUIListBox::SetAllTextureClamp(bool clamp) {
  ForEachModel([clamp](CBaseStaticObject& model) { model.GetMesh().SetAllTextureClamp(clamp); });
  CGUIBackground::SetAllTextureClamp(clamp);
}

// The selection model's base is where it stands without the offset it was last moved by, so
// that anchoring again does not add the offset twice.
void CGUIListBox::KorectOpornPoint(int space, const Vec3& point, int setPosition) {
  CGUIBackground::KorectOpornPoint(space, point, setPosition);
  if (!m_selectModel) return;
  // With the marker at height 7 and a last offset of 4 the base is 3, and placing it with the same
  // offset gives 7 again.
  m_selectBase = m_selectModel->GetPosition3D() - m_selectPlaced;
  PlaceSelection();
}

// Here the marker is anchored to the list's position before the base call, and only its base is
// taken anew; its offset stays as it was.
void CGUIListBox::KorectOpornPoint(Vec3& point, CGUIBaseObject* parent) {
  if (m_selectModel) {
    m_selectModel->SetNewOpornPoint3D(GetPosition3D(), 0);
    m_selectBase = m_selectModel->GetPosition3D() - m_selectPlaced;
  }
  CGUIBackground::KorectOpornPoint(point, parent);
}

// Adds the marker's model name but none of the images'. The vector must not be null.
void CGUIListBox::GetListModelNameChild(std::vector<std::wstring>* names) {
  if (m_selectModel) names->push_back(m_selectModel->GetMesh().GetNameModel());
  CGUIBackground::GetListModelNameChild(names);
}

void CGUIListBox::ReLoadTexts() {
  CGUIBackground::ReLoadTexts();
  m_font.ReLoadTexts();
}

HRESULT CGUIListBox::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "ListBox", flags, kSource);
}

HRESULT CGUIListBox::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (CGUIBackground::LoadProperty(element, 0, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Load background button.");
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  // Without this element the load ends successfully, and none of the list's own steps below are
  // run.
  if (!property) return 0;
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("TextIntervalY")) m_lineInterval = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("ImageInterval")) m_imageInterval = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("SelectRenderTop")) m_selectRenderTop = a->IntValue();
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("ImageOrientation")) {
    // The numbers are the ones Render tests. An unknown word leaves the orientation as it was.
    const std::string value = Folded(a->Value());
    if (value == "left") m_imageOrientation = 0;
    else if (value == "center") m_imageOrientation = 1;
    else if (value == "right") m_imageOrientation = 2;
  }
  const wchar_t* modelFile = GetDefaultFileModel();
  const wchar_t* triggerFile = GetDefaultTriggerModel();
  const wchar_t* key = GetDefaultKeyText();

  if (TiXmlElement* font = property->FirstChildElementUpper("Font"))
    if (!InitFontFromElement(m_font, font, flags)) ZEL_LOG_ERROR("", kSource, L"Init font.");

  if (TiXmlElement* text = property->FirstChildElementUpper("Text")) {
    // Only the default style gets a fallback model name: a list called "saves" looks for
    // "saves_tdef_T".
    const std::wstring defaultName = m_loadName.empty() ? std::wstring() : m_loadName + L"_tdef_T";
    for (TiXmlElement* child = text->IterateChildrenElement(nullptr); child; child = text->IterateChildrenElement(child)) {
      const std::string tag = Folded(child->Value());
      if (tag == "default") LoadInitInfoText(m_styles[STYLE_DEFAULT], child, triggerFile, defaultName.c_str());
      else if (tag == "active") LoadInitInfoText(m_styles[STYLE_ACTIVE], child, triggerFile, L"");
      else if (tag == "disable") LoadInitInfoText(m_styles[STYLE_DISABLE], child, triggerFile, L"");
      else if (tag == "focus") LoadInitInfoText(m_styles[STYLE_FOCUS], child, triggerFile, L"");
    }
  }

  if (TiXmlElement* slider = property->FirstChildElementUpper("Slayder")) {
    // A slider that fails to load is logged but still kept and added, so m_slider is set whenever
    // the element exists.
    m_slider = new CGUISlayder(this);
    if (m_slider->Load(slider, modelFile, triggerFile, key, flags) < 0) ZEL_LOG_ERROR("", kSource, L"Load slayder for list box.");
    m_slider->SetName(L"Slayder");
    AddChild(m_slider);
    // Either button may be missing from the slider, which is why Update tests both pointers.
    m_plus = m_slider->GetChild(L"BPlus");
    m_minus = m_slider->GetChild(L"BMinus");
  }

  // A described model comes first, Static3D before Static. Otherwise the model called like the
  // list with "_select" added is taken, but only if the model file holds it, so a list without a
  // marker logs no error.
  if (TiXmlElement* select = property->FirstChildElementUpper("Select")) {
    TiXmlElement* description = select->FirstChildElementUpper("Static3D");
    if (!description) description = select->FirstChildElementUpper("Static");
    const std::wstring name = m_loadName + L"_select";
    zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
    if (description) {
      m_selectModel = new CStaticObject3D();
      if (m_selectModel->Load(description, modelFile, flags) < 0) ZEL_LOG_ERROR("", kSource, L"Load select 2d.");
    } else if (!m_loadName.empty() && modelFile && *modelFile && render && render->IsFileModel(modelFile, name.c_str())) {
      m_selectModel = new CStaticObject3D();
      // LoadModel reports failure as 0, unlike Load above, which reports it as a negative value.
      if (m_selectModel->LoadModel(modelFile, name.c_str(), flags | 0x8) == 0) ZEL_LOG_ERROR("", kSource, L"Load select 2d.");
    }
  }

  if (TiXmlElement* images = property->FirstChildElementUpper("Images")) {
    if (m_images.capacity() < 10) m_images.reserve(10);
    for (TiXmlElement* image = images->IterateChildrenElement(nullptr); image; image = images->IterateChildrenElement(image)) {
      if (Folded(image->Value()) != "image") continue;
      SInfoImage record;
      for (TiXmlElement* state = image->IterateChildrenElement(nullptr); state; state = image->IterateChildrenElement(state)) {
        const std::string tag = Folded(state->Value());
        for (const SImagePlace& place : kImagePlaces) {
          if (tag != place.tag) continue;
          // The order is the reverse of the marker's: here Static is preferred to Static3D.
          TiXmlElement* model = state->FirstChildElementUpper("Static");
          if (!model) model = state->FirstChildElementUpper("Static3D");
          if (LoadImageW(model, &(record.*place.place), flags) < 0) ZEL_LOG_ERROR("", kSource, L"%ls", place.failure);
          break;
        }
      }
      // Stored even when a model failed to load, because lines refer to images by position and a
      // skipped record would shift all the later ones.
      m_images.push_back(record);
    }
  }

  // Styles the description did not give are the default one; all share its rectangle.
  for (int style : {STYLE_ACTIVE, STYLE_DISABLE, STYLE_FOCUS})
    if (!m_styles[style].Given) m_styles[style] = m_styles[STYLE_DEFAULT];
  // Only the active style may keep a rectangle of its own; the disabled and focus styles take the
  // default one even if they gave another.
  if (AllZero(m_styles[STYLE_ACTIVE].Rect)) m_styles[STYLE_ACTIVE].Rect = m_styles[STYLE_DEFAULT].Rect;
  m_styles[STYLE_DISABLE].Rect = m_styles[STYLE_DEFAULT].Rect;
  m_styles[STYLE_FOCUS].Rect = m_styles[STYLE_DEFAULT].Rect;

  // Lines of height h with gaps between them fill n * h + (n - 1) * gap, so the gap is added once
  // to the trigger's height before dividing. With h 18 and gap 2, a height of 98 gives 100 / 20 =
  // 5 lines; without that addition it would give 4. INT_MIN is left out because abs cannot
  // represent its opposite.
  const float h = m_styles[STYLE_DEFAULT].Rect.height;
  if (m_trigger && h > 0.0f) {
    const Rect r = m_trigger->GetRect(2, 0);
    int lines = 0;
    if (TruncToInt((double(r.height) + m_lineInterval) / (double(m_lineInterval) + h), lines) && lines != INT_MIN)
      m_visibleLines = std::abs(lines);
  }
  // Must come after the marker and images are loaded, or they would miss the list's matrix.
  UpdateTempMatrix();
  if (root) {
    Vec3 origin(0.0f, 0.0f, 0.0f);
    KorectOpornPoint(origin, this);
  }
  CGUIBaseObject::SetMaxAlpha(m_maxAlpha);
  // Brings the loaded opacity to the new models and to the style colours, after the maximum is
  // set.
  CGUIListBox::SetAlpha(m_alpha);
  return 0;
}

// ---- the lines and the selection ----

bool CGUIListBox::SelectionVisible() const {
  return m_selection != -1 && m_selection >= m_topLine && m_selection <= m_topLine + m_visibleLines - 1;
}

void CGUIListBox::PlaceSelection() {
  // A selection outside the window leaves the marker where it was; Render does not draw it then.
  if (!m_trigger || !m_selectModel || !SelectionVisible()) return;
  const Rect r = m_trigger->GetRect(2, 0);
  const float h = m_styles[STYLE_DEFAULT].Rect.height;
  // Aims at the middle of the row. With the top at 10, height 2 and gap 1, the third visible row
  // spans 4 to 2, and 10 - (3 * 2 + 1) gives 3. The offset is remembered so that it can be taken
  // out again.
  m_selectPlaced = Vec3(0.0f, 0.0f, r.top - ((m_lineInterval + h) * float(m_selection - m_topLine) + h * 0.5f));
  m_selectModel->SetPosition3D(m_selectBase + m_selectPlaced);
}

// The common end of changes to lines, selection or window. Callers pass scroll as false when they
// only need the limits, slider and marker refreshed and have settled the window themselves.
void CGUIListBox::SetSelIndex(int index, bool scroll) {
  const int count = int(m_lines.size());
  m_selection = index;
  if (index < -1) m_selection = -1;
  // On an empty list this gives -1, which is no selection.
  if (index >= count) m_selection = count - 1;
  if (scroll && m_selection != -1 && !SelectionVisible()) {
    if (m_selection == 0 || m_selection + m_visibleLines < count) m_topLine = m_selection;
    else m_topLine = std::max(count - m_visibleLines, 0);
  }
  // The condition also keeps the divisor above zero. The slider is moved only when it lies outside
  // the stretch belonging to the top line, so dragging is not snapped back: with 15 hidden lines
  // and top 3 the stretch runs from 0.2 to about 0.267, and a slider at 0.25 stays.
  if (m_slider && m_visibleLines < count) {
    const float hidden = float(count - m_visibleLines);
    const float f = float(m_topLine) / hidden;
    const float point = m_slider->GetPoint();
    if (point < f || point >= f + 1.0f / hidden) m_slider->SetPoint(f);
  }
  PlaceSelection();
}

int CGUIListBox::GetSelIndex() const { return m_selection; }

// Scrolls the window only; the selection is passed on unchanged and may fall out of view.
void CGUIListBox::MoveUp(int n) {
  m_topLine = std::max(m_topLine - n, 0);
  SetSelIndex(m_selection, false);
}

void CGUIListBox::MoveDown(int n) {
  const int count = int(m_lines.size());
  m_topLine += n;
  // Stops at the last full page: with 20 lines and 5 visible, going down 3 from top 14 gives 15,
  // not 17. A list shorter than the window stays at 0.
  if (count < m_topLine + m_visibleLines) m_topLine = std::max(count - m_visibleLines, 0);
  SetSelIndex(m_selection, false);
}

void CGUIListBox::MoveSelUp(int n) {
  if (m_selection == -1) return;
  const int count = int(m_lines.size());
  if (!SelectionVisible()) {
    // A selection out of view is first brought back as the bottom line: selection 12 with 5
    // visible gives top 8. The step is then taken from there.
    m_topLine = m_selection - m_visibleLines + 1;
    if (m_topLine + m_visibleLines >= count) m_topLine = std::max(count - m_visibleLines, 0);
    if (m_topLine < 0) m_topLine = 0;
  }
  m_selection = std::max(m_selection - n, 0);
  SetSelIndex(m_selection, false);
  // Scrolls by just as much as the selection has passed the top edge.
  if (m_selection < m_topLine) MoveUp(m_topLine - m_selection);
}

void CGUIListBox::MoveSelDown(int n) {
  if (m_selection == -1) return;
  const int count = int(m_lines.size());
  if (!SelectionVisible()) {
    // The counterpart of MoveSelUp: the selection comes back as the top line, or within the last
    // page near the end.
    m_topLine = m_selection;
    if (m_selection + m_visibleLines >= count) m_topLine = std::max(count - m_visibleLines, 0);
  }
  SetSelIndex(m_selection + n, false);
  // Uses m_selection, which SetSelIndex has already limited to the last line. With top 0, 5
  // visible and a step from 4 to 5 this scrolls by one.
  if (m_selection >= m_topLine + m_visibleLines) MoveDown(m_selection - (m_topLine + m_visibleLines) + 1);
}

int CGUIListBox::GetLineCount() const { return int(m_lines.size()); }

void CGUIListBox::AddLine(const wchar_t* text, int image) {
  SLine line;
  line.text = text ? text : L"";
  // An index without an image becomes -1, meaning none. The check is made now, so images have to
  // be there before the lines that use them.
  line.image = image >= 0 && image < int(m_images.size()) ? image : -1;
  m_lines.push_back(line);
  // One line more changes the slider's scale, so it is refreshed although the selection stays.
  SetSelIndex(m_selection, false);
}

// A negative index is ignored, and one at or past the end appends.
void CGUIListBox::InsertLine(int index, const wchar_t* text, int image) {
  if (index < 0) return;
  if (index >= int(m_lines.size())) return AddLine(text, image);
  SLine line;
  line.text = text ? text : L"";
  line.image = image >= 0 && image < int(m_images.size()) ? image : -1;
  m_lines.insert(m_lines.begin() + index, line);
  // Keeps the same line selected: inserting at 3 with selection 3 makes it 4. No selection (-1) is
  // never moved, as index is at least 0 here.
  if (m_selection >= index) ++m_selection;
  SetSelIndex(m_selection, false);
}

void CGUIListBox::DeleteLine(int index) {
  if (index < 0 || index >= int(m_lines.size())) return;
  m_lines.erase(m_lines.begin() + index);
  // Deleting a line above the selection moves the index along with its line. Deleting the selected
  // line leaves the index, which then means the following line, or the last one after SetSelIndex
  // limits it.
  if (index < m_selection) --m_selection;
  SetSelIndex(m_selection, true);
}

// The images stay loaded, so new lines can refer to them at once.
void CGUIListBox::Clear() {
  m_lines.clear();
  m_selection = -1;
  if (m_slider) m_slider->SetPoint(0.0f);
  m_topLine = 0;
}

const wchar_t* CGUIListBox::GetLineStr(int index) const {
  // The pointer belongs to the stored line, so it should not be kept across changes to the lines.
  return index >= 0 && index < int(m_lines.size()) ? m_lines[index].text.c_str() : L"";
}

int CGUIListBox::GetLineImage(int index) const {
  return index >= 0 && index < int(m_lines.size()) ? m_lines[index].image : -1;
}

// The list takes over the record's models and deletes them in ReleaseImages. The result is always
// 1, not the new image's index.
int CGUIListBox::AddImage(SInfoImage& image) {
  m_images.push_back(image);
  return 1;
}

int CGUIListBox::FindIndexImage(const wchar_t* name) const {
  const std::wstring wanted = name ? name : L"";
  // Records without a default model are passed over. The comparison is exact, and the first match
  // wins.
  for (size_t i = 0; i < m_images.size(); ++i)
    if (m_images[i].Default && wanted == m_images[i].Default->GetMesh().GetNameModel()) return int(i);
  return -1;
}

// ---- styles and settings ----

SInitInfoText* CGUIListBox::Style(ETypeText type) {
  // An unknown type gives null, which callers have to allow for.
  switch (type) {
    case TXT_DEFAULT: return &m_styles[STYLE_DEFAULT];
    case TXT_ACTIVE: return &m_styles[STYLE_ACTIVE];
    case TXT_DISABLE: return &m_styles[STYLE_DISABLE];
    case TXT_FOCUS: return &m_styles[STYLE_FOCUS];
    default: return nullptr;
  }
}

const SInitInfoText* CGUIListBox::Style(ETypeText type) const { return const_cast<CGUIListBox*>(this)->Style(type); }

HRESULT CGUIListBox::SetFont(const zelcore::CFont& font) {
  m_font = font;
  return 0;
}

Rect CGUIListBox::GetTextRect(int space, ETypeText type, int mode) {
  if (space == 2) {
    Rect rect = Style(type) ? Style(type)->Rect : Rect();
    if (mode == 2) return GetRectAddLocationTransform3DPr(rect);
    if (mode != 0) return GetRectAddTransform3DPr(rect);
    return rect;
  }
  if (space == 0 || space == 1) {
    Rect world = GetTextRect(2, type, mode);
    // The mode was already applied to the world rectangle, so the projection gets mode 0 to avoid
    // applying it twice.
    return GetRect2DPr(space, world, 0);
  }
  return Rect();
}

int CGUIListBox::GetSelectRenderTop() const { return m_selectRenderTop; }
void CGUIListBox::SetSelectRenderTop(int value) { m_selectRenderTop = value; }
float CGUIListBox::GetTextIntervalY() const { return m_lineInterval; }
void CGUIListBox::SetTextIntervalY(float value) { m_lineInterval = value; }
float CGUIListBox::GetImageInterval() const { return m_imageInterval; }
void CGUIListBox::SetImageInterval(float value) { m_imageInterval = value; }
uint32_t CGUIListBox::GetImageOrientation() const { return m_imageOrientation; }

// ---- input ----

uint32_t CGUIListBox::HandleKeyboard() {
  // Keys act only on a visible list that has the focus. Left and right work like up and down, and
  // the page keys step by the number of visible lines. Delete hands ButDelete the selection as it
  // is, -1 included when nothing is selected.
  zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance();
  if (!keyboard || !GetVisible() || !m_focus) return 0;
  // The repeat state counts as well, so a held key goes on moving the selection.
  auto hit = [keyboard](uint8_t key) {
    return keyboard->IsVKey(key, zelcore::KEY_STATE_PRESSED) || keyboard->IsVKey(key, zelcore::KEY_STATE_REPEAT);
  };
  if (hit(VKEY_UP)) MoveSelUp(1);
  if (hit(VKEY_RIGHT)) MoveSelDown(1);
  if (hit(VKEY_DOWN)) MoveSelDown(1);
  if (hit(VKEY_LEFT)) MoveSelUp(1);
  if (hit(VKEY_PRIOR)) MoveSelUp(m_visibleLines);
  if (hit(VKEY_NEXT)) MoveSelDown(m_visibleLines);
  // Once, in the frame Delete goes down while it is the only key down.
  if (keyboard->IsVKey(VKEY_DELETE, zelcore::KEY_STATE_PRESSED) && keyboard->GetCountVKeyDown() == 1 &&
      keyboard->GetCountVKeyPressed() == 1)
    ButDelete(this, nullptr, m_selection);
  return 0;
}

HRESULT CGUIListBox::Update(float frameTime, CMouseCursor* cursor) {
  if (!GetVisible()) return 0;
  // Taken before the children are updated, so that a slider moved by the user during that update
  // shows up as a difference further down.
  float point = m_slider ? m_slider->GetPoint() : 0.0f;
  CGUIBackground::Update(frameTime, cursor);
  const int before = m_selection;
  if (m_slider) {
    const uint32_t step = GUI_EVENT_MOUSE_CLICK | GUI_EVENT_MOUSE_PRESSED_TIME;
    if (m_plus && (m_plus->GetEvent() & step)) {
      MoveDown(1);
      // MoveDown may have moved the slider through SetSelIndex. Reading it again keeps that move
      // from being taken for a drag below.
      point = m_slider->GetPoint();
    }
    if (m_minus && (m_minus->GetEvent() & step)) {
      MoveUp(1);
      point = m_slider->GetPoint();
    }
  }
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // A disabled list box takes no clicks, as it takes no keys.
  if (m_enable && m_trigger && render && (m_trigger->GetEvent() & GUI_EVENT_MOUSE_CLICK)) {
    V3 pointer(0.0f, 0.0f, 0.0f);
    // The given cursor has priority; the mouse device is asked only when there is none.
    if (cursor) {
      const zelmath::Vec2<float> p = cursor->GetPosition2D(1);
      pointer = V3(p.x, p.y, 0.0f);
    } else if (zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance()) {
      pointer = mouse->GetMousePositionf();
    }
    // The pointer is turned into X and Z coordinates and brought into the list's own space, where
    // the trigger's rectangle and the rows are measured.
    Mat4 inverse;
    zelmath::Inverse(inverse, GetTempMatrix3D());
    const V3 local =
        inverse.TransformPoint(V3(render->Convert2DToX3D(pointer.x, 0), 0.0f, render->Convert2DToZ3D(pointer.y, 0)));
    const Rect r = m_trigger->GetRect(2, 0);
    const float pitch = m_lineInterval + m_styles[STYLE_DEFAULT].Rect.height;
    // A pitch of 0 gives no line at all.
    int line = 0;
    // With the top at 10 and a pitch of 3, a click at height 3.5 gives 6.5 / 3, so row 2. The gap
    // below a line belongs to that line, and a click on a free row under the last line selects the
    // last line, since SetSelIndex limits the index.
    if (TruncToInt((double(r.top) - local.z) / double(pitch), line) && line >= 0 && line < m_visibleLines)
      SetSelIndex(m_topLine + line, true);
  }
  if (m_slider && m_slider->GetPoint() != point) {
    const int hidden = int(m_lines.size()) - m_visibleLines;
    int top = 0;
    if (!TruncToInt(double(m_slider->GetPoint() * float(hidden)), top)) top = 0;
    m_topLine = std::max(top, 0);
    SetSelIndex(m_selection, false);
  }
  // Reported at most once per update, after all changes are in, and not when the selection has
  // been lost.
  if (m_selection != before && m_selection != -1) SelChange(this, cursor);
  return 0;
}

// ---- drawing ----

HRESULT CGUIListBox::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!GetVisible() || !render) return 0;
  CGUIBackground::Render();
  // Drawn before the lines here, or after them at the end when m_selectRenderTop is set.
  if (!m_selectRenderTop && m_selectModel && SelectionVisible()) m_selectModel->Render();
  if (!m_trigger) return 0;
  const SInitInfoText* lines = &m_styles[STYLE_FOCUS];
  if (!m_enable) lines = &m_styles[STYLE_DISABLE];
  if (!m_focus) lines = &m_styles[STYLE_DEFAULT];
  // Set again for every line: drawing a line's image binds the image's own transform.
  auto textTransform = [this, render] {
    if (m_textRenderType == 1) render->SetTransform3DWorld2D(&GetDrawMatrix(), 0);
    else render->SetTransform2DWorld2D(&GetScreenMatrix(), 0);
  };
  const Rect r = m_trigger->GetRect(2, 0);
  const Rect& def = m_styles[STYLE_DEFAULT].Rect;
  const float h = def.height, w = def.width;
  // The window may reach past the last line, so the end is held to the line count.
  const int end = std::min(m_topLine + m_visibleLines, int(m_lines.size()));
  for (int i = m_topLine; i < end; ++i) {
    // With the trigger's top at 10, height 2 and gap 1 the rows start at 10, 7 and 4. The sides
    // come from the default style's rectangle, the height from the row.
    const float top = r.top - float(i - m_topLine) * (h + m_lineInterval);
    Rect rect = def;
    rect.Set(def.left, top, def.right, top - h);
    // Makes room for the image. With edges 0 and 100 and an interval of 20, the text spans 0 to 80
    // for a right image, starts at 60 for a centred one and at 20 for a left one. Lines without an
    // image are shifted too, which keeps the texts aligned.
    if (m_imageOrientation == 2) {
      rect.right -= m_imageInterval;
    } else if (m_imageOrientation == 1) {
      rect.left += m_imageInterval * 0.5f + w * 0.5f;
    } else {
      rect.left += m_imageInterval;
    }
    rect.UpdateSize();
    const SLine& line = m_lines[i];
    const bool selected = i == m_selection;
    // The selected line uses the active style whatever the state of the list.
    const SInitInfoText& style = selected ? m_styles[STYLE_ACTIVE] : *lines;
    textTransform();
    if (render->RenderText(m_font, m_textRenderType, 2, rect, line.text.c_str(), style.fEraseRect, style.Color, style.Effect,
                           style.ColorEffect, style.Orientation) < 0)
      ZEL_LOG_ERROR("", kSource, selected ? L"Draw active text." : L"Draw text.");
    // Of an image's models only the default one is drawn.
    if (line.image >= 0 && line.image < int(m_images.size()) && m_images[line.image].Default) {
      float x = def.left * 0.5f;
      if (m_imageOrientation == 2) x = def.right;
      else if (m_imageOrientation == 1) x = def.left + w * 0.5f;
      CBaseStaticObject* image = m_images[line.image].Default;
      // Lines with the same image share one model, so it has to be moved to the middle of the row
      // right before each drawing.
      image->SetPosition3D(Vec3(x, 0.0f, top - h * 0.5f));
      image->Render();
    }
  }
  if (m_selectRenderTop && m_selectModel && SelectionVisible()) m_selectModel->Render();
  return 0;
}

}  // namespace zelgame
