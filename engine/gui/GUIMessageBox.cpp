/*
 * Lays out, draws and reads a message box: a frame of nine textured parts around a title, a text,
 * up to three named buttons and an optional check box. Loading takes textures and sizes from the
 * part models and creates the controls. The setters store texts and names; VisibleBox then opens
 * the box, computing the layout and uploading the frame's vertices, and a setter called on an open
 * box repeats that path. UpdateBox, called once a frame, turns button releases into result bits
 * and closes the box. Layout runs in the XZ plane, with Z pointing up and Y at 0.
 */
#include "gui/GUIMessageBox.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "core/InputMouseWinPC.h"
#include "core/MathRound.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlName.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckBox.h"
#include "gui/GUIDefaults.h"
#include "gui/GUILabel.h"
#include "mesh/Mesh.h"
#include "mesh/SubMesh.h"
#include "render/BaseRenderSystem.h"
#include "widgets/InitInfoReaders.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIMessageBox";
// Direct3D vertex format: a three-float position and one pair of texture coordinates, the five
// floats BuildVertices writes for each vertex.
constexpr DWORD kFVFXYZTex1 = 0x102;
// Fonts get every Load and UnLoad call, but the part textures follow only when the flags contain
// at least one of these bits.
constexpr uint32_t kTextureLoadBits = 0x00FF0000u;
typedef zelmath::Rect2<float> Rect;

// Row by row from the top left, so part / 3 is the row and part % 3 the column. BuildVertices
// relies on this order, as do its step tables.
const wchar_t* const kPartNames[CGUIMessageBox::kParts] = {L"N_TL", L"N_TC", L"N_TR", L"N_CL", L"N_CC",
                                                             L"N_CR", L"N_BL", L"N_BC", L"N_BR"};
// The six vertices of a part: top-left, bottom-left, top-right, bottom-left, bottom-right,
// top-right.
const bool kLeft[6] = {true, true, false, true, false, false};
// LoadPart sorts a model's vertices into this order and BuildVertices writes positions in it, so
// both tables and both methods have to change together.
const bool kTop[6] = {true, false, true, false, false, true};

float Nearest(float v) { return zelmath::Round(v); }

// The fallback stands in for a missing attribute only; one that is present gives its IntValue().
int ReadInt(const TiXmlElement& e, const char* name, int fallback) {
  const zelxml::TiXmlAttribute* a = e.FindAttributeUpper(name);
  return a ? a->IntValue() : fallback;
}

// Replaces the top byte and keeps the colour: 0xFF336699 with alpha 127 becomes 0x7F336699.
uint32_t WithAlphaByte(uint32_t colour, uint32_t alpha) { return (colour & 0x00FFFFFFu) | (alpha << 24); }

}  // namespace

// Release puts the same two values back, so a released box starts again like a new one.
CGUIMessageBox::CGUIMessageBox(CGUIBaseObject* parent) : CGUIBaseObject(parent) {
  m_render2D = 1;
  m_material.Specular = zelcore::SRGBColor(0, 0, 0, 0);
}

CGUIMessageBox::~CGUIMessageBox() { Release(0); }

// Returns the box to its unloaded state. The button and check box pointers are dropped before the
// base class releases the children, so nothing here still points at them afterwards.
HRESULT CGUIMessageBox::Release(int mode) {
  m_buttons.clear();
  m_checkBox = nullptr;
  std::memset(m_vertices, 0, sizeof(m_vertices));
  std::memset(m_partUV, 0, sizeof(m_partUV));
  m_buffer.Release(0);
  for (zelcore::CTexture& t : m_textures) t.Release(0);
  std::fill(std::begin(m_tileSteps), std::end(m_tileSteps), 0.0f);
  m_stepX = m_stepY = 0;
  m_renderSettings = m_declaration = -1;
  m_material = zelcore::SColorMaterial();
  m_material.Specular = zelcore::SRGBColor(0, 0, 0, 0);
  m_textInfo = SInitInfoText();
  m_titleInfo = SInitInfoText();
  m_textFont.Release(0);
  m_titleFont.Release(0);
  m_frame = m_textRect = m_titleRect = Rect();
  m_cornerWidth = m_centreWidth = m_cornerHeight = m_centreHeight = 0;
  m_textTop = m_textBottom = m_textX = m_titleTop = m_titleBottom = m_buttonX = m_buttonBottom = m_buttonCenter =
      m_checkX = m_checkBottom = 0;
  m_shown = m_checkResult = m_showCheck = 0;
  m_shownText.clear();
  m_shownTitle.clear();
  m_rawText.clear();
  m_rawTitle.clear();
  m_checkTitle.clear();
  for (std::wstring& n : m_buttonNames) n.clear();
  m_horizontal = MSGBOX_H_CENTRE;
  m_vertical = MSGBOX_V_CENTRE;
  m_textWrap = SWrap();
  m_titleWrap = SWrap();
  // Mode 2 is the wrapping mode until SetText or SetTitle passes another.
  m_textWrap.mode = m_titleWrap.mode = 2;
  m_result = 0;
  m_buttonIndex[0] = m_buttonIndex[1] = m_buttonIndex[2] = -1;
  m_smooth = 0;
  m_tilesX = m_tilesY = 0;
  m_render2D = 1;
  return CGUIBaseObject::Release(mode);
}

int CGUIMessageBox::Load(uint32_t flags) {
  m_textFont.Load(flags);
  m_titleFont.Load(flags);
  if (flags & kTextureLoadBits)
    for (zelcore::CTexture& t : m_textures) t.Load(flags);
  return CGUIBaseObject::Load(flags);
}

int CGUIMessageBox::UnLoad(uint32_t flags) {
  m_textFont.UnLoad(flags);
  m_titleFont.UnLoad(flags);
  if (flags & kTextureLoadBits)
    for (zelcore::CTexture& t : m_textures) t.UnLoad(flags);
  return CGUIBaseObject::UnLoad(flags);
}

// The root element has to be "MessageBox"; when it is absent the base Load receives a null
// element.
HRESULT CGUIMessageBox::Load(const wchar_t* file, uint32_t flags) {
  zelxml::TiXmlDocument doc;
  if (!file || !doc.LoadFile(file)) return ZEL_FAIL(E_FAIL, "", kSource, L"No load file xml %ls.", file ? file : L"");
  return CGUIBaseObject::Load(doc.FirstChildElementUpper("MessageBox"), flags);
}

// Takes one part's texture, size and texture coordinates from its model. Only the texture and the
// six coordinate pairs are kept; the positions serve to tell which vertex is which corner, as
// BuildVertices computes new ones for each layout.
void CGUIMessageBox::LoadPart(int part, const wchar_t* file, const wchar_t* model, uint32_t flags) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return;
  zelcore::CMesh mesh;
  if (FAILED(render->LoadMesh(file, mesh, model, flags)) || mesh.Empty()) return;
  const zelmath::AABBox3<float> box = mesh.GetBox();
  const float width = std::fabs(box.max.x - box.min.x);
  const float height = std::fabs(box.max.z - box.min.z);
  // The top-left model alone sets the size of all four corners and the render settings for the
  // whole frame; the centre model sets the smallest size of the middle area.
  if (part == TL) {
    m_cornerWidth = width;
    m_cornerHeight = height;
    m_renderSettings = render->GetRenderSettingsID(L"MT_MISLYA");
  } else if (part == CC) {
    m_centreWidth = width;
    m_centreHeight = height;
  }
  // The size is already stored here, so a model without submeshes still counts for the layout.
  if (mesh.GetSubMeshCount() < 1) return;
  mesh.GetTexture(0, 0, m_textures[part]);
  zelcore::CSubMesh sub;
  // Anything but two triangles of six separate vertices keeps its texture but leaves the
  // coordinates untouched.
  if (FAILED(mesh.GetSubMesh(0, sub)) || sub.CountVertexSub != kVerticesPerPart || sub.VertexBuffers.size() < 2)
    return;
  // Positions (24 bytes a vertex) and texture coordinates (8 bytes) of the six vertices.
  std::vector<float> positions(kVerticesPerPart * 6), uv(kVerticesPerPart * 2);
  void* data = nullptr;
  zelcore::CVertexBuffer& p = sub.VertexBuffers[0];
  zelcore::CVertexBuffer& t = sub.VertexBuffers[1];
  // Both buffers have to hold all six vertices before the copies below read that much from them.
  if (p.GetLength() < positions.size() * 4 || t.GetLength() < uv.size() * 4) return;
  if (!p.Lock(&data, 0) || !data) return;
  std::memcpy(positions.data(), data, positions.size() * 4);
  p.Unlock();
  data = nullptr;
  if (!t.Lock(&data, 0) || !data) return;
  std::memcpy(uv.data(), data, uv.size() * 4);
  t.Unlock();
  // Matches vertices to corners by position, so the model may list them in any order. A vertex at
  // min x and max z fills slot 0. The two corners shared by both triangles fill two slots each,
  // taken from the first vertex that matches, for example bottom-left in slots 1 and 3.
  for (int corner = 0; corner < kVerticesPerPart; ++corner) {
    for (int v = 0; v < kVerticesPerPart; ++v) {
      const bool left = std::fabs(positions[size_t(v) * 6] - box.min.x) < 0.0001f;
      const bool top = std::fabs(positions[size_t(v) * 6 + 2] - box.max.z) < 0.0001f;
      if (left != kLeft[corner] || top != kTop[corner]) continue;
      m_partUV[part][corner][0] = uv[size_t(v) * 2];
      m_partUV[part][corner][1] = uv[size_t(v) * 2 + 1];
      break;
    }
  }
}

// Reads the frame, the spacing, the fonts and text styles, then the controls, and creates the
// vertex buffer last. The centre size has to be known from the part models before the tile steps
// can round it.
HRESULT CGUIMessageBox::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load label property.");
  if (FAILED(CGUIBaseObject::LoadProperty(element, 0, flags))) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  (void)root;
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  // A description without "Property" counts as success, but no frame, control or vertex buffer is
  // created.
  if (!property) return 0;
  TiXmlElement* frame = property->FirstChildElementUpper("Ramka");
  if (!frame) return ZEL_FAIL(E_FAIL, "", kSource, L"No find teg <Ramka>");
  const wchar_t* modelFile = GetDefaultFileModel();
  for (int part = 0; part < kParts; ++part)
    if (const wchar_t* name = frame->AttributeUpper(kPartNames[part])) LoadPart(part, modelFile, name, flags);

  if (TiXmlElement* tit = property->FirstChildElementUpper("Tit")) {
    const char* names[5] = {"N_TC", "N_CL", "N_CR", "N_BC", "N_CC"};
    // Stored in the order of the names above, not in part order; BuildVertices maps them back.
    // Negative steps become 0, which means no tiling.
    for (int i = 0; i < 5; ++i) m_tileSteps[i] = float(std::max(0, ReadInt(*tit, names[i], 0)));
    // The frame has one step in each direction: the bottom edge overrides the top one and the
    // right edge overrides the left. The centre's step never sets it, so the centre tiles only
    // along a direction in which an edge does.
    if (m_tileSteps[0] > 0) m_stepX = m_tileSteps[0];
    if (m_tileSteps[3] > 0) m_stepX = m_tileSteps[3];
    if (m_tileSteps[1] > 0) m_stepY = m_tileSteps[1];
    if (m_tileSteps[2] > 0) m_stepY = m_tileSteps[2];
    // Rounds the smallest centre down to whole tiles, but to at least one: width 100 with step 32
    // gives 96, and width 20 gives 32.
    if (m_stepX > 0) m_centreWidth = m_stepX * std::max(1.0f, std::trunc(m_centreWidth / m_stepX));
    if (m_stepY > 0) m_centreHeight = m_stepY * std::max(1.0f, std::trunc(m_centreHeight / m_stepY));
  }
  if (TiXmlElement* interval = property->FirstChildElementUpper("Interval")) {
    m_textX = float(ReadInt(*interval, "TextX", 0));
    m_textTop = float(ReadInt(*interval, "TextTop", 0));
    m_textBottom = float(ReadInt(*interval, "TextBottom", 0));
    m_titleTop = float(ReadInt(*interval, "TitleTop", 0));
    m_titleBottom = float(ReadInt(*interval, "TitleBottom", 0));
    m_buttonX = float(ReadInt(*interval, "ButtonX", 0));
    m_buttonBottom = float(ReadInt(*interval, "ButtonBottom", 0));
    m_buttonCenter = float(ReadInt(*interval, "ButtonCenter", 0));
    m_checkX = float(ReadInt(*interval, "CheckX", 0));
    m_checkBottom = float(ReadInt(*interval, "CheckBottom", 0));
  }
  if (TiXmlElement* font = property->FirstChildElementUpper("FontText")) {
    // A failed text font is logged and loading goes on, while a failed title font below ends it
    // before any control is created.
    if (!InitFontFromElement(m_textFont, font, flags)) ZEL_LOG_ERROR("", kSource, L"Init text font.");
  }
  if (TiXmlElement* font = property->FirstChildElementUpper("FontTitle")) {
    if (!InitFontFromElement(m_titleFont, font, flags)) return ZEL_FAIL(E_FAIL, "", kSource, L"Init title font.");
  }
  TiXmlElement* text = property->FirstChildElementUpper("Text");
  if (text) LoadInitInfoText(m_textInfo, text, L"", L"");
  TiXmlElement* title = property->FirstChildElementUpper("TextTitle");
  if (title) LoadInitInfoText(m_titleInfo, title, L"", L"");

  // Buttons and the check box: the elements after "TextTitle", or all of them without one.
  TiXmlElement* child = title ? title->NextSiblingElement() : property->FirstChildElement();
  for (; child; child = child->NextSiblingElement()) {
    const char* tag = child->Value();
    if (!tag) continue;
    if (zelxml::CXmlName::EqualIgnoringCase(tag, "Button")) {
      CGUIButton* button = new CGUIButton(this);
      // A button that fails to load is deleted and skipped; the rest of the box still loads.
      if (FAILED(button->Load(child, GetDefaultFileModel(), GetDefaultTriggerModel(), GetDefaultKeyText(), flags))) {
        ZEL_LOG_ERROR("", kSource, L"Load Button MessageBox");
        delete button;
        continue;
      }
      SMessageBoxButton record;
      record.name = button->GetName();
      record.button = button;
      const char* transform = child->Attribute("Transform");
      // With Transform="1" the button keeps its described place in the record and leaves the
      // automatic row. Its own position is zeroed because LayOut sets it anew from the record.
      if (transform && std::atoi(transform) == 1) {
        const Vec3 at = button->GetPosition3D();
        record.x = at.x;
        record.z = at.z;
        record.fixed = 1;
        button->SetPosition3D(Vec3(0.0f, 0.0f, 0.0f));
      }
      button->SetCommand(GUI_EVENT_MOUSE_UP, L"MsBoxClickButton");
      // Registered under its name even when a button before it has that name: the later one
      // answers for the name.
      m_childIndex[record.name] = int32_t(m_children.size());
      m_children.push_back(button);
      m_buttons.push_back(record);
    } else if (zelxml::CXmlName::EqualIgnoringCase(tag, "CheckBox")) {
      CGUICheckBox* check = new CGUICheckBox(this);
      if (FAILED(check->Load(child, GetDefaultFileModel(), GetDefaultTriggerModel(), GetDefaultKeyText(), flags))) {
        ZEL_LOG_ERROR("", kSource, L"Load Check MessageBox");
        delete check;
        continue;
      }
      // With several check boxes, the last one added is the one laid out and read.
      if (AddChild(check)) m_checkBox = check;
    }
  }

  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (render) m_declaration = render->GetDeclarationID(L"XYZTex1");
  if (!render || FAILED(render->CreateVertexBuffer(kVertexBytes, kFloatsPerVertex * sizeof(float),
                                                   zelcore::D3D_USAGE_SYSTEM_COPY, kFVFXYZTex1, m_vertices, m_buffer)))
    return ZEL_FAIL(E_FAIL, "", kSource, L"Create vertex buffer for message box");
  UpdateTempMatrix();
  SetMaxAlpha(m_maxAlpha);
  // Runs after the text styles are loaded, because SetAlpha writes the box's alpha into their
  // colours.
  SetAlpha(m_alpha);
  return 0;
}

// Makes the shown string from the raw one. The raw text is kept so that it can be wrapped again
// when the font changes; a null result from the font shows as an empty text.
void CGUIMessageBox::ApplyText(bool title) {
  SWrap& wrap = title ? m_titleWrap : m_textWrap;
  zelcore::CFont& font = title ? m_titleFont : m_textFont;
  const std::wstring& raw = title ? m_rawTitle : m_rawText;
  std::wstring& shown = title ? m_shownTitle : m_shownText;
  if (wrap.wrap) {
    const wchar_t* out = font.InsertPerenos(m_textRenderType, wrap.mode, raw.c_str(), wrap.width, wrap.wrap,
                                            wrap.prefix.c_str(), 0, 0.0f, 1.0f);
    shown = out ? out : L"";
  } else {
    shown = raw;
  }
}

// Null text counts as empty. Without wrap the prefix and width are dropped. The shown string has
// to be ready before the layout measures it.
int CGUIMessageBox::SetText(int mode, const wchar_t* text, int wrap, const wchar_t* prefix, float width) {
  m_rawText = text ? text : L"";
  m_textWrap.mode = mode;
  m_textWrap.wrap = wrap;
  m_textWrap.prefix = wrap && prefix ? prefix : L"";
  m_textWrap.width = wrap ? width : 0.0f;
  ApplyText(false);
  RelayOutIfOpen();
  return 1;
}

int CGUIMessageBox::SetTitle(int mode, const wchar_t* text, int wrap, const wchar_t* prefix, float width) {
  m_rawTitle = text ? text : L"";
  m_titleWrap.mode = mode;
  m_titleWrap.wrap = wrap;
  m_titleWrap.prefix = wrap && prefix ? prefix : L"";
  m_titleWrap.width = wrap ? width : 0.0f;
  ApplyText(true);
  RelayOutIfOpen();
  return 1;
}

int CGUIMessageBox::SetCheckProperty(int show, const wchar_t* title) {
  m_showCheck = show;
  m_checkTitle = title ? title : L"";
  RelayOutIfOpen();
  return 1;
}

int CGUIMessageBox::SetButtonProperty(const wchar_t* first, const wchar_t* second, const wchar_t* third) {
  m_buttonNames[0] = first ? first : L"";
  m_buttonNames[1] = second ? second : L"";
  m_buttonNames[2] = third ? third : L"";
  RelayOutIfOpen();
  return 1;
}

// Goes through VisibleBox, so changing an open box also clears its controls' state and resets the
// collected result to MSGBOX_OPENED.
void CGUIMessageBox::RelayOutIfOpen() {
  if (m_shown) VisibleBox(m_horizontal, m_vertical);
}

// Closes the box and drops what it shows without a new layout, so the next VisibleBox starts from
// empty texts and no buttons.
void CGUIMessageBox::Clear() {
  m_shown = 0;
  m_showCheck = 0;
  m_shownText.clear();
  m_shownTitle.clear();
  m_checkTitle.clear();
  for (std::wstring& n : m_buttonNames) n.clear();
  m_horizontal = MSGBOX_H_CENTRE;
  m_vertical = MSGBOX_V_CENTRE;
  m_result = 0;
  if (m_checkBox) m_checkBox->SetCheck(0);
  m_checkResult = 0;
}

// Opens the box, or lays out an open one again. State left over from earlier clicks is cleared
// first, so that it is not taken for an answer to this opening. LayOut only fills the vertices in
// memory, so the upload has to follow it.
int CGUIMessageBox::VisibleBox(uint32_t horizontal, uint32_t vertical) {
  m_horizontal = horizontal;
  m_vertical = vertical;
  ClearState();
  m_shown = 1;
  m_buttonIndex[0] = m_buttonIndex[1] = m_buttonIndex[2] = -1;
  LayOut();
  UploadVertices();
  m_result = MSGBOX_OPENED;
  m_checkResult = 0;
  return 1;
}

// Works in two passes. The first adds up the content's width W and height H from the text, title,
// button row and check box; the second fixes the frame size and places everything from the top
// down. Buttons with their own place do not add to the content size.
void CGUIMessageBox::LayOut() {
  // Content size.
  float W = 0, H = 0, tw = 0, th = 0, lw = 0, lh = 0;
  const bool hasText = !m_shownText.empty();
  const bool hasTitle = !m_shownTitle.empty();
  if (hasText) {
    m_textFont.GetTextLength(m_textRenderType, 2, m_shownText.c_str(), tw, th);
    // With TextX 10, TextTop 8 and a text of 180 by 40, W is 200 and H is 48. A title 20 high with
    // TitleTop 6 and TitleBottom 4 raises H to 78.
    W = 2 * m_textX + tw;
    H = m_textTop + th;
  }
  if (hasTitle) {
    m_titleFont.GetTextLength(m_textRenderType, 2, m_shownTitle.c_str(), lw, lh);
    W = std::max(W, 2 * m_textX + lw);
    H += m_titleTop + m_titleBottom + lh;
  }
  // The button row.
  struct SRowButton {
    CGUIButton* button;
    float width, height;
  };
  std::vector<SRowButton> row;
  // Everything is hidden first; only the buttons placed below are shown again, so names from an
  // earlier layout leave nothing behind.
  for (SMessageBoxButton& b : m_buttons)
    if (b.button) b.button->SetVisible(0);
  for (int slot = 0; slot < 3; ++slot) {
    if (m_buttonNames[slot].empty()) continue;
    int found = -1;
    // The search runs to the end, so among buttons of one name the last wins, as it does in the
    // child index.
    for (size_t i = 0; i < m_buttons.size(); ++i)
      if (m_buttons[i].name == m_buttonNames[slot]) found = int(i);
    // Recorded before the fixed buttons are skipped: they are placed at the end of this method,
    // and UpdateBox finds them through the same index.
    m_buttonIndex[slot] = found;
    if (found < 0 || m_buttons[size_t(found)].fixed || !m_buttons[size_t(found)].button) continue;
    const Rect r = m_buttons[size_t(found)].button->GetRectTrigger(2, 0);
    row.push_back({m_buttons[size_t(found)].button, r.width, r.height});
  }
  float R = 0;
  if (!row.empty()) {
    float tallest = 0;
    for (const SRowButton& b : row) {
      R += b.width;
      tallest = std::max(tallest, b.height);
    }
    // Three buttons of 100 with ButtonX 10 and ButtonCenter 20 reserve 300 + 2 * 40 = 380. The row
    // itself uses only ButtonCenter between buttons, so the rest becomes side margin.
    R += (2 * m_buttonX + m_buttonCenter) * float(row.size() - 1);
    W = std::max(W, R);
    H += m_buttonBottom + tallest;
  }
  // The check box.
  bool showCheck = false;
  float cw = 0, ch = 0;
  if (m_checkBox) {
    m_checkBox->SetVisible(0);
    if (m_showCheck) {
      showCheck = true;
      if (CGUILabel* label = dynamic_cast<CGUILabel*>(m_checkBox->GetChild(L"Title")))
        label->SetText(m_checkTitle.c_str());
      const Rect r = m_checkBox->GetRectTrigger(2, 0);
      cw = r.width + m_checkX;
      ch = r.height;
      W = std::max(W, cw);
      H += m_checkBottom + ch;
    }
  }
  // With nothing below the text, the top margin is repeated under it; otherwise TextBottom
  // separates it from the controls.
  const bool alone = row.empty() && !showCheck;
  const float gap = alone ? m_textTop : m_textBottom;
  H += gap;

  // Frame size in whole units, in whole tiles where the frame tiles.
  const float Wc = Nearest(W), Hc = Nearest(H);
  // The frame never gets smaller than the centre model, however short the content.
  float Wf = std::max(Wc, Nearest(m_centreWidth));
  float Hf = std::max(Hc, Nearest(m_centreHeight));
  m_tilesX = m_tilesY = 0;
  if (m_stepX > 0) {
    // Rounds up to whole tiles: width 100 with step 32 fits 3 tiles, 96 is not 100, so 4 tiles and
    // a width of 128 are used.
    int k = int(std::trunc(Wf / m_stepX));
    if (std::trunc(Wf) != std::trunc(float(k) * m_stepX)) {
      ++k;
      Wf = Nearest(float(k) * m_stepX);
    }
    m_tilesX = k;
  }
  if (m_stepY > 0) {
    int k = int(std::trunc(Hf / m_stepY));
    if (std::trunc(Hf) != std::trunc(float(k) * m_stepY)) {
      ++k;
      Hf = Nearest(float(k) * m_stepY);
    }
    m_tilesY = k;
  }

  // Placement against the origin.
  float cx = 0, cy = 0;
  // Off centre, the box's outer edge touches the origin. A frame 200 wide with corners of 16,
  // placed left, has cx = -116 and spans -232 to 0. Any value other than centre or left means
  // right.
  if (m_horizontal != MSGBOX_H_CENTRE) {
    cx = Wf / 2 + m_cornerWidth;
    if (m_horizontal == MSGBOX_H_LEFT) cx = -cx;
  }
  if (m_vertical != MSGBOX_V_CENTRE) {
    cy = Hf / 2 + m_cornerHeight;
    // Above puts the box over the origin, on the positive Z side; any value other than centre or
    // above puts it below.
    if (m_vertical != MSGBOX_V_ABOVE) cy = -cy;
  }

  // Title and text, centred in the content: TextX inside both edges.
  const float left = cx - Wc / 2 + m_textX;
  const float right = cx + Wc / 2 - m_textX;
  // From here yc is the height at which the next item below starts; each block lowers it by what
  // it uses.
  float yc = Hc / 2 + cy;
  m_textRect = Rect();
  m_titleRect = Rect();
  if (!hasTitle && hasText) {
    const float top = yc - m_textTop;
    m_textRect = Rect(left, top, right, top - th);
    yc = top - (gap + th);
  } else if (hasTitle) {
    // With a title the placement starts at the frame's top edge, not the content's. The height
    // gained by rounding, Hf - Hc, goes to the text rectangle: Hc 100, Hf 128 and a text 40 high
    // give a rectangle 68 high. The controls below thus keep their distance from the bottom edge.
    const float titleTop = Hf / 2 - m_titleTop + cy;
    m_titleRect = Rect(left, titleTop, right, titleTop - lh);
    const float textTop = titleTop - (m_titleBottom + lh) - m_textTop;
    m_textRect = Rect(left, textTop, right, textTop - (Hf + th - Hc));
    yc = textTop - (gap + th + Hf - Hc);
  }
  if (showCheck) {
    // The check box lies between the text and the button row, so yc moves down before the row is
    // placed.
    m_checkBox->SetPosition3D(Vec3(cx - Wc / 2 + m_checkX, 0.0f, yc - ch / 2));
    m_checkBox->SetVisible(1);
    yc -= m_checkBottom + ch;
  }
  // The row, first button on the right; each next button's left edge lies ButtonCenter plus
  // the width of the button before it to the left of that button's left edge (so buttons of one
  // width stand ButtonCenter apart). The row is centred on the frame as a whole.
  if (!row.empty()) {
    float x = 0, lowest = 0, highest = 0;
    std::vector<float> lefts;
    for (size_t i = 0; i < row.size(); ++i) {
      lefts.push_back(x);
      lowest = i == 0 ? x : std::min(lowest, x);
      highest = i == 0 ? x + row[i].width : std::max(highest, x + row[i].width);
      x -= m_buttonCenter + row[i].width;
    }
    // Three buttons of 100 with ButtonCenter 20 get left edges 0, -120 and -240, spanning -240 to
    // 100. The shift is cx + 70, which puts their centres at 120, 0 and -120 around cx.
    const float shift = cx - (lowest + highest) / 2;
    for (size_t i = 0; i < row.size(); ++i) {
      row[i].button->SetPosition3D(Vec3(lefts[i] + shift + row[i].width / 2, 0.0f, yc - row[i].height / 2));
      row[i].button->SetVisible(1);
    }
  }
  m_frame = Rect(cx - Wf / 2, cy + Hf / 2, cx + Wf / 2, cy - Hf / 2);
  // Buttons placed by their own position, scaled with the frame.
  const float sx = m_centreWidth > 0 ? m_frame.width / m_centreWidth : 1.0f;
  // Without a centre size the factor is 1, which avoids a division by zero.
  const float sy = m_centreHeight > 0 ? m_frame.height / m_centreHeight : 1.0f;
  for (int slot = 0; slot < 3; ++slot) {
    const int index = m_buttonIndex[slot];
    if (index < 0 || !m_buttons[size_t(index)].fixed || !m_buttons[size_t(index)].button) continue;
    const SMessageBoxButton& b = m_buttons[size_t(index)];
    Vec3 at;
    if (slot < 2) {
      // The first two slots move in proportion to the frame: x = 80 in a centre 200 wide lies at
      // 120 once the frame is 300 wide.
      at = Vec3(b.x * sx + cx, 0.0f, cy - b.z * sy);
    } else {
      const float dx = m_frame.width / 2 - m_centreWidth / 2;
      const float dz = m_frame.height / 2 - m_centreHeight / 2;
      at = Vec3(cx + (b.x >= 0 ? dx : -dx), 0.0f, cy + (b.z >= 0 ? dz : -dz));
    }
    b.button->SetPosition3D(at);
    b.button->SetVisible(1);
  }
  BuildVertices(m_frame.left, m_frame.top, m_frame.right, m_frame.bottom);
}

// Writes the nine parts as a grid from four X and four Y lines. The lines are rounded to whole
// units once and shared, so neighbouring parts start from exactly the same edge.
void CGUIMessageBox::BuildVertices(float left, float top, float right, float bottom) {
  const float p = GetKW() > 1.0f ? 2.0f : 0.0f;
  const float X[4] = {Nearest(left - m_cornerWidth - p), Nearest(left), Nearest(right),
                      Nearest(right + m_cornerWidth + p)};
  const float Y[4] = {Nearest(top + m_cornerHeight + p), Nearest(top), Nearest(bottom),
                      Nearest(bottom - (m_cornerHeight - p))};
  // The "Tit" step of each part that tiles across (the middle column) and down (the middle row).
  const float acrossStep[kParts] = {0, m_tileSteps[0], 0, 0, m_tileSteps[4], 0, 0, m_tileSteps[3], 0};
  const float downStep[kParts] = {0, 0, 0, m_tileSteps[1], m_tileSteps[4], m_tileSteps[2], 0, 0, 0};
  const float overlap = p > 0 ? 2.0f : 0.0f;
  for (int part = 0; part < kParts; ++part) {
    const int r = part / 3, c = part % 3;
    float x0 = X[c], x1 = X[c + 1], y0 = Y[r], y1 = Y[r + 1];
    // The centre grows on all sides and the other parts grow towards it, so neighbours overlap
    // instead of merely touching.
    if (overlap > 0) {
      if (part == CC) {
        x0 -= overlap, x1 += overlap, y0 += overlap, y1 -= overlap;
      } else {
        // The edges that face the centre move towards it.
        if (c == 0) x1 += overlap;
        if (c == 2) x0 -= overlap;
        if (r == 0) y1 -= overlap;
        if (r == 2) y0 += overlap;
      }
    }
    float* out = m_vertices + size_t(part) * kVerticesPerPart * kFloatsPerVertex;
    for (int v = 0; v < kVerticesPerPart; ++v) {
      float u = m_partUV[part][v][0];
      float w = m_partUV[part][v][1];
      // A tiled part runs its coordinate from 0 to the tile count, one texture width per tile.
      // This needs a step both for the direction and for the part itself; other parts keep the
      // model's coordinates.
      if (c == 1 && m_tilesX > 0 && acrossStep[part] > 0) u = kLeft[v] ? 0.0f : float(m_tilesX);
      if (r == 1 && m_tilesY > 0 && downStep[part] > 0) w = kTop[v] ? 0.0f : float(m_tilesY);
      // Pulls the coordinates in from the texture's edges: with corners 16 wide, 0 to 1 becomes
      // 0.0625 to 0.9375. Every part uses the corner's size for this.
      if (m_cornerWidth > 0) u += kLeft[v] ? 1.0f / m_cornerWidth : -1.0f / m_cornerWidth;
      if (m_cornerHeight > 0) w += kTop[v] ? 1.0f / m_cornerHeight : -1.0f / m_cornerHeight;
      float* vertex = out + v * kFloatsPerVertex;
      vertex[0] = kLeft[v] ? x0 : x1;
      vertex[1] = 0.0f;
      vertex[2] = kTop[v] ? y0 : y1;
      vertex[3] = u;
      vertex[4] = w;
    }
  }
}

// Without a buffer, or when the lock fails, the buffer keeps its earlier contents and the box
// opens all the same.
void CGUIMessageBox::UploadVertices() {
  if (m_buffer.Empty()) return;
  void* data = nullptr;
  if (!m_buffer.Lock(0, kVertexBytes, &data, 0) || !data) return;
  std::memcpy(data, m_vertices, kVertexBytes);
  m_buffer.Unlock();
}

// Returns 0 while the box is closed or hidden, 1 while it waits, and the collected bits in the
// frame in which a button is released. The base update comes first because the button events
// tested below depend on it.
uint32_t CGUIMessageBox::UpdateBox(float frameTime, CMouseCursor* cursor) {
  if (!m_shown || !GetVisible()) return 0;
  CGUIBaseObject::Update(frameTime, cursor);
  bool released = false;
  const uint32_t bits[3] = {MSGBOX_FIRST, MSGBOX_SECOND, MSGBOX_THIRD};
  for (int slot = 0; slot < 3; ++slot) {
    const int index = m_buttonIndex[slot];
    if (index < 0 || size_t(index) >= m_buttons.size() || !m_buttons[size_t(index)].button) continue;
    if (!(m_buttons[size_t(index)].button->GetEvent() & GUI_EVENT_MOUSE_UP)) continue;
    m_result |= bits[slot];
    released = true;
    // The release is the box's: nothing under it sees the press.
    if (zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance()) {
      mouse->ClearStateButton(0, zelcore::BUTTON_STATE_PRESSED);
      // All three states go, so code that reads the mouse later in the same frame does not react
      // to this click.
      mouse->ClearStateButton(0, zelcore::BUTTON_STATE_RELEASED);
      mouse->ClearStateButton(0, zelcore::BUTTON_STATE_HELD);
    }
  }
  // Read in every frame, before the box may close, so the answer carries the check box's state
  // along with the button.
  if (m_checkBox && m_showCheck) {
    if (m_checkBox->GetCheck()) {
      m_result |= MSGBOX_CHECKED;
      m_checkResult = 1;
    } else {
      m_result |= MSGBOX_UNCHECKED;
      m_checkResult = 0;
    }
  } else {
    m_checkResult = 0;
  }
  if (!released) return 1;
  m_result |= MSGBOX_CLOSED;
  // Closed before returning, so the bits are reported once and the next call gives 0.
  m_shown = 0;
  return m_result;
}

// Works only on an open box that shows its check box, so it has to follow VisibleBox, which also
// resets m_checkResult. The next UpdateBox reads the value back from the control.
int CGUIMessageBox::SetCheck(int check) {
  if (!m_shown || !m_checkBox || !m_showCheck) return 0;
  m_checkBox->SetCheck(check);
  m_checkResult = check;
  return 1;
}

// Closes without an answer: the result becomes 0, not MSGBOX_CLOSED. The texts and button names
// stay for another VisibleBox, unlike after Clear.
void CGUIMessageBox::CloseBox() {
  m_shown = 0;
  m_result = 0;
}

// Draws the frame first and the title and text over it; the callers then let the base class draw.
// A failed text is logged and does not stop the rest.
HRESULT CGUIMessageBox::RenderPr() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return 0;
  Mat4 frame = GetDrawMatrix();
  render->SetTransform3DWorld2D(&frame, 1);
  render->BindDeclaration(m_declaration);
  render->SetVertexBuffer(0, m_buffer, 0);
  render->BindRenderSettings(m_renderSettings, m_smooth, 0, 0, false);
  render->SetMaterial(&m_material);
  for (int part = 0; part < kParts; ++part) {
    render->BindTexture(0, m_textures[part]);
    // Each part is two triangles starting at its own six vertices, drawn separately because each
    // has its own texture.
    render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, DWORD(part * kVerticesPerPart), 2);
  }
  // The text follows the box's own matrix for render type 1 and the screen matrix for the others.
  if (m_textRenderType == 1)
    render->SetTransform3DWorld2D(&frame, 0);
  else
    render->SetTransform2DWorld2D(&GetScreenMatrix(), 0);
  if (!m_titleFont.Empty() && !m_shownTitle.empty() &&
      FAILED(render->RenderText(m_titleFont, m_textRenderType, 2, m_titleRect, m_shownTitle.c_str(),
                                m_titleInfo.fEraseRect, m_titleInfo.Color, m_titleInfo.Effect,
                                m_titleInfo.ColorEffect, m_titleInfo.Orientation)))
    ZEL_LOG_ERROR("", kSource, L"Draw text title.");
  if (!m_textFont.Empty() && !m_shownText.empty() &&
      FAILED(render->RenderText(m_textFont, m_textRenderType, 2, m_textRect, m_shownText.c_str(),
                                m_textInfo.fEraseRect, m_textInfo.Color, m_textInfo.Effect, m_textInfo.ColorEffect,
                                m_textInfo.Orientation)))
    ZEL_LOG_ERROR("", kSource, L"Draw text .");
  return 0;
}

HRESULT CGUIMessageBox::Render() {
  if (!GetVisible() || !m_shown) return 0;
  if (RenderPr() < 0) return E_FAIL;
  return CGUIBaseObject::Render();
}

// Draws even when the box is not open, with the vertices and texts it holds at that moment;
// visibility still counts.
HRESULT CGUIMessageBox::RenderAlways() {
  if (!GetVisible()) return 0;
  if (RenderPr() < 0) return E_FAIL;
  return CGUIBaseObject::Render();
}

// The fonts are renewed before the texts are wrapped again, since line breaks depend on the font.
// Unwrapped texts need no new string, but an open box is measured and laid out again either way.
HRESULT CGUIMessageBox::ReInit() {
  const HRESULT result = CGUIBaseObject::ReInit();
  m_textFont.ReInit();
  m_titleFont.ReInit();
  if (m_textWrap.wrap) ApplyText(false);
  if (m_titleWrap.wrap) ApplyText(true);
  RelayOutIfOpen();
  return result;
}

void CGUIMessageBox::ReLoadTexts() {
  CGUIBaseObject::ReLoadTexts();
  m_textFont.ReLoadTexts();
  m_titleFont.ReLoadTexts();
  if (m_textWrap.wrap) ApplyText(false);
  if (m_titleWrap.wrap) ApplyText(true);
  RelayOutIfOpen();
}

// The product is taken after the base call, so it uses the alpha that call leaves in place. It
// goes to the frame's material as a float and to the text colours as a byte, cut to a whole
// number: 0.5 gives 127.
void CGUIMessageBox::SetAlpha(float alpha) {
  CGUIBaseObject::SetAlpha(alpha);
  const float a = m_maxAlpha * m_alpha;
  m_material.Diffuse.a = a;
  m_material.Ambient.a = a;
  const uint32_t byte = uint32_t(int64_t(std::max(0.0f, a) * 255.0f)) & 0xFFu;
  for (SInitInfoText* info : {&m_textInfo, &m_titleInfo}) {
    info->Color = WithAlphaByte(info->Color, byte);
    info->ColorEffect = WithAlphaByte(info->ColorEffect, byte);
  }
}

void CGUIMessageBox::SetRender2D(int render2D) {
  m_render2D = render2D;
  CGUIBaseObject::SetRender2D(render2D);
}

// Clears the recorded buttons and the check box as well, so no earlier click remains when
// VisibleBox opens the box.
void CGUIMessageBox::ClearState() {
  CGUIBaseObject::ClearState();
  for (SMessageBoxButton& b : m_buttons)
    if (b.button) b.button->ClearState();
  if (m_checkBox) m_checkBox->ClearState();
  m_checkResult = 0;
}

void CGUIMessageBox::SetAllTypeSmooth(uint32_t smooth) {
  m_smooth = smooth;
  CGUIBaseObject::SetAllTypeSmooth(smooth);
}

// Gives an empty rectangle while the box is closed. In space 2, mode 0 returns the layout's own
// rectangle, mode 2 applies the location transform and other modes the full one; spaces 0 and 1 go
// through GetRect2DPr.
Rect CGUIMessageBox::GetRectRender(int space, int mode) {
  if (!m_shown) return Rect();
  Rect r(m_frame.left - m_cornerWidth, m_frame.top + m_cornerHeight, m_frame.right + m_cornerWidth,
         m_frame.bottom + m_cornerHeight);
  if (space == 2) {
    if (mode == 0) return r;
    if (mode == space) return GetRectAddLocationTransform3DPr(r);
    return GetRectAddTransform3DPr(r);
  }
  if (space == 0 || space == 1) return GetRect2DPr(space, r, mode);
  return Rect();
}

// A flat box: the rectangle's left and right become X, its bottom and top become Z, and Y has no
// thickness.
zelmath::AABBox3<float> CGUIMessageBox::GetAABBoxPr() {
  const Rect r = GetRectRender(2, 0);
  return zelmath::AABBox3<float>(r.left, 0.0f, r.bottom, r.right, 0.0f, r.top);
}

}  // namespace zelgame
