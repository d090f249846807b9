/*
 * Runs the element tree of the GUI: it reads an element from XML, passes state and transforms down
 * to the children, and turns pointer input into sounds, script commands and handler calls. Loading
 * first releases the old content, then reads defaults, transform, sounds, events and trigger in an
 * order where later parts use earlier ones. Each frame Update visits the children before the
 * element's own trigger and leaves a word of event bits for the parent to read. All elements share
 * one queue of delayed changes, run when the outermost Update ends, so that commands cannot delete
 * elements during the walk.
 */
#include "gui/GUIBaseObject.h"

#include <algorithm>
#include <cmath>

#include "core/DebugLog.h"
#include "core/InputMouseWinPC.h"
#include "core/ScriptFunctions.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIDefaults.h"
#include "gui/MouseCursor.h"
#include "render/BaseRenderSystem.h"
#include "scene/TriggerMouse3D.h"
#include "scene/ZELFactory.h"
#include "sound/GameSoundSystem.h"
#include "sound/Sound.h"
#include "widgets/InitInfoReaders.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIBaseObject";

// Sound places.
enum { SOUND_CLICK = 0, SOUND_UP = 1, SOUND_DBCLICK = 2 };
// Sound names and files are held in 100-character buffers in descriptions: longer ones are cut.
const size_t kSoundNameLimit = 99;

// Counts the Update calls now on the stack over all elements; above zero, a walk of the tree is in
// progress and changes to it must wait.
int gUpdateDepth = 0;
// Created by the first change that has to wait and then kept for later walks; null until then,
// which Update checks.
std::vector<std::function<void()>>* gPending = nullptr;

// The bit that SetCommand takes for each entry.
const uint32_t kEntryBits[GUI_ENTRY_COUNT] = {0x1, 0x2, 0x10, 0x4, 0x8, 0x20, 0x400, 0x80, 0x100, 0x200, 0x800, 0x1000, 0x2000};

// The "Event" child tags, in entry order.
const char* const kEventTags[GUI_ENTRY_COUNT] = {
    "EMouseMove",          "EMouseClick", "EMouseUp",   "EMousePressed", "EMousePressedTime",
    "EMouseDBClick",       "EMouseClickNoClient", "ENoFocus", "ESelChange", "EButDelete",
    "EMouseClickDisable",  "EMouseRUp",   "ECheckChange"};

// The four bits 0x100, 0x200, 0x400 and 0x800, which kEntryBits gives to ESelChange, EButDelete,
// EMouseClickNoClient and EMouseClickDisable. They concern one element only, so Update and
// UpdateChildren strip them before a parent sees them.
const uint32_t kLocalBits = 0xF00;

// A missing attribute and an empty one both give an empty string. Where the difference matters, as
// for the default file names, the caller asks FindAttributeUpper first.
std::wstring WideAttribute(const TiXmlElement* element, const char* name) {
  const zelxml::TiXmlAttribute* attribute = element->FindAttributeUpper(name);
  const wchar_t* value = attribute ? attribute->ValueUtf8() : nullptr;
  return value ? std::wstring(value) : std::wstring();
}

std::string FoldAscii(const char* text) {
  std::string folded = text ? text : "";
  for (char& c : folded) c = char((c >= 'A' && c <= 'Z') ? c + 32 : c);
  return folded;
}

// An element's child by tag without regard to case, or, when absent, by the second tag.
TiXmlElement* ChildEither(TiXmlElement* element, const char* first, const char* second) {
  TiXmlElement* child = element->FirstChildElementUpper(first);
  return child ? child : (second ? element->FirstChildElementUpper(second) : nullptr);
}

}  // namespace

// Only stores the parent link; the new element is not in the parent's list until AddChild is
// called, and that call is what makes the parent its owner.
CGUIBaseObject::CGUIBaseObject(CGUIBaseObject* parent) : CBaseGeometryObject(1), m_parent(parent) {
  m_children.reserve(10);
}

CGUIBaseObject::CGUIBaseObject(const CGUIBaseObject& other) : CGUIBaseObject(nullptr) { *this = other; }

// Release comes first to free this element's own trigger, sounds and children. The trigger and
// loaded sounds are duplicated, so each copy deletes its own, while the children of the other
// element are not copied. The parent pointer is taken over without joining that parent's child
// list.
CGUIBaseObject& CGUIBaseObject::operator=(const CGUIBaseObject& other) {
  if (this == &other) return *this;
  Release(0);
  CBaseGeometryObject::operator=(other);
  m_loadName = other.m_loadName;
  m_defaultModelFile = other.m_defaultModelFile;
  m_defaultTriggerFile = other.m_defaultTriggerFile;
  m_defaultKeyText = other.m_defaultKeyText;
  m_enable = other.m_enable;
  m_active = other.m_active;
  m_down = other.m_down;
  m_focus = other.m_focus;
  m_event = other.m_event;
  m_notifiedEvent = other.m_notifiedEvent;
  m_notify = other.m_notify;
  m_textRenderType = other.m_textRenderType;
  m_alpha = other.m_alpha;
  m_maxAlpha = other.m_maxAlpha;
  m_FOVPropX = other.m_FOVPropX;
  m_FOVPropZ = other.m_FOVPropZ;
  if (other.m_trigger) m_trigger = ZELFactory::GetInst()->Clone(other.m_trigger);
  m_parent = other.m_parent;
  for (int i = 0; i < GUI_ENTRY_COUNT; ++i) {
    m_commands[i] = other.m_commands[i];
    m_events[i] = other.m_events[i];
  }
  CGameSoundSystem* sounds = CGlobalGameSoundSystemGetInstance();
  for (int i = 0; i < 3; ++i) {
    m_soundNames[i] = other.m_soundNames[i];
    if (!other.m_sounds[i]) continue;
    m_sounds[i] = new zelsound::CSound(0);
    if (sounds) sounds->CloneSound(m_sounds[i], other.m_sounds[i]);
  }
  return *this;
}

CGUIBaseObject::~CGUIBaseObject() {
  CGUIBaseObject::Release(0);
  m_parent = nullptr;
}

// Outside a walk the change runs before this call returns; inside one it is queued and runs when
// the outermost Update finishes. Whatever the change captures must therefore still exist at that
// time.
void CGUIBaseObject::RunAfterUpdate(std::function<void()> change) {
  if (!change) return;
  if (gUpdateDepth == 0) {
    change();
    return;
  }
  if (!gPending) gPending = new std::vector<std::function<void()>>();
  gPending->push_back(std::move(change));
}

bool CGUIBaseObject::InsideUpdate() { return gUpdateDepth > 0; }

// Takes ownership of the child, even on failure: a child whose name is taken is deleted. During an
// Update the call is queued and returns 1 before the name has been checked, so the caller cannot
// rely on the child being kept. Children without a name share one key, so a second one is refused.
int CGUIBaseObject::AddChild(CGUIBaseObject* child) {
  if (!child) return 0;
  if (InsideUpdate()) {
    RunAfterUpdate([this, child] { AddChild(child); });
    return 1;
  }
  const std::wstring name = child->GetName() ? child->GetName() : L"";
  if (m_childIndex.count(name)) {
    delete child;
    return ZEL_FAIL(0, "", kSource, L"Child %ls already exists.", name.c_str());
  }
  // The index is the position the child is about to get, so it must be read before push_back: the
  // first child gets 0. GetChild relies on the list keeping this order.
  m_childIndex[name] = int32_t(m_children.size());
  m_children.push_back(child);
  return 1;
}

CGUIBaseObject* CGUIBaseObject::GetChildAt(int index) const {
  return index >= 0 && index < int(m_children.size()) ? m_children[index] : nullptr;
}

// ---- loading ----

HRESULT CGUIBaseObject::LoadProperty(TiXmlElement* element, uint32_t flags) { return LoadProperty(element, 0, flags); }

// Release does not clear the three defaults, so they are emptied here and can then come only from
// the XML. Only an element without a parent loads as root; its KorectOpornPoint call walks the
// whole tree below it.
HRESULT CGUIBaseObject::Load(TiXmlElement* element, uint32_t flags) {
  Release(0);
  m_defaultModelFile.clear();
  m_defaultTriggerFile.clear();
  m_defaultKeyText.clear();
  return LoadProperty(element, m_parent == nullptr, flags);
}

// Lets the caller hand in default files and text group. They are set before LoadProperty because
// they are used while reading, and attributes in BaseProperty still replace them.
HRESULT CGUIBaseObject::Load(TiXmlElement* element, const wchar_t* defaultModelFile, const wchar_t* defaultTriggerFile,
                             const wchar_t* defaultKeyText, uint32_t flags) {
  Release(0);
  m_defaultModelFile = defaultModelFile ? defaultModelFile : L"";
  m_defaultTriggerFile = defaultTriggerFile ? defaultTriggerFile : L"";
  m_defaultKeyText = defaultKeyText ? defaultKeyText : L"";
  return LoadProperty(element, m_parent == nullptr, flags);
}

// Does nothing and reports success; a control that can load from its own file overrides it, as
// CGUIBackground does.
HRESULT CGUIBaseObject::Load(const wchar_t*, uint32_t) { return 0; }

HRESULT CGUIBaseObject::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Null xml element.");
  // A failure in the base object is logged and loading goes on, so the element still gets its
  // remaining properties.
  if (FAILED(CBaseObject::LoadProperty(element, flags))) ZEL_LOG_ERROR("", kSource, L"Load baseobject xml.");
  // Must be read before BaseProperty, because both the transform search and the trigger load look
  // for models by this name.
  m_loadName = WideAttribute(element, "LoadName");
  if (TiXmlElement* base = element->FirstChildElementUpper("BaseProperty")) ReadBaseProperty(base, flags);
  UpdateTempMatrix();
  if (root) {
    Vec3 origin(0.0f, 0.0f, 0.0f);
    KorectOpornPoint(origin, this);
  }
  // Saved only after the root correction above, so the stored position is the corrected one.
  SavePos();
  SetAlpha(m_alpha);
  for (CGUIBaseObject* child : m_children)
    if (child) child->SetAlpha(m_maxAlpha * m_alpha);
  return 0;
}

// Attributes that are absent leave the current value alone, except for the two FOVProp settings,
// which are written each time. The default files are read before the transform and the trigger,
// since both search in them.
void CGUIBaseObject::ReadBaseProperty(TiXmlElement* base, uint32_t flags) {
  if (const zelxml::TiXmlAttribute* a = base->FindAttributeUpper("Enable")) m_enable = a->IntValue();
  if (const zelxml::TiXmlAttribute* a = base->FindAttributeUpper("Notify")) m_notify = a->IntValue();
  if (base->FindAttributeUpper("Default_FileName_Model")) m_defaultModelFile = WideAttribute(base, "Default_FileName_Model");
  if (base->FindAttributeUpper("Default_FileName_Trigger"))
    m_defaultTriggerFile = WideAttribute(base, "Default_FileName_Trigger");
  if (base->FindAttributeUpper("Default_Key_Text")) m_defaultKeyText = WideAttribute(base, "Default_Key_Text");
  // Values above 1 are cut to 1, so 3 becomes 1, the same limit SetTypeTextRender applies.
  if (const zelxml::TiXmlAttribute* a = base->FindAttributeUpper("TextRender3D"))
    m_textRenderType = a->IntValue() > 1 ? 1 : a->IntValue();
  if (const zelxml::TiXmlAttribute* a = base->FindAttributeUpper("Alpha")) m_alpha = a->FloatValue();
  if (const zelxml::TiXmlAttribute* a = base->FindAttributeUpper("MaxAlpha")) m_maxAlpha = a->FloatValue();
  const std::wstring x = WideAttribute(base, "FOVPropX");
  // The words are compared with their case, unlike the attribute names; a missing or unknown word
  // gives the middle value, 1 here and 4 for z.
  m_FOVPropX = x == L"LEFT" ? 0 : x == L"RIGHT" ? 2 : 1;
  const std::wstring z = WideAttribute(base, "FOVPropZ");
  m_FOVPropZ = z == L"TOP" ? 0 : z == L"BOTTOM" ? 8 : 4;
  if (TiXmlElement* transform = base->FirstChildElementUpper("Transform")) ReadTransform(transform);
  if (TiXmlElement* sounds = base->FirstChildElementUpper("Sounds")) ReadSounds(sounds);
  if (TiXmlElement* events = base->FirstChildElementUpper("Event")) ReadEvents(events);
  ReadTrigger(base, flags);
}

// The old trigger goes first, so an element whose XML has no trigger tag ends up without one. If
// loading fails, the error is logged and the trigger object is still kept.
void CGUIBaseObject::ReadTrigger(TiXmlElement* base, uint32_t flags) {
  DeleteTrigger();
  TiXmlElement* element = ChildEither(base, "TriggerMouse3D", "TriggerMouse");
  if (!element) return;
  m_trigger = new CTriggerMouse3D();
  if (m_trigger->Load(element, m_defaultTriggerFile.c_str(), m_loadName.c_str(), flags | 0x8) < 0)
    ZEL_LOG_ERROR("", kSource, L"Load base trigger.");
}

void CGUIBaseObject::DeleteTrigger() {
  delete m_trigger;
  m_trigger = nullptr;
}

// Position and direction come from XML children when present and otherwise from the matrix of a
// model. With a Position but no Direction child, the matrix supplies both and the XML then
// overrides the position.
void CGUIBaseObject::ReadTransform(TiXmlElement* transform) {
  TiXmlElement* position = ChildEither(transform, "Position", "Position3D");
  TiXmlElement* direction = ChildEither(transform, "Direction", "Direction3D");
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if ((!position || !direction) && render) {
    std::wstring file = WideAttribute(transform, "FileLoadTransform");
    std::wstring model = WideAttribute(transform, "ModelNameTransform");
    auto holds = [render](const std::wstring& f, const std::wstring& m) {
      return !f.empty() && render->IsFileModel(f.c_str(), m.c_str());
    };
    // A model given without its file is looked for in the default model file first, then in the
    // default trigger file. If both attributes are given, they are used as they stand.
    if (!model.empty() && file.empty()) {
      if (holds(m_defaultModelFile, model)) file = m_defaultModelFile;
      else if (holds(m_defaultTriggerFile, model)) file = m_defaultTriggerFile;
    } else if (model.empty() && !m_loadName.empty()) {
      // With no model given, the load name is tried. For "ok" the order is "ok_T" in the trigger
      // file, "ok" in the trigger file, then "ok" in the model file; the first hit wins. With no
      // hit the model stays empty and the matrix step below is skipped.
      const std::pair<const std::wstring*, std::wstring> tries[] = {
          {&m_defaultTriggerFile, m_loadName + L"_T"}, {&m_defaultTriggerFile, m_loadName}, {&m_defaultModelFile, m_loadName}};
      for (const auto& attempt : tries) {
        if (holds(*attempt.first, attempt.second)) {
          file = *attempt.first;
          model = attempt.second;
          break;
        }
      }
    }
    Mat4 matrix;
    if (!file.empty() && !model.empty() && render->GetMatrixTransform(matrix, file.c_str(), model.c_str()) >= 0) {
      // Row 3 of the matrix holds the translation and row 2 its z axis, which is taken as the
      // direction.
      SetPosition3D(Vec3(matrix.m[3][0], matrix.m[3][1], matrix.m[3][2]));
      SetDirection3D(Vec3(matrix.m[2][0], matrix.m[2][1], matrix.m[2][2]));
    }
  }
  Vec3 value;
  if (position) {
    LoadVec3FromElement(value, position);
    SetPosition3D(value);
  }
  if (direction) {
    LoadVec3FromElement(value, direction);
    SetDirection3D(value);
  }
}

void CGUIBaseObject::ReadSounds(TiXmlElement* sounds) {
  const char* const tags[3] = {"Click", "Up", "DbClick"};
  const wchar_t* const names[3] = {L"Click", L"Up", L"DbClick"};
  for (int place = 0; place < 3; ++place) {
    TiXmlElement* sound = sounds->FirstChildElementUpper(tags[place]);
    if (!sound) continue;
    const std::wstring name = WideAttribute(sound, "Name").substr(0, kSoundNameLimit);
    const std::wstring file = WideAttribute(sound, "FileName").substr(0, kSoundNameLimit);
    const zelxml::TiXmlAttribute* volume = sound->FindAttributeUpper("Volume");
    const zelxml::TiXmlAttribute* priority = sound->FindAttributeUpper("Prioritet");
    const zelxml::TiXmlAttribute* stream = sound->FindAttributeUpper("fStream");
    // A named sound wins over a file: only the name is kept, and volume, priority and stream
    // settings are ignored. The name is passed to the sound system each time the sound is played.
    if (!name.empty()) {
      m_soundNames[place] = name;
      continue;
    }
    delete m_sounds[place];
    m_sounds[place] = new zelsound::CSound(0);
    CGameSoundSystem* system = CGlobalGameSoundSystemGetInstance();
    // A missing sound system counts as a load failure too. The sound object stays in its place
    // either way, so the two settings below have something to act on.
    if (!system || !system->LoadSound(file.c_str(), m_sounds[place], stream ? stream->IntValue() : 0, 0))
      ZEL_LOG_ERROR("", kSource, L"Load sound %ls", names[place]);
    m_sounds[place]->SetPrioritet(priority ? priority->IntValue() : 0);
    m_sounds[place]->SetVolume(volume ? volume->FloatValue() : 1.0f);
  }
}

// The position of a tag in kEventTags is also the index into m_commands. So an EMouseUp child with
// NameFunc "onUp" matches entry 2 and sets m_commands[2]. Unknown tags are skipped, and the last
// of several equal tags wins.
void CGUIBaseObject::ReadEvents(TiXmlElement* events) {
  for (TiXmlElement* child = events->IterateChildrenElement(nullptr); child; child = events->IterateChildrenElement(child)) {
    const std::string tag = FoldAscii(child->Value());
    for (int entry = 0; entry < GUI_ENTRY_COUNT; ++entry) {
      if (tag != FoldAscii(kEventTags[entry])) continue;
      if (child->FindAttributeUpper("NameFunc")) m_commands[entry] = WideAttribute(child, "NameFunc");
      break;
    }
  }
}

// ---- life cycle ----

int CGUIBaseObject::Load(uint32_t flags) {
  // The walk uses indices and a count taken at the start, so a child appended by one of these
  // calls does not upset it and is simply not visited this time.
  for (size_t i = 0, n = m_children.size(); i < n; ++i)
    if (m_children[i]) m_children[i]->Load(flags);
  if (m_trigger) m_trigger->Load(flags);
  return 1;
}

int CGUIBaseObject::UnLoad(uint32_t flags) {
  for (size_t i = 0, n = m_children.size(); i < n; ++i)
    if (m_children[i]) m_children[i]->UnLoad(flags);
  if (m_trigger) m_trigger->UnLoad(flags);
  return 1;
}

HRESULT CGUIBaseObject::Render() {
  for (size_t i = 0, n = m_children.size(); i < n; ++i)
    if (m_children[i]) m_children[i]->Render();
  return 0;
}

// Draws a hidden element once. The qualified CBaseObject calls change only this element's flag;
// the virtual SetVisible would also overwrite the flags of the children, which could not be
// restored afterwards.
HRESULT CGUIBaseObject::RenderAlways() {
  const int visible = GetVisible();
  CBaseObject::SetVisible(1);
  Render();
  CBaseObject::SetVisible(visible);
  return 0;
}

HRESULT CGUIBaseObject::ReInit() {
  // A trigger that cannot be restored ends the call here, before any child is reinitialised or the
  // matrix is updated.
  if (m_trigger && m_trigger->ReInit() < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Trigger reinit.");
  for (size_t i = 0, n = m_children.size(); i < n; ++i)
    if (m_children[i]) m_children[i]->ReInit();
  UpdateTempMatrix();
  return 0;
}

void CGUIBaseObject::ReleaseOwned() {
  std::vector<CGUIBaseObject*> children;
  // The list is moved out before the deletes, so code reached from a child's destructor finds an
  // empty list here instead of pointers to freed children.
  children.swap(m_children);
  m_childIndex.clear();
  for (CGUIBaseObject* child : children) delete child;
  for (zelsound::CSound*& sound : m_sounds) {
    delete sound;
    sound = nullptr;
  }
  // Frees the list handed out by GetListModelName; pointers to it end here.
  m_modelNames.reset();
}

// Puts the element back to its starting state, but leaves the parent, the load name, the default
// files and m_events alone. Handlers set in m_events therefore survive a reload, while script
// commands and sound names are cleared and have to be read again.
HRESULT CGUIBaseObject::Release(int) {
  CBaseObject::SetVisible(1);
  m_enable = 1;
  m_active = 0;
  SetFocusPr(0);
  m_down = 0;
  m_notify = 1;
  m_event = 0;
  m_notifiedEvent = 0;
  m_textRenderType = 0;
  m_alpha = 1.0f;
  m_maxAlpha = 1.0f;
  DeleteTrigger();
  ReleaseOwned();
  for (std::wstring& command : m_commands) command.clear();
  for (std::wstring& name : m_soundNames) name.clear();
  return 0;
}

void CGUIBaseObject::LoadTransformForMesh() {}

// ---- propagation down the tree ----

void CGUIBaseObject::SetVisible(int visible) {
  // Each child gets the same value, so showing a parent also shows children that had been hidden
  // one by one.
  CBaseObject::SetVisible(visible);
  for (CGUIBaseObject* child : m_children)
    if (child) child->SetVisible(visible);
}

// A child stores the product as its own alpha. With m_maxAlpha 0.5 and alpha 0.8 the children get
// 0.4, and a child whose own m_maxAlpha is 0.5 passes 0.2 to the next level.
void CGUIBaseObject::SetAlpha(float alpha) {
  m_alpha = alpha;
  for (CGUIBaseObject* child : m_children)
    if (child) child->SetAlpha(m_maxAlpha * alpha);
}

float CGUIBaseObject::GetAlpha() const { return m_alpha; }

// Goes through the virtual SetAlpha so that derived classes reapply the new limit to what they
// draw.
void CGUIBaseObject::SetMaxAlpha(float maxAlpha) {
  m_maxAlpha = maxAlpha;
  SetAlpha(m_alpha);
}

float CGUIBaseObject::GetMaxAlpha() const { return m_maxAlpha; }

// The element's own matrix must be computed first: trigger and children take it as their world
// matrix. Call this after a change that should carry them along.
void CGUIBaseObject::UpdateTempMatrix() {
  CBaseGeometryObject::UpdateTempMatrix();
  const Mat4 temp = GetTempMatrix3D();
  if (m_trigger) m_trigger->SetWorldMatrix3D(temp);
  for (CGUIBaseObject* child : m_children)
    if (child) child->SetWorldMatrix3D(temp);
}

void CGUIBaseObject::SetRender2D(int render2D) {
  for (CGUIBaseObject* child : m_children)
    if (child) child->SetRender2D(render2D);
}

// Children and trigger get the new point with a 0 for the position argument; only the element
// itself is moved, and only when setPosition is set.
void CGUIBaseObject::KorectOpornPoint(int space, const Vec3& point, int setPosition) {
  for (CGUIBaseObject* child : m_children)
    if (child) child->SetNewOpornPoint(point, space, 0);
  if (m_trigger) m_trigger->SetNewOpornPoint(point, space, 0);
  if (setPosition) SetPosition(point, space);
}

// Each child receives this element's position as its point, so the correction runs down level by
// level. The position is copied before the walk, and the element changes itself last.
void CGUIBaseObject::KorectOpornPoint(Vec3& point, CGUIBaseObject*) {
  Vec3 own = GetPosition3D();
  for (CGUIBaseObject* child : m_children)
    if (child) child->KorectOpornPoint(own, this);
  if (m_trigger) m_trigger->SetNewOpornPoint3D(own, 0);
  SetNewOpornPoint3D(point, 0);
}

void CGUIBaseObject::GetListModelNameChild(std::vector<std::wstring>* names) {
  if (m_trigger) names->push_back(GetFirstNameModel());
  for (CGUIBaseObject* child : m_children)
    if (child) child->GetListModelNameChild(names);
}

// The element keeps ownership of the returned list, which lasts until Release; the caller must not
// delete it.
std::vector<std::wstring>* CGUIBaseObject::GetListModelName() {
  if (!m_modelNames) m_modelNames = std::make_unique<std::vector<std::wstring>>();
  GetListModelNameChild(m_modelNames.get());
  return m_modelNames.get();
}

const wchar_t* CGUIBaseObject::GetFirstNameModel() const {
  return m_trigger ? m_trigger->GetPickModel().GetNameModel() : L"";
}

CBaseTriggerObject* CGUIBaseObject::GetTrigger() const { return m_trigger; }

void CGUIBaseObject::ReLoadTexts() {
  for (CGUIBaseObject* child : m_children)
    if (child) child->ReLoadTexts();
}

// Hover is cleared at once on disabling, without waiting for the next Update. Focus is not touched
// here.
void CGUIBaseObject::SetEnable(int enable) {
  m_enable = enable;
  for (CGUIBaseObject* child : m_children)
    if (child) child->SetEnable(enable);
  if (!enable) m_active = 0;
}

// Ignored while the element is disabled. Internal code that must change focus regardless, such as
// Release and Update, calls SetFocusPr.
void CGUIBaseObject::SetFocus(int focus) {
  if (m_enable) SetFocusPr(focus);
}

void CGUIBaseObject::SetFocusPr(int focus) { m_focus = focus; }

// Drops the focus without calling NoFocus, so neither handler nor command hears of it.
void CGUIBaseObject::ClearState() {
  m_active = 0;
  SetFocusPr(0);
  m_down = 0;
  for (CGUIBaseObject* child : m_children)
    if (child) child->ClearState();
}

void CGUIBaseObject::SetTypeTextRender(int type) {
  m_textRenderType = type < 2 ? type : 1;
  for (CGUIBaseObject* child : m_children)
    if (child) child->SetTypeTextRender(m_textRenderType);
}

// With deep set, the answer is nonzero only if the element and everything below it have a nonzero
// type; a single 0 in the subtree gives 0.
int CGUIBaseObject::GetTypeTextRender(int deep) const {
  if (m_textRenderType && deep) {
    for (CGUIBaseObject* child : m_children)
      if (child && child->GetTypeTextRender(1) == 0) return 0;
  }
  return m_textRenderType;
}

void CGUIBaseObject::SetAllTypeSmooth(uint32_t smooth) {
  for (CGUIBaseObject* child : m_children)
    if (child) child->SetAllTypeSmooth(smooth);
}

void CGUIBaseObject::SetAllTextureClamp(bool clamp) {
  for (CGUIBaseObject* child : m_children)
    if (child) child->SetAllTextureClamp(clamp);
}

// ---- plain accessors ----

void CGUIBaseObject::SetFOVPropX(uint32_t value) { m_FOVPropX = value; }
uint32_t CGUIBaseObject::GetFOVPropX() const { return m_FOVPropX; }
void CGUIBaseObject::SetFOVPropZ(uint32_t value) { m_FOVPropZ = value; }
uint32_t CGUIBaseObject::GetFOVPropZ() const { return m_FOVPropZ; }
void CGUIBaseObject::SetActiv(int active) { m_active = active; }
void CGUIBaseObject::SetDown(int down) { m_down = down; }
int CGUIBaseObject::GetEnable() const { return m_enable; }
int CGUIBaseObject::GetFocus() const { return m_focus; }
uint32_t CGUIBaseObject::GetEvent() const { return m_event; }
int CGUIBaseObject::GetActive() const { return m_active; }
CGUIBaseObject* CGUIBaseObject::GetParentObject() const { return m_parent; }
void CGUIBaseObject::SetDefaultFileModel(const wchar_t* file) { m_defaultModelFile = file ? file : L""; }
void CGUIBaseObject::SetDefaultTriggerModel(const wchar_t* file) { m_defaultTriggerFile = file ? file : L""; }
void CGUIBaseObject::SetDefaultKeyText(const wchar_t* group) { m_defaultKeyText = group ? group : L""; }
const wchar_t* CGUIBaseObject::GetDefaultFileModel() const { return m_defaultModelFile.c_str(); }
const wchar_t* CGUIBaseObject::GetDefaultTriggerModel() const { return m_defaultTriggerFile.c_str(); }
const wchar_t* CGUIBaseObject::GetDefaultKeyText() const { return m_defaultKeyText.c_str(); }

// Finds direct children only, by exact name; it does not search further down the tree.
CGUIBaseObject* CGUIBaseObject::GetChild(const wchar_t* name) const {
  if (!name) return nullptr;
  auto it = m_childIndex.find(name);
  return it == m_childIndex.end() ? nullptr : GetChildAt(it->second);
}

// ---- commands, sounds and events ----

int CGUIBaseObject::SetCommand(uint32_t eventBit, const wchar_t* name) {
  // The argument must equal one table entry, so a combination of bits returns 0. For example 0x10
  // is at index 2 and sets m_commands[2], the EMouseUp command. A null name clears the command.
  for (int entry = 0; entry < GUI_ENTRY_COUNT; ++entry) {
    if (kEntryBits[entry] != eventBit) continue;
    m_commands[entry] = name ? name : L"";
    return 1;
  }
  return 0;
}

// Takes ownership of the sound when it returns 1; for an event without a sound place it returns 0
// and the caller keeps it. Left and right button release share one place, so setting either
// replaces both.
int CGUIBaseObject::SetSound(uint32_t eventBit, zelsound::CSound* sound) {
  int place;
  switch (eventBit) {
    case GUI_EVENT_MOUSE_CLICK: place = SOUND_CLICK; break;
    case GUI_EVENT_MOUSE_UP:
    case GUI_EVENT_MOUSE_RUP: place = SOUND_UP; break;
    case GUI_EVENT_MOUSE_DBCLICK: place = SOUND_DBCLICK; break;
    default: return 0;
  }
  if (m_sounds[place] != sound) delete m_sounds[place];
  m_sounds[place] = sound;
  // PlaySound prefers a name over a sound object, so a name left here would hide the new sound.
  m_soundNames[place].clear();
  return 1;
}

void CGUIBaseObject::PlaySound(int place) {
  if (!m_soundNames[place].empty()) {
    if (CGameSoundSystem* system = CGlobalGameSoundSystemGetInstance()) system->Play(m_soundNames[place].c_str(), 0.0f, true);
  } else if (m_sounds[place]) {
    // Stopped first so that a quick second click starts the sound again from the beginning.
    m_sounds[place]->Stop(0.0f);
    m_sounds[place]->Play(0.0f);
  }
}

// Plays the sound, then runs the command, then calls the handler. Inside an Update the command is
// only queued, so there the handler runs before the script does.
void CGUIBaseObject::Dispatch(int entry, const CBaseObject* sender, const CMouseCursor* cursor) {
  if (entry == GUI_ENTRY_MOUSE_CLICK) PlaySound(SOUND_CLICK);
  if (entry == GUI_ENTRY_MOUSE_UP) PlaySound(SOUND_UP);
  if (entry == GUI_ENTRY_MOUSE_DBCLICK) PlaySound(SOUND_DBCLICK);
  if (!m_commands[entry].empty()) RunCommand(m_commands[entry], sender, nullptr);
  m_events[entry](sender, cursor);
}

// The name and the index value are copied into the lambda, since m_commands and the caller's
// variable may be gone when it finally runs. A separate flag marks whether an index was given,
// because 0 is a valid index.
void CGUIBaseObject::RunCommand(const std::wstring& name, const CBaseObject* sender, const int* index) {
  // A command may release, reload or delete the element or the tree it sits in: raised inside
  // an Update walk, it runs when the outermost Update returns, so the walk meets no freed element.
  auto run = [name, sender, hasIndex = index != nullptr, value = index ? *index : 0] {
    // Looked up when the command runs, not when it is raised, as the two can be apart; with no
    // script system the command is dropped.
    CScriptFunctions* script = CGlobalScriptSystemGetInstance();
    if (!script) return;
    if (hasIndex) {
      script->ExecuteCommand(name.c_str(), sender, value);
    } else {
      script->ExecuteCommand(name.c_str(), sender);
    }
  };
  RunAfterUpdate(run);
}

void CGUIBaseObject::MouseMove(const CBaseObject* s, const CMouseCursor* c) { Dispatch(GUI_ENTRY_MOUSE_MOVE, s, c); }
void CGUIBaseObject::MouseClick(const CBaseObject* s, const CMouseCursor* c) { Dispatch(GUI_ENTRY_MOUSE_CLICK, s, c); }
void CGUIBaseObject::MouseUp(const CBaseObject* s, const CMouseCursor* c) { Dispatch(GUI_ENTRY_MOUSE_UP, s, c); }
void CGUIBaseObject::MousePressed(const CBaseObject* s, const CMouseCursor* c) { Dispatch(GUI_ENTRY_MOUSE_PRESSED, s, c); }
void CGUIBaseObject::MousePressedTime(const CBaseObject* s, const CMouseCursor* c) {
  Dispatch(GUI_ENTRY_MOUSE_PRESSED_TIME, s, c);
}
void CGUIBaseObject::MouseDBClick(const CBaseObject* s, const CMouseCursor* c) { Dispatch(GUI_ENTRY_MOUSE_DBCLICK, s, c); }
void CGUIBaseObject::MouseClickNoClient(const CBaseObject* s, const CMouseCursor* c) {
  Dispatch(GUI_ENTRY_MOUSE_CLICK_NO_CLIENT, s, c);
}
void CGUIBaseObject::NoFocus(const CBaseObject* s, const CMouseCursor* c) { Dispatch(GUI_ENTRY_NO_FOCUS, s, c); }
void CGUIBaseObject::SelChange(const CBaseObject* s, const CMouseCursor* c) { Dispatch(GUI_ENTRY_SEL_CHANGE, s, c); }
void CGUIBaseObject::MouseClickDisable(const CBaseObject* s, const CMouseCursor* c) {
  Dispatch(GUI_ENTRY_MOUSE_CLICK_DISABLE, s, c);
}
void CGUIBaseObject::MouseRUp(const CBaseObject* s, const CMouseCursor* c) { Dispatch(GUI_ENTRY_MOUSE_RUP, s, c); }
void CGUIBaseObject::CheckChange(const CBaseObject* s, const CMouseCursor* c) { Dispatch(GUI_ENTRY_CHECK_CHANGE, s, c); }
// Has no entry of its own: it raises the click entry, with its sound, command and handler.
void CGUIBaseObject::MouseDown(const CBaseObject* s, const CMouseCursor* c) { MouseClick(s, c); }

// Bypasses Dispatch to pass the index along, so this event plays no sound and calls no m_events
// handler; only the script command runs.
void CGUIBaseObject::ButDelete(const CBaseObject* sender, const CMouseCursor*, int index) {
  const std::wstring& name = m_commands[GUI_ENTRY_BUT_DELETE];
  if (!name.empty()) RunCommand(name, sender, &index);
}

// ---- rectangles and picking ----

namespace {

typedef zelmath::Rect2<float> Rect;

// Inside-out limits, so the first rectangle replaces all four sides: uniting left 10, top 50,
// right 40, bottom 20 gives just those numbers. FinishUnion recognises an untouched union by its
// left side of 10000.
Rect EmptyUnion() { return Rect(10000.0f, -10000.0f, -10000.0f, 10000.0f); }

void Unite(Rect& running, const Rect& next) {
  running.Set(std::min(running.left, next.left), std::max(running.top, next.top), std::max(running.right, next.right),
              std::min(running.bottom, next.bottom));
}

// Treats the rectangle as lying in the x/z plane and moves its left-top and right-bottom corners.
// With m[0][0] = 2, m[2][0] = 0 and m[3][0] = 5, a left side of 10 becomes 25.
Rect MoveRect(const Rect& rect, const zelmath::Mat4<float>& m) {
  const auto x = [&m](float a, float b) { return a * m.m[0][0] + b * m.m[2][0] + m.m[3][0]; };
  const auto z = [&m](float a, float b) { return a * m.m[0][2] + b * m.m[2][2] + m.m[3][2]; };
  return Rect(x(rect.left, rect.top), z(rect.left, rect.top), x(rect.right, rect.bottom), z(rect.right, rect.bottom));
}

}  // namespace

zelmath::AABBox3<float> CGUIBaseObject::GetAABBoxPr() {
  zelmath::AABBox3<float> box = CBaseGeometryObject::GetAABBoxPr();
  for (CGUIBaseObject* child : m_children)
    if (child) zelmath::JoinAABBox(box, child->GetAABBox(2));
  if (m_trigger) zelmath::JoinAABBox(box, m_trigger->GetAABBox(2));
  return box;
}

Rect CGUIBaseObject::GetRectAddTransform3DPr(Rect& rect) { return MoveRect(rect, GetTempMatrix3D()); }

Rect CGUIBaseObject::GetRectAddLocationTransform3DPr(Rect& rect) { return MoveRect(rect, GetLocationMatrix3D()); }

// Mode 0 applies no matrix, 2 the element's location matrix, and other values its full temp
// matrix. After a matrix the render system does the conversion to 2D; without one it is done here
// by hand.
Rect CGUIBaseObject::GetRect2DPr(int space, Rect& rect, int mode) {
  Rect out = rect;
  if (mode != 0) {
    out = mode == 2 ? GetRectAddLocationTransform3DPr(out) : GetRectAddTransform3DPr(out);
    if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) {
      out.left = render->Convert3DToX2D(out.left, space);
      out.right = render->Convert3DToX2D(out.right, space);
      out.top = render->Convert3DToY2D(out.top, space);
      out.bottom = render->Convert3DToY2D(out.bottom, space);
    }
  } else {
    // The vertical changes sign: top 50 and bottom 20 become -50 and -20, so in 2D the top is the
    // smaller number.
    out.top = -out.top;
    out.bottom = -out.bottom;
    if (space == 0) {
      const float kw = GetKW(), kh = GetKH();
      out.left *= kw;
      out.right *= kw;
      out.top *= kh;
      out.bottom *= kh;
      out.scaleX = kh;
      out.scaleY = kw;
      out.extra = 0.0f;
    }
  }
  // The sides have changed, so the size must be renewed; GetCenterRect2DPr reads width and height
  // from this result.
  out.UpdateSize();
  return out;
}

// Measures from left and bottom, as z grows upwards: left 10, right 40, bottom 20 and top 50 give
// x 25 and z 35. The 2D version adds to top instead, where the vertical is flipped.
CGUIBaseObject::Vec3 CGUIBaseObject::GetCenterRect3DPr(Rect& rect, int transform) {
  Rect r = transform ? GetRectAddTransform3DPr(rect) : rect;
  const float y = transform ? GetTempMatrix3D().m[3][1] : 0.0f;
  return Vec3(r.left + std::fabs(r.right - r.left) * 0.5f, y, r.bottom + std::fabs(r.bottom - r.top) * 0.5f);
}

CGUIBaseObject::Vec3 CGUIBaseObject::GetCenterRect2DPr(int space, Rect& rect, int mode) {
  const Rect r = GetRect2DPr(space, rect, mode);
  return Vec3(r.left + r.width * 0.5f, r.top + r.height * 0.5f, 0.0f);
}

// Spaces 0 and 1 unite the children's world rectangles and convert the union once.
Rect CGUIBaseObject::FinishUnion(int space, Rect& united, int mode) {
  // Nothing was united, so an empty rectangle is returned instead of the inside-out limits.
  if (united.left == 10000.0f) return Rect();
  Rect out = united;
  if (space == 2) {
    if (mode == 2) out = GetRectAddLocationTransform3DPr(united);
    else if (mode != 0) out = GetRectAddTransform3DPr(united);
  } else if (space == 0 || space == 1) {
    out = GetRect2DPr(space, united, mode);
  }
  out.UpdateSize();
  return out;
}

Rect CGUIBaseObject::GetRectRender(int space, int mode) {
  Rect united = EmptyUnion();
  // Children are asked for mode 2, so each level adds only its own location matrix; the mode asked
  // for by the caller is applied once, at this level, in FinishUnion. Passing the caller's mode
  // down would apply the upper matrices repeatedly.
  for (CGUIBaseObject* child : m_children)
    if (child) Unite(united, child->GetRectRender(2, mode != 0 ? 2 : 0));
  return FinishUnion(space, united, mode);
}

// Covers this element's trigger only, while the non-const overload below adds the children. The
// compiler picks by the constness of the object, so the same call can give different rectangles.
Rect CGUIBaseObject::GetRectTrigger(int space, int mode) const {
  if (!m_trigger) return Rect();
  Rect rect = m_trigger->GetRect(space, mode);
  rect.UpdateSize();
  return rect;
}

Rect CGUIBaseObject::GetRectTrigger(int space, int mode) {
  Rect united = EmptyUnion();
  if (m_trigger) Unite(united, m_trigger->GetRect(2, mode != 0 ? 2 : 0));
  for (CGUIBaseObject* child : m_children)
    if (child) Unite(united, child->GetRectTrigger(2, mode != 0 ? 2 : 0));
  return FinishUnion(space, united, mode);
}

int CGUIBaseObject::Pick2D(int space, const zelmath::Vec2<float>& point) const {
  return m_trigger ? m_trigger->Pick2D(space, point) : 0;
}

int CGUIBaseObject::Pick3D(const Vec3& point, float& height) const {
  return m_trigger ? m_trigger->Pick3D(point, height) : 0;
}

// A hidden element answers false for its whole subtree. Otherwise its own trigger is tried first
// and the first hit ends the search.
bool CGUIBaseObject::TestPickCursor(CMouseCursor* cursor) {
  if (!GetVisible()) return false;
  const Vec3 p = PointerPosition(cursor);
  if (m_trigger && m_trigger->Pick2D(0, zelmath::Vec2<float>(p.x, p.y)) != 0) return true;
  for (CGUIBaseObject* child : m_children)
    if (child && child->TestPickCursor(cursor)) return true;
  return false;
}

bool CGUIBaseObject::IsPickOrthoPointY(Vec3& point, bool touch) {
  for (CGUIBaseObject* child : m_children)
    if (child && child->IsPickOrthoPointY(point, touch)) return true;
  float value = 0.0f;
  return m_trigger && m_trigger->PickOrthoPointY(point, value, touch) != 0;
}

// Finds the highest y among the hits: children at 3 and 7 and a trigger at 5 give 7. The calls
// overwrite y as they go, so the maximum is kept in best; on a false result y must not be used.
bool CGUIBaseObject::PickOrthoPointY(Vec3& point, float& y, bool touch) {
  float best = -1000000.0f;
  bool hit = false;
  for (CGUIBaseObject* child : m_children) {
    if (child && child->PickOrthoPointY(point, y, touch)) {
      best = std::max(best, y);
      hit = true;
    }
  }
  if (m_trigger && m_trigger->PickOrthoPointY(point, y, touch)) {
    y = std::max(y, best);
    return true;
  }
  if (hit) y = best;
  return hit;
}

// ---- the per-frame dispatch ----

CGUIBaseObject::Vec3 CGUIBaseObject::PointerPosition(CMouseCursor* cursor) {
  // A cursor object has priority over the system mouse; with neither, the origin is reported.
  if (cursor) {
    const zelmath::Vec2<float> p = cursor->GetPosition2D(1);
    return Vec3(p.x, p.y, 0.0f);
  }
  if (zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance()) {
    const Vec3 p = mouse->GetMousePositionf();
    return Vec3(p.x, p.y, 0.0f);
  }
  return Vec3(0.0f, 0.0f, 0.0f);
}

uint32_t CGUIBaseObject::HandleKeyboard() { return 0; }

uint32_t CGUIBaseObject::HandleMouseTrigger(CMouseCursor* cursor, bool disabled) {
  if (!m_trigger) return 0;
  Vec3 point = PointerPosition(cursor);
  m_trigger->HandleMouse(point);
  const uint32_t word = m_trigger->GetEvent();
  // A disabled element reports just one thing, a click on it, and under a different bit, so that
  // the normal click handling is not started.
  if (disabled) return (word & GUI_EVENT_MOUSE_CLICK) ? uint32_t(GUI_EVENT_MOUSE_CLICK_DISABLE) : 0u;
  return word;
}

uint32_t CGUIBaseObject::UpdateChildren(float frameTime, CMouseCursor* cursor) {
  uint32_t word = 0;
  for (size_t i = 0, n = m_children.size(); i < n; ++i) {
    if (!m_children[i]) continue;
    // The child's word is read right after its Update, which resets it first; a hidden child
    // therefore adds no bits.
    m_children[i]->Update(frameTime, cursor);
    word |= m_children[i]->m_notifiedEvent;
  }
  return word & ~kLocalBits;
}

HRESULT CGUIBaseObject::Update(float frameTime, CMouseCursor* cursor) {
  // Reset before the visibility test, so an element hidden since the last frame does not go on
  // reporting old events or a pressed state.
  m_event = 0;
  m_notifiedEvent = 0;
  m_active = 0;
  m_down = 0;
  if (!GetVisible()) return 0;
  ++gUpdateDepth;
  if (m_enable) {
    // Remembered before anything can change the focus, so that its loss can be noticed at the end
    // of this branch.
    const int hadFocus = m_focus;
    const uint32_t children = UpdateChildren(frameTime, cursor);
    m_event |= HandleMouseTrigger(cursor, false);
    m_event |= HandleKeyboard() | children;
    // When a child has already taken the event, the element raises no pointer events of its own
    // and sets neither hover nor pressed. The bits still travel up.
    if (!(m_event & GUI_EVENT_CHILD_TOOK)) {
      if (m_event & GUI_EVENT_MOUSE_MOVE) {
        m_active = 1;
        MouseMove(this, cursor);
      }
      if (m_event & GUI_EVENT_MOUSE_CLICK) MouseClick(this, cursor);
      if (m_event & GUI_EVENT_MOUSE_PRESSED) {
        m_down = 1;
        MousePressed(this, cursor);
      }
      if (m_event & GUI_EVENT_MOUSE_PRESSED_TIME) MousePressedTime(this, cursor);
      if (m_event & GUI_EVENT_MOUSE_UP) MouseUp(this, cursor);
      if (m_event & GUI_EVENT_MOUSE_RUP) MouseRUp(this, cursor);
      if (m_event & GUI_EVENT_MOUSE_DBCLICK) MouseDBClick(this, cursor);
      if (m_event & GUI_EVENT_MOUSE_CLICK_NO_CLIENT) {
        SetFocusPr(0);
        MouseClickNoClient(this, cursor);
      }
    }
    // Stands outside the test above on purpose of order: a click taken by a child also focuses
    // this element, and a click in the same word as a click elsewhere leaves the focus set.
    if (m_event & (GUI_EVENT_MOUSE_CLICK | GUI_EVENT_MOUSE_DBCLICK)) SetFocusPr(1);
    if (m_event & GUI_EVENT_FOCUS) SetFocusPr(1);
    m_event &= ~kLocalBits;
    // Raised by comparing the focus before and after, not from a bit in the event word, so it
    // comes once, in the frame the focus is lost.
    if (hadFocus && !m_focus) NoFocus(this, cursor);
  } else {
    // Children are still updated under a disabled parent, but the keyboard is not read and the
    // focus stays as it was.
    const uint32_t children = UpdateChildren(frameTime, cursor);
    m_event = HandleMouseTrigger(cursor, true) | children;
    if (!(m_event & GUI_EVENT_CHILD_TOOK) && (m_event & GUI_EVENT_MOUSE_CLICK_DISABLE)) MouseClickDisable(this, cursor);
    m_event &= ~kLocalBits;
  }
  // With m_notify set, a click 0x2 reaches the parent marked as taken, so the parent skips its own
  // MouseClick. With m_notify 0 this element adds no mark, and the parent can raise the event as
  // well.
  m_notifiedEvent = m_event | ((m_notify && m_event) ? uint32_t(GUI_EVENT_CHILD_TOOK) : 0u);
  if (--gUpdateDepth == 0 && gPending) {
    // Changes asked for during the walk, in order; a change may ask for more.
    while (gPending && !gPending->empty()) {
      // The batch is moved out before it runs. A change may itself call Update, which empties the
      // queue again, and that must not touch the vector being walked or repeat its entries.
      std::vector<std::function<void()>> changes;
      changes.swap(*gPending);
      for (std::function<void()>& change : changes) change();
    }
  }
  // No member is read after the queue has run, because a change may have deleted this element;
  // keep new work above the queue.
  return 0;
}

// Loads a control from the given root tag of an XML file and logs under the control's own source
// name. An unreadable file leaves the control as it was, but a missing root tag empties it before
// failing. The document is destroyed on return, so a control must not keep element pointers.
HRESULT LoadOwnFile(CGUIBaseObject& control, const wchar_t* file, const char* rootTag, uint32_t flags,
                    const wchar_t* source) {
  zelxml::TiXmlDocument doc;
  if (!file || !doc.LoadFile(file)) return ZEL_FAIL(E_FAIL, "", source, L"No load xml file %ls", file ? file : L"");
  return control.Load(doc.FirstChildElementUpper(rootTag), flags);
}

}  // namespace zelgame
