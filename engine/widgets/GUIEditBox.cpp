/*
 * Turns an XML description and per-frame keyboard and mouse input into an edited line of text with
 * a blinking caret. LoadProperty fills the styles, limits and script commands, then passes the
 * starting text through SetText so that it is masked and trimmed like later text. Update lets the
 * base class settle the focus first, then applies typed characters and edit keys, refreshes the
 * caret and turns a mouse release into a caret index; Render draws what these left behind. The
 * edits share m_display, m_realText and m_cursor, with one mask character in m_display for each
 * real one in password mode. A change to the text or caret sets m_dirty, which makes the next
 * UpdateCursor rebuild the caret quad.
 */
#include "widgets/GUIEditBox.h"

#include <cstring>

#include "core/BaseFileSystem.h"
#include "core/BaseInputKeyboard.h"
#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/Random.h"
#include "core/ScriptFunctions.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "gui/MouseCursor.h"
#include "gui/TextManager.h"
#include "platform/os/DiskFileOs.h"
#include "platform/os/PathCase.h"
#include "render/BaseRenderSystem.h"
#include "scene/StaticObject3D.h"
#include "widgets/InitInfoReaders.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIEditBox";
typedef zelmath::Rect2<float> Rect;

// Virtual keys the box reads.
enum : uint8_t { VK_BACK_KEY = 8, VK_RETURN_KEY = 13, VK_ESCAPE_KEY = 27, VK_END_KEY = 35, VK_HOME_KEY = 36,
                 VK_LEFT_KEY = 37, VK_RIGHT_KEY = 39, VK_DELETE_KEY = 46 };

// XYZ with a diffuse colour.
const uint32_t kFVFXYZDiffuse = 0x002u | 0x040u;

// Characters refused anywhere in a typed file name; IsFileNameAcceptable also refuses codes below
// 32.
const wchar_t kFileNameRefused[] = L"\\/:*?\"<>|";

bool IsZero(const Rect& r) { return r.left == 0.0f && r.top == 0.0f && r.right == 0.0f && r.bottom == 0.0f; }

// Multiplies only the alpha byte and keeps the RGB bits. With 0xFF000000 and a scale of 0.5, 255 *
// 0.5 = 127.5 is cut to 127, giving 0x7F000000.
uint32_t ScaledAlpha(uint32_t colour, float scale) {
  const uint32_t alpha = uint32_t(float(colour >> 24) * scale) & 0xFFu;
  return (colour & 0x00FFFFFFu) | (alpha << 24);
}

// Null means that the element or the attribute is absent, which lets callers keep their default;
// an attribute that is present but empty is a different case.
const wchar_t* WideAttribute(const TiXmlElement* element, const char* name) {
  const zelxml::TiXmlAttribute* a = element ? element->FindAttributeUpper(name) : nullptr;
  const wchar_t* value = a ? a->ValueUtf8() : nullptr;
  return value;
}

// Lowers ASCII letters only, enough to match XML tags against the lowercase literals in
// LoadProperty. A null tag becomes an empty string and matches none of them.
std::string Folded(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// The save root as the disk spells it, with a trailing '/'; empty without a file system.
std::string DiskSaveRoot() {
  zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
  if (!files || files->GetRootSavePath().empty()) return std::string();
  std::string disk;
  zelos::ResolveDiskPath(files->GetRootSavePath().c_str(), disk);
  // The slash lets the probe's file name be appended directly.
  if (!disk.empty() && disk.back() != '/') disk += '/';
  return disk;
}

}  // namespace

CGUIEditBox::CGUIEditBox(CGUIBaseObject* parent) : CGUIBackground(parent) {}

CGUIEditBox::~CGUIEditBox() { CGUIEditBox::Release(0); }

// Null for the states without a description of their own, so callers have to test the result.
SInitInfoText* CGUIEditBox::InfoOf(int type) {
  switch (type) {
    case TXT_DEFAULT: return &m_infoDefault;
    case TXT_DISABLE: return &m_infoDisable;
    case TXT_FOCUS: return &m_infoFocus;
    default: return nullptr;
  }
}

const SInitInfoText* CGUIEditBox::InfoOf(int type) const { return const_cast<CGUIEditBox*>(this)->InfoOf(type); }

// Returns a reference and so cannot report a missing state: the default description stands in for
// it.
const SInitInfoText& CGUIEditBox::GetInitInfoText(int type) const {
  const SInitInfoText* info = InfoOf(type);
  return info ? *info : m_infoDefault;
}

// ---- loading ----

HRESULT CGUIEditBox::Load(const wchar_t* file, uint32_t flags) {
  return LoadOwnFile(*this, file, "EditBox", flags, kSource);
}

// The order matters: the password flag and mask are read before SetText runs, and the text
// rectangle gets its size before the text is trimmed against it. Without a Property element the
// method succeeds early, and no caret buffer or render ids are set up.
HRESULT CGUIEditBox::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  // The base class is given root 0; the KorectOpornPoint call for a root control is made near the
  // end of this method instead.
  if (CGUIBackground::LoadProperty(element, 0, flags) < 0)
    return ZEL_FAIL(E_FAIL, "", kSource, L"Load background button.");
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  if (!property) return 0;
  if (const zelxml::TiXmlAttribute* a = property->FindAttributeUpper("Password")) m_password = a->IntValue() ? 1 : 0;
  if (const wchar_t* c = WideAttribute(property, "CharPassword"))
    if (c[0]) m_charPassword = c[0];
  if (TiXmlElement* font = property->FirstChildElementUpper("Font"))
    if (!InitFontFromElement(m_font, font, 0x2100FF)) return ZEL_FAIL(E_FAIL, "", kSource, L"Init font.");
  if (TiXmlElement* text = property->FirstChildElementUpper("Text")) {
    SInitInfoKeyText key;
    LoadInitInfoKeyText(key, text, m_defaultKeyText.c_str());
    // A literal Value wins. The text key is looked up below only while the display text is still
    // empty.
    if (const wchar_t* value = WideAttribute(text, "Value")) m_display = value;
    if (const zelxml::TiXmlAttribute* a = text->FindAttributeUpper("MaxChar")) m_maxChar = a->IntValue();
    if (const wchar_t* s = WideAttribute(text, "DisableSymbol")) m_disableSymbol = s;
    if (const wchar_t* s = WideAttribute(text, "EnableSymbol")) m_enableSymbol = s;
    // Goes through the setter, so a value of 1 in the XML probes the disk while the control loads.
    if (const zelxml::TiXmlAttribute* a = text->FindAttributeUpper("OnlySymbolFileSystem"))
      SetEnabledOnlySymbolFileSystem(a->IntValue());
    if (m_display.empty() && key.NameText[0])
      if (CTextManager* texts = CGlobalTextManagerGetInstance()) {
        // A key with no text in the text manager leaves the box empty, since a null cannot be
        // assigned to the string.
        const wchar_t* found = texts->GetText(key);
        m_display = found ? found : L"";
      }
    for (TiXmlElement* child = text->IterateChildrenElement(nullptr); child; child = text->IterateChildrenElement(child)) {
      const std::string tag = Folded(child->Value());
      SInitInfoText* info = tag == "default" ? &m_infoDefault
                            : tag == "disable" ? &m_infoDisable
                            : tag == "focus"   ? &m_infoFocus
                                               : nullptr;
      // Child tags other than the three states are skipped. A known one is reset before it is
      // read, so a repeated element replaces the earlier one instead of merging with it.
      if (!info) continue;
      *info = SInitInfoText();
      std::wstring model;
      // Only the default state gets a model name, built from the control's load name: "name" gives
      // "name_tdef_T".
      if (info == &m_infoDefault && !m_loadName.empty()) model = m_loadName + L"_tdef_T";
      LoadInitInfoText(*info, child, m_defaultTriggerFile.c_str(), model.c_str());
    }
  }
  if (TiXmlElement* cursor = property->FirstChildElementUpper("Cursor")) {
    if (const zelxml::TiXmlAttribute* a = cursor->FindAttributeUpper("ColorEnable")) m_cursorInfo.ColorEnable = a->DwordValue();
    if (const zelxml::TiXmlAttribute* a = cursor->FindAttributeUpper("ColorDisable")) m_cursorInfo.ColorDisable = a->DwordValue();
    if (const zelxml::TiXmlAttribute* a = cursor->FindAttributeUpper("TimeEnable")) m_cursorInfo.TimeEnable = a->FloatValue();
    if (const zelxml::TiXmlAttribute* a = cursor->FindAttributeUpper("TimeDisable")) m_cursorInfo.TimeDisable = a->FloatValue();
    if (TiXmlElement* rect = cursor->FirstChildElementUpper("Rect")) LoadRectFromElement(m_cursorInfo.Rect, rect);
  }
  if (TiXmlElement* base = element->FirstChildElementUpper("BaseProperty"))
    if (TiXmlElement* events = base->FirstChildElementUpper("Event")) {
      // Lowercase tags in the order of EEditEvent, because the same index selects the tag here and
      // the command in m_eventCommands. A new event has to go to the same place in both.
      static const char* const kEvents[E_EVENT_COUNT] = {"ekeydown", "ekeyup", "eenter", "egetfocus", "elostfocus"};
      for (TiXmlElement* e = events->IterateChildrenElement(nullptr); e; e = events->IterateChildrenElement(e)) {
        const std::string tag = Folded(e->Value());
        for (int i = 0; i < E_EVENT_COUNT; ++i)
          if (tag == kEvents[i]) {
            const wchar_t* name = WideAttribute(e, "NameFunc");
            // An event element without NameFunc clears the command, and RunEvent then does nothing
            // for it.
            m_eventCommands[i] = name ? name : L"";
          }
      }
    }
  Rect& rect = m_infoDefault.Rect;
  // An all-zero rectangle counts as not given, and the default text model supplies one if it
  // exists.
  if (IsZero(rect))
    if (CBaseStaticObject* model = GetModel(TT_DEFAULT)) rect = model->GetRect(2, 0);
  rect.UpdateSize();
  // The three states end up with one rectangle. A state missing from the XML copies the whole
  // default description; a given one keeps its own colours and effects but takes the default's
  // rectangle. Width checks, caret placement and mouse hits can therefore read m_infoDefault
  // alone.
  for (SInitInfoText* other : {&m_infoDisable, &m_infoFocus}) {
    if (!other->Given) {
      *other = m_infoDefault;
    } else {
      other->Rect = rect;
      other->Rect.UpdateSize();
    }
  }
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // Drops the buffer of an earlier load before a new one is created.
  m_cursorBuffer.Release(0);
  if (!render || FAILED(render->CreateVertexBuffer(sizeof(m_cursorQuad), sizeof(SCursorVertex),
                                                   zelcore::D3D_USAGE_SYSTEM_COPY, kFVFXYZDiffuse, nullptr,
                                                   m_cursorBuffer)))
    return ZEL_FAIL(E_FAIL, "", kSource, L"Create vertex buffer cursor.");
  m_dirty = 1;
  m_blinkTimer = 0.0f;
  m_blinkPhase = 1;
  // At this point m_display holds the plain text even in password mode. SetText moves it to
  // m_realText, puts the mask in its place and cuts what does not fit.
  const std::wstring text = m_display;
  SetText(text.c_str());
  // Zero time builds the quad and fills the new vertex buffer without advancing the blink.
  UpdateCursor(0.0f);
  m_cursorRenderSettings = render->GetRenderSettingsID(L"MT_DIFFUSE_ALPHA_3D_C");
  if (m_cursorRenderSettings == -1)
    return ZEL_FAIL(E_FAIL, "", kSource, L"No find render seting MT_DIFFUSE_ALPHA_3D_C");
  m_cursorDeclaration = render->GetDeclarationID(L"XYZDiffuse");
  if (m_cursorDeclaration == -1) return ZEL_FAIL(E_FAIL, "", kSource, L"No find declaration XYZDiffuse.");
  if (root) {
    Vec3 origin(0.0f, 0.0f, 0.0f);
    KorectOpornPoint(origin, this);
  }
  // The colours just read carry the alpha of the XML; setting the current values again writes the
  // control's own alpha into them.
  SetMaxAlpha(m_maxAlpha);
  SetAlpha(m_alpha);
  return 0;
}

void CGUIEditBox::KorectOpornPoint(Vec3& point, CGUIBaseObject* parent) {
  CGUIBackground::KorectOpornPoint(point, parent);
}

int CGUIEditBox::Load(uint32_t flags) {
  m_font.Load(flags);
  return CGUIBackground::Load(flags);
}

int CGUIEditBox::UnLoad(uint32_t flags) {
  m_font.UnLoad(flags);
  return CGUIBackground::UnLoad(flags);
}

void CGUIEditBox::ReLoadTexts() {
  CGUIBackground::ReLoadTexts();
  m_font.ReLoadTexts();
}

HRESULT CGUIEditBox::ReInit() {
  m_font.ReInit();
  if (CGUIBackground::ReInit() < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"ReInit base class.");
  // BlinkCursor uploads the quad even when m_dirty is clear, so the buffer gets its contents back
  // after the base class is reinitialised.
  UpdateCursor(0.0f);
  return 0;
}

// Puts text, limits, styles, commands and render ids back to their unloaded values, so nothing of
// them carries over into a following load. The destructor runs it too.
HRESULT CGUIEditBox::Release(int mode) {
  m_fileSystemOnly = 0;
  m_font.Release(mode);
  m_display.clear();
  m_disableSymbol.clear();
  m_enableSymbol.clear();
  m_cursorRenderSettings = -1;
  m_cursorDeclaration = -1;
  for (SInitInfoText* info : {&m_infoDefault, &m_infoDisable, &m_infoFocus}) {
    *info = SInitInfoText();
    info->Init();
  }
  m_cursorInfo = SCursorInfo();
  m_maxChar = -1;
  m_password = 0;
  m_charPassword = L'*';
  m_realText.clear();
  m_cursor = 0;
  for (std::wstring& command : m_eventCommands) command.clear();
  m_cursorBuffer.Release(0);
  CGUIBackground::Release(0);
  return 0;
}

// ---- state ----

void CGUIEditBox::SetEnable(int enable) {
  CGUIBackground::SetEnable(enable);
  m_dirty = 1;
}

void CGUIEditBox::SetFocusPr(int focus) {
  const int before = m_focus;
  CGUIBackground::SetFocusPr(focus);
  m_dirty = 1;
  // Character input is switched only when the focus really changes. Setting the same focus twice
  // must not repeat the enable or disable call, and two different nonzero values count as the same
  // focus.
  if ((before != 0) == (m_focus != 0)) return;
  if (zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance()) {
    if (m_focus)
      keyboard->EnableInputChar();
    else
      keyboard->DisableInputChar();
  }
}

// Replaces the alpha byte of the text colours rather than scaling it: 1.0 * 0.5 gives 127, or
// 0x7F, whatever alpha was loaded. The caret colours stay untouched here, because UpdateCursor
// scales them when it uploads the quad.
void CGUIEditBox::SetAlpha(float alpha) {
  CGUIBackground::SetAlpha(alpha);
  float v = m_maxAlpha * m_alpha;
  if (v < 0.0f) v = 0.0f;
  const uint32_t byte = uint32_t(int64_t(v * 255.0f)) & 0xFFu;
  for (SInitInfoText* info : {&m_infoDefault, &m_infoDisable, &m_infoFocus}) {
    info->Color = (info->Color & 0x00FFFFFFu) | (byte << 24);
    info->ColorEffect = (info->ColorEffect & 0x00FFFFFFu) | (byte << 24);
  }
}

// ---- accessors ----

void CGUIEditBox::SetFont(const zelcore::CFont& font) { m_font = font; }
// The unmasked text in password mode. The pointer refers to the box's own string and should not be
// kept across an edit.
const wchar_t* CGUIEditBox::GetText() const { return m_password ? m_realText.c_str() : m_display.c_str(); }
const wchar_t* CGUIEditBox::GetEnableSymbol() const { return m_enableSymbol.c_str(); }
const wchar_t* CGUIEditBox::GetDisableSymbol() const { return m_disableSymbol.c_str(); }
// Counts the displayed characters, which also gives the password length since each real character
// has one mask character.
int CGUIEditBox::GetTextLength() const { return int(m_display.size()); }
void CGUIEditBox::SetEnableSymbol(const wchar_t* symbols) { m_enableSymbol = symbols ? symbols : L""; }
void CGUIEditBox::SetDisableSymbol(const wchar_t* symbols) { m_disableSymbol = symbols ? symbols : L""; }
// A negative count means no limit and 0 blocks typing. AddChar is where it is applied: text
// already in the box is not shortened, and SetText ignores it.
void CGUIEditBox::SetMaxInputChar(int count) { m_maxChar = count; }
int CGUIEditBox::GetEnabledOnlySymbolFileSystem() const { return m_fileSystemOnly; }

// Space 0 and 1 give the 2D rectangle. In space 2, mode 0 returns the rectangle as stored, mode 2
// adds the location and any other mode applies the transform alone. Other spaces give a default
// rectangle.
Rect CGUIEditBox::GetTextRect(int space, int mode) {
  if (space == 0 || space == 1) return GetRect2DPr(space, m_infoDefault.Rect, mode);
  if (space == 2) {
    if (mode == 2) return GetRectAddLocationTransform3DPr(m_infoDefault.Rect);
    if (mode != 0) return GetRectAddTransform3DPr(m_infoDefault.Rect);
    return m_infoDefault.Rect;
  }
  return Rect();
}

// ---- file-name mode ----

void CGUIEditBox::SetEnabledOnlySymbolFileSystem(int mode) {
  // Values other than 1 need no disk access. When 1 is asked for and the probe fails, the previous
  // mode stays in force, so read the getter to learn the outcome.
  if (mode != 1) {
    m_fileSystemOnly = mode;
    return;
  }
  const std::string root = DiskSaveRoot();
  if (root.empty()) {
    ZEL_LOG_ERROR("", kSource, L"File name mode: no save root.");
    return;
  }
  // A probe under a fresh name proves the root takes new files; an existing file is never
  // opened for writing.
  for (int attempt = 0; attempt < 16; ++attempt) {
    char name[64];
    // The process id and a random number keep boxes in different processes apart: process 1234
    // with number 42 tries ".editbox-probe-1234-00042".
    std::snprintf(name, sizeof(name), ".editbox-probe-%d-%05d", zelos::CurrentProcessId(), zel::Rand() % 100000);
    const std::string probe = root + name;
    bool occupied = false;
    if (FILE* file = zelos::CreateNewDiskFile(probe.c_str(), 0600, &occupied)) {
      std::fclose(file);
      // The probe is closed and removed before the mode is switched on, so a successful check
      // leaves no file open.
      zelos::RemoveDiskFile(probe.c_str());
      m_fileSystemOnly = 1;
      return;
    }
    // Only a name already in use is worth another try; after any other failure a different name
    // would not help.
    if (!occupied) break;
  }
  ZEL_LOG_ERROR("", kSource, L"File name mode: the save root takes no new file.");
}

// Judges a whole name, not one character. After the character test, the name is refused if it
// resolves to an existing folder in the save root. Without a file system, or when the path does
// not resolve, the character test alone decides.
bool CGUIEditBox::IsFileNameAcceptable(const std::wstring& name) const {
  for (wchar_t c : name)
    if (c < 32 || std::wcschr(kFileNameRefused, c)) return false;
  zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
  if (!files || name.empty()) return true;
  std::wstring path = files->GetRootSavePath();
  // The root may end in either kind of slash; a second one is not added.
  if (!path.empty() && path.back() != L'/' && path.back() != L'\\') path += L'/';
  path += name;
  std::string disk;
  if (!zelos::ResolveDiskPath(path.c_str(), disk)) return true;
  return !zelos::IsDiskFolder(disk.c_str());
}

// ---- editing ----

float CGUIEditBox::TextWidth(const std::wstring& text, size_t count) {
  float width = 0.0f, height = 0.0f;
  // Nothing before the caret or an empty text has no width, so the font is not asked.
  if (count == 0) return 0.0f;
  m_font.GetTextLength(GetTypeTextRender(0), 2, text.c_str(), int(count), width, height);
  return width;
}

// Tells whether one more character still fits the text rectangle, measured as if it were added at
// the end wherever the caret stands. With a width of 100, text of 92, a character of 7 and an
// interval of 1 add up to exactly 100 and are accepted.
bool CGUIEditBox::IsAddChar(wchar_t ch) {
  const int type = GetTypeTextRender(0);
  float c = 0.0f, height = 0.0f;
  m_font.GetCharLength(type, 2, ch, c, height);
  const float limit = m_infoDefault.Rect.width;
  if (m_display.empty()) return c <= limit;
  const float w = TextWidth(m_display, m_display.size());
  return w + c + m_font.GetIntervalX(type, 2, ch, m_display.back()) <= limit;
}

// A character has to pass each test in turn: the font, the character limit, the symbol lists, the
// width and, in file-name mode, the resulting name. A refusal is silent and leaves text and caret
// as they were.
void CGUIEditBox::AddChar(wchar_t ch) {
  if (!m_font.IsChar(ch)) return;
  if (m_maxChar >= 0 && int(CountedText().size()) >= m_maxChar) return;
  // A non-empty list of allowed symbols takes over completely: the forbidden list is consulted
  // only when the allowed one is empty.
  if (!m_enableSymbol.empty()) {
    if (m_enableSymbol.find(ch) == std::wstring::npos) return;
  } else if (m_disableSymbol.find(ch) != std::wstring::npos) {
    return;
  }
  if (!IsAddChar(ch)) return;
  const size_t at = size_t(m_cursor) <= m_display.size() ? size_t(m_cursor) : m_display.size();
  if (m_fileSystemOnly) {
    // The name is tested as it would look after the insertion, because a legal character can still
    // complete the name of a folder. "ab" with the caret at 1 and an "x" is tested as "axb".
    std::wstring candidate = CountedText();
    candidate.insert(at < candidate.size() ? at : candidate.size(), 1, ch);
    if (!IsFileNameAcceptable(candidate)) return;
  }
  // Both strings grow at the same index, which keeps one caret position valid for the real text
  // and the mask.
  if (m_password) {
    m_realText.insert(at < m_realText.size() ? at : m_realText.size(), 1, ch);
    m_display.insert(at, 1, m_charPassword);
  } else {
    m_display.insert(at, 1, ch);
  }
  // The caret steps past the new character, and MoveCursor sets m_dirty for the changed text.
  MoveCursor(MC_RIGHT);
}

// Nonzero `back` removes the character before the caret and moves the caret with it; 0 removes the
// one at the caret, which stays. "abc" with the caret at 2 becomes "ac" with the caret at 1, or
// "ab" with the caret still at 2.
void CGUIEditBox::DeleteChar(int back) {
  if (back) {
    if (m_cursor > 0 && size_t(m_cursor) <= m_display.size()) {
      m_display.erase(size_t(m_cursor) - 1, 1);
      // Has to come before the caret moves, since both strings are cut at the old index.
      if (m_password && size_t(m_cursor) <= m_realText.size()) m_realText.erase(size_t(m_cursor) - 1, 1);
      --m_cursor;
    }
  } else if (!m_display.empty() && size_t(m_cursor) < m_display.size()) {
    // The character at the caret; at the end there is none.
    m_display.erase(size_t(m_cursor), 1);
    if (m_password && size_t(m_cursor) < m_realText.size()) m_realText.erase(size_t(m_cursor), 1);
  }
  m_dirty = 1;
}

// Keeps the caret between 0 and the text length. The vertical and page moves have no meaning on
// one line and change no position.
void CGUIEditBox::MoveCursor(MOVE_CURSOR move) {
  switch (move) {
    case MC_LEFT:
      if (m_cursor > 0) --m_cursor;
      break;
    case MC_RIGHT:
      if (m_cursor < int(m_display.size())) ++m_cursor;
      break;
    case MC_LINE_START: m_cursor = 0; break;
    case MC_LINE_END: m_cursor = int(m_display.size()); break;
    default: break;
  }
  m_dirty = 1;
}

// Replaces the text without the symbol, count and file-name tests of AddChar; only the width
// limits it. Null clears the box.
void CGUIEditBox::SetText(const wchar_t* text) {
  // Copied first, so the caller may pass the pointer returned by GetText, which lies in a string
  // overwritten below.
  const std::wstring value = text ? text : L"";
  if (m_password) {
    m_realText = value;
    m_display.assign(value.size(), m_charPassword);
  } else {
    m_display = value;
  }
  MoveCursor(MC_LINE_END);
  CorectText();
}

// Cuts characters from the end until the rest fits the default rectangle, and takes the same
// number from the real text. If 7 of 10 characters fit, 3 are removed from both strings and a
// caret at 10 moves to 7.
void CGUIEditBox::CorectText() {
  const float limit = m_infoDefault.Rect.width;
  size_t keep = m_display.size();
  while (keep > 0 && TextWidth(m_display, keep) > limit) --keep;
  const size_t removed = m_display.size() - keep;
  m_display.resize(keep);
  if (m_password && removed) m_realText.resize(m_realText.size() > removed ? m_realText.size() - removed : 0);
  m_dirty = 1;
  if (m_cursor > int(m_display.size())) m_cursor = int(m_display.size());
}

bool CGUIEditBox::RunEditKeys(const SEditKey* keys, int count) {
  zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance();
  if (!keyboard) return false;
  bool changed = false;
  // Takes characters until the keyboard returns 0. They go in before the keys are run, so a
  // Backspace in the same frame acts on the text with them included.
  for (wchar_t ch = keyboard->GetChar(); ch != 0; ch = keyboard->GetChar()) {
    AddChar(ch);
    changed = true;
  }
  for (int i = 0; i < count; ++i) {
    const SEditKey& k = keys[i];
    // A held key acts again only on the keyboard's repeat, not in each frame.
    if (!keyboard->IsVKey(k.key, zelcore::KEY_STATE_PRESSED) && !keyboard->IsVKey(k.key, zelcore::KEY_STATE_REPEAT))
      continue;
    switch (k.action) {
      case SEditKey::EDIT_MOVE: MoveCursor(MOVE_CURSOR(k.value)); break;
      case SEditKey::EDIT_DELETE: DeleteChar(k.value); changed = true; break;
      case SEditKey::EDIT_ADD: AddChar(wchar_t(k.value)); changed = true; break;
    }
  }
  return changed;
}

bool CGUIEditBox::UpdateEdit(float) {
  // The order counts when several keys arrive in one frame: Backspace comes before Home, so the
  // character is deleted at the old caret before the caret jumps to the start.
  static const SEditKey kKeys[] = {
      {VK_LEFT_KEY, SEditKey::EDIT_MOVE, MC_LEFT},       {VK_RIGHT_KEY, SEditKey::EDIT_MOVE, MC_RIGHT},
      {VK_DELETE_KEY, SEditKey::EDIT_DELETE, 0},         {VK_BACK_KEY, SEditKey::EDIT_DELETE, 1},
      {VK_HOME_KEY, SEditKey::EDIT_MOVE, MC_LINE_START}, {VK_END_KEY, SEditKey::EDIT_MOVE, MC_LINE_END},
  };
  return RunEditKeys(kKeys, int(sizeof kKeys / sizeof kKeys[0]));
}

// ---- caret ----

void CGUIEditBox::UpdateCursor(float frameTime) {
  const Rect& rect = m_infoDefault.Rect;
  // Measuring the text is needed only after a change; the blink below runs on each call.
  if (m_dirty) {
    const int type = GetTypeTextRender(0);
    const float textWidth = TextWidth(m_display, m_display.size());
    float x = rect.left;
    // Finds the left edge of the drawn text. For a rectangle at 10 with width 100 and text 40
    // wide, left alignment gives 10, right 70 and centre 40. Right wins if both flags are set.
    if (m_infoDefault.Orientation & TEXT_ALIGN_RIGHT)
      x = rect.left + rect.width - textWidth;
    else if (m_infoDefault.Orientation & TEXT_ALIGN_HCENTER)
      x = rect.left + rect.width / 2.0f - textWidth / 2.0f;
    // Z grows upwards, so the middle lies half a height below the top: 20 with a height of 10
    // gives 15.
    const float zc = rect.top - rect.height / 2.0f;
    const size_t end = size_t(m_cursor) < m_display.size() ? size_t(m_cursor) : m_display.size();
    for (size_t i = 0; i < end; ++i) {
      float w = 0.0f, h = 0.0f;
      m_font.GetCharLength(type, 2, m_display[i], w, h);
      x += w;
      // The interval belongs to a pair of neighbours, so the first character adds none.
      if (i > 0) x += m_font.GetIntervalX(type, 2, m_display[i - 1], m_display[i]);
    }
    // The caret's own rectangle is an offset from the insertion point. The corners go left top,
    // left bottom, right top, right bottom, the order that the triangle strip in RenderCursor
    // needs; BlinkCursor fills in the colour.
    const Rect& c = m_cursorInfo.Rect;
    m_cursorQuad[0] = {c.left + x, 0.0f, c.top + zc, 0};
    m_cursorQuad[1] = {c.left + x, 0.0f, c.bottom + zc, 0};
    m_cursorQuad[2] = {c.right + x, 0.0f, c.top + zc, 0};
    m_cursorQuad[3] = {c.right + x, 0.0f, c.bottom + zc, 0};
    m_dirty = 0;
  }
  float scale = m_maxAlpha * m_alpha;
  if (scale < 0.0f) scale = 0.0f;
  BlinkCursor(frameTime, scale);
}

void CGUIEditBox::BlinkCursor(float frameTime, float alphaScale) {
  m_blinkTimer += frameTime;
  // Bounds the catching up after a long frame. A phase ends only if its duration is below this
  // cap.
  if (m_blinkTimer > 4.0f) m_blinkTimer = 4.0f;
  // A phase of 0 seconds or less would never run out: it switches once in the frame.
  for (;;) {
    const float duration = m_blinkPhase ? m_cursorInfo.TimeDisable : m_cursorInfo.TimeEnable;
    if (m_blinkTimer <= duration) break;
    m_blinkPhase = m_blinkPhase ? 0 : 1;
    if (duration <= 0.0f) break;
    m_blinkTimer -= duration;
  }
  const uint32_t colour = m_blinkPhase ? m_cursorInfo.ColorDisable : m_cursorInfo.ColorEnable;
  const uint32_t shown = alphaScale < 0.0f ? colour : ScaledAlpha(colour, alphaScale);
  for (SCursorVertex& v : m_cursorQuad) v.color = shown;
  // Before a load has created the buffer there is nowhere to upload to; the colours are still kept
  // in the quad.
  if (!m_cursorBuffer.Empty()) m_cursorBuffer.SetData(0, m_cursorQuad, sizeof(m_cursorQuad));
}

// ---- events ----

void CGUIEditBox::RunEvent(int event) {
  // The index must be a valid EEditEvent below E_EVENT_COUNT. The box passes itself to the
  // command.
  if (m_eventCommands[event].empty() || !GlobalScriptSystemExists()) return;
  CGlobalScriptSystemGetInstance()->ExecuteCommand(m_eventCommands[event].c_str(), this);
}

// Runs the script events and returns the event code that asks for the focus to be dropped, or 0.
// m_hadFocus and m_keyDown remember what was last reported, so a lasting state is reported once.
// In the first focused call, the Enter and key events run before the get-focus event.
uint32_t CGUIEditBox::HandleKeyboard() {
  zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance();
  if (!m_focus) {
    // A key still down when the focus goes is forgotten without a key-up event.
    m_keyDown = 0;
    if (m_hadFocus) {
      m_hadFocus = 0;
      RunEvent(E_LOST_FOCUS);
    }
    return 0;
  }
  if (!keyboard) return 0;
  const bool enter = keyboard->IsVKey(VK_RETURN_KEY, zelcore::KEY_STATE_PRESSED);
  if (enter) RunEvent(E_ENTER);
  // Looks at the keyboard as a whole: a second key pressed while the first is down raises no new
  // event, and key-up comes when the last one is released.
  if (keyboard->GetCountVKeyPressed() > 0) {
    if (!m_keyDown) RunEvent(E_KEY_DOWN);
    m_keyDown = 1;
  } else {
    if (m_keyDown) RunEvent(E_KEY_UP);
    m_keyDown = 0;
  }
  if (!m_hadFocus) {
    RunEvent(E_GET_FOCUS);
    m_hadFocus = 1;
  }
  // The frame in which Escape goes down does not count; the focus is given up from the next frame
  // on while it is held.
  const bool escapeHeld = keyboard->IsVKey(VK_ESCAPE_KEY, zelcore::KEY_STATE_HELD) &&
                          !keyboard->IsVKey(VK_ESCAPE_KEY, zelcore::KEY_STATE_PRESSED);
  if (enter || keyboard->IsVKey(VK_RETURN_KEY, zelcore::KEY_STATE_REPEAT) || escapeHeld)
    return GUI_EVENT_MOUSE_CLICK_NO_CLIENT;
  return 0;
}

// The focus is compared around the base update, which may change it. Without focus the caret stays
// marked for rebuilding, so it is up to date when the focus returns.
HRESULT CGUIEditBox::Update(float frameTime, CMouseCursor* cursor) {
  if (!GetVisible() || !zelcore::CGlobalMouseGetInstance()) return 0;
  const int before = m_focus;
  CGUIBackground::Update(frameTime, cursor);
  if (!m_focus) {
    m_dirty = 1;
    return 0;
  }
  if (!before) m_dirty = 1;
  // Edits come before the caret is built, so the quad matches this frame's text, and before the
  // click below is mapped onto that text.
  UpdateEdit(frameTime);
  UpdateCursor(frameTime);
  if (!m_focus || !cursor) return 0;
  if (!zelcore::CGlobalMouseGetInstance()->IsButton(0, zelcore::BUTTON_STATE_RELEASED)) return 0;
  const Rect rect = GetTextRect(2, 1);
  const Vec3 p = cursor->GetPosition3D(1);
  // The text lies in the X/Z plane, with top the larger z. A release outside it leaves the caret
  // alone.
  if (p.x < rect.left || p.x > rect.right || p.z < rect.bottom || p.z > rect.top) return 0;
  // The caret goes behind the character whose index is returned: 2 becomes 3, and -1 becomes 0,
  // the start of the text. The result is then held within the text length.
  int index = m_font.GetIndexChar(GetTypeTextRender(0), 2, m_display.c_str(), p.x - rect.left, rect.width,
                                  m_infoDefault.Orientation) + 1;
  if (index > int(m_display.size())) index = int(m_display.size());
  if (index < 0) index = 0;
  m_cursor = index;
  // UpdateCursor has already run in this frame, so the quad moves to the clicked place with the
  // next one.
  m_dirty = 1;
  return 0;
}

// ---- drawing ----

HRESULT CGUIEditBox::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!GetVisible() || !render) return 0;
  CGUIBackground::Render();
  const int type = GetTypeTextRender(0);
  if (type == 1)
    render->SetTransform3DWorld2D(&GetDrawMatrix(), 0);
  else
    render->SetTransform2DWorld2D(&GetScreenMatrix(), 0);
  // Disabled is the starting choice, so a disabled box uses that style even if it holds the focus.
  const SInitInfoText* info = &m_infoDisable;
  const wchar_t* failure = L"Draw disable text.";
  if (m_enable && m_focus) {
    info = &m_infoFocus;
    failure = L"Draw focus text.";
  } else if (m_enable) {
    info = &m_infoDefault;
    failure = L"Draw default text.";
  }
  // A failure here is logged and does not keep the caret from being drawn.
  if (render->RenderText(m_font, type, 2, info->Rect, m_display.c_str(), info->fEraseRect, info->Color, info->Effect,
                         info->ColorEffect, info->Orientation) < 0)
    ZEL_LOG_ERROR("", kSource, L"%ls", failure);
  if (!m_focus) return 0;
  if (type == 0) render->SetGlobalZEnable(0, true);
  // The result is held until the depth setting is popped, so a caret that fails to draw still
  // leaves the setting balanced.
  const HRESULT result = RenderCursor();
  if (type == 0) render->PopGlobalZEnable();
  return result;
}

// A failed bind stops the drawing and is returned, while a failed draw call is only logged and
// still gives 0. The strip's 2 triangles use the 4 vertices of the quad.
HRESULT CGUIEditBox::RenderCursor() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return 0;
  HRESULT result = 0;
  // The caret quad lies in the X/Z plane of the control's models, whatever the text's space.
  render->SetTransform3DWorld2D(&GetDrawMatrix(), 0);
  if (FAILED(render->BindDeclaration(m_cursorDeclaration))) {
    result = ZEL_FAIL(E_FAIL, "", kSource, L"Bind declaration cursor.");
  } else if (FAILED(render->SetVertexBuffer(0, m_cursorBuffer, 0))) {
    result = ZEL_FAIL(E_FAIL, "", kSource, L"Set Vertex Buffer cursor.");
  } else if (FAILED(render->BindRenderSettings(m_cursorRenderSettings, 0, 0, 1, false))) {
    result = ZEL_FAIL(E_FAIL, "", kSource, L"Bind render seting cursor");
  } else if (FAILED(render->DrawPrimitive(zelcore::D3D_PT_TRIANGLESTRIP, 0, 2))) {
    ZEL_LOG_ERROR("", kSource, L"Draw prmitive cursor");
  }
  return result;
}

}  // namespace zelgame
