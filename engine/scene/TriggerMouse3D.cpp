// The mouse trigger: mouse handling, picks, loading and the debug drawing.
#include "scene/TriggerMouse3D.h"


#include "core/DebugLog.h"
#include "core/InputMouseWinPC.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlName.h"
#include "gui/MouseCursor.h"
#include "render/BaseRenderSystem.h"
#include "scene/OrthoPick.h"
#include "sound/GameSoundSystem.h"
#include "sound/Sound.h"
#include "widgets/InitInfoReaders.h"

namespace zelgame {

namespace {

const wchar_t* const kSource = L"..\\Game\\Source\\Trigger\\TriggerMouse3D";
// Sound names and files are held in buffers of 100 characters.
constexpr size_t kSoundTextChars = 99;

zelcore::CBaseRenderSystem* RenderSystem() { return zelcore::CGlobalRenderSystemGetInstance(); }

// Turns null into an empty string, so the loaders and the %ls log formats below get a real string.
const wchar_t* Text(const wchar_t* s) { return s ? s : L""; }

std::wstring Attribute(const TiXmlElement& e, const wchar_t* name) {
  const wchar_t* v = e.AttributeUpper(name);
  return v ? std::wstring(v) : std::wstring();
}

// Entry i names the element whose command LoadElement stores in m_commands[i], so the order is
// tied to the event slots and cannot be changed alone.
const char* const kEventTags[CBaseTriggerObject::kEvents] = {
    "EMouseMove",        "EMouseClick",   "EMouseUp",            "EMousePressed",
    "EMousePressedTime", "EMouseDBClick", "EMouseClickNoClient", "EMouseRUp"};

zelmath::Vec3<float> Row(const zelmath::Mat4<float>& m, int r) {
  return zelmath::Vec3<float>(m.m[r][0], m.m[r][1], m.m[r][2]);
}

}  // namespace

CTriggerMouse3D::CTriggerMouse3D() = default;

CTriggerMouse3D::~CTriggerMouse3D() { CTriggerMouse3D::Release(0); }

zelmath::AABBox3<float> CTriggerMouse3D::GetAABBoxPr() { return m_pick.GetBox(); }

// The loaders call this before they read anything, so a reload starts without the old model or
// material settings. The caller's mode reaches only the pick model; the base is given 0.
HRESULT CTriggerMouse3D::Release(int mode) {
  m_debugMaterial.Diffuse = zelcore::SRGBColor(1, 1, 1, 0.5f);
  m_debugMaterial.Ambient = zelcore::SRGBColor(1, 1, 1, 1);
  m_debugMaterial.Specular = m_debugMaterial.Emissive = zelcore::SRGBColor(0, 0, 0, 0);
  m_debugMaterial.Power = 0;
  m_pick.Release(mode);
  return CBaseTriggerObject::Release(0);
}

HRESULT CTriggerMouse3D::Load(TiXmlElement* element, uint32_t flags) {
  Release(0);
  std::wstring file, model;
  return LoadElement(element, file, model, flags);
}

HRESULT CTriggerMouse3D::Load(TiXmlElement* element, const wchar_t* file, uint32_t flags) {
  Release(0);
  std::wstring f(Text(file)), model;
  return LoadElement(element, f, model, flags);
}

// The model default counts only when the element has no NameModel, and it brings the "_T" fallback
// in LoadElement with it.
HRESULT CTriggerMouse3D::Load(TiXmlElement* element, const wchar_t* file, const wchar_t* model, uint32_t flags) {
  Release(0);
  std::wstring f(Text(file)), m(Text(model));
  return LoadElement(element, f, m, flags);
}

// The render system is checked before Release, so without one the trigger keeps its present model.
// After a failed LoadMesh the old model is already gone.
int CTriggerMouse3D::LoadModel(const wchar_t* file, const wchar_t* model, uint32_t flags) {
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render) return ZEL_FAIL(0, "", kSource, L"Null memory\n");
  Release(0);
  if (FAILED(render->LoadMesh(Text(file), m_pick, Text(model), flags)))
    return ZEL_FAIL(0, "", kSource, L"LoadModel. File : %ls NameModel = %ls.", Text(file), Text(model));
  if (flags & 0x8) SetLocationMatrix3D(m_pick.GetTransform());
  return 1;
}

int CTriggerMouse3D::LoadModel(const wchar_t* file, int number, uint32_t flags) {
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render) return ZEL_FAIL(0, "", kSource, L"Null memory\n");
  Release(0);
  if (FAILED(render->LoadMesh(Text(file), m_pick, number, flags)))
    return ZEL_FAIL(0, "", kSource, L"LoadModel. File : %ls NumberModel = %i.", Text(file), number);
  if (flags & 0x8) SetLocationMatrix3D(m_pick.GetTransform());
  return 1;
}

// Tries the mesh sources in turn: model name, then number, then the Rect child, each only when the
// ones before gave nothing. Placement, sounds and commands are read afterwards whether or not a
// mesh was made; failures on the way are only logged.
HRESULT CTriggerMouse3D::LoadElement(TiXmlElement* element, std::wstring& file, std::wstring& model,
                                     uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Null xml elemnt.");
  if (FAILED(LoadProperty(element, flags))) ZEL_LOG_ERROR("", kSource, L"Load baseobject xml.");
  const std::wstring fileName = Attribute(*element, L"FileName");
  const std::wstring nameModel = Attribute(*element, L"NameModel");
  int number = -1;
  element->AttributeUpper(L"NumberModel", &number);
  zelcore::CBaseRenderSystem* render = RenderSystem();

  bool loaded = false;
  std::wstring name = nameModel, second;
  // Only a default model gets a second name: "Door" is tried as "Door", then as "Door_T". A
  // NameModel in the element is tried alone.
  if (name.empty() && !model.empty()) {
    name = model;
    second = model + L"_T";
  }
  const std::wstring& from = fileName.empty() ? file : fileName;
  if (!name.empty() && !from.empty() && render) {
    // IsFileModel is asked first, so a plain name the file lacks goes on to the second name
    // without a LoadMesh attempt.
    if (render->IsFileModel(from.c_str(), name.c_str()) &&
        SUCCEEDED(render->LoadMesh(from.c_str(), m_pick, name.c_str(), flags)))
      loaded = true;
    else if (!second.empty() && SUCCEEDED(render->LoadMesh(from.c_str(), m_pick, second.c_str(), flags)))
      loaded = true;
    if (!loaded) {
      ZEL_LOG_ERROR("", kSource, L"LoadModel. File : %ls NameModel = %ls.", from.c_str(),
                    (second.empty() ? name : second).c_str());
    } else if (flags & 0x8) {
      const zelmath::Mat4<float>& t = m_pick.GetTransform();
      SetPosition3D(Row(t, 3));
      SetDirection3D(Row(t, 1));
    }
  }
  // The number goes only with the element's own FileName; the default file is not used here.
  if (!loaded && number != -1 && !fileName.empty() && render) {
    if (SUCCEEDED(render->LoadMesh(fileName.c_str(), m_pick, number, flags)))
      loaded = true;
    else
      ZEL_LOG_ERROR("", kSource, L"LoadModel. File : %ls NumberModel = %i.", fileName.c_str(), number);
  }
  if (!loaded && render) {
    if (const TiXmlElement* rect = element->FirstChildElementUpper("Rect")) {
      zelmath::Rect2<float> r;
      LoadRectFromElement(r, rect);
      render->CreateMesh(m_pick, r);
    }
  }

  zelmath::Vec3<float> v;
  if (const TiXmlElement* e = element->FirstChildElementUpper("Position2D")) {
    LoadVec3FromElement(v, e);
    SetPosition(v, 1);
  } else if (const TiXmlElement* e3 = element->FirstChildElementUpper("Position3D")) {
    LoadVec3FromElement(v, e3);
    SetPosition3D(v);
  }
  if (const TiXmlElement* e = element->FirstChildElementUpper("Direction2D")) {
    LoadVec3FromElement(v, e);
    SetDirection(v, 1);
  } else if (const TiXmlElement* e3 = element->FirstChildElementUpper("Direction3D")) {
    LoadVec3FromElement(v, e3);
    SetDirection3D(v);
  }
  // Comes after the position and direction elements, so with flag 0x8 the model's transform is
  // applied last.
  if (flags & 0x8) SetLocationMatrix3D(m_pick.GetTransform());

  if (const TiXmlElement* sounds = element->FirstChildElementUpper("Sounds")) ReadSounds(*sounds);

  if (const TiXmlElement* events = element->FirstChildElementUpper("Event")) {
    for (const TiXmlElement* e = events->FirstChildElement(); e; e = e->NextSiblingElement()) {
      // Finds the slot by tag, ignoring case. Unknown elements are passed over, one without
      // NameFunc leaves the slot's command as it was, and of two with the same tag the later wins.
      for (int i = 0; i < kEvents; ++i) {
        if (!zelxml::CXmlName::EqualIgnoringCase(e->Value(), kEventTags[i])) continue;
        if (const wchar_t* func = e->AttributeUpper(L"NameFunc")) m_commands[i] = func;
        break;
      }
    }
  }
  return 0;
}

// Fills the slots in the order click, up, double-click. An element with a Name only records that
// name; otherwise the slot gets a CSound of its own, loaded from FileName.
void CTriggerMouse3D::ReadSounds(const TiXmlElement& sounds) {
  static const char* const kTags[kSounds] = {"Click", "Up", "DbClick"};
  static const wchar_t* const kFailures[kSounds] = {L"Load sound click", L"Load sound up", L"Load sound dbclick"};
  for (int slot = 0; slot < kSounds; ++slot) {
    const TiXmlElement* e = sounds.FirstChildElementUpper(kTags[slot]);
    if (!e) continue;
    const std::wstring name = Attribute(*e, L"Name").substr(0, kSoundTextChars);
    const std::wstring file = Attribute(*e, L"FileName").substr(0, kSoundTextChars);
    float volume = 1;
    int priority = 0, stream = 0;
    e->AttributeUpper(L"Volume", &volume);
    e->AttributeUpper(L"Prioritet", &priority);
    e->AttributeUpper(L"fStream", &stream);
    // A name wins over a file: the FileName, volume, priority and stream setting of this element
    // are then dropped.
    if (!name.empty()) {
      m_soundNames[slot] = name;
      continue;
    }
    delete m_sounds[slot];
    m_sounds[slot] = new zelsound::CSound(0);
    CGameSoundSystem* system = CGlobalGameSoundSystemGetInstance();
    // A failed load is logged but the CSound stays in the slot, so the two setters below still
    // have an object.
    if (!system || system->LoadSound(file.c_str(), m_sounds[slot], stream, 0) == 0)
      ZEL_LOG_ERROR("", kSource, kFailures[slot]);
    m_sounds[slot]->SetPrioritet(priority);
    m_sounds[slot]->SetVolume(volume);
  }
}

// Clears the event word before the early return, so a hidden trigger does not keep showing last
// frame's events. A cursor, when given, takes the place of the mouse position.
HRESULT CTriggerMouse3D::Update(float, CMouseCursor* cursor) {
  m_event = 0;
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  if (!GetVisible() || !mouse) return 0;
  zelmath::Vec3<float> point;
  if (cursor) {
    const zelmath::Vec2<float> p = cursor->GetPosition2D(0);
    point = zelmath::Vec3<float>(p.x, p.y, 0);
  } else {
    const zelmath::Vec3<float> p = mouse->GetMousePositionf();
    point = zelmath::Vec3<float>(p.x, p.y, 0);
  }
  HandleMouse(point);
  return 0;
}

// Works out this update's events from the pick and the button states, calling each handler right
// after its bit is set. m_pressed carries a press from one update to the next: a press over the
// trigger gives move and click, a later update with the button held move and pressed, and the
// release move and up.
uint32_t CTriggerMouse3D::HandleMouse(zelmath::Vec3<float>& point) {
  m_event = 0;
  if (!GetVisible()) return 0;
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  const auto is = [mouse](uint8_t button, int state) { return mouse && mouse->IsButton(button, state); };
  const bool over = Pick2D(0, zelmath::Vec2<float>(point.x, point.y)) != 0;
  if (!over) {
    if (is(0, zelcore::BUTTON_STATE_PRESSED)) {
      m_event |= TRIGGER_MOUSE_CLICK_NO_CLIENT;
      MouseClickNoClient(this, point);
    }
    // Leaving the trigger ends the press: coming back with the button still down gives no pressed
    // or up event until a new click.
    m_pressed = 0;
    return m_event;
  }
  m_event |= TRIGGER_MOUSE_MOVE;
  MouseMove(this, point);
  const bool pressedNow = is(0, zelcore::BUTTON_STATE_PRESSED);
  // The press that completes a double click raises no click and does not set m_pressed; it is
  // reported by the double-click branch at the end.
  if (pressedNow && !is(0, zelcore::BUTTON_STATE_DOUBLE)) {
    m_event |= TRIGGER_MOUSE_CLICK;
    m_pressed = 1;
    MouseClick(this, point);
  }
  // Held means down since an earlier update: the mouse also lists the press update as held.
  if (m_pressed == 1 && is(0, zelcore::BUTTON_STATE_HELD) && !pressedNow) {
    m_event |= TRIGGER_MOUSE_PRESSED;
    MousePressed(this, point);
  }
  if (m_pressed == 1 && is(0, zelcore::BUTTON_STATE_LONG)) {
    m_event |= TRIGGER_MOUSE_PRESSED_TIME;
    MousePressedTime(this, point);
  }
  // Only a press that began on the trigger ends in an up event; a button pressed elsewhere and
  // released here does not.
  if (m_pressed == 1 && is(0, zelcore::BUTTON_STATE_RELEASED)) {
    m_event |= TRIGGER_MOUSE_UP;
    m_pressed = 0;
    MouseUp(this, point);
  }
  // Needs no earlier right press on the trigger. It also ends a left press, so the later left
  // release gives no up event.
  if (is(1, zelcore::BUTTON_STATE_RELEASED)) {
    m_event |= TRIGGER_MOUSE_RUP;
    m_pressed = 0;
    MouseRUp(this, point);
  }
  if (is(0, zelcore::BUTTON_STATE_DOUBLE)) {
    m_event |= TRIGGER_MOUSE_DBCLICK;
    MouseDBClick(this, point);
  }
  return m_event;
}

int CTriggerMouse3D::Pick2D(int space, const zelmath::Vec2<float>& point) {
  return Pick2D(space, point, IsMouseTouchActive());
}

// Turns screen x into world X and screen y into world Z. World Y is the dropped axis, so it is
// passed as 0 and the hit height is thrown away.
int CTriggerMouse3D::Pick2D(int space, const zelmath::Vec2<float>& point, bool touch) {
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!render) return 0;
  const Vec3 p(render->Convert2DToX3D(point.x, space), 0, render->Convert2DToZ3D(point.y, space));
  float ignored = 0;
  return PickOrthoTriangles(m_pick, m_tempMatrix, PICK_DROP_Y, p, touch, ignored);
}

int CTriggerMouse3D::Pick3D(const Vec3& point, float& height) { return Pick3D(point, height, IsMouseTouchActive()); }

// The same query as PickOrthoPointY. m_tempMatrix is also the matrix RenderEx draws with, so the
// picked area is the one shown.
int CTriggerMouse3D::Pick3D(const Vec3& point, float& height, bool touch) {
  return PickOrthoTriangles(m_pick, m_tempMatrix, PICK_DROP_Y, point, touch, height);
}

int CTriggerMouse3D::PickOrthoPointX(const Vec3& point, float& x) {
  return PickOrthoPointX(point, x, IsMouseTouchActive());
}
int CTriggerMouse3D::PickOrthoPointX(const Vec3& point, float& x, bool touch) {
  return PickOrthoTriangles(m_pick, m_tempMatrix, PICK_DROP_X, point, touch, x);
}
int CTriggerMouse3D::PickOrthoPointY(const Vec3& point, float& y) {
  return PickOrthoPointY(point, y, IsMouseTouchActive());
}
int CTriggerMouse3D::PickOrthoPointY(const Vec3& point, float& y, bool touch) {
  return PickOrthoTriangles(m_pick, m_tempMatrix, PICK_DROP_Y, point, touch, y);
}
int CTriggerMouse3D::PickOrthoPointZ(const Vec3& point, float& z) {
  return PickOrthoPointZ(point, z, IsMouseTouchActive());
}
int CTriggerMouse3D::PickOrthoPointZ(const Vec3& point, float& z, bool touch) {
  return PickOrthoTriangles(m_pick, m_tempMatrix, PICK_DROP_Z, point, touch, z);
}

HRESULT CTriggerMouse3D::Render() { return RenderEx(1, 1); }

// Draws nothing while the trigger is invisible. The world matrix is set before the draw call; with
// materialSwitch 0 the mesh takes whatever material the render system already had.
HRESULT CTriggerMouse3D::RenderEx(int materialSwitch, int rectSwitch) {
  zelcore::CBaseRenderSystem* render = RenderSystem();
  if (!GetVisible() || !render) return 0;
  render->SetTransform(zelcore::ZEL_TS_WORLD, &m_tempMatrix);
  if (materialSwitch) render->SetMaterial(&m_debugMaterial);
  return render->RenderMeshEx(m_pick, rectSwitch);
}

}  // namespace zelgame
