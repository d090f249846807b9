// The mouse cursor: descriptions, frame programs, the quad, the pointer position and drawing.
#include "gui/MouseCursor.h"

#include <cmath>
#include <cstring>

#include "core/DebugLog.h"
#include "core/InputMouseWinPC.h"
#include "core/MathRound.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlName.h"
#include "gui/HintMouseCursor.h"
#include "render/BaseRenderSystem.h"

namespace zelgame {

namespace {

const wchar_t* const kSource = L"..\\Game\\Source\\Gui\\MouseCursor";
// Position plus one pair of texture coordinates, matching the five floats per vertex that
// BuildQuad writes.
constexpr DWORD kFVFXYZTex1 = 0x102;
constexpr unsigned kBufferBytes = 160;

zelcore::CBaseRenderSystem* RenderSystem() { return zelcore::CGlobalRenderSystemGetInstance(); }

// A null on either side is never equal, so a missing orientation attribute leaves the hot spot at
// 0. The comparison is case-sensitive.
bool Equals(const wchar_t* a, const wchar_t* b) { return a && b && std::wcscmp(a, b) == 0; }

enum EStepKind { KIND_NONE, KIND_TIME, KIND_FRAME, KIND_REVERSE, KIND_LOOP };

// An unknown tag takes the kind of the element before it: after a "Cadr" it is read as another
// "Cadr". Ahead of the first known tag the kind is KIND_NONE and ReadProgram skips the element.
EStepKind KindOf(const char* tag, EStepKind previous) {
  if (!tag) return previous;
  if (zelxml::CXmlName::EqualIgnoringCase(tag, "Time")) return KIND_TIME;
  if (zelxml::CXmlName::EqualIgnoringCase(tag, "Cadr")) return KIND_FRAME;
  if (zelxml::CXmlName::EqualIgnoringCase(tag, "Reverse")) return KIND_REVERSE;
  if (zelxml::CXmlName::EqualIgnoringCase(tag, "Loop")) return KIND_LOOP;
  return previous;
}

// The frame program of an "Animation" element.
void ReadProgram(SCursorEntry& entry, const zelxml::TiXmlElement& animation) {
  float defTime = 0.1f;
  if (animation.AttributeUpper(L"DefTime", &defTime) == nullptr || defTime <= 0) defTime = 0.1f;
  int reverse = 0;
  animation.AttributeUpper(L"Reverse", &reverse);
  // The state decides which children still count. "Cadr" elements build an explicit list only
  // while nothing else has filled the program; "Time" edits only the default list; "Reverse"
  // mirrors once. With no usable child the program stays empty, and BuildQuad then shows frame 0.
  enum { EMPTY, DEFAULT, EXPLICIT, MIRRORED } state = EMPTY;
  const int n = entry.CountCadr;
  EStepKind kind = KIND_NONE;
  for (const zelxml::TiXmlElement* child = animation.FirstChildElement(); child; child = child->NextSiblingElement()) {
    kind = KindOf(child->Value(), kind);
    if (kind == KIND_NONE) continue;
    if (kind == KIND_FRAME) {
      if (state != EMPTY && state != EXPLICIT) continue;
      int num = 0;
      if (!child->AttributeUpper(L"Num", &num)) continue;
      if (num < 0 || num >= n) {
        ZEL_LOG_ERROR("", kSource, L"Load animation cursor %ls Invalid num cadr.", entry.Name.c_str());
        continue;
      }
      float time = 0;
      // A missing or non-positive frame time falls back to the default, which is itself above 0.
      if (!child->AttributeUpper(L"time", &time) || time <= 0) time = defTime;
      entry.Program.push_back(SCursorFrame{0, num, time});
      state = EXPLICIT;
      continue;
    }
    if (state == EMPTY) {
      // The first child other than "Cadr" fills in all frames in order. For three frames that is 0
      // 1 2, or 2 1 0 with the Reverse attribute, each lasting defTime.
      for (int i = 0; i < n; ++i) entry.Program.push_back(SCursorFrame{0, reverse ? n - 1 - i : i, defTime});
      state = DEFAULT;
    }
    if (kind == KIND_TIME) {
      if (state != DEFAULT) continue;
      int num = 0;
      float time = 0;
      if (child->AttributeUpper(L"Num", &num) && child->AttributeUpper(L"time", &time) && time > 0) {
        for (SCursorFrame& f : entry.Program) {
          if (f.Frame == num) {
            f.Time = time;
            break;
          }
        }
      }
    } else if (kind == KIND_REVERSE) {
      if (state == MIRRORED) continue;
      // Starts at the last but one so that the turning frame is not doubled: 0 1 2 becomes 0 1 2 1
      // 0. The start index is taken once, before the list grows.
      for (int i = int(entry.Program.size()) - 2; i >= 0; --i) entry.Program.push_back(entry.Program[size_t(i)]);
      state = MIRRORED;
    } else if (kind == KIND_LOOP) {
      // The marker has no frame or time of its own; Advance jumps to the start on reaching it.
      // Reading stops here, so later children are ignored and the marker is the last step.
      entry.Program.push_back(SCursorFrame{1, -1, 0});
      break;
    }
  }
}

}  // namespace

void SCursorEntry::Reset() {
  Name.clear();
  // Never below 1, because frame widths are found by dividing by it.
  CountCadr = 1;
  HotX = HotY = 0;
  TextureWidth = TextureHeight = 0;
  Position = 0;
  Elapsed = 0;
  Program.clear();
  Playing = 1;
}

// Needs a "Texture" with a Name that loads; the cursor name, hot spot and animation are optional.
// The frames lie side by side in the texture, all of equal width. On failure the caller deletes
// the entry.
bool LoadCursorEntry(SCursorEntry& entry, zelxml::TiXmlElement* element) {
  if (!element) return ZEL_FAIL(false, "", kSource, L"Null xml element for info cursor");
  entry.Reset();
  if (const wchar_t* name = element->AttributeUpper(L"Name")) entry.Name = name;
  const zelxml::TiXmlElement* texture = element->FirstChildElementUpper("Texture");
  if (!texture) return ZEL_FAIL(false, "", kSource, L"No find teg <Texture> for info cursor");
  const wchar_t* file = texture->AttributeUpper(L"Name");
  if (!file) return ZEL_FAIL(false, "", kSource, L"No find attribute Name for info texture cursor");
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render || render->LoadTexture(file, entry.Texture, 0x10000, zelcore::D3D_USAGE_DEFAULT) < 0)
    return ZEL_FAIL(false, "", kSource, L"Load texture cursor");
  int count = 1;
  if (texture->AttributeUpper(L"CountCadr", &count)) entry.CountCadr = count < 1 ? 1 : count;
  entry.TextureWidth = float(entry.Texture.GetWidth());
  entry.TextureHeight = float(entry.Texture.GetHeight());

  if (const zelxml::TiXmlElement* point = element->FirstChildElementUpper("Point")) {
    // The hot spot is measured within one frame, not the whole strip: a texture 128 wide with 4
    // frames has frames of 32, so CENTER puts HotX at 16.
    const float frameWidth = entry.TextureWidth / float(entry.CountCadr);
    const wchar_t* x = point->AttributeUpper(L"XOrientation");
    if (Equals(x, L"CENTER")) entry.HotX = frameWidth / 2;
    if (Equals(x, L"RIGHT")) entry.HotX = frameWidth;
    const wchar_t* y = point->AttributeUpper(L"YOrientation");
    if (Equals(y, L"CENTER")) entry.HotY = entry.TextureHeight / 2;
    if (Equals(y, L"BOTTOM")) entry.HotY = entry.TextureHeight;
    // An explicit position overrides the orientation, separately for each axis.
    if (const zelxml::TiXmlElement* pos = point->FirstChildElementUpper("Pos")) {
      int v = 0;
      if (pos->AttributeUpper(L"X", &v)) entry.HotX = float(v);
      if (pos->AttributeUpper(L"Y", &v)) entry.HotY = float(v);
    }
  }
  if (entry.CountCadr > 1) {
    if (const zelxml::TiXmlElement* animation = element->FirstChildElementUpper("Animation"))
      ReadProgram(entry, *animation);
  }
  return true;
}

// ---- the cursor ----

CMouseCursor::CMouseCursor() : m_hint(new CHintMouseCursor()) {
  m_material.Diffuse = m_material.Ambient = m_material.Specular = m_material.Emissive =
      zelcore::SRGBColor(1, 1, 1, 1);
  m_material.Power = 1;
}

CMouseCursor::~CMouseCursor() {
  // The qualified name states that this class's own Release runs, which is what a call from a
  // destructor reaches anyway. It comes before m_hint is deleted because it still uses it.
  CMouseCursor::Release(0);
  delete m_hint;
  m_hint = nullptr;
}

// Returns the cursor to an empty state that can be loaded again. The hint object is emptied but
// kept. Both image lists and the name map go together, since the map holds indices into the lists.
HRESULT CMouseCursor::Release(int flags) {
  m_declaration = -1;
  m_material.Diffuse = m_material.Ambient = zelcore::SRGBColor(1, 1, 1, 1);
  m_material.Specular = m_material.Emissive = zelcore::SRGBColor(0, 0, 0, 0);
  m_material.Power = 0;
  m_alpha = 1;
  m_renderSettings = -1;
  m_current = -1;
  m_x = m_y = 0;
  m_up = zelmath::Vec3<float>(0, 1, 0);
  m_world.SetIdentity();
  m_inside = 1;
  m_systemLook = 0;
  for (SCursorEntry* e : m_drawn) delete e;
  for (SCursorEntry* e : m_systemImages) delete e;
  m_drawn.clear();
  m_systemImages.clear();
  m_names.clear();
  m_currentName.clear();
  if (m_hint) m_hint->Release();
  m_drawnBuffer.Release(flags);
  m_systemBuffer.Release(flags);
  m_visible = 0;
  return 0;
}

// Adds to what is already loaded; only the overload taking a file name releases first. A null
// element counts as success. Missing render settings or declaration are logged and loading goes
// on, while a failed vertex buffer ends it with E_FAIL.
HRESULT CMouseCursor::Load(zelxml::TiXmlElement* cursors) {
  if (!cursors) return 0;
  for (zelxml::TiXmlElement* c = cursors->FirstChildElementUpper("GameCursor"); c;
       c = c->NextSiblingElementUpper("GameCursor")) {
    const wchar_t* name = c->AttributeUpper(L"Name");
    if (!name || !*name) continue;
    // The two images share one index in m_drawn and m_systemImages. A missing or failed one is
    // stored as null to keep the lists in step, so users of either list must test the entry.
    SCursorEntry* images[2] = {nullptr, nullptr};
    const char* tags[2] = {"Cursor", "SysCursor"};
    for (int k = 0; k < 2; ++k) {
      zelxml::TiXmlElement* e = c->FirstChildElementUpper(tags[k]);
      if (!e) continue;
      SCursorEntry* entry = new SCursorEntry();
      if (!LoadCursorEntry(*entry, e)) {
        delete entry;
        continue;
      }
      // Replaces the image's own name with that of the cursor, the one SetCursor looks up.
      entry->Name = name;
      images[k] = entry;
    }
    if (!images[0] && !images[1]) continue;
    // emplace keeps the first of two equal names; the later cursor can still be chosen by index.
    m_names.emplace(name, int32_t(m_drawn.size()));
    m_drawn.push_back(images[0]);
    m_systemImages.push_back(images[1]);
  }
  m_heldX = m_heldY = 0;
  zelcore::CBaseRenderSystem* render = RenderSystem();
  m_renderSettings = render ? render->GetRenderSettingsID(L"MT_MOUSE_CURSOR") : -1;
  if (m_renderSettings == -1) ZEL_LOG_ERROR("", kSource, L"Invalid name render cursor.");
  m_declaration = render ? render->GetDeclarationID(L"XYZTex1") : -1;
  if (m_declaration == -1) ZEL_LOG_ERROR("", kSource, L"Invalid declaration render cursor.");
  m_inside = 1;
  m_visible = 0;
  m_systemLook = 0;
  if (!render || FAILED(render->CreateVertexBuffer(kBufferBytes, kFloatsPerVertex * sizeof(float),
                                                   zelcore::D3D_USAGE_SYSTEM_COPY, kFVFXYZTex1, nullptr,
                                                   m_drawnBuffer)))
    return ZEL_FAIL(E_FAIL, "", kSource, L"Create vertex buffer for mouse cursor.");
  if (FAILED(render->CreateVertexBuffer(kBufferBytes, kFloatsPerVertex * sizeof(float), zelcore::D3D_USAGE_SYSTEM_COPY,
                                        kFVFXYZTex1, nullptr, m_systemBuffer)))
    return ZEL_FAIL(E_FAIL, "", kSource, L"Create vertex buffer for mouse cursor system.");
  SetPosition2D(1.0f, 1.0f, 1);
  if (m_hint && m_hint->Load(cursors) == 0) ZEL_LOG_ERROR("", kSource, L"Load hint cursors");
  return 0;
}

HRESULT CMouseCursor::Load(const wchar_t* file) {
  // Released before the file is opened, so a failed load leaves no cursors rather than the old
  // ones.
  Release(0);
  zelxml::TiXmlDocument doc;
  if (!file || !doc.LoadFile(file))
    return ZEL_FAIL(E_FAIL, "", kSource, L"Load cursors info. No open xml file %ls", file ? file : L"");
  return Load(doc.FirstChildElementUpper("Cursors"));
}

// Writes four vertices of x, y, z, u, v for a triangle strip: right then left, top row first. The
// hot spot lies at the origin, so the translation in m_world puts it right on the pointer. A frame
// 32 wide with HotX 16 spans -16 to 16.
void CMouseCursor::BuildQuad(SCursorEntry& e, float* v, zelcore::CVertexBuffer& buffer) {
  const float n = float(e.CountCadr);
  const float F = e.TextureWidth / n, H = e.TextureHeight;
  const float xs[4] = {F - e.HotX, -e.HotX, F - e.HotX, -e.HotX};
  const float ys[4] = {-e.HotY, -e.HotY, H - e.HotY, H - e.HotY};
  for (int i = 0; i < 4; ++i) {
    v[i * 5 + 0] = xs[i];
    v[i * 5 + 1] = ys[i];
    v[i * 5 + 2] = 0.1f;
  }
  // When no valid frame is found, as on a loop marker, the texture coordinates already in v are
  // kept and the previous frame stays visible.
  bool coords = true;
  float u0 = 0, u1 = 1;
  if (e.CountCadr > 1) {
    coords = false;
    if (e.Position >= 0 && e.Position < int(e.Program.size())) {
      const int k = e.Program[size_t(e.Position)].Frame;
      if (k >= 0 && k < e.CountCadr) {
        // Frame 2 of 4 covers u from 0.5 to 0.75.
        u0 = float(k) / n;
        u1 = u0 + 1.0f / n;
        coords = true;
      }
    } else if (e.Program.empty()) {
      // No program: frame 0 for good.
      u1 = 1.0f / n;
      coords = true;
    }
  }
  if (coords) {
    const float us[4] = {u1, u0, u1, u0};
    const float vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
      v[i * 5 + 3] = us[i];
      v[i * 5 + 4] = vs[i];
    }
  }
  if (!buffer.Empty()) buffer.SetData(0, v, kQuadBytes);
}

// The index must already be valid. Both images are prepared, so either look can be drawn without
// choosing again. Without a restart, each animation goes on from where it was left.
void CMouseCursor::ChooseEntries(int index, int restart) {
  if (SCursorEntry* e = m_drawn[size_t(index)]) {
    if (restart) {
      e->Position = 0;
      e->Elapsed = 0;
      e->Playing = 1;
    }
    BuildQuad(*e, m_drawnVertices, m_drawnBuffer);
    m_currentName = e->Name;
  }
  if (SCursorEntry* e = m_systemImages[size_t(index)]) {
    if (restart) {
      e->Position = 0;
      e->Elapsed = 0;
      e->Playing = 1;
    }
    BuildQuad(*e, m_systemVertices, m_systemBuffer);
  }
}

bool CMouseCursor::SetCursor(int index, int restart) {
  // Lets a caller ask for the same cursor each frame without disturbing its animation.
  if (!restart && index == m_current) return true;
  if (index < 0 || index >= GetCountCursors()) return false;
  ChooseEntries(index, restart);
  m_current = index;
  UpdateMatrix();
  return true;
}

bool CMouseCursor::SetCursor(const wchar_t* name, int restart) {
  if (!name) return false;
  if (!restart && m_currentName == name) return true;
  auto it = m_names.find(name);
  if (it == m_names.end()) return false;
  ChooseEntries(it->second, restart);
  m_current = it->second;
  // Needed for a cursor with only a system image, for which ChooseEntries leaves the name alone.
  m_currentName = name;
  UpdateMatrix();
  return true;
}

// Moves on by one step at most per call and returns true when the quad has to be rebuilt. Still
// images, stopped animations and empty programs return false.
bool CMouseCursor::Advance(SCursorEntry& e, float dt) {
  if (e.CountCadr <= 1 || !e.Playing || e.Program.empty()) return false;
  const int steps = int(e.Program.size());
  if (e.Position < 0 || e.Position >= steps) e.Position = 0;
  if (e.Program[size_t(e.Position)].Loop) e.Position = 0;
  e.Elapsed += dt;
  if (!(e.Elapsed > e.Program[size_t(e.Position)].Time)) return false;
  // The excess is carried over to keep the pace: with a time of 0.1, 0.08 elapsed and dt 0.05, the
  // sum of 0.13 passes the limit and 0.03 counts towards the next step.
  e.Elapsed -= e.Program[size_t(e.Position)].Time;
  ++e.Position;
  // A program without a loop marker stops on its last frame; a restart through SetCursor plays it
  // again.
  if (e.Position >= steps) {
    e.Position = steps - 1;
    e.Playing = 0;
  } else if (e.Program[size_t(e.Position)].Loop) {
    e.Position = 0;
  }
  return true;
}

HRESULT CMouseCursor::Update(float dt) {
  // Both images advance on their own clocks, whichever is being drawn. While the pointer is
  // outside the window they stand still and the hint is dropped at once.
  if (m_inside && m_current >= 0 && m_current < GetCountCursors()) {
    if (SCursorEntry* e = m_drawn[size_t(m_current)])
      if (Advance(*e, dt)) BuildQuad(*e, m_drawnVertices, m_drawnBuffer);
    if (SCursorEntry* e = m_systemImages[size_t(m_current)])
      if (Advance(*e, dt)) BuildQuad(*e, m_systemVertices, m_systemBuffer);
  }
  if (m_hint) {
    if (m_inside)
      m_hint->Update(dt);
    else
      m_hint->Clear();
  }
  return 0;
}

// Builds the world matrix from the up direction and the pointer position: right is up turned by a
// quarter, so the default up (0, 1) gives right (1, 0). The z component is cleared first to keep
// the quad in the screen plane.
void CMouseCursor::UpdateMatrix() {
  m_up.z = 0;
  zelmath::Vec3<float> right(m_up.y, -m_up.x, 0);
  const auto normalise = [](zelmath::Vec3<float>& v) {
    const float sq = v.x * v.x + v.y * v.y + v.z * v.z;
    // Skips vectors already of unit length, and a zero vector, which would divide by zero.
    if (sq != 1.0f && sq > 0) {
      const float len = std::sqrt(sq);
      v.x /= len;
      v.y /= len;
      v.z /= len;
    }
  };
  normalise(right);
  normalise(m_up);
  m_world = zelmath::Mat4<float>(right.x, right.y, right.z, 0, m_up.x, m_up.y, m_up.z, 0, 0, 0, 1, 0, m_x, m_y,
                                 0.2f, 1);
  // Placing the hint here makes it follow each move and also gives a position to a hint that is
  // waiting for one.
  if (m_hint) m_hint->UpdatePosition(zelmath::Vec2<float>(m_x, m_y));
}

void CMouseCursor::UpdatePosition() {
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  if (!mouse) return;
  const zelmath::Vec3<float> p = mouse->GetMousePosition();
  const int X = int(p.x), Y = int(p.y);
  zelcore::CBaseRenderSystem* render = RenderSystem();
  const int W = render ? render->GetModeWidth() : 0, H = render ? render->GetModeHeight() : 0;
  const int L = 0, T = 0;  // a client rectangle starts at its origin
  // In full screen the pointer cannot leave, so its position is clamped to the screen and it
  // counts as inside.
  if (render && render->GetFullScreen()) {
    m_x = float(X < 0 ? 0 : X > W ? W : X);
    m_y = float(Y < 0 ? 0 : Y > H ? H : Y);
    UpdateMatrix();
    m_inside = 1;
    return;
  }
  const float kx = W - L != 0 ? float(W) / float(W - L) : 1.0f;
  const float ky = H - T != 0 ? float(H) / float(H - T) : 1.0f;
  if (m_inside) {
    // Leaving keeps the last position. The edges count as inside here but not for entering below,
    // so a pointer resting exactly on an edge does not bring the cursor back.
    if (X < L || X > W || Y < T || Y > H) {
      m_inside = 0;
      return;
    }
    // A non-zero held value freezes its axis while the device still reports that same coordinate;
    // the first different one releases it. 0 means not held.
    if (m_heldX && m_heldX != X) m_heldX = 0;
    if (!(m_heldX && m_heldX == X)) m_x = float(X) * kx;
    if (m_heldY && m_heldY != Y) m_heldY = 0;
    if (!(m_heldY && m_heldY == Y)) m_y = float(Y) * ky;
    UpdateMatrix();
  } else if (L < X && X < W && T < Y && Y < H) {
    m_inside = 1;
    m_x = float(X) * kx;
    m_y = float(Y) * ky;
    UpdateMatrix();
  }
}

HRESULT CMouseCursor::Render() {
  if (!m_inside || !m_visible) return 0;
  return DrawCurrentFrame(kSource);
}

// Failed state changes are logged and drawing goes on, so the closing End2DDrawNoWide is reached
// whenever Begin2DDrawNoWide was called. Keep early returns out of the part between them.
HRESULT CMouseCursor::DrawCurrentFrame(const wchar_t* source) {
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render) return ZEL_FAIL(E_FAIL, "", source, L"Null core.");
  render->Begin2DDrawNoWide();
  render->SetTransform(zelcore::ZEL_TS_WORLD, &m_world);
  if (FAILED(render->BindDeclaration(m_declaration)))
    ZEL_LOG_ERROR("", source, L"Bind mouse cursor declaration.");
  if (FAILED(render->BindRenderSettings(m_renderSettings, 0, 0, 1, false)))
    ZEL_LOG_ERROR("", source, L"Bind render setings mouse cursor");
  if (FAILED(render->SetMaterial(&m_material))) ZEL_LOG_ERROR("", source, L"SetMaterial mouse cursor.");
  SCursorEntry* entry = nullptr;
  zelcore::CVertexBuffer* buffer = nullptr;
  if (m_current >= 0 && m_current < GetCountCursors()) {
    // The chosen look may have no image for this cursor; entry is then null and nothing is drawn.
    if (m_systemLook) {
      entry = m_systemImages[size_t(m_current)];
      buffer = &m_systemBuffer;
    } else {
      entry = m_drawn[size_t(m_current)];
      buffer = &m_drawnBuffer;
    }
  }
  if (entry) {
    render->SetVertexBuffer(0, *buffer, 0);
    render->BindTexture(0, entry->Texture);
    if (FAILED(render->DrawPrimitive(zelcore::D3D_PT_TRIANGLESTRIP, 0, 2)))
      ZEL_LOG_ERROR("", source, L"Draw primitive mouse cursor.");
  }
  render->End2DDrawNoWide();
  return 0;
}

// Kept apart from Render, so hints do not depend on the cursor being visible. Call it once per
// frame: it also clears the mark left by SetText, without which an old hint would not fade.
void CMouseCursor::RenderHint() {
  if (m_hint) m_hint->Render();
}

// Moves the device and then reads it back, so the new position passes through the same clamping
// and inside checks as a real move. The last argument is ignored.
void CMouseCursor::SetPosition2D(const zelmath::Vec2<float>& p, int) {
  if (!RenderSystem()) return;
  if (zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance()) mouse->SetPosition(p);
  UpdatePosition();
}

void CMouseCursor::SetPosition2D(float x, float y, int space) {
  SetPosition2D(zelmath::Vec2<float>(zelmath::Round(x), zelmath::Round(y)), space);
}

// World x and z map to screen x and y; p.y is ignored, and GetPosition3D returns it as 0.
void CMouseCursor::SetPosition3D(const zelmath::Vec3<float>& p, int space) {
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render) return;
  SetPosition2D(zelmath::Vec2<float>(render->Convert3DToX2D(p.x, 0), render->Convert3DToY2D(p.z, 0)), space);
}

zelmath::Vec3<float> CMouseCursor::GetPosition3D(int space) {
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render) return zelmath::Vec3<float>(0, 0, 0);
  const zelmath::Vec2<float> p = GetPosition2D(space);
  return zelmath::Vec3<float>(render->Convert2DToX3D(p.x, 0), 0, render->Convert2DToZ3D(p.y, 0));
}

// The last accepted position, which stays unchanged while the pointer is outside the window.
zelmath::Vec2<float> CMouseCursor::GetPosition2D(int) { return zelmath::Vec2<float>(m_x, m_y); }

void CMouseCursor::SetHint(const zelmath::Vec3<float>& at, int style, const wchar_t* text, uint32_t a, uint32_t b) {
  if (m_hint) m_hint->SetText(at, style, text, a, b);
}
void CMouseCursor::SetHint(const zelmath::Vec3<float>& at, const wchar_t* style, const wchar_t* text, uint32_t a,
                           uint32_t b) {
  if (m_hint) m_hint->SetText(at, style, text, a, b);
}
void CMouseCursor::SetHint(int style, const wchar_t* text) {
  if (m_hint) m_hint->SetText(style, text);
}
void CMouseCursor::SetHint(const wchar_t* style, const wchar_t* text) {
  if (m_hint) m_hint->SetText(style, text);
}
void CMouseCursor::ClearHint() {
  if (m_hint) m_hint->Clear();
}

void CMouseCursor::SetAlpha(float alpha) { m_alpha = alpha < 0 ? 0 : alpha > 1 ? 1 : alpha; }

// True when no valid cursor is chosen or the chosen one has no system image.
bool CMouseCursor::IsTempCursorSystem() {
  return !(m_current >= 0 && m_current < GetCountCursors() && m_systemImages[size_t(m_current)]);
}

}  // namespace zelgame
