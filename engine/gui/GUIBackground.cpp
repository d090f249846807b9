/*
 * Gives a GUI element a body of up to five state models and draws the one that fits its current
 * state. Loading runs the base class first, then fills the model slots from XML descriptions, then
 * looks up the slots still empty by name in the default model file. Calls that move, fade, load or
 * measure the element reach both the models and the base class, which passes them on to its
 * children. Render reads the pressed, hover and focus flags that the base class's Update sets, so
 * Update has to run before it in a frame.
 */
#include "gui/GUIBackground.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/InputMouseWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "render/Texture.h"
#include "scene/BaseTriggerObject.h"
#include "scene/StaticObject3D.h"
#include "scene/ZELFactory.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Gui\\GUIBackground";
typedef zelmath::Rect2<float> Rect;

// Orders the state models are walked in.
const int kReleaseOrder[TT_COUNT] = {TT_DEFAULT, TT_DOWN, TT_ACTIVE, TT_DISABLE, TT_FOCUS};
// Also decides which name GetFirstNameModel reports when the trigger gives none: the first filled
// slot in this order wins.
const int kBoxOrder[TT_COUNT] = {TT_DEFAULT, TT_ACTIVE, TT_DISABLE, TT_DOWN, TT_FOCUS};

struct SStateTag {
  const char* tag;
  int type;
  const wchar_t* failure;
};
const SStateTag kTags[TT_COUNT] = {{"default", TT_DEFAULT, L"Load model default background"},
                                   {"active", TT_ACTIVE, L"Load model active background"},
                                   {"down", TT_DOWN, L"Load model down background"},
                                   {"disable", TT_DISABLE, L"Load model disbale background"},
                                   {"focus", TT_FOCUS, L"Load model focus background"}};

std::string Folded(const char* text) {
  std::string out = text ? text : "";
  for (char& c : out) c = char((c >= 'A' && c <= 'Z') ? c + 32 : c);
  return out;
}

// Holds the result of GetFirstNameModel for all backgrounds together, so a returned pointer is
// good only until the next call on any of them; copy the text to keep it.
std::wstring g_firstName;

}  // namespace

CGUIBackground::CGUIBackground(CGUIBaseObject* parent) : CGUIBaseObject(parent) {}

CGUIBackground::CGUIBackground(const CGUIBackground& other) : CGUIBaseObject(nullptr) { *this = other; }

// The base assignment must come first: it calls the virtual Release, which would delete models
// cloned before it. A slot whose model is not a CStaticObject3D fails the cast and stays null in
// the copy.
CGUIBackground& CGUIBackground::operator=(const CGUIBackground& other) {
  if (this == &other) return *this;
  CGUIBaseObject::operator=(other);
  DeleteModels();
  for (int i = 0; i < TT_COUNT; ++i)
    if (const CStaticObject3D* model = dynamic_cast<const CStaticObject3D*>(other.m_models[i]))
      m_models[i] = ZELFactory::GetInst()->Clone(model);
  return *this;
}

CGUIBackground::~CGUIBackground() { CGUIBackground::Release(0); }

void CGUIBackground::DeleteModels() {
  for (int i : kReleaseOrder) {
    delete m_models[i];
    m_models[i] = nullptr;
  }
}

HRESULT CGUIBackground::Release(int mode) {
  DeleteModels();
  CGUIBaseObject::Release(mode);
  return 0;
}

// Joins the boxes of all filled slots, not just of the state being drawn, so hover or press does
// not change the result.
zelmath::AABBox3<float> CGUIBackground::GetAABBoxPr() {
  zelmath::AABBox3<float> box = CGUIBaseObject::GetAABBoxPr();
  for (int i : kBoxOrder)
    if (m_models[i]) zelmath::JoinAABBox(box, m_models[i]->GetAABBox(2));
  return box;
}

int CGUIBackground::Load(uint32_t flags) {
  for (CBaseStaticObject* model : m_models)
    if (model) model->Load(flags);
  return CGUIBaseObject::Load(flags);
}

int CGUIBackground::UnLoad(uint32_t flags) {
  for (CBaseStaticObject* model : m_models)
    if (model) model->UnLoad(flags);
  return CGUIBaseObject::UnLoad(flags);
}

HRESULT CGUIBackground::ReInit() {
  for (CBaseStaticObject* model : m_models)
    if (model) model->ReInit();
  return CGUIBaseObject::ReInit();
}

HRESULT CGUIBackground::Load(const wchar_t* file, uint32_t flags) {
  zelxml::TiXmlDocument doc;
  // An unreadable file returns before Load, so the element keeps its content. A file without a
  // Background tag hands Load a null element, which is refused only after Release has emptied the
  // element.
  if (!file || !doc.LoadFile(file)) return ZEL_FAIL(E_FAIL, "", kSource, L"No load file xml %ls.", file ? file : L"");
  return Load(doc.FirstChildElementUpper("Background"), flags);
}

HRESULT CGUIBackground::LoadProperty(TiXmlElement* element, int root, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Load label property.");
  // The base gets root 0 even for a root element, because its KorectOpornPoint step would run
  // before the models exist; that step follows below, once the slots are filled.
  if (CGUIBaseObject::LoadProperty(element, 0, flags) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Init base class.");
  TiXmlElement* property = element->FirstChildElementUpper("Property");
  TiXmlElement* images = property ? property->FirstChildElementUpper("BackImage") : nullptr;
  if (images) {
    const struct {
      const char* name;
      uint32_t bit;
    } locks[] = {{"TextureLock", 0x20000u}, {"MaterialLock", 0x200u}, {"VertexLock", 0x100u}};
    for (const auto& lock : locks)
      if (const zelxml::TiXmlAttribute* a = images->FindAttributeUpper(lock.name))
        if (a->IntValue()) flags |= lock.bit;
    // Each child is a wrapper named after a state and holding a Static3D element. Wrappers without
    // one, or with an unknown tag, are passed over; a repeated tag replaces the earlier model.
    for (TiXmlElement* child = images->IterateChildrenElement(nullptr); child; child = images->IterateChildrenElement(child)) {
      TiXmlElement* description = child->FirstChildElementUpper("Static3D");
      if (!description) continue;
      const std::string tag = Folded(child->Value());
      for (const SStateTag& state : kTags) {
        if (tag != state.tag) continue;
        if (LoadImageW(description, &m_models[state.type], flags) < 0) ZEL_LOG_ERROR("", kSource, L"%ls", state.failure);
        break;
      }
    }
  }
  // Slots the XML left empty are searched by name. With the load name "ok" the default slot tries
  // "ok_def" and then "ok", while the others try only "ok_sel", "ok_down", "ok_dis" and "ok_foc".
  if (!m_loadName.empty() && !m_defaultModelFile.empty()) {
    std::wstring name;
    if (!m_models[TT_DEFAULT]) {
      name = m_loadName + L"_def";
      LoadImageW(name, &m_models[TT_DEFAULT], flags);
      if (!m_models[TT_DEFAULT]) {
        name = m_loadName;
        LoadImageW(name, &m_models[TT_DEFAULT], flags);
      }
    }
    const std::pair<int, const wchar_t*> rest[] = {
        {TT_ACTIVE, L"_sel"}, {TT_DOWN, L"_down"}, {TT_DISABLE, L"_dis"}, {TT_FOCUS, L"_foc"}};
    for (const auto& state : rest) {
      if (m_models[state.first]) continue;
      name = m_loadName + state.second;
      LoadImageW(name, &m_models[state.first], flags);
    }
  }
  // The base load already did this, but while the slots were still empty, so the new models need
  // it again.
  UpdateTempMatrix();
  if (root) {
    Vec3 origin(0.0f, 0.0f, 0.0f);
    KorectOpornPoint(origin, this);
  }
  CGUIBaseObject::SetMaxAlpha(m_maxAlpha);
  CGUIBackground::SetAlpha(m_alpha);
  return 0;
}

// Overwrites *place without freeing it, so the caller must pass an empty slot. A name the file
// does not hold is no error: the slot stays null and Render falls back to the default model.
void CGUIBackground::LoadImageW(std::wstring& modelName, CBaseStaticObject** place, uint32_t flags) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render || !render->IsFileModel(m_defaultModelFile.c_str(), modelName.c_str())) return;
  CStaticObject3D* model = new CStaticObject3D();
  *place = model;
  model->SetRender2D(1);
  if (!model->LoadModel(m_defaultModelFile.c_str(), modelName.c_str(), flags | 0x8)) {
    delete model;
    *place = nullptr;
  }
}

HRESULT CGUIBackground::LoadImageW(TiXmlElement* element, CBaseStaticObject** place, uint32_t flags) {
  if (!element || Folded(element->Value()) != "static3d") return ZEL_FAIL(E_FAIL, "", kSource, L"Invalid name tag.");
  delete *place;
  CStaticObject3D* model = new CStaticObject3D();
  *place = model;
  model->SetRender2D(1);
  return model->Load(element, m_defaultModelFile.c_str(), flags | 0x8);
}

HRESULT CGUIBackground::Render() {
  if (!GetVisible()) return 0;
  CBaseStaticObject* chosen = nullptr;
  if (m_enable) {
    zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
    const bool touch = mouse && mouse->IsActiveTouch();
    // A pressed element without a down model can still show its hover model, and a focus slot that
    // is empty ends at the default model below.
    if (m_down && m_models[TT_DOWN]) chosen = m_models[TT_DOWN];
    else if (m_active && !touch && m_models[TT_ACTIVE]) chosen = m_models[TT_ACTIVE];
    else if (m_focus) chosen = m_models[TT_FOCUS];
  } else {
    chosen = m_models[TT_DISABLE];
  }
  if (!chosen) chosen = m_models[TT_DEFAULT];
  if (chosen) chosen->Render();
  return CGUIBaseObject::Render();
}

void CGUIBackground::SetAlpha(float alpha) {
  CGUIBaseObject::SetAlpha(alpha);
  // With m_maxAlpha 0.5 and alpha 0.8 the models get 0.4, the same product the base hands to the
  // children. The base call stores m_alpha, so it has to come first.
  for (int i : kReleaseOrder)
    if (m_models[i]) m_models[i]->SetAlpha(m_maxAlpha * m_alpha);
}

// Reports a model's alpha, which SetAlpha has already multiplied by m_maxAlpha; passing it back to
// SetAlpha would apply that factor twice.
float CGUIBackground::GetAlpha() const {
  for (int i : kReleaseOrder)
    if (m_models[i]) return m_models[i]->GetAlpha();
  return 1.0f;
}

void CGUIBackground::UpdateTempMatrix() {
  CGUIBaseObject::UpdateTempMatrix();
  const Mat4 temp = GetTempMatrix3D();
  for (CBaseStaticObject* model : m_models)
    if (model) model->SetWorldMatrix3D(temp);
}

void CGUIBackground::SetRender2D(int render2D) {
  CGUIBaseObject::SetRender2D(render2D);
  for (CBaseStaticObject* model : m_models)
    if (model) model->SetRender2D(render2D);
}

void CGUIBackground::KorectOpornPoint(int space, const Vec3& point, int setPosition) {
  for (CBaseStaticObject* model : m_models)
    if (model) model->SetNewOpornPoint(point, space, setPosition);
  CGUIBaseObject::KorectOpornPoint(space, point, setPosition);
}

void CGUIBackground::KorectOpornPoint(Vec3& point, CGUIBaseObject* parent) {
  const Vec3 own = GetPosition3D();
  for (CBaseStaticObject* model : m_models)
    if (model) model->SetNewOpornPoint3D(own, 0);
  CGUIBaseObject::KorectOpornPoint(point, parent);
}

void CGUIBackground::GetListModelNameChild(std::vector<std::wstring>* names) {
  for (int i : kBoxOrder)
    if (m_models[i]) names->push_back(m_models[i]->GetMesh().GetNameModel());
  CGUIBaseObject::GetListModelNameChild(names);
}

const wchar_t* CGUIBackground::GetFirstNameModel() const {
  const wchar_t* trigger = CGUIBaseObject::GetFirstNameModel();
  if (trigger && *trigger) {
    g_firstName = trigger;
    return g_firstName.c_str();
  }
  for (int i : kBoxOrder) {
    if (!m_models[i]) continue;
    g_firstName = m_models[i]->GetMesh().GetNameModel();
    return g_firstName.c_str();
  }
  g_firstName.clear();
  return g_firstName.c_str();
}

Rect CGUIBackground::GetRectRender(int space, int mode) {
  // The union starts inside out, so the first box replaces all four sides. World z is the vertical
  // here: top takes the largest z, bottom the smallest.
  if (space == 2) {
    const int m = mode ? mode : 2;
    Rect united(10000.0f, -10000.0f, -10000.0f, 10000.0f);
    bool any = false;
    for (int i : kBoxOrder) {
      if (!m_models[i]) continue;
      const zelmath::AABBox3<float> box = m_models[i]->GetAABBox(m);
      united.Set(std::min(united.left, box.min.x), std::max(united.top, box.max.z), std::max(united.right, box.max.x),
                 std::min(united.bottom, box.min.z));
      any = true;
    }
    return any ? united : Rect();
  }
  if (space == 0 || space == 1) {
    // The union is already in world coordinates, so the conversion gets mode 0, which applies no
    // matrix.
    Rect world = GetRectRender(2, mode);
    return GetRect2DPr(space, world, 0);
  }
  return Rect();
}

void CGUIBackground::SetAllTypeSmooth(uint32_t smooth) {
  CGUIBaseObject::SetAllTypeSmooth(smooth);
  for (CBaseStaticObject* model : m_models)
    if (model) model->GetMesh().SetAllTypeSmooth(smooth);
}

void CGUIBackground::SetAllTextureClamp(bool clamp) {
  CGUIBaseObject::SetAllTextureClamp(clamp);
  for (CBaseStaticObject* model : m_models)
    if (model) model->GetMesh().SetAllTextureClamp(clamp);
}

HRESULT CGUIBackground::SetTexture(ETypeTexture type, const wchar_t* file) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"Null memory\n");
  zelcore::CTexture texture;
  if (render->LoadTexture(file, texture, 0x10000, zelcore::ED3D_USAGE(0)) < 0) return ZEL_FAIL(E_FAIL, "", kSource, L"Load texture background.");
  return SetTexture(type, texture);
}

HRESULT CGUIBackground::SetTexture(ETypeTexture type, const zelcore::CTexture& texture) {
  // An empty slot is ignored and still returns 0, so the result does not tell whether a model took
  // the texture.
  if (type >= 0 && type < TT_COUNT && m_models[type]) m_models[type]->GetMesh().SetTexture(0, 0, texture);
  return 0;
}

HRESULT CGUIBackground::SetRenderSettings(ETypeTexture type, const wchar_t* name) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"Null memory\n");
  return SetRenderSettings(type, render->GetRenderSettingsID(name));
}

HRESULT CGUIBackground::SetRenderSettings(ETypeTexture type, int id) {
  if (type >= 0 && type < TT_COUNT && m_models[type]) m_models[type]->GetMesh().SetRenderSettings(0, id);
  return 0;
}

CBaseStaticObject* CGUIBackground::GetModel(ETypeTexture type) const {
  return type >= 0 && type < TT_COUNT ? m_models[type] : nullptr;
}

// A type out of range returns before the model is stored, so the caller still owns it. With
// deleteOld 0 the old model leaves the slot undeleted and its holder must free it.
HRESULT CGUIBackground::SetModel(ETypeTexture type, CBaseStaticObject* model, int deleteOld) {
  if (type < 0 || type >= TT_COUNT) return 0;
  if (deleteOld && m_models[type] != model) delete m_models[type];
  m_models[type] = model;
  // A model set after loading has missed the earlier UpdateTempMatrix calls, so it is given the
  // current matrix here.
  if (model) model->SetWorldMatrix(GetTempMatrix3D(), 1);
  return 0;
}

}  // namespace zelgame
