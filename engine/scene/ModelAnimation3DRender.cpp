// The model animation player: drawing in the render variants, the tween of two frames (on the
// device or in software into the play's blend mesh), and the per-animation settings.
#include <algorithm>

#include "mesh/SubMesh.h"
#include "render/Texture.h"
#include "render/BaseRenderSystem.h"
#include "scene/MatrixRoutines.h"
#include "scene/ModelAnimation3D.h"
#include "scene/ModelAnimationManager.h"

namespace zelgame {

namespace {

// Draws the first play of the list and keeps the settings of its frame meshes. A public render
// call goes through Drawing, which checks that there is something to show and binds the matrix,
// then through the matching RenderAnimation method to DrawEntry, which picks the tween or the
// current frame's mesh. UpdateBlendMesh fills the play's own mesh for the software tween, so it
// has to run after the frame or its time changes and before the draw. The settings and queries
// find an instance by name or through the first play and work on its frame meshes directly.
const int kVertexFloats = 6;  // position x, y, z, then the normal

// The share of the next frame in the tween: 0.03 s into a frame of 0.12 s gives 0.25, so three
// quarters of the current frame remain. A frame without duration counts as finished, which also
// avoids dividing by zero. The result is not clamped here.
float Weight(const SInfoPlayAnimModel& entry) {
  return entry.FrameDuration == 0.0f ? 1.0f : entry.FrameTime / entry.FrameDuration;
}

// The first frame mesh of an instance; null without an instance or frames.
zelcore::CMesh* FirstMesh(SInfoAnimModel* instance) {
  // The pointer leads into the instance's own frame list, so it holds only while that list is
  // neither resized nor freed.
  return instance && !instance->Frames.empty() ? &instance->Frames.front().Mesh : nullptr;
}

}  // namespace

// ---- binding and the plain draw ----

void CModelAnimation3D::BindTransform() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return;
  // Both branches bind the draw matrix, not the temp matrix that the box queries use. As this
  // method is virtual, a derived class can bind differently for all render variants at once.
  if (m_render2D)
    render->SetTransform3DWorld2D(&m_drawMatrix, 1);
  else
    render->SetTransform(zelcore::ZEL_TS_WORLD, &m_drawMatrix);
}

// A result other than null guarantees a play in the list, which is what lets the callers take
// front() without a check of their own. The matrix is bound as a side effect, so any change to it
// must come before this call.
zelcore::CBaseRenderSystem* CModelAnimation3D::Drawing() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!GetVisible() || !render || m_playList.empty()) return nullptr;
  BindTransform();
  return render;
}

HRESULT CModelAnimation3D::Render() {
  if (Drawing()) RenderAnimation(m_playList.front());
  return 0;
}

void CModelAnimation3D::SetRender2D(int render2D) {
  m_render2D = render2D;
  SetAllTypeSmooth(render2D ? 0u : 4u);
}

int CModelAnimation3D::GetRender2D() const { return m_render2D; }

// The choice between tween and single frame is made here once for all render variants; plain
// carries what differs between them. The template is defined in this source file, so only code
// here can instantiate it with new callables.
template <typename F>
void CModelAnimation3D::DrawEntry(SInfoPlayAnimModel& entry, F plain) {
  SInfoAnimModel* instance = InstanceOf(entry);
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!instance || !render) return;
  const int count = int(instance->Frames.size());
  // A play that has not been given a frame yet has -1 here and draws nothing.
  if (entry.Frame < 0 || entry.Frame >= count) return;
  zelcore::CMesh& current = instance->Frames[size_t(entry.Frame)].Mesh;
  if (entry.Blend && entry.NextFrame >= 0 && entry.NextFrame < count) {
    // The two tweens differ in who mixes: in software the mesh was mixed beforehand and is drawn
    // like any other through plain, while the device mixes both frames during the draw and plain
    // is not called. A negative result from the device falls through to the current frame alone,
    // so the object does not vanish.
    if (!render->IsHardwareTweenBlending()) {
      // The software tween; a play queued while the device tweened has no blend mesh.
      if (!entry.BlendMesh.Empty()) {
        plain(*render, entry.BlendMesh);
        return;
      }
    } else if (render->RenderBlendingMesh(current, instance->Frames[size_t(entry.NextFrame)].Mesh, Weight(entry)) >=
               0) {
      return;
    }
  }
  plain(*render, current);
}

void CModelAnimation3D::RenderAnimation(SInfoPlayAnimModel& entry) {
  DrawEntry(entry, [](zelcore::CBaseRenderSystem& r, zelcore::CMesh& m) { r.RenderMesh(m, 0); });
}
void CModelAnimation3D::RenderAnimationAsOverlay(SInfoPlayAnimModel& entry, float alpha) {
  // Capturing by reference works here and in the variants below because DrawEntry calls plain
  // before it returns and does not keep it.
  DrawEntry(entry, [&](zelcore::CBaseRenderSystem& r, zelcore::CMesh& m) { r.RenderAsOverlay(m, alpha); });
}
void CModelAnimation3D::RenderAnimationAsOverlay(SInfoPlayAnimModel& entry, float alpha, const SRGBColor& colour) {
  DrawEntry(entry, [&](zelcore::CBaseRenderSystem& r, zelcore::CMesh& m) { r.RenderAsOverlay(m, alpha, colour); });
}
void CModelAnimation3D::RenderAnimationAsOverlayZ(SInfoPlayAnimModel& entry, float alpha) {
  DrawEntry(entry, [&](zelcore::CBaseRenderSystem& r, zelcore::CMesh& m) { r.RenderAsOverlayZ(m, alpha); });
}
void CModelAnimation3D::RenderAnimationAsOverlayZ(SInfoPlayAnimModel& entry, float alpha, const SRGBColor& colour) {
  DrawEntry(entry, [&](zelcore::CBaseRenderSystem& r, zelcore::CMesh& m) { r.RenderAsOverlayZ(m, alpha, colour); });
}
void CModelAnimation3D::RenderAnimationShadow(SInfoPlayAnimModel& entry, float alpha) {
  DrawEntry(entry, [&](zelcore::CBaseRenderSystem& r, zelcore::CMesh& m) { r.RenderShadow(m, alpha); });
}
void CModelAnimation3D::RenderAnimationShadow(SInfoPlayAnimModel& entry, float alpha, const SRGBColor& colour) {
  DrawEntry(entry, [&](zelcore::CBaseRenderSystem& r, zelcore::CMesh& m) { r.RenderShadow(m, alpha, colour); });
}
void CModelAnimation3D::RenderAnimationColor(SInfoPlayAnimModel& entry, const SRGBColor& colour) {
  DrawEntry(entry, [&](zelcore::CBaseRenderSystem& r, zelcore::CMesh& m) { r.RenderColor(m, colour); });
}
void CModelAnimation3D::RenderAnimationColor(SInfoPlayAnimModel& entry, float alpha, const SRGBColor& colour) {
  DrawEntry(entry, [&](zelcore::CBaseRenderSystem& r, zelcore::CMesh& m) { r.RenderColor(m, alpha, colour); });
}
void CModelAnimation3D::RenderAnimationTruncateTexture(SInfoPlayAnimModel& entry) {
  DrawEntry(entry, [](zelcore::CBaseRenderSystem& r, zelcore::CMesh& m) { r.RenderTruncateTexture(m); });
}
void CModelAnimation3D::RenderAnimationTruncateDiffuse(SInfoPlayAnimModel& entry) {
  DrawEntry(entry, [](zelcore::CBaseRenderSystem& r, zelcore::CMesh& m) { r.RenderTruncateDiffuse(m); });
}

void CModelAnimation3D::RenderAsOverlay(float alpha) {
  if (Drawing()) RenderAnimationAsOverlay(m_playList.front(), alpha);
}
void CModelAnimation3D::RenderAsOverlay(float alpha, const SRGBColor& colour) {
  if (Drawing()) RenderAnimationAsOverlay(m_playList.front(), alpha, colour);
}
void CModelAnimation3D::RenderAsOverlayZ(float alpha) {
  if (Drawing()) RenderAnimationAsOverlayZ(m_playList.front(), alpha);
}
void CModelAnimation3D::RenderAsOverlayZ(float alpha, const SRGBColor& colour) {
  if (Drawing()) RenderAnimationAsOverlayZ(m_playList.front(), alpha, colour);
}
void CModelAnimation3D::RenderShadow(float dx, float dz, float alpha) {
  // Opaque black is the shadow colour when the caller names none.
  RenderShadow(dx, dz, alpha, SRGBColor(0.0f, 0.0f, 0.0f, 1.0f));
}
void CModelAnimation3D::RenderShadow(float dx, float dz, float alpha, const SRGBColor& colour) {
  // A little below the object, moved on the ground; the draw matrix is put back whatever
  // was drawn.
  const Mat4 saved = m_drawMatrix;
  // The move must come before Drawing, since that is where the matrix is bound. With dx 0.5 and dz
  // -0.5 a translation of (10, 2, 5) becomes (10.5, 1.75, 4.5).
  m_drawMatrix.m30 += dx;
  m_drawMatrix.m31 -= 0.25f;
  m_drawMatrix.m32 += dz;
  if (Drawing()) RenderAnimationShadow(m_playList.front(), alpha, colour);
  m_drawMatrix = saved;
}
void CModelAnimation3D::RenderColor(const SRGBColor& colour) {
  if (Drawing()) RenderAnimationColor(m_playList.front(), colour);
}
void CModelAnimation3D::RenderColor(float alpha, const SRGBColor& colour) {
  if (Drawing()) RenderAnimationColor(m_playList.front(), alpha, colour);
}
void CModelAnimation3D::RenderTruncateTexture() {
  if (Drawing()) RenderAnimationTruncateTexture(m_playList.front());
}
void CModelAnimation3D::RenderTruncateDiffuse() {
  if (Drawing()) RenderAnimationTruncateDiffuse(m_playList.front());
}

// ---- the software tween ----

void CModelAnimation3D::UpdateBlendMesh(SInfoPlayAnimModel& entry) {
  // Nothing is mixed when the device does the tween. Each early return leaves the blend mesh with
  // its earlier contents.
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render || render->IsHardwareTweenBlending()) return;
  SInfoAnimModel* instance = InstanceOf(entry);
  if (!instance) return;
  const int count = int(instance->Frames.size());
  if (entry.Frame < 0 || entry.Frame >= count || !entry.Blend || entry.NextFrame < 0 || entry.NextFrame >= count) return;
  if (entry.BlendMesh.Empty()) return;
  // The same weight as the device tween gets in DrawEntry, so both ways show the same mixture for
  // the same frame time.
  const float w = Weight(entry);
  zelcore::CMesh& a = instance->Frames[size_t(entry.Frame)].Mesh;
  zelcore::CMesh& b = instance->Frames[size_t(entry.NextFrame)].Mesh;
  zelcore::CMesh& d = entry.BlendMesh;
  const int subMeshes = d.GetSubMeshCount();
  // Submeshes are paired by index across the three meshes. Leaving the loop early keeps the
  // submeshes already mixed and leaves the later ones as they were.
  for (int i = 0; i < subMeshes; ++i) {
    zelcore::CSubMesh subD, subA, subB;
    if (FAILED(d.GetSubMesh(i, subD)) || FAILED(a.GetSubMesh(i, subA)) || FAILED(b.GetSubMesh(i, subB))) break;
    const int vertices = subD.CountVertexSub;
    // Vertices are mixed by index, so the two frames and the blend mesh need equal counts.
    if (subA.CountVertexSub != vertices || subB.CountVertexSub != vertices) break;
    // Only the first vertex buffer is mixed, but the number of buffers must agree in all three
    // submeshes.
    if (subD.VertexBuffers.empty() || subA.VertexBuffers.size() != subD.VertexBuffers.size() ||
        subB.VertexBuffers.size() != subD.VertexBuffers.size())
      break;
    if (vertices > 0) {
      zelcore::CVertexBuffer* buffers[3] = {&subD.VertexBuffers[0], &subA.VertexBuffers[0], &subB.VertexBuffers[0]};
      // Each buffer must hold a position and a normal for every vertex.
      bool fits = true;
      // An element must have at least 24 bytes, six floats, and the buffer room for all vertices:
      // 100 vertices of 32 bytes need 3200. The product is formed in 64 bits so that it cannot
      // wrap and let a short buffer pass.
      for (zelcore::CVertexBuffer* buffer : buffers)
        fits = fits && buffer->GetSizeElement() >= kVertexFloats * sizeof(float) &&
               uint64_t(buffer->GetLength()) >= uint64_t(buffer->GetSizeElement()) * uint64_t(vertices);
      if (!fits) break;
      void* bytes[3] = {nullptr, nullptr, nullptr};
      // Locking goes in the order destination, current frame, next frame and stops at the first
      // failure. Mixing needs a count of 3; with fewer, nothing is written.
      int locked = 0;
      while (locked < 3 && buffers[locked]->Lock(&bytes[locked], 0) && bytes[locked]) ++locked;
      const uint32_t packed = kVertexFloats * sizeof(float);
      if (locked == 3 && buffers[0]->GetSizeElement() == packed && buffers[1]->GetSizeElement() == packed &&
          buffers[2]->GetSizeElement() == packed) {
        // Positions and normals only: one run of floats.
        float* out = static_cast<float*>(bytes[0]);
        const float* from = static_cast<const float*>(bytes[1]);
        const float* to = static_cast<const float*>(bytes[2]);
        const size_t floats = size_t(vertices) * kVertexFloats;
        // With w 0.25 a coordinate going from 2 to 6 becomes 2 * 0.75 + 6 * 0.25 = 3. Normals are
        // mixed in the same way and are not brought back to unit length.
        for (size_t f = 0; f < floats; ++f) out[f] = from[f] * (1.0f - w) + to[f] * w;
      } else if (locked == 3) {
        // Elements wider than 24 bytes, or of differing sizes, are walked with each buffer's own
        // step. Only the first six floats of a destination vertex are written; whatever follows
        // them keeps the blend mesh's values.
        for (int v = 0; v < vertices; ++v) {
          float* out = reinterpret_cast<float*>(static_cast<uint8_t*>(bytes[0]) + size_t(v) * buffers[0]->GetSizeElement());
          const float* from =
              reinterpret_cast<const float*>(static_cast<uint8_t*>(bytes[1]) + size_t(v) * buffers[1]->GetSizeElement());
          const float* to =
              reinterpret_cast<const float*>(static_cast<uint8_t*>(bytes[2]) + size_t(v) * buffers[2]->GetSizeElement());
          for (int c = 0; c < kVertexFloats; ++c) out[c] = from[c] * (1.0f - w) + to[c] * w;
        }
      }
      // Unlocking comes before the test for failure, so buffers counted as locked are released on
      // that path too.
      for (int k = 0; k < locked; ++k) buffers[k]->Unlock();
      if (locked != 3) break;
    }
    // The colour material is taken from the current frame and not mixed, so a colour set on the
    // frames shows in the tween as well. SetSubMesh then hands the changed local copy back to the
    // blend mesh.
    subD.Material.ColorMaterial = subA.Material.ColorMaterial;
    d.SetSubMesh(i, subD);
  }
  // Runs even when the loop ended early, so the blend mesh follows the current frame's alpha in
  // that case too.
  d.SetAlphaAll(a.GetAlphaAll());
}

// ---- settings and queries ----

void CModelAnimation3D::SetAlpha(const wchar_t* name, float alpha) {
  // Every frame gets the value, otherwise the alpha would jump as the play moves from frame to
  // frame.
  if (SInfoAnimModel* instance = InstanceOf(name))
    for (SInfoCadrModel& frame : instance->Frames) frame.Mesh.SetAlphaAll(alpha);
}

float CModelAnimation3D::GetAlpha(const wchar_t* name) {
  zelcore::CMesh* first = FirstMesh(InstanceOf(name));
  // Reads material 0 of the first frame only, which stands for the whole animation as long as the
  // alpha is set through SetAlpha for all frames.
  return first ? first->GetD3DMaterial(0).Diffuse.a : 1.0f;
}

int CModelAnimation3D::GetRenderSettings(const wchar_t* name) {
  zelcore::CMesh* first = FirstMesh(InstanceOf(name));
  return first ? first->GetRenderSettings(0) : -1;
}

void CModelAnimation3D::SetRenderSettings(const wchar_t* name, int id) {
  SInfoAnimModel* instance = InstanceOf(name);
  if (!instance) return;
  for (SInfoCadrModel& frame : instance->Frames) {
    // The count is asked for each frame, so frames may differ in their number of submeshes.
    const int subMeshes = frame.Mesh.GetSubMeshCount();
    for (int i = 0; i < subMeshes; ++i) frame.Mesh.SetRenderSettings(i, id);
  }
}

void CModelAnimation3D::SetTypeSmooth(const wchar_t* name, uint32_t type) {
  if (SInfoAnimModel* instance = InstanceOf(name))
    for (SInfoCadrModel& frame : instance->Frames)
      if (!frame.Mesh.Empty()) frame.Mesh.SetAllTypeSmooth(type);
}

void CModelAnimation3D::SetAllTypeSmooth(uint32_t type) {
  for (SInfoAnimModel* instance : m_instances) {
    // An empty place in the instance list is null and is passed over.
    if (!instance) continue;
    for (SInfoCadrModel& frame : instance->Frames)
      if (!frame.Mesh.Empty()) frame.Mesh.SetAllTypeSmooth(type);
  }
}

uint32_t CModelAnimation3D::GetTypeSmooth(const wchar_t* name) {
  zelcore::CMesh* first = FirstMesh(InstanceOf(name));
  return first ? first->GetTypeSmooth(0) : 1u;
}

void CModelAnimation3D::SetTextureClamp(const wchar_t* name, bool clamp) {
  if (SInfoAnimModel* instance = InstanceOf(name))
    for (SInfoCadrModel& frame : instance->Frames)
      if (!frame.Mesh.Empty()) frame.Mesh.SetAllTextureClamp(clamp);
}

void CModelAnimation3D::SetAllTextureClamp(bool clamp) {
  for (SInfoAnimModel* instance : m_instances) {
    if (!instance) continue;
    for (SInfoCadrModel& frame : instance->Frames)
      if (!frame.Mesh.Empty()) frame.Mesh.SetAllTextureClamp(clamp);
  }
}

bool CModelAnimation3D::GetTextureClamp(const wchar_t* name) {
  zelcore::CMesh* first = FirstMesh(InstanceOf(name));
  return first ? first->GetTextureClamp(0) : false;
}

void CModelAnimation3D::SetTexture(const wchar_t* name, int subMesh, zelcore::CTexture texture) {
  if (SInfoAnimModel* instance = InstanceOf(name))
    for (SInfoCadrModel& frame : instance->Frames) frame.Mesh.SetTexture(subMesh, 0, texture);
}

zelmath::Mat4<float> CModelAnimation3D::GetTransformFirstMesh(const wchar_t* name) {
  // Taken from the first frame, whichever frame is on show.
  if (zelcore::CMesh* first = FirstMesh(InstanceOf(name))) return first->GetTransform();
  Mat4 identity;
  identity.SetIdentity();
  return identity;
}

zelmath::AABBox3<float> CModelAnimation3D::GetAABBox(const wchar_t* name, int world) {
  // Uses the first frame's box, so the answer does not change while the animation plays;
  // GetAABBoxPr and InRect use the frame on show instead.
  zelcore::CMesh* first = FirstMesh(InstanceOf(name));
  if (!first) return zelmath::AABBox3<float>(0, 0, 0, 0, 0, 0);
  const zelmath::AABBox3<float> box = first->GetBox();
  if (!world) return box;
  zelmath::AABBox3<float> out;
  return zelmath::TransformAABBox(out, box, m_tempMatrix);
}

void CModelAnimation3D::SetAlpha(float alpha) {
  SetAlpha(GetTempAnimation(), alpha);
  // The blend mesh has an alpha of its own. Without this line a software tween would be drawn with
  // the old value until UpdateBlendMesh next copies it from the frame.
  if (!m_playList.empty() && !m_playList.front().BlendMesh.Empty()) m_playList.front().BlendMesh.SetAlphaAll(alpha);
}

float CModelAnimation3D::GetAlpha() const {
  // The cast is needed because the name lookup and the query by name are not const, although this
  // method is.
  CModelAnimation3D& self = const_cast<CModelAnimation3D&>(*this);
  return self.GetAlpha(self.GetTempAnimation());
}

zelmath::AABBox3<float> CModelAnimation3D::GetAABBoxPr() {
  if (!m_playList.empty()) {
    const SInfoPlayAnimModel& first = m_playList.front();
    SInfoAnimModel* instance = InstanceOf(first);
    // The box is returned untransformed, as the mesh holds it. Without a valid frame the base
    // class answers.
    if (instance && first.Frame >= 0 && first.Frame < int(instance->Frames.size()))
      return instance->Frames[size_t(first.Frame)].Mesh.GetBox();
  }
  return CBaseGeometryObject::GetAABBoxPr();
}

int CModelAnimation3D::InRect(zelmath::Rect2<float> rect) {
  if (!GetVisible() || !zelcore::CGlobalRenderSystemGetInstance() || m_playList.empty()) return 0;
  const SInfoPlayAnimModel& first = m_playList.front();
  SInfoAnimModel* instance = InstanceOf(first);
  if (!instance || first.Frame < 0 || first.Frame >= int(instance->Frames.size())) return 0;
  zelmath::AABBox3<float> box;
  // The test uses the temp matrix, as GetAABBox does for world boxes, and not the draw matrix, so
  // the shift made for a shadow has no part in it.
  zelmath::TransformAABBox(box, instance->Frames[size_t(first.Frame)].Mesh.GetBox(), m_tempMatrix);
  // The rectangle lies in the x-z plane: bottom and top are compared with z, and y is ignored. A
  // box from x 1 to 3 and z 0 to 2 meets a rectangle with left 3, right 5, bottom 1 and top 4,
  // because the shared edge at x 3 counts. The rectangle itself is not sorted, so left must not
  // exceed right, nor bottom top.
  const float left = std::min(box.min.x, box.max.x), right = std::max(box.min.x, box.max.x);
  const float bottom = std::min(box.min.z, box.max.z), top = std::max(box.min.z, box.max.z);
  return left <= rect.right && right >= rect.left && bottom <= rect.top && top >= rect.bottom ? 1 : 0;
}

}  // namespace zelgame
