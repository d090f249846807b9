/*
 * Draws a background with a caption whose font, text style and rectangle can differ by state.
 * LoadProperty fills parallel arrays indexed by state, and UpdateRenderInfo turns them into
 * records that borrow pointers from those arrays and fall back on the default entry.
 * UpdateTextInfo then wraps or scales the caption for each record, and Render picks one record by
 * the button's flags and draws it. Two dirty flags drive this: m_renderDirty asks for the pointers
 * to be resolved again, m_textDirty for the caption to be fitted again. Code that replaces an
 * array entry must therefore raise both.
 */
#include "gui/GUIButton.h"

#include "core/DebugLog.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIDefaults.h"
#include "gui/TextManager.h"
#include "render/BaseRenderSystem.h"
#include "scene/BaseTriggerObject.h"
#include "widgets/InitInfoFont.h"
#include "widgets/InitInfoReaders.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIButton";
typedef zelmath::Rect2<float> Rect;

// This table and the two below are parallel: the position is the state number, so they must keep
// the same order as each other and as the TXT_ constants.
const char* const kStateTags[TXT_COUNT] = {"default", "active", "down", "disable", "focus"};
const wchar_t* const kStateNames[TXT_COUNT] = {L"Default", L"Active", L"Down", L"Disable", L"Focus"};
const wchar_t* const kSuffixes[TXT_COUNT] = {L"_tdef_T", L"_tsel_T", L"_tdown_T", L"_tdis_T", L"_tfoc_T"};

// Turns an XML tag into a state number, ignoring ASCII case: "Active" folds to "active" and gives
// 1. A null or unknown tag gives -1, which the loaders skip.
int StateOf(const char* tag) {
  std::string folded = tag ? tag : "";
  for (char& c : folded) c = char((c >= 'A' && c <= 'Z') ? c + 32 : c);
  for (int i = 0; i < TXT_COUNT; ++i)
    if (folded == kStateTags[i]) return i;
  return -1;
}

// An all-zero rectangle stands for "not given" throughout the loading code.
bool AllZero(const Rect& r) { return r.left == 0.0f && r.top == 0.0f && r.right == 0.0f && r.bottom == 0.0f; }

// Replaces the top byte and keeps the colour: 0xFF102030 with alpha 0x80 becomes 0x80102030.
uint32_t WithAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0x00FFFFFFu) | (alpha << 24); }

}  // namespace

CGUIButton::CGUIButton(CGUIBaseObject* parent) : CGUIBackground(parent) {}

CGUIButton::CGUIButton(const CGUIButton& other) : CGUIBackground(other) { *this = other; }

CGUIButton& CGUIButton::operator=(const CGUIButton& other) {
  if (this == &other) return *this;
  // Frees the old states and nulls their slots, so the copies below can be stored without deleting
  // anything first.
  Release(0);
  CGUIBackground::operator=(other);
  m_caption = other.m_caption;
  for (int i = 0; i < TXT_COUNT; ++i) {
    // Each entry is a deep copy, since both buttons delete their own. The records are not copied
    // because they would point into the other button; the dirty flags get them built here.
    if (other.m_fonts[i]) {
      m_fonts[i] = new zelcore::CFont();
      *m_fonts[i] = *other.m_fonts[i];
    }
    if (other.m_infos[i]) m_infos[i] = new SInitInfoText(*other.m_infos[i]);
    if (other.m_wrapped[i]) m_wrapped[i] = new std::wstring(*other.m_wrapped[i]);
    if (other.m_modelRects[i]) m_modelRects[i] = new Rect(*other.m_modelRects[i]);
  }
  m_renderDirty = m_textDirty = 1;
  m_key = other.m_key;
  return *this;
}

CGUIButton::~CGUIButton() { CGUIButton::Release(0); }

// The records point into the font, description and rectangle arrays, so all of them go together.
// Nulling the slots makes a second call harmless, as when the destructor runs after an explicit
// Release.
void CGUIButton::DeleteStates() {
  for (int i = 0; i < TXT_COUNT; ++i) {
    if (m_fonts[i]) m_fonts[i]->Release(0);
    delete m_fonts[i];
    delete m_infos[i];
    delete m_wrapped[i];
    delete m_records[i];
    delete m_modelRects[i];
    m_fonts[i] = nullptr;
    m_infos[i] = nullptr;
    m_wrapped[i] = nullptr;
    m_records[i] = nullptr;
    m_modelRects[i] = nullptr;
  }
}

HRESULT CGUIButton::Release(int mode) {
  DeleteStates();
  m_key = SInitInfoKeyText();
  m_caption.clear();
  m_renderDirty = m_textDirty = 0;
  return CGUIBackground::Release(mode);
}

int CGUIButton::Load(uint32_t flags) {
  for (zelcore::CFont* font : m_fonts)
    if (font) font->Load(flags);
  return CGUIBackground::Load(flags);
}

int CGUIButton::UnLoad(uint32_t flags) {
  for (zelcore::CFont* font : m_fonts)
    if (font) font->UnLoad(flags);
  return CGUIBackground::UnLoad(flags);
}

HRESULT CGUIButton::ReInit() {
  for (zelcore::CFont* font : m_fonts)
    if (font) font->ReInit();
  if (CGUIBackground::ReInit() < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"ReInit base class.");
  m_textDirty = 1;
  return 0;
}

HRESULT CGUIButton::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "Button", flags, kSource);
}

HRESULT CGUIButton::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (CGUIBackground::LoadProperty(element, 0, flags) < 0)
    return ZEL_FAIL(E_FAIL, "", kSource, L"Load background button.");
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  // Without a Property element the states already present are kept; the old ones are dropped only
  // once there is something to replace them.
  if (!property) return 0;
  DeleteStates();
  if (TiXmlElement* fonts = property->FirstChildElementUpper("Font")) {
    for (TiXmlElement* child = fonts->IterateChildrenElement(nullptr); child; child = fonts->IterateChildrenElement(child)) {
      const int state = StateOf(child->Value());
      if (state < 0) continue;
      // A repeated tag for the same state replaces the earlier font.
      delete m_fonts[state];
      m_fonts[state] = new zelcore::CFont();
      SInitInfoFont info;
      LoadInitInfoFont(info, child);
      // A state font that fails ends the whole load, while a failing default font below is only
      // logged and leaves the slot null. States without a font of their own then draw no caption.
      if (!InitFontFromInfo(*m_fonts[state], info, flags))
        return ZEL_FAIL(E_FAIL, "", kSource, L"Init %ls font.", kStateNames[state]);
    }
    // With no default child, the Font element itself is read as the default font, so a flat
    // description without state tags also works.
    if (!m_fonts[TXT_DEFAULT]) {
      m_fonts[TXT_DEFAULT] = new zelcore::CFont();
      SInitInfoFont info;
      LoadInitInfoFont(info, fonts);
      if (!InitFontFromInfo(*m_fonts[TXT_DEFAULT], info, flags)) {
        ZEL_LOG_ERROR("", kSource, L"Init Default font.");
        delete m_fonts[TXT_DEFAULT];
        m_fonts[TXT_DEFAULT] = nullptr;
      }
    }
  }
  const std::wstring& file = m_defaultTriggerFile;
  // Builds the model name for a state's caption: a load name of "Play" gives "Play_tsel_T" for the
  // active state. An empty load name gives an empty result.
  auto modelName = [this](int state) { return m_loadName.empty() ? std::wstring() : m_loadName + kSuffixes[state]; };
  if (TiXmlElement* text = property->FirstChildElementUpper("Text")) {
    LoadInitInfoKeyText(m_key, text, m_defaultKeyText.c_str());
    if (const zelxml::TiXmlAttribute* value = text->FindAttributeUpper("Value"))
      m_caption = value->ValueUtf8() ? value->ValueUtf8() : L"";
    // A literal Value wins; the key is looked up only while the caption is still empty.
    if (m_caption.empty() && m_key.NameText[0])
      if (CTextManager* texts = CGlobalTextManagerGetInstance()) m_caption = texts->GetText(m_key);
    for (TiXmlElement* child = text->IterateChildrenElement(nullptr); child; child = text->IterateChildrenElement(child)) {
      const int state = StateOf(child->Value());
      if (state < 0) continue;
      delete m_infos[state];
      m_infos[state] = new SInitInfoText();
      LoadInitInfoText(*m_infos[state], child, file.c_str(), modelName(state).c_str());
    }
    // As with fonts, the Text element itself serves as the default description. Together with the
    // else branch this guarantees a default description, which the rectangle code below
    // dereferences unchecked.
    if (!m_infos[TXT_DEFAULT]) {
      m_infos[TXT_DEFAULT] = new SInitInfoText();
      LoadInitInfoText(*m_infos[TXT_DEFAULT], text, file.c_str(), modelName(TXT_DEFAULT).c_str());
    }
  } else {
    m_infos[TXT_DEFAULT] = new SInitInfoText();
    LoadInitInfoText(*m_infos[TXT_DEFAULT], nullptr, file.c_str(), modelName(TXT_DEFAULT).c_str());
  }
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // States without a text tag may still get their own caption rectangle, taken from the bounding
  // box of a model named after the state.
  if (!m_loadName.empty() && render && !file.empty()) {
    for (int state = TXT_ACTIVE; state < TXT_COUNT; ++state) {
      if (m_infos[state]) continue;
      const std::wstring name = modelName(state);
      zelmath::AABBox3<float> box;
      if (!render->IsFileModel(file.c_str(), name.c_str()) || render->GetAABBox(box, file.c_str(), name.c_str()) != 1)
        continue;
      // The box's x range gives left and right, its z range top and bottom, with top the larger: x
      // from -2 to 2 and z from 1 to 3 gives left -2, top 3, right 2, bottom 1.
      const Rect rect(box.min.x, box.max.z, box.max.x, box.min.z);
      if (!AllZero(rect)) m_modelRects[state] = new Rect(rect);
    }
  }
  // The default rectangle must be settled first, because the loop below copies it into the states
  // that have none.
  if (AllZero(m_infos[TXT_DEFAULT]->Rect) && m_trigger) m_infos[TXT_DEFAULT]->Rect = GetTrigger()->GetRect(2, 0);
  for (int state = TXT_ACTIVE; state < TXT_COUNT; ++state)
    if (m_infos[state] && AllZero(m_infos[state]->Rect)) m_infos[state]->Rect = m_infos[TXT_DEFAULT]->Rect;
  m_renderDirty = m_textDirty = 1;
  if (root) {
    Vec3 origin(0.0f, 0.0f, 0.0f);
    KorectOpornPoint(origin, this);
  }
  SetMaxAlpha(m_maxAlpha);
  // Writes the current alpha into the colours of the descriptions just loaded, so it has to come
  // after them.
  CGUIButton::SetAlpha(m_alpha);
  return 0;
}

void CGUIButton::UpdateRenderInfo() {
  if (!m_renderDirty) return;
  m_renderDirty = 0;
  for (int i = 0; i < TXT_COUNT; ++i) {
    // A record is made only for a state with something of its own, and Render treats a missing
    // record as "use another state". An active state with just a model rectangle gets a record
    // holding that rectangle plus the default font and description.
    if (!m_records[i] && (m_fonts[i] || m_infos[i] || m_modelRects[i])) m_records[i] = new SRenderRecord();
    if (!m_records[i]) continue;
    m_records[i]->font = m_fonts[i] ? m_fonts[i] : m_fonts[TXT_DEFAULT];
    m_records[i]->info = m_infos[i] ? m_infos[i] : m_infos[TXT_DEFAULT];
    m_records[i]->rect = m_modelRects[i];
  }
}

void CGUIButton::UpdateTextInfo() {
  // The fitting below works on records, so their pointers must be current first.
  UpdateRenderInfo();
  if (!m_textDirty) return;
  m_textDirty = 0;
  for (int i = 0; i < TXT_COUNT; ++i) {
    SRenderRecord* record = m_records[i];
    if (!record) continue;
    record->text = &m_caption;
    // A model rectangle takes precedence over the one in the description; Render chooses in the
    // same order.
    const Rect* rect = record->rect ? record->rect : (record->info ? &record->info->Rect : nullptr);
    if (!record->info || !record->font || !rect) continue;
    SInitInfoText& info = *record->info;
    zelcore::CFont& font = *record->font;
    // Several states may share the default font, and fitting changes the font's scale. The result
    // is kept in the record and the font gets its old scale back, so one state's fit does not leak
    // into the next.
    const float sx = font.GetScaleX(), sy = font.GetScaleY();
    if (info.fPerenos) {
      if (!m_wrapped[i]) m_wrapped[i] = new std::wstring();
      const wchar_t* wrapped = font.InsertPerenos(m_textRenderType, 2, m_caption.c_str(), *rect, info.fPerenos,
                                                  info.PerenosString, info.TypeScale, info.MinScale, info.MaxScale);
      *m_wrapped[i] = wrapped ? wrapped : L"";
      record->scaleX = font.GetScaleX();
      record->scaleY = font.GetScaleY();
      // The record now points at this state's wrapped copy instead of the shared caption.
      record->text = m_wrapped[i];
    } else if (info.TypeScale == 1 || info.TypeScale == 2) {
      font.CorrectFontScale(m_textRenderType, 2, m_caption.c_str(), *rect, info.TypeScale, info.MinScale, info.MaxScale);
      record->scaleX = font.GetScaleX();
      record->scaleY = font.GetScaleY();
    } else {
      // Nothing was fitted, so the font's scale is untouched and needs no restoring.
      continue;
    }
    font.SetScaleX(sx);
    font.SetScaleY(sy);
  }
}

HRESULT CGUIButton::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // Reset before the early returns, so that a hidden button or one without a caption reports -1.
  m_drawnState = -1;
  if (!GetVisible() || !render) return 0;
  UpdateRenderInfo();
  UpdateTextInfo();
  CGUIBackground::Render();
  if (m_textRenderType == 1) render->SetTransform3DWorld2D(&GetDrawMatrix(), 0);
  else render->SetTransform2DWorld2D(&GetScreenMatrix(), 0);
  int state = TXT_DEFAULT;
  // Disabled outranks the other flags and falls back straight to default. Otherwise down, active
  // and focus are tried in that order, each only if it has a record: a pressed, active button
  // without a down record shows its active look.
  if (!m_enable) {
    state = m_records[TXT_DISABLE] ? TXT_DISABLE : TXT_DEFAULT;
  } else if (m_down && m_records[TXT_DOWN]) {
    state = TXT_DOWN;
  } else if (m_active && m_records[TXT_ACTIVE]) {
    state = TXT_ACTIVE;
  } else if (m_focus && m_records[TXT_FOCUS]) {
    state = TXT_FOCUS;
  }
  SRenderRecord* record = m_records[state];
  if (!record || !record->font) return 0;
  if (!record->info || !record->text) return 0;
  const SInitInfoText& info = *record->info;
  const Rect& rect = record->rect ? *record->rect : info.Rect;
  if (GetRenderRectTextLabel()) render->RenderRect(m_textRenderType, 2, rect, 1, 1);
  zelcore::CFont& font = *record->font;
  const float sx = font.GetScaleX(), sy = font.GetScaleY();
  // The fitted scale is lent to the font for this one draw and taken back afterwards, since other
  // states may use the same font.
  if (info.TypeScale) {
    font.SetScaleX(record->scaleX);
    font.SetScaleY(record->scaleY);
  }
  m_drawnState = state;
  if (render->RenderText(font, m_textRenderType, 2, rect, record->text->c_str(), info.fEraseRect, info.Color, info.Effect,
                         info.ColorEffect, info.Orientation) < 0)
    ZEL_LOG_ERROR("", kSource, L"Draw text.");
  if (info.TypeScale) {
    font.SetScaleX(sx);
    font.SetScaleY(sy);
  }
  return 0;
}

void CGUIButton::SetAlpha(float alpha) {
  CGUIBackground::SetAlpha(alpha);
  float v = m_maxAlpha * m_alpha;
  if (v < 0.0f) v = 0.0f;
  // The fraction is cut off, not rounded: a product of 0.5 gives 127.5 and so 127. The records
  // point at these same descriptions, so no dirty flag is needed.
  const uint32_t byte = uint32_t(int64_t(255.0f * v)) & 0xFFu;
  for (SInitInfoText* info : m_infos) {
    if (!info) continue;
    info->Color = WithAlpha(info->Color, byte);
    info->ColorEffect = WithAlpha(info->ColorEffect, byte);
  }
}

void CGUIButton::ReLoadTexts() {
  CGUIBaseObject::ReLoadTexts();
  for (zelcore::CFont* font : m_fonts)
    if (font) font->ReLoadTexts();
  // A caption without a key is left as it is. With a key it is fetched anew, replacing text put
  // there by SetText, and becomes empty if no text is found.
  if (!m_key.NameText[0]) return;
  CTextManager* texts = CGlobalTextManagerGetInstance();
  const wchar_t* text = texts ? texts->GetText(m_key) : nullptr;
  m_caption = text ? text : L"";
  m_textDirty = 1;
}

HRESULT CGUIButton::SetFont(ETypeText type, const zelcore::CFont& font) {
  if (type < 0 || type >= TXT_COUNT) return 0;
  if (!m_fonts[type]) m_fonts[type] = new zelcore::CFont();
  *m_fonts[type] = font;
  // A newly made font has to reach the records, and the caption must be fitted to the new glyphs.
  // An out-of-range type changes nothing and still returns 0.
  m_renderDirty = m_textDirty = 1;
  return 0;
}

// The type indexes the array unchecked, so it must be in range; TextStyleToWrite tests it
// beforehand. The button keeps ownership of the returned description.
SInitInfoText& CGUIButton::Description(ETypeText type) {
  if (!m_infos[type])
    m_infos[type] = (type != TXT_DEFAULT && m_infos[TXT_DEFAULT]) ? new SInitInfoText(*m_infos[TXT_DEFAULT])
                                                                  : new SInitInfoText();
  return *m_infos[type];
}

// Gives null for a type out of range, and also when not even a default description exists.
const SInitInfoText* CGUIButton::DescriptionOrDefault(ETypeText type) const {
  if (type < 0 || type >= TXT_COUNT) return nullptr;
  return m_infos[type] ? m_infos[type] : m_infos[TXT_DEFAULT];
}

SInitInfoText* CGUIButton::TextStyleToWrite(ETypeText type) {
  return (type < 0 || type >= TXT_COUNT) ? nullptr : &Description(type);
}

const SInitInfoText* CGUIButton::TextStyleToRead(ETypeText type) const { return DescriptionOrDefault(type); }

Rect CGUIButton::GetTextRect(int space, ETypeText type, int mode) {
  UpdateRenderInfo();
  Rect rect;
  if (type >= 0 && type < TXT_COUNT) {
    if (m_modelRects[type]) rect = *m_modelRects[type];
    else if (m_infos[type]) rect = m_infos[type]->Rect;
    else if (m_infos[TXT_DEFAULT]) rect = m_infos[TXT_DEFAULT]->Rect;
  }
  // Spaces 0 and 1 go through the 2D conversion, while space 2 stays in 3D with mode choosing the
  // transform. Other spaces give an empty rectangle.
  if (space == 0 || space == 1) return GetRect2DPr(space, rect, mode);
  if (space == 2) {
    if (mode == 2) return GetRectAddLocationTransform3DPr(rect);
    if (mode != 0) return GetRectAddTransform3DPr(rect);
    return rect;
  }
  return Rect();
}

const wchar_t* CGUIButton::GetText() const { return m_caption.c_str(); }

void CGUIButton::SetText(const wchar_t* text) {
  m_caption = text ? text : L"";
  // Only the fitting is redone; the records' fonts, descriptions and rectangles do not depend on
  // the caption.
  m_textDirty = 1;
}

}  // namespace zelgame
