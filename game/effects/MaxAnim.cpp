// The exported-animation object: its properties, state machine, clock, pose and drawing. The
// files are read in MaxAnimFiles.cpp, the controller curves in MaxAnimControllers.cpp.
#include "effects/MaxAnim.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "mesh/SubMesh.h"
#include "render/BaseRenderSystem.h"
#include "scene/MatrixRoutines.h"
#include "scene/StaticObject3D.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\MaxAnim";

namespace {

// Bytes from one vertex to the next. PoseVertices writes the first 12 of them, three floats of
// position, and leaves the rest as they are.
const uint32_t kVertexStride = 24;

// A weighted sum for scalars and vectors alike; Update and PoseVertices pass s as 1 - t, so 2 and
// 6 at t 0.25 give 3.
template <typename T>
T Blend(const T& a, const T& b, float s, float t) {
  return a * s + b * t;
}

}  // namespace

CMaxAnim::CMaxAnim() : zelgame::CBaseGeometryObject(0) {}

CMaxAnim::~CMaxAnim() { CMaxAnim::Release(0); }

// The copy is finished before the old model is replaced, so a failed allocation keeps the old one,
// and passing this object's own model works too.
void CMaxAnim::SetModel(const zelgame::CStaticObject3D* model) {
  if (!model) return;
  std::unique_ptr<zelgame::CStaticObject3D> copy(new (std::nothrow) zelgame::CStaticObject3D());
  if (!copy) return;
  *copy = *model;
  copy->SetRender2D(0);
  m_model = std::move(copy);
  // A new model may fit or fail anew, so a mismatch may be logged once more.
  m_vertexMismatchLogged = false;
  // Hands the new model this object's world matrix; without it the model would keep the one it was
  // copied with until the next rebuild.
  UpdateTempMatrix();
}

// The controller keys are not copied, because their values are already sampled into the shared
// frames. Object alpha, clock and state start at their defaults.
std::unique_ptr<CMaxAnim> CMaxAnim::Instance() const {
  std::unique_ptr<CMaxAnim> copy(new (std::nothrow) CMaxAnim());
  if (!copy) return nullptr;
  copy->m_frames = m_frames;
  copy->m_frameRate = m_frameRate;
  copy->m_ticksPerFrame = m_ticksPerFrame;
  copy->m_duration = m_duration;
  copy->m_textureOffsetAnimated = m_textureOffsetAnimated;
  copy->m_verticesAnimated = m_verticesAnimated;
  copy->m_speed = m_speed;
  copy->m_rotate = m_rotate;
  copy->m_alwaysVisible = m_alwaysVisible;
  copy->m_overlayAlpha = m_overlayAlpha;
  copy->m_overlayWithNormal = m_overlayWithNormal;
  copy->SetModel(m_model.get());
  // Posed vertices are written into the mesh's vertex buffers: each instance needs its own.
  if (m_verticesAnimated && m_model && copy->m_model) {
    copy->m_model->GetMesh().Clone(m_model->GetMesh(),
                                   zelcore::MESH_CLONE_OWN_VERTICES | zelcore::MESH_CLONE_KEEP_ALPHA);
  }
  // Comes after the mesh clone: with AlwaysVisible, Stop poses the first frame, and that may write
  // vertices, which must go into the copy's own buffers.
  copy->Stop();
  return copy;
}

const std::vector<SMaxAnimFrame>& CMaxAnim::GetFrames() const {
  // Gives callers a valid empty list when nothing is loaded, so they need no null check.
  static const std::vector<SMaxAnimFrame> kNone;
  return m_frames ? *m_frames : kNone;
}

// Copy on write: a block that other instances also hold is duplicated first, so loading here
// cannot change their frames. Fetch the reference again after a call that may detach the block.
std::vector<SMaxAnimFrame>& CMaxAnim::EditFrames() {
  if (!m_frames) {
    m_frames = std::make_shared<std::vector<SMaxAnimFrame>>();
  } else if (m_frames.use_count() > 1) {
    m_frames = std::make_shared<std::vector<SMaxAnimFrame>>(*m_frames);
  }
  return *m_frames;
}

void CMaxAnim::SetSpeed(float speed) {
  // A NaN fails the comparison and is ignored like a negative speed. Zero is accepted and freezes
  // the clock.
  if (speed >= 0.0f) m_speed = speed;
}

void CMaxAnim::Play() {
  m_state = STATE_PLAY_ONCE;
  m_time = 0.0f;
  // A step of zero seconds moves no time but poses the model, so the old pose is not drawn for a
  // frame.
  Update(0.0f, nullptr);
}

void CMaxAnim::PlayLoop() {
  m_state = STATE_LOOP;
  m_time = 0.0f;
  Update(0.0f, nullptr);
}

void CMaxAnim::Stop() {
  if (m_alwaysVisible) {
    // Update does nothing in the finished state, so the object has to count as playing while the
    // first frame is applied.
    m_state = STATE_PLAY_ONCE;
    m_time = 0.0f;
    Update(0.0f, nullptr);
  }
  m_state = STATE_FINISHED;
}

zelmath::AABBox3<float> CMaxAnim::GetAABBoxPr() {
  zelmath::AABBox3<float> box = zelgame::CBaseGeometryObject::GetAABBoxPr();
  if (m_model) zelmath::JoinAABBox(box, m_model->GetAABBox(2));
  return box;
}

zelmath::AABBox3<float> CMaxAnim::GetAABBox(int space) {
  // Takes the base class's box rather than this class's GetAABBoxPr, which already includes the
  // model; the model's box is joined below in the space asked for.
  zelmath::AABBox3<float> box = zelgame::CBaseGeometryObject::GetAABBoxPr();
  // Space 0 stays untransformed, 2 uses the location matrix and other values use the temp matrix.
  // An empty box is not transformed, as it has no corners to move.
  if (!box.IsEmpty() && space != 0) {
    const Mat4 m = space == 2 ? GetLocationMatrix3D() : GetTempMatrix3D();
    zelmath::AABBox3<float> moved;
    zelmath::TransformAABBox(moved, box, m);
    box = moved;
  }
  if (m_model) zelmath::JoinAABBox(box, m_model->GetAABBox(space));
  return box;
}

int CMaxAnim::Load(uint32_t flags) { return m_model ? m_model->Load(flags) : 1; }

int CMaxAnim::UnLoad(uint32_t flags) { return m_model ? m_model->UnLoad(flags) : 1; }

HRESULT CMaxAnim::Load(zelxml::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"CMaxAnim::Load. Null xml element.");
  // Drops the model, frames and keys but not the settings, so an attribute missing from the Anim
  // element keeps the value the object already had.
  Release(0);

  if (const wchar_t* name = element->AttributeUpper(L"NameModel")) {
    const wchar_t* file = element->AttributeUpper(L"FileModel");
    if (!file) file = path ? path : L"";
    // The name goes on whole, however long: a cut name could find another model of the file.
    m_model.reset(new (std::nothrow) zelgame::CStaticObject3D());
    // A model that does not load is no failure of the whole load: the animation is still read, and
    // Update then runs the clock, alpha and offsets without a model.
    if (m_model && !m_model->LoadModel(file, name, flags | 0x1 | 0x8)) m_model.reset();
    if (m_model) m_model->SetRender2D(0);
  }

  if (const zelxml::TiXmlElement* anim = element->FirstChildElementUpper("Anim")) {
    const zelxml::TiXmlAttributeSet& attributes = anim->Attributes();
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Speed")) SetSpeed(a->FloatValue());
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Rotate")) m_rotate = a->IntValue();
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("AlwaysVisible")) m_alwaysVisible = a->IntValue();
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("OverlayAlpha")) m_overlayAlpha = a->FloatValue();
    if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("OverlayWithNormal"))
      m_overlayWithNormal = a->IntValue();
    const wchar_t* fileAnim = anim->AttributeUpper(L"FileAnim");
    const wchar_t* nameAnim = anim->AttributeUpper(L"NameAnim");
    // Must follow the model, since vertex controllers take their rest positions from its mesh. On
    // failure the model stays loaded.
    if (!LoadAnimation(fileAnim ? fileAnim : L"", nameAnim ? nameAnim : L"")) return E_FAIL;
  }
  SavePos();
  return 0;
}

HRESULT CMaxAnim::Render() {
  if (!IsUpdateForPriority() || (m_state == STATE_FINISHED && !m_alwaysVisible)) return 0;
  if (!m_model) return 0;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  const bool moveTexture = m_textureOffsetAnimated && render;
  if (moveTexture) {
    Mat4 texture;
    // The 2D offset goes into row 2 of an otherwise plain identity matrix.
    texture.m20 = m_offsetU;
    texture.m21 = m_offsetV;
    render->SetTransform(zelcore::ZEL_TS_TEXTURE0, &texture);
    render->SetEnableTransformTexture(0, 1);
  }
  // Above this threshold the model is drawn as an overlay, with the plain drawing under it only if
  // OverlayWithNormal is set. Frame alpha 0.5, object alpha 0.8 and overlay alpha 0.5 give a
  // factor of 0.2.
  if (m_overlayAlpha > 0.01f) {
    if (m_overlayWithNormal) m_model->Render();
    const float factor = m_frameAlpha * m_alpha * m_overlayAlpha;
    if (render && render->GetGlobalZEnable())
      m_model->RenderAsOverlayZ(factor);
    else
      m_model->RenderAsOverlay(factor);
  } else {
    m_model->Render();
  }
  if (moveTexture) {
    // Puts stage 0 back, or the next objects drawn would have their textures shifted as well.
    const Mat4 identity;
    render->SetTransform(zelcore::ZEL_TS_TEXTURE0, &identity);
    render->SetEnableTransformTexture(0, 0);
  }
  return 0;
}

void CMaxAnim::RenderTruncateTexture() {
  if (m_state == STATE_FINISHED && !m_alwaysVisible) return;
  if (m_model) m_model->RenderTruncateTexture();
}

HRESULT CMaxAnim::Update(float frameTime, zelgame::CMouseCursor*) {
  if (!IsUpdateForPriority() || m_state == STATE_FINISHED) return 0;
  m_time += m_speed * frameTime;
  if (m_time >= m_duration) {
    if (m_state == STATE_PLAY_ONCE) {
      // Playing once ends with the clock at 0, and the code below still runs, so the model
      // finishes in the pose of the first frame and not the last.
      m_time = 0.0f;
      m_state = STATE_FINISHED;
    } else if (m_duration > 0.0f && std::isfinite(m_time)) {
      // One remainder however long the frame was, never a loop of subtractions.
      m_time = std::fmod(m_time, m_duration);
    } else {
      // Reached when looping with a duration of 0 or less, or with an infinite time, for which
      // fmod has no usable result.
      m_time = 0.0f;
    }
  }
  const std::vector<SMaxAnimFrame>& frames = GetFrames();
  if (frames.empty()) return 0;

  // The two frames around the time; the last pair holds past the end, and a single frame
  // poses alone.
  const size_t count = frames.size();
  const float rate = static_cast<float>(m_frameRate);
  // The small step back puts a time that falls on a frame at the end of the pair before it. At
  // rate 30, time 0.1 gives 2.999, so i is 2 and t about 1, which is frame 3; time 0.05 gives i 1
  // and t 0.5.
  const float position = rate * m_time - 0.001f;
  size_t i = 0;
  // Limited while still a float, because converting a float too large for size_t is undefined.
  if (position > 0.0f) i = static_cast<size_t>(std::min(position, static_cast<float>(count)));
  float t = 0.0f;
  if (count < 2) {
    i = 0;
  } else {
    // Keeps i + 1 inside the list. With 10 frames i stops at 8, and a later time has t clamped to
    // 1, which holds frame 9.
    if (i > count - 2) i = count - 2;
    t = (m_time - static_cast<float>(i) / rate) * rate;
    t = std::min(std::max(t, 0.0f), 1.0f);
  }
  const SMaxAnimFrame& a = frames[i];
  const SMaxAnimFrame& b = count < 2 ? a : frames[i + 1];
  const float s = 1.0f - t;

  if (m_model) {
    m_model->SetPosition3D(Blend(a.position, b.position, s, t));
    // With Rotate at 0 the model keeps the direction and up vector it already has.
    if (m_rotate) {
      m_model->SetDirection3D(Blend(a.direction, b.direction, s, t));
      m_model->SetUp3D(Blend(a.up, b.up, s, t));
    }
    m_model->SetScale(Blend(a.scale, b.scale, s, t));
    m_frameAlpha = Blend(a.alpha, b.alpha, s, t);
    m_model->SetAlpha(m_alpha * m_frameAlpha);
  } else {
    m_frameAlpha = Blend(a.alpha, b.alpha, s, t);
  }
  m_offsetU = Blend(a.u, b.u, s, t);
  m_offsetV = Blend(a.v, b.v, s, t);
  if (!a.vertices.empty() && m_model) PoseVertices(i, count < 2 ? 0.0f : t);
  // Forwards to the model, so a 2D setting made from outside lasts only until the next posed
  // update.
  SetRender2D(0);
  return 0;
}

void CMaxAnim::PoseVertices(size_t i, float t) {
  const std::vector<SMaxAnimFrame>& frames = GetFrames();
  const SMaxAnimFrame& a = frames[i];
  const SMaxAnimFrame& b = i + 1 < frames.size() ? frames[i + 1] : a;
  // When the neighbouring frame has another number of vertices there is nothing to pair them with,
  // and frame i is written unblended.
  const bool blend = b.vertices.size() == a.vertices.size();
  zelcore::CMesh& mesh = m_model->GetMesh();
  zelcore::CSubMesh sub;
  if (mesh.GetSubMeshCount() < 1 || mesh.GetSubMesh(0, sub) < 0) return;
  zelcore::CVertexBuffer* buffer = sub.VertexBuffers.empty() ? nullptr : &sub.VertexBuffers[0];
  const size_t vertices = sub.CountVertexSub > 0 ? static_cast<size_t>(sub.CountVertexSub) : 0;
  // The counts must be equal, and the buffer must hold every vertex at the full stride: 100
  // vertices need 2400 bytes.
  const bool fits = buffer && !buffer->Empty() && vertices == a.vertices.size() &&
                    buffer->GetLength() >= vertices * kVertexStride;
  if (!fits) {
    if (!m_vertexMismatchLogged) {
      m_vertexMismatchLogged = true;
      ZEL_LOG_ERROR("", kSource, L"Vertex animation of %u vertices does not fit the model's %u; not drawn.",
                    static_cast<unsigned>(a.vertices.size()), static_cast<unsigned>(vertices));
    }
    sub.Release();
    return;
  }
  void* bytes = nullptr;
  if (buffer->Lock(&bytes, 0) && bytes) {
    uint8_t* at = static_cast<uint8_t*>(bytes);
    const float s = 1.0f - t;
    for (size_t j = 0; j < vertices; ++j, at += kVertexStride) {
      const zelmath::Vec3<float> p = blend ? Blend(a.vertices[j], b.vertices[j], s, t) : a.vertices[j];
      const float xyz[3] = {p.x, p.y, p.z};
      std::memcpy(at, xyz, sizeof xyz);
    }
    buffer->Unlock();
  }
  sub.Release();
}

// Gives up only this object's share of the frames; other instances keep theirs. An Update
// afterwards finds no frames and returns before posing.
HRESULT CMaxAnim::Release(int) {
  m_model.reset();
  ClearAnimation();
  return 0;
}

void CMaxAnim::ClearAnimation() {
  m_frames.reset();
  for (std::vector<SMaxAnimKey>& keys : m_keys) keys.clear();
  m_textureOffsetAnimated = 0;
  m_verticesAnimated = 0;
  m_vertexMismatchLogged = false;
}

void CMaxAnim::LoadTransformForMesh() {
  zelgame::CBaseGeometryObject::LoadTransformForMesh();
  if (m_model) m_model->LoadTransformForMesh();
  SavePos();
}

void CMaxAnim::SetAlpha(float alpha) {
  // Kept apart from the frame alpha, so the next Update can combine it with a new frame: 0.5 here
  // and 0.4 in the frame give the model 0.2.
  m_alpha = alpha;
  if (m_model) m_model->SetAlpha(m_frameAlpha * alpha);
}

int CMaxAnim::InRect(zelmath::Rect2<float> rect) { return m_model ? m_model->InRect(rect) : 0; }

void CMaxAnim::SetRender2D(int render2D) {
  if (m_model) m_model->SetRender2D(render2D);
}

void CMaxAnim::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  // The model's world matrix is this object's matrix, so the positions in the frames are relative
  // to the object and follow it when it moves.
  if (m_model) m_model->SetWorldMatrix3D(GetTempMatrix3D());
}
