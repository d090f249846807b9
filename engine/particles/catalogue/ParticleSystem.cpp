/*
 * Runs a set of emitters that share one vertex buffer and draws them by layer. Init sizes the
 * buffer, and emitters come from XML through Load or from parameters through AddEmiter; both ways
 * end in AddEmiterForVector. An emitter's id is its index in m_slots, while m_drawList holds the
 * ids in drawing order. Update must run before a new emitter can be drawn: it packs the vertices
 * of the emitters one after another into the buffer, and Render or RenderEmiter then draws each
 * one's range. The system owns its emitters and deletes them when they finish, on DeleteEmiter and
 * on Clear.
 */
#include "particles/catalogue/ParticleSystem.h"

#include <algorithm>

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "particles/catalogue/BaseParamInitEmiter.h"
#include "particles/catalogue/ParticleEmiterStateManager.h"
#include "render/BaseRenderSystem.h"

namespace zelgame {

namespace {
const wchar_t kSource[] = L"..\\Game\\Source\\Particle\\ParticleSystem";
// A buffer larger than this is refused rather than sized by a wrapped product.
const long long kMaxBufferBytes = 0x3FFFFFFF;
// A particle takes six vertices, two triangles of a triangle list. The buffer size, the room left
// in Update and the range check in DrawEmiter all rest on this 6.
const int kParticleBytes = 6 * static_cast<int>(sizeof(SVertexParticle));
}  // namespace

CParticleSystem::CParticleSystem() : CBaseGeometryObject(0) {}

CParticleSystem::~CParticleSystem() { CParticleSystem::Release(0); }

// Null both for an id out of range and for a free slot, so callers need only one test.
CBaseEmiterParticle* CParticleSystem::GetEmiter(int id) const {
  return id >= 0 && static_cast<size_t>(id) < m_slots.size() ? m_slots[id].emiter : nullptr;
}

// Releases everything first, emitters included, so it has to run before any are added. A negative
// count becomes 0. On failure m_maxCount is 0, which leaves Update no room to hand out.
int CParticleSystem::Init(int maxCount) {
  Release(0);
  m_maxCount = maxCount < 0 ? 0 : maxCount;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // Widened before the multiplication: an int product could wrap to a small positive number and
  // pass the limit below.
  const long long bytes = static_cast<long long>(m_maxCount) * kParticleBytes;
  if (!render || bytes > kMaxBufferBytes ||
      render->CreateVertexBuffer(static_cast<unsigned>(bytes), sizeof(SVertexParticle), zelcore::D3D_USAGE_DEFAULT,
                                 0x142, nullptr, m_buffer) < 0) {
    m_maxCount = 0;
    return ZEL_FAIL(0, "", kSource, L"Create vertex buffer for particle.");
  }
  m_declaration = render->GetDeclarationID(L"XYZDiffuseTex1");
  return 1;
}

// Init comes before the children are read, since it releases the emitters already present. The
// result of LoadEmiter is not checked: a child whose tag is no registered type, or whose emitter
// fails to load, is skipped and the system still loads.
HRESULT CParticleSystem::Load(TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  Release(0);
  if (!CGlobalParticleEmiterStateManagerGetInstance() || LoadProperty(element, flags) < 0) return E_FAIL;
  const zelxml::TiXmlAttribute* maxCount = element->FindAttributeUpper("MaxCount");
  if (!maxCount) return ZEL_FAIL(E_FAIL, "", kSource, L"ParticleSys. No find attribute MaxCount Name = %ls", GetName());
  const int count = maxCount->IntValue();
  if (!Init(count < 1 ? 0 : count)) return ZEL_FAIL(E_FAIL, "", kSource, L"ParticleSys. Init.");
  for (const zelxml::TiXmlElement* child = element->IterateChildrenElement(nullptr); child;
       child = element->IterateChildrenElement(child))
    LoadEmiter(child, path);
  return 0;
}

// The tag of the element is itself the registered type name of the emitter. Until
// AddEmiterForVector takes it over, the emitter belongs to this method, hence the delete on
// failure.
int CParticleSystem::LoadEmiter(const zelxml::TiXmlElement* element, const wchar_t* path) {
  CParticleEmiterStateManager* catalogue = CGlobalParticleEmiterStateManagerGetInstance();
  if (!element || !catalogue) return 0;
  const wchar_t* tag = element->ValueUnicode();
  CBaseEmiterParticle* emiter = tag ? catalogue->NewEmiter(tag) : nullptr;
  if (!emiter) return 0;
  if (!emiter->Load(element, this, path)) {
    delete emiter;
    return 0;
  }
  AddEmiterForVector(emiter, emiter->GetLayer());
  return 1;
}

// Returns the id of the new emitter, or -1 on failure. As in LoadEmiter, an emitter that fails to
// initialise is in no slot yet and is deleted here.
int CParticleSystem::AddEmiter(CBaseParamInitEmiter* params, float layer) {
  CParticleEmiterStateManager* catalogue = CGlobalParticleEmiterStateManagerGetInstance();
  if (!catalogue || !params) return -1;
  CBaseEmiterParticle* emiter = catalogue->NewEmiter(params->classType);
  if (!emiter) return ZEL_FAIL(-1, "", kSource, L"No register emiter name class %ls", params->classType.c_str());
  if (!emiter->Init(params, this, layer)) {
    delete emiter;
    return -1;
  }
  return AddEmiterForVector(emiter, layer);
}

// Takes ownership of the emitter and gives it the lowest free slot, so the ids of the others do
// not change: with slots 0 and 2 in use the new id is 1.
int CParticleSystem::AddEmiterForVector(CBaseEmiterParticle* emiter, float layer) {
  int id = 0;
  while (static_cast<size_t>(id) < m_slots.size() && m_slots[id].emiter) ++id;
  if (static_cast<size_t>(id) == m_slots.size()) m_slots.push_back(SSlot());
  m_slots[id].emiter = emiter;
  // Not drawable until the next Update raises the flag, because its vertices are not in the buffer
  // yet.
  m_slots[id].drawable = 0;
  // UpdateTempMatrix reaches only the emitters present when it runs, so a new one is given the
  // current matrix here.
  emiter->SetWorldMatrix(GetDrawMatrix());
  // Finds the first emitter of a higher layer and inserts before it, which keeps the list sorted
  // and equal layers in the order they were added. Adding layer 1 to layers 0, 1, 3 gives 0, 1, 1,
  // 3 with the new one third.
  auto at = std::find_if(m_drawList.begin(), m_drawList.end(), [&](int other) {
    const CBaseEmiterParticle* e = GetEmiter(other);
    return e && e->GetLayer() > layer;
  });
  m_drawList.insert(at, id);
  return id;
}

void CParticleSystem::DeleteRenderEmiters(int id) {
  m_drawList.erase(std::remove(m_drawList.begin(), m_drawList.end(), id), m_drawList.end());
}

// Only free slots at the end may go, as removing one in the middle would shift the ids after it.
// If slots 0 and 2 are in use and 2 is deleted, both 2 and 1 are dropped and one slot remains.
void CParticleSystem::DropTrailingSlots() {
  while (!m_slots.empty() && !m_slots.back().emiter) m_slots.pop_back();
}

int CParticleSystem::DeleteEmiter(int id) {
  // AddEmiter returns -1 on failure, so deleting such an id counts as done. A free slot within
  // range also gives 1.
  if (id == -1) return 1;
  if (id < 0 || static_cast<size_t>(id) >= m_slots.size()) return ZEL_FAIL(0, "", kSource, L"Invalid ID emiter.");
  delete m_slots[id].emiter;
  m_slots[id].emiter = nullptr;
  DeleteRenderEmiters(id);
  DropTrailingSlots();
  return 1;
}

void CParticleSystem::Clear() {
  for (SSlot& slot : m_slots) delete slot.emiter;
  m_slots.clear();
  m_drawList.clear();
  m_written = 0;
}

// Emitters go first, then the textures and the buffer they were drawn with. The maximum count
// falls to 0, so Init or Load is needed before particles can be written again.
HRESULT CParticleSystem::Release(int mode) {
  Clear();
  for (auto& texture : m_textures) texture.second.Release(mode);
  m_textures.clear();
  m_buffer.Release(mode);
  m_maxCount = 0;
  m_alpha = 1;
  return CBaseGeometryObject::Release(mode);
}

// Gives each emitter the part of the buffer that starts where the previous one stopped. m_written
// counts vertices and capacity counts particles. With a maximum of 100, a first emitter that
// writes 240 vertices has used 40 particles, so a second one asking for 80 gets 60. Earlier slots
// are served first, whatever their layer.
HRESULT CParticleSystem::Update(float frameTime, CMouseCursor*) {
  m_written = 0;
  bool deleted = false;
  for (SSlot& slot : m_slots) {
    // Raised again on each update, which ends the hiding that RenderEmiter can set.
    slot.drawable = 1;
    if (!slot.emiter) continue;
    long long capacity = slot.emiter->GetMaxCount();
    const long long room = static_cast<long long>(m_maxCount) - m_written / 6;
    if (capacity > room) capacity = room;
    if (capacity < 0) capacity = 0;
    void* locked = nullptr;
    if (capacity > 0 &&
        !m_buffer.Lock(static_cast<unsigned>(m_written * sizeof(SVertexParticle)),
                       static_cast<unsigned>(capacity * kParticleBytes), &locked, 0))
      return ZEL_FAIL(E_FAIL, "", kSource, L"Lock vertex buffer for particle.");
    // Called even when no room is left, then with capacity 0 and a null pointer, so an emitter's
    // Update must not write in that case. The count it returns is in vertices.
    const int count = slot.emiter->Update(frameTime, m_written, static_cast<int>(capacity),
                                          static_cast<SVertexParticle*>(locked));
    // Tested after the update, so the emitter's last step has already run. Only the slot is
    // emptied here; shrinking m_slots has to wait until the loop over it has ended.
    if (slot.emiter->IsFinished()) {
      delete slot.emiter;
      slot.emiter = nullptr;
      deleted = true;
    }
    if (capacity > 0 && !m_buffer.Unlock()) return ZEL_FAIL(E_FAIL, "", kSource, L"Unlock vertex buffer for particles.");
    m_written += count;
  }
  DropTrailingSlots();
  if (deleted) {
    // One pass removes the ids of all emitters deleted above. GetEmiter gives null for emptied
    // slots as well as for those just dropped from the end.
    m_drawList.erase(std::remove_if(m_drawList.begin(), m_drawList.end(), [&](int id) { return !GetEmiter(id); }),
                     m_drawList.end());
  }
  return 1;
}

// Does not test the render system for null; both callers do so first.
void CParticleSystem::BindStream() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  const zelmath::Mat4<float> world = GetDrawMatrix();
  render->SetTransform(zelcore::ZEL_TS_WORLD, &world);
  render->BindDeclaration(m_declaration);
  render->SetVertexBuffer(0, m_buffer, 0);
}

// Needs a slot with an emitter. False means a failed draw call only; an emitter with nothing to
// draw, or with a range outside the buffer, is passed over and counts as drawn.
bool CParticleSystem::DrawEmiter(SSlot& slot) {
  CBaseEmiterParticle* e = slot.emiter;
  if (e->IsDrawnAlone()) {
    e->RenderExclusive();
    return true;
  }
  const long long first = e->GetFirstVertex();
  const long long triangles = e->GetTriangles();
  // With a maximum of 100 the buffer holds 600 vertices: a first vertex of 240 with 120 triangles
  // ends exactly at 600 and is drawn, 121 triangles would end at 603 and are not.
  if (first < 0 || triangles <= 0 || first + triangles * 3 > static_cast<long long>(m_maxCount) * 6) return true;
  e->SetRenderSettingsExclusive();
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  for (int k = 0; k < e->GetCountRenderPart(); ++k) {
    if (render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, static_cast<DWORD>(first), static_cast<DWORD>(triangles)) < 0)
      return false;
  }
  return true;
}

// Returns 0 without a render system and 1 otherwise, even when a failed draw call has ended the
// loop early.
HRESULT CParticleSystem::Render() {
  if (!zelcore::CGlobalRenderSystemGetInstance()) return 0;
  for (int id : m_drawList) {
    if (id < 0 || static_cast<size_t>(id) >= m_slots.size()) continue;
    // Bound anew for each emitter, so a draw does not depend on the transform or stream left by
    // the one before.
    BindStream();
    SSlot& slot = m_slots[id];
    if (!slot.emiter || !slot.drawable) continue;
    if (!DrawEmiter(slot)) {
      ZEL_LOG_ERROR("", kSource, L"Render particle.");
      break;
    }
  }
  return 1;
}

// Draws a single emitter out of turn. Passing drawable 0 keeps a following Render from drawing it
// a second time; the flag lasts until the next Update. An emitter already marked not drawable is
// not drawn, and its flag is not changed either.
HRESULT CParticleSystem::RenderEmiter(int id, int drawable) {
  if (!zelcore::CGlobalRenderSystemGetInstance()) return 0;
  if (id < 0 || static_cast<size_t>(id) >= m_slots.size()) return E_FAIL;
  BindStream();
  SSlot& slot = m_slots[id];
  if (!slot.emiter || !slot.drawable) return 0;
  slot.drawable = drawable;
  if (!DrawEmiter(slot)) ZEL_LOG_ERROR("", kSource, L"Render particle.");
  return 0;
}

void CParticleSystem::Play(int clear) {
  for (int id : m_drawList)
    if (CBaseEmiterParticle* e = GetEmiter(id)) e->SetState(EMITER_START, clear);
}

// Modes 1 and 3 stop every emitter, other modes spare the infinite ones. Modes 0 and 1 pass 1 as
// the second argument of SetState, the rest pass 0. So mode 2 stops the finite emitters with 0,
// and an unknown mode acts like 2.
void CParticleSystem::Stop(int mode) {
  const bool all = mode == 1 || mode == 3;
  const int drop = mode == 0 || mode == 1 ? 1 : 0;
  for (int id : m_drawList) {
    CBaseEmiterParticle* e = GetEmiter(id);
    if (e && (all || !e->GetInfinite())) e->SetState(EMITER_STOP, drop);
  }
}

void CParticleSystem::SetAlpha(float alpha) {
  // Clamped to 0..1 before it is stored and handed on: 1.5 becomes 1 and -0.2 becomes 0.
  m_alpha = std::min(std::max(alpha, 0.0f), 1.0f);
  for (int id : m_drawList)
    if (CBaseEmiterParticle* e = GetEmiter(id)) e->SetAlpha(m_alpha);
}

float CParticleSystem::GetAlpha() const { return m_alpha; }

// Returns 0 only for an id out of range; a free slot within range is left alone and still gives 1.
// The direction, state and SetQualYParticleEmiter calls below answer the same way.
int CParticleSystem::SetEmiterPos(int id, const Vec3& position, int moveParticles) {
  if (id < 0 || static_cast<size_t>(id) >= m_slots.size()) return 0;
  if (CBaseEmiterParticle* e = m_slots[id].emiter) e->SetPosition(position, moveParticles);
  return 1;
}

int CParticleSystem::SetEmiterDirection(int id, const Vec3& direction) {
  if (id < 0 || static_cast<size_t>(id) >= m_slots.size()) return 0;
  if (CBaseEmiterParticle* e = m_slots[id].emiter) e->SetDirection(direction);
  return 1;
}

int CParticleSystem::SetEmiterState(int id, int mode, int clear) {
  if (id < 0 || static_cast<size_t>(id) >= m_slots.size()) return 0;
  if (CBaseEmiterParticle* e = m_slots[id].emiter) e->SetState(mode, clear);
  return 1;
}

int CParticleSystem::GetEmiterState(int id) {
  const CBaseEmiterParticle* e = GetEmiter(id);
  return e ? e->GetState() : 0;
}

int CParticleSystem::SetQualYParticleEmiter(int id) {
  if (id < 0 || static_cast<size_t>(id) >= m_slots.size()) return 0;
  if (CBaseEmiterParticle* e = m_slots[id].emiter) e->SetQualYParticleEmiter();
  return 1;
}

void CParticleSystem::AddTexture(zelcore::CTexture& texture) {
  const wchar_t* name = texture.GetFileName();
  if (!name || m_textures.count(name)) return;
  m_textures[name] = texture;
}

// A texture that fails to load is not stored, so a later call tries again.
void CParticleSystem::AddTexture(const wchar_t* file) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!file || !render || m_textures.count(file)) return;
  zelcore::CTexture texture;
  if (render->LoadTexture(file, texture, 0x10000, zelcore::D3D_USAGE_DEFAULT) >= 0 && !texture.Empty())
    m_textures[file] = texture;
}

// On a miss the texture is loaded straight into out and not remembered. Files asked for repeatedly
// should be put in the map with AddTexture first.
int CParticleSystem::GetTexture(const wchar_t* file, zelcore::CTexture& out) {
  if (!file) return 0;
  const auto found = m_textures.find(file);
  if (found != m_textures.end()) {
    out = found->second;
    return 1;
  }
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  return render && render->LoadTexture(file, out, 0x10000, zelcore::D3D_USAGE_DEFAULT) >= 0 && !out.Empty() ? 1 : 0;
}

void CParticleSystem::AddRenderSettings(const wchar_t* name) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!name || !render || m_renderSettings.count(name)) return;
  const int id = render->GetRenderSettingsID(name);
  // -1 marks an unknown name and is not stored, so GetRenderSettingsID asks the render system
  // again for it.
  if (id != -1) m_renderSettings[name] = id;
}

int CParticleSystem::GetRenderSettingsID(const wchar_t* name) {
  if (!name) return -1;
  const auto found = m_renderSettings.find(name);
  if (found != m_renderSettings.end()) return found->second;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  return render ? render->GetRenderSettingsID(name) : -1;
}

// The base class runs first, and the matrix handed to the emitters is read only after it.
void CParticleSystem::UpdateTempMatrix() {
  CBaseGeometryObject::UpdateTempMatrix();
  const zelmath::Mat4<float> matrix = GetDrawMatrix();
  for (SSlot& slot : m_slots)
    if (slot.emiter) slot.emiter->SetWorldMatrix(matrix);
}

void CParticleSystem::LoadTransformForMesh() {
  for (SSlot& slot : m_slots)
    if (slot.emiter) slot.emiter->LoadTransformForMesh();
  CBaseGeometryObject::LoadTransformForMesh();
}

}  // namespace zelgame
