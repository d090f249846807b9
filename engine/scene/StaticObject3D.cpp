/*
 * Holds one model handle and an optional mouse trigger, fills them from XML or by call, and draws
 * the model through the shared render system. A load first empties the object with Release, then
 * fills m_model, then sets placement and 2D mode, which depend on the loaded model. The draw
 * variants share one path: fetch the render system, stop for an invisible object, bind
 * m_drawMatrix when asked, hand m_model on. That matrix is also what the trigger follows for
 * picking and what the shadow draws shift for a moment. Release deletes the trigger too, so
 * LoadTriggerModel has to come after the model's load.
 */
#include "scene/StaticObject3D.h"

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "render/ColorMaterial.h"
#include "scene/OrthoPick.h"
#include "scene/TriggerMouse3D.h"
#include "scene/ZELFactory.h"

namespace zelgame {

static const wchar_t* const kSource = L"..\\Game\\Source\\GameObjects\\StaticObject3D";

namespace {

// Turns null into an empty string, because building a std::wstring from null or printing it with
// %ls is undefined.
const wchar_t* Text(const wchar_t* s) { return s ? s : L""; }

const zelxml::TiXmlAttribute* Find(TiXmlElement* element, const char* name) {
  return element->Attributes().FindUpper(name);
}


// The float attributes "x", "y" and "z" of a child element (0 for a missing one); false when
// there is no such child.
bool ChildVector(TiXmlElement* element, const char* child, zelmath::Vec3<float>& out) {
  // When the child is missing, `out` keeps its old value. A child with x="3" and z="1" but no y
  // gives (3, 0, 1).
  TiXmlElement* found = element->FirstChildElementUpper(child);
  if (!found) return false;
  float v[3] = {0, 0, 0};
  const char* names[3] = {"x", "y", "z"};
  for (int i = 0; i < 3; ++i) {
    if (const zelxml::TiXmlAttribute* a = Find(found, names[i])) v[i] = a->FloatValue();
  }
  out = zelmath::Vec3<float>(v[0], v[1], v[2]);
  return true;
}

}  // namespace

// ---- CBaseStaticObject ----

CBaseStaticObject::CBaseStaticObject(int object2D) : CBaseGeometryObject(object2D) {}

// Assignment does the copying. It starts by deleting m_trigger, which is already null here through
// its member initialiser.
CBaseStaticObject::CBaseStaticObject(const CBaseStaticObject& other)
    : CBaseGeometryObject(other.m_object2D) {
  *this = other;
}

// The self-check is needed: without it DeleteTrigger would destroy the very trigger that is about
// to be cloned. A source without a CTriggerMouse3D leaves this object with no trigger.
CBaseStaticObject& CBaseStaticObject::operator=(const CBaseStaticObject& other) {
  if (this == &other) return *this;
  CBaseGeometryObject::operator=(other);
  m_model = other.m_model;
  DeleteTrigger();
  // The copy gets a trigger of its own (commands and pick volume, no sounds or subscribers).
  if (const CTriggerMouse3D* trigger = dynamic_cast<const CTriggerMouse3D*>(other.m_trigger))
    m_trigger = ZELFactory::GetInst()->Clone(trigger);
  // The copied trigger has no place of its own yet: it follows this object from now on.
  if (m_trigger) m_trigger->SetWorldMatrix3D(m_drawMatrix);
  return *this;
}

CBaseStaticObject::~CBaseStaticObject() { DeleteTrigger(); }

// The pointer is cleared because this runs more than once in an object's life, for instance in
// Release and again in the destructor; the second delete then meets null.
void CBaseStaticObject::DeleteTrigger() {
  delete m_trigger;
  m_trigger = nullptr;
}

// The trigger is loaded with the same flags, but its result is dropped: the return value speaks
// for the model alone.
int CBaseStaticObject::Load(uint32_t flags) {
  if (m_trigger) m_trigger->Load(flags);
  return m_model.Load(flags);
}

int CBaseStaticObject::UnLoad(uint32_t flags) {
  if (m_trigger) m_trigger->UnLoad(flags);
  return m_model.UnLoad(flags);
}

// Limits the low end only: -0.5 is stored as 0, while 1.5 is passed on as it is.
void CBaseStaticObject::SetAlpha(float alpha) { m_model.SetAlphaAll(alpha < 0.0f ? 0.0f : alpha); }

float CBaseStaticObject::GetAlpha() const { return m_model.GetAlphaAll(); }

// Writes one entry at most, however large `count` is. With an empty model name, names[0] is still
// overwritten and the result is 0.
int CBaseStaticObject::GetModelsNames(zel_string* names, int count) {
  if (count <= 0 || !names) return 0;
  names[0] = m_model.GetNameModel();
  return names[0].empty() ? 0 : 1;
}

// The flag is kept even without a model, but the smoothing reaches only a model that is already
// there. That is why the load methods call this after LoadMesh and not before.
void CBaseStaticObject::SetRender2D(int render2D) {
  m_render2D = render2D;
  // Without a model there are no sub-meshes to set (and the mesh manager would log the
  // handle as invalid).
  if (!m_model.Empty()) m_model.SetAllTypeSmooth(render2D ? 8u : 4u);
}

CBaseTriggerObject* CBaseStaticObject::GetTrigger() const { return m_trigger; }

// UpdateSize works on the local copy, so the size is brought in line with the edges without
// touching the trigger.
zelmath::Rect2<float> CBaseStaticObject::GetRectTrigger(int space, int boxKind) const {
  if (!m_trigger) return zelmath::Rect2<float>();
  zelmath::Rect2<float> rect = m_trigger->GetRect(space, boxKind);
  rect.UpdateSize();
  return rect;
}

int CBaseStaticObject::Pick2D(int space, const zelmath::Vec2<float>& point) const {
  return m_trigger ? m_trigger->Pick2D(space, point) : 0;
}

// Without a trigger `height` is left as the caller passed it, so it means something only after a
// nonzero result.
int CBaseStaticObject::Pick3D(const Vec3& point, float& height) const {
  return m_trigger ? m_trigger->Pick3D(point, height) : 0;
}

// The base call has to come first because it rebuilds m_drawMatrix; in the other order the trigger
// would stay one placement behind the drawn model.
void CBaseStaticObject::UpdateTempMatrix() {
  CBaseGeometryObject::UpdateTempMatrix();
  if (m_trigger) m_trigger->SetWorldMatrix3D(m_drawMatrix);
}

// ---- CStaticObject3D ----

CStaticObject3D::CStaticObject3D() : CBaseStaticObject(0) {}

CStaticObject3D::CStaticObject3D(const CStaticObject3D& other) : CBaseStaticObject(0) { *this = other; }

// DeleteTrigger leaves null behind, so the base destructor's own call finds nothing more to
// delete.
CStaticObject3D::~CStaticObject3D() {
  m_model.Release(1);
  DeleteTrigger();
  CBaseGeometryObject::Release(0);
}

zelmath::AABBox3<float> CStaticObject3D::GetAABBoxPr() { return m_model.GetBox(); }

// Release runs before the element is checked, so a null element fails with the old model and
// trigger already gone. The local string is there because LoadElement takes its default file by
// non-const reference.
HRESULT CStaticObject3D::Load(TiXmlElement* element, const wchar_t* defaultFile, uint32_t flags) {
  Release(0);
  std::wstring file = Text(defaultFile);
  return LoadElement(element, file, flags);
}

// With an empty default file, a description that has NameModel but no FileName loads no model.
HRESULT CStaticObject3D::Load(TiXmlElement* element, uint32_t flags) {
  Release(0);
  std::wstring file;
  return LoadElement(element, file, flags);
}

// Tries up to two sources for the model: NameModel, looked up in FileName or else in the default
// file, then NumberModel if nothing was loaded. With FileName "a", NameModel "b" and NumberModel
// 2, model "b" is tried first and number 2 only after that fails. E_FAIL is returned for a null
// element alone; other failures are logged and the rest of the description is still applied.
HRESULT CStaticObject3D::LoadElement(TiXmlElement* element, std::wstring& defaultFile, uint32_t flags) {
  if (!element) {
    ZEL_LOG_ERROR("", kSource, L"Null xml elemnt.");
    return E_FAIL;
  }
  if (FAILED(LoadProperty(element, flags))) ZEL_LOG_ERROR("", kSource, L"Load baseobject xml.");
  // A description without fRender2D gets the 2D mode.
  int render2D = 1;
  const std::wstring file = Text(element->AttributeUpper(L"FileName"));
  const std::wstring name = Text(element->AttributeUpper(L"NameModel"));
  // -1 stands for "no number", so a NumberModel of -1 counts as absent too.
  int number = -1;
  if (const zelxml::TiXmlAttribute* a = Find(element, "NumberModel")) number = a->IntValue();
  if (const zelxml::TiXmlAttribute* a = Find(element, "fRender2D")) render2D = a->IntValue();

  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  bool loaded = false;
  if (render && !name.empty()) {
    if (!file.empty()) {
      loaded = SUCCEEDED(render->LoadMesh(file.c_str(), m_model, name.c_str(), flags));
      if (!loaded) ZEL_LOG_ERROR("", kSource, L"LoadModel. File : %ls NameModel = %ls.", file.c_str(), name.c_str());
    } else if (!defaultFile.empty()) {
      loaded = SUCCEEDED(render->LoadMesh(defaultFile.c_str(), m_model, name.c_str(), flags));
      if (loaded && (flags & MODEL_LOAD_PLACEMENT)) {
        // In this matrix row 3 (m30 to m32) is taken as the position and row 1 (m10 to m12) as the
        // direction.
        const Mat4& t = m_model.GetTransform();
        SetPosition3D(Vec3(t.m30, t.m31, t.m32));
        SetDirection3D(Vec3(t.m10, t.m11, t.m12));
      }
      if (!loaded)
        ZEL_LOG_ERROR("", kSource, L"LoadModel. File : %ls NameModel = %ls.", defaultFile.c_str(), name.c_str());
    }
  }
  // The number is looked up only in the element's own FileName; the default file serves names
  // alone.
  if (render && !loaded && number != -1 && !file.empty()) {
    loaded = SUCCEEDED(render->LoadMesh(file.c_str(), m_model, number, flags));
    if (!loaded) ZEL_LOG_ERROR("", kSource, L"LoadModel. File : %ls NumberModel = %i.", file.c_str(), number);
  }

  Vec3 v;
  // The 2D child wins: when both are present, Position3D is ignored, and the same goes for the
  // directions below. With neither, that part of the placement is not changed here.
  if (ChildVector(element, "Position2D", v)) {
    SetPosition(v, 1);
  } else if (ChildVector(element, "Position3D", v)) {
    SetPosition3D(v);
  }
  if (ChildVector(element, "Direction2D", v)) {
    SetDirection(v, 1);
  } else if (ChildVector(element, "Direction3D", v)) {
    SetDirection3D(v);
  }
  // Runs after the position and direction children, so with the placement flag the model's own
  // transform is the last one applied.
  if (flags & MODEL_LOAD_PLACEMENT) SetLocationMatrix3D(m_model.GetTransform());
  // Comes after the model load so that the smoothing reaches its sub-meshes; SavePos follows once
  // the placement is complete.
  SetRender2D(render2D);
  SavePos();
  return 0;
}

// Tests a single bit: flags 0x9 place the object by the model's transform, flags 0x1 leave its
// placement alone.
void CStaticObject3D::Placed(uint32_t flags) {
  if (!(flags & MODEL_LOAD_PLACEMENT)) return;
  SetLocationMatrix3D(m_model.GetTransform());
  SavePos();
}

// The render system is checked before Release, so without one the object keeps its model and
// trigger. Once Release has run, a failed LoadMesh leaves the object without either. Success
// switches to 2D mode, so a caller who wants the 3D path must call SetRender2D(0) afterwards.
int CStaticObject3D::LoadModel(const wchar_t* file, const wchar_t* model, uint32_t flags) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) {
    ZEL_LOG_ERROR("", kSource, L"Null memory\n");
    return 0;
  }
  Release(0);
  if (FAILED(render->LoadMesh(Text(file), m_model, Text(model), flags))) {
    ZEL_LOG_ERROR("", kSource, L"LoadModel. File : %ls NameModel = %ls.", Text(file), Text(model));
    return 0;
  }
  Placed(flags);
  SetRender2D(1);
  return 1;
}

// Same order and same outcome as the form by name, with the model picked by its number.
int CStaticObject3D::LoadModel(const wchar_t* file, int number, uint32_t flags) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) {
    ZEL_LOG_ERROR("", kSource, L"Null memory\n");
    return 0;
  }
  Release(0);
  if (FAILED(render->LoadMesh(Text(file), m_model, number, flags))) {
    ZEL_LOG_ERROR("", kSource, L"LoadModel. File : %ls NumberModel = %i.", Text(file), number);
    return 0;
  }
  Placed(flags);
  SetRender2D(1);
  return 1;
}

// The new trigger is attached before it is loaded, so after a failure GetTrigger still returns an
// object; judge success by the result, not by that pointer.
int CStaticObject3D::LoadTriggerModel(const wchar_t* file, const wchar_t* model, uint32_t flags) {
  DeleteTrigger();
  CTriggerMouse3D* trigger = new CTriggerMouse3D();
  m_trigger = trigger;
  if (trigger->LoadModel(file, model, flags) != 1)
    return ZEL_FAIL(0, "", kSource, L"Load trigger file %ls name model = %ls", Text(file), Text(model));
  // Gives the trigger its place at once; otherwise it would wait for the next UpdateTempMatrix.
  trigger->SetWorldMatrix3D(m_drawMatrix);
  return 1;
}

// Follows the form by name, including the trigger that stays attached on failure.
int CStaticObject3D::LoadTriggerModel(const wchar_t* file, int number, uint32_t flags) {
  DeleteTrigger();
  CTriggerMouse3D* trigger = new CTriggerMouse3D();
  m_trigger = trigger;
  if (trigger->LoadModel(file, number, flags) != 1)
    return ZEL_FAIL(0, "", kSource, L"Load trigger file %ls number model = %i", Text(file), number);
  trigger->SetWorldMatrix3D(m_drawMatrix);
  return 1;
}

HRESULT CStaticObject3D::Update(float frameTime, CMouseCursor* cursor) {
  if (m_trigger) m_trigger->Update(frameTime, cursor);
  return 0;
}

// `mode` goes to the model handle only; the geometry part is reset with 0 whatever the caller
// passes.
HRESULT CStaticObject3D::Release(int mode) {
  m_model.Release(mode);
  DeleteTrigger();
  CBaseGeometryObject::Release(0);
  return 0;
}

// Without a model the base's reset is the whole effect. Unlike Placed, this takes the model's
// transform without asking for a flag.
void CStaticObject3D::LoadTransformForMesh() {
  CBaseGeometryObject::LoadTransformForMesh();
  if (m_model.Empty()) return;
  SetLocationMatrix3D(m_model.GetTransform());
  SavePos();
}

int CStaticObject3D::InRect(zelmath::Rect2<float> rect) { return BoxInRect(GetAABBox(1), rect); }

// ---- drawing ----

void CStaticObject3D::BindTransform() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return;
  // Both branches pass the same matrix; only the route through the render system differs.
  if (m_render2D) {
    render->SetTransform3DWorld2D(&m_drawMatrix, 1);
  } else {
    render->SetTransform(zelcore::ZEL_TS_WORLD, &m_drawMatrix);
  }
}

// The render system is tested before visibility, so an invisible object also reports E_FAIL when
// there is none.
HRESULT CStaticObject3D::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) {
    ZEL_LOG_ERROR("", kSource, L"Null memory\n");
    return E_FAIL;
  }
  if (!GetVisible()) return 0;
  BindTransform();
  return render->RenderMesh(m_model, 0);
}

// With bind 0 the model is drawn under whatever world transform is current, so the caller must
// have set one, for example when drawing the same object several times in a row.
HRESULT CStaticObject3D::RenderEx(int s1, int s2, int s3, int s4, int s5, int bind) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) {
    ZEL_LOG_ERROR("", kSource, L"Null memory\n");
    return E_FAIL;
  }
  if (!GetVisible()) return 0;
  if (bind) BindTransform();
  return render->RenderMeshEx(m_model, s1, s2, s3, s4, s5);
}

void CStaticObject3D::RenderExclusive(float alpha, SRGBColor colour, int renderSettings) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return;
  zelcore::SColorMaterial material;
  // The colour's own alpha is replaced by the parameter: (1, 0, 0, 0.2) with alpha 0.5 becomes (1,
  // 0, 0, 0.5).
  material.Diffuse = material.Ambient = material.Specular = SRGBColor(colour.r, colour.g, colour.b, alpha);
  material.Emissive = SRGBColor(0, 0, 0, 0);
  material.Power = 0.0f;
  render->SetMaterial(&material);
  render->BindRenderSettings(renderSettings, 0, 0, 1, false);
  // Visibility is first tested in here, so the material and settings above are applied even for an
  // invisible object. The last argument binds the draw matrix.
  RenderEx(0, 1, 0, 1, 1, 1);
}

// The common gate of the overlay, shadow, colour and truncate variants. Binding comes after both
// tests, so a call that gets null has not changed the world transform.
zelcore::CBaseRenderSystem* CStaticObject3D::Drawing(bool bind) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render || !GetVisible()) return nullptr;
  if (bind) BindTransform();
  return render;
}

void CStaticObject3D::RenderAsOverlay(float alpha) {
  if (zelcore::CBaseRenderSystem* r = Drawing(true)) r->RenderAsOverlay(m_model, alpha);
}

void CStaticObject3D::RenderAsOverlay(float alpha, const SRGBColor& colour) {
  if (zelcore::CBaseRenderSystem* r = Drawing(true)) r->RenderAsOverlay(m_model, alpha, colour);
}

// As in the other Ex forms, s1 to s5 are passed through in order, and `bind` decides only whether
// the draw matrix is set first.
void CStaticObject3D::RenderAsOverlayEx(float alpha, int s1, int s2, int s3, int s4, int s5, int bind) {
  if (zelcore::CBaseRenderSystem* r = Drawing(bind != 0)) r->RenderAsOverlayEx(m_model, alpha, s1, s2, s3, s4, s5);
}

void CStaticObject3D::RenderAsOverlayEx(float alpha, const SRGBColor& colour, int s1, int s2, int s3, int s4, int s5,
                                        int bind) {
  if (zelcore::CBaseRenderSystem* r = Drawing(bind != 0))
    r->RenderAsOverlayEx(m_model, alpha, colour, s1, s2, s3, s4, s5);
}

void CStaticObject3D::RenderAsOverlayZ(float alpha) {
  if (zelcore::CBaseRenderSystem* r = Drawing(true)) r->RenderAsOverlayZ(m_model, alpha);
}

void CStaticObject3D::RenderAsOverlayZ(float alpha, const SRGBColor& colour) {
  if (zelcore::CBaseRenderSystem* r = Drawing(true)) r->RenderAsOverlayZ(m_model, alpha, colour);
}

void CStaticObject3D::RenderAsOverlayZEx(float alpha, int s1, int s2, int s3, int s4, int s5, int bind) {
  if (zelcore::CBaseRenderSystem* r = Drawing(bind != 0)) r->RenderAsOverlayZEx(m_model, alpha, s1, s2, s3, s4, s5);
}

void CStaticObject3D::RenderAsOverlayZEx(float alpha, const SRGBColor& colour, int s1, int s2, int s3, int s4,
                                         int s5, int bind) {
  if (zelcore::CBaseRenderSystem* r = Drawing(bind != 0))
    r->RenderAsOverlayZEx(m_model, alpha, colour, s1, s2, s3, s4, s5);
}

// Uses opaque black as the shadow colour; `alpha` is handed on separately.
void CStaticObject3D::RenderShadow(float dx, float dz, float alpha) {
  RenderShadow(dx, dz, alpha, SRGBColor(0, 0, 0, 1));
}

void CStaticObject3D::RenderShadow(float dx, float dz, float alpha, const SRGBColor& colour) {
  Shadowed(dx, dz, true, [&](zelcore::CBaseRenderSystem& r) { r.RenderShadow(m_model, alpha, colour); });
}

void CStaticObject3D::RenderShadowEx(float dx, float dz, float alpha, int s1, int s2, int s3, int s4, int s5,
                                     int bind) {
  (void)bind;
  // Passes 1 so that the shifted matrix is really bound.
  RenderShadowEx(dx, dz, alpha, SRGBColor(0, 0, 0, 1), s1, s2, s3, s4, s5, 1);
}

// With bind 0 the shift stays in m_drawMatrix and does not reach the render system, so the shadow
// appears under the transform the caller has bound.
void CStaticObject3D::RenderShadowEx(float dx, float dz, float alpha, const SRGBColor& colour, int s1, int s2,
                                     int s3, int s4, int s5, int bind) {
  Shadowed(dx, dz, bind != 0,
           [&](zelcore::CBaseRenderSystem& r) { r.RenderShadowEx(m_model, alpha, colour, s1, s2, s3, s4, s5); });
}

// Changes m_drawMatrix itself because BindTransform reads it from there. An object at (10, 2, 5)
// with dx 1 and dz -1 draws its shadow at (11, 1.75, 4) and is back at (10, 2, 5) afterwards. The
// trigger is not told, so picking stays with the object.
template <typename F>
void CStaticObject3D::Shadowed(float dx, float dz, bool bind, F draw) {
  if (!zelcore::CGlobalRenderSystemGetInstance()) return;
  // The shadow lies a little below the object, moved on the ground; the draw matrix is put
  // back whether or not anything was drawn.
  const Mat4 saved = m_drawMatrix;
  m_drawMatrix.m30 += dx;
  m_drawMatrix.m31 -= 0.25f;
  m_drawMatrix.m32 += dz;
  if (zelcore::CBaseRenderSystem* r = Drawing(bind)) draw(*r);
  m_drawMatrix = saved;
}

void CStaticObject3D::RenderColor(const SRGBColor& colour) {
  if (zelcore::CBaseRenderSystem* r = Drawing(true)) r->RenderColor(m_model, colour);
}

// Passes `alpha` beside the colour, without merging the two here.
void CStaticObject3D::RenderColor(float alpha, const SRGBColor& colour) {
  if (zelcore::CBaseRenderSystem* r = Drawing(true)) r->RenderColor(m_model, alpha, colour);
}

void CStaticObject3D::RenderColorEx(const SRGBColor& colour, int s1, int s2, int s3, int s4, int s5, int bind) {
  if (zelcore::CBaseRenderSystem* r = Drawing(bind != 0)) r->RenderColorEx(m_model, colour, s1, s2, s3, s4, s5);
}

void CStaticObject3D::RenderColorEx(float alpha, const SRGBColor& colour, int s1, int s2, int s3, int s4, int s5,
                                    int bind) {
  if (zelcore::CBaseRenderSystem* r = Drawing(bind != 0))
    r->RenderColorEx(m_model, alpha, colour, s1, s2, s3, s4, s5);
}

void CStaticObject3D::RenderTruncateTexture() {
  if (zelcore::CBaseRenderSystem* r = Drawing(true)) r->RenderTruncateTexture(m_model);
}

void CStaticObject3D::RenderTruncateDiffuse() {
  if (zelcore::CBaseRenderSystem* r = Drawing(true)) r->RenderTruncateDiffuse(m_model);
}

// With bind 0 a world transform must already be set, as for RenderEx.
void CStaticObject3D::RenderTruncateTextureEx(int s1, int s2, int s3, int s4, int s5, int bind) {
  if (zelcore::CBaseRenderSystem* r = Drawing(bind != 0)) r->RenderTruncateTextureEx(m_model, s1, s2, s3, s4, s5);
}

void CStaticObject3D::RenderTruncateDiffuseEx(int s1, int s2, int s3, int s4, int s5, int bind) {
  if (zelcore::CBaseRenderSystem* r = Drawing(bind != 0)) r->RenderTruncateDiffuseEx(m_model, s1, s2, s3, s4, s5);
}

}  // namespace zelgame
