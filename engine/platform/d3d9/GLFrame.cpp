// The OpenGL back end's recorded frame: clears and draws kept with their states and vertices
// until Present, compared with the last frame presented and drawn again only where they differ.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/d3d9/D3D9Conventions.h"
#include "platform/d3d9/D3D9Math.h"
#include "platform/d3d9/GLDevice.h"

namespace zeld3d9 {

namespace {

// A hash of bytes, eight at a time.
class CHash {
 public:
  void Add(const void* data, size_t size) {
    const BYTE* bytes = static_cast<const BYTE*>(data);
    while (size >= 8) {
      uint64_t word;
      std::memcpy(&word, bytes, 8);
      Mix(word);
      bytes += 8;
      size -= 8;
    }
    uint64_t tail = 0;
    std::memcpy(&tail, bytes, size);
    Mix(tail ^ (uint64_t(size) << 56));
  }
  template <class T>
  void Add(const T& value) {
    Add(&value, sizeof(value));
  }
  uint64_t Value() const { return m_hash ^ (m_hash >> 29); }

 private:
  void Mix(uint64_t word) {
    m_hash ^= word + 0x9E3779B97F4A7C15ull + (m_hash << 6) + (m_hash >> 2);
    m_hash *= 0xFF51AFD7ED558CCDull;
  }
  uint64_t m_hash = 0xCBF29CE484222325ull;
};

UINT ElementBytes(BYTE type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1: return 4;
    case D3DDECLTYPE_FLOAT2: return 8;
    case D3DDECLTYPE_FLOAT3: return 12;
    case D3DDECLTYPE_FLOAT4: return 16;
    case D3DDECLTYPE_SHORT4: return 8;
  }
  return 4;
}

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Intersection(const RECT& a, const RECT& b) {
  RECT r;
  r.left = std::max(a.left, b.left);
  r.top = std::max(a.top, b.top);
  r.right = std::min(a.right, b.right);
  r.bottom = std::min(a.bottom, b.bottom);
  return r;
}

RECT Union(const RECT& a, const RECT& b) {
  RECT r;
  r.left = std::min(a.left, b.left);
  r.top = std::min(a.top, b.top);
  r.right = std::max(a.right, b.right);
  r.bottom = std::max(a.bottom, b.bottom);
  return r;
}

long long Area(const RECT& r) { return Empty(r) ? 0 : (long long)(r.right - r.left) * (r.bottom - r.top); }

bool Touch(const RECT& a, const RECT& b) { return !Empty(Intersection(a, b)); }

RECT ViewportRect(const D3DVIEWPORT9& v) {
  RECT r;
  r.left = LONG(v.X);
  r.top = LONG(v.Y);
  r.right = LONG(v.X + v.Width);
  r.bottom = LONG(v.Y + v.Height);
  return r;
}

// Whether the two states draw alike, the stream and texture bindings aside (the vertices are
// recorded with the draw and the textures with the draw).
bool SameStates(const SDeviceState& a, const SDeviceState& b) {
  if (std::memcmp(a.render, b.render, sizeof(a.render)) != 0 ||
      std::memcmp(a.stage, b.stage, sizeof(a.stage)) != 0 ||
      std::memcmp(a.sampler, b.sampler, sizeof(a.sampler)) != 0 ||
      std::memcmp(&a.world, &b.world, sizeof(D3DMATRIX)) != 0 ||
      std::memcmp(&a.view, &b.view, sizeof(D3DMATRIX)) != 0 ||
      std::memcmp(&a.projection, &b.projection, sizeof(D3DMATRIX)) != 0 ||
      std::memcmp(a.texture, b.texture, sizeof(a.texture)) != 0 ||
      std::memcmp(&a.material, &b.material, sizeof(a.material)) != 0 ||
      std::memcmp(&a.viewport, &b.viewport, sizeof(a.viewport)) != 0 || a.shader != b.shader ||
      a.lights.size() != b.lights.size()) {
    return false;
  }
  for (size_t i = 0; i < a.lights.size(); ++i) {
    if (a.lights[i].enabled != b.lights[i].enabled || a.lights[i].index != b.lights[i].index ||
        std::memcmp(&a.lights[i].light, &b.lights[i].light, sizeof(D3DLIGHT9)) != 0) {
      return false;
    }
  }
  return !a.shader || std::memcmp(a.constants, b.constants, sizeof(a.constants)) == 0;
}

uint64_t StateHash(const SDeviceState& s, const std::vector<D3DVERTEXELEMENT9>& elements) {
  CHash h;
  h.Add(s.render);
  h.Add(s.stage);
  h.Add(s.sampler);
  h.Add(s.world);
  h.Add(s.view);
  h.Add(s.projection);
  h.Add(s.texture);
  h.Add(s.material);
  h.Add(s.viewport);
  for (const SLightSlot& slot : s.lights) {
    h.Add(slot.index);
    h.Add(slot.enabled);
    h.Add(slot.light);
  }
  if (s.shader) {
    h.Add(s.shader->Serial());
    h.Add(s.constants);
  }
  h.Add(elements.data(), elements.size() * sizeof(D3DVERTEXELEMENT9));
  return h.Value();
}

bool Holds(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

// Whether a draw in these states writes each pixel it covers whatever the target held there.
bool WritesOpaque(const SDeviceState& s) {
  const DWORD* r = s.render;
  return !s.shader && !r[D3DRS_ALPHABLENDENABLE] && !r[D3DRS_ALPHATESTENABLE] &&
         (r[D3DRS_COLORWRITEENABLE] & 0xF) == 0xF && r[D3DRS_FILLMODE] == D3DFILL_SOLID && !r[D3DRS_ZENABLE] &&
         !r[D3DRS_STENCILENABLE] && !r[D3DRS_SCISSORTESTENABLE];
}

// Whether a draw in these states leaves a pixel's colour as it was wherever its first stage's
// texture gives alpha 0: its alpha is that texture's times something, and it is blended by its
// alpha (or such pixels fail the alpha test). It writes no stencil; the depth it may write there
// is the caller's to weigh.
bool TransparentWhereTextureIs(const SDeviceState& s, const SProgramKey& key) {
  const DWORD* r = s.render;
  if (s.shader || !key.stages[0].texture || key.stages[0].colorOp == D3DTOP_DISABLE ||
      key.stages[1].colorOp != D3DTOP_DISABLE || key.stages[0].transformCount || r[D3DRS_STENCILENABLE]) {
    return false;
  }
  const SStageKey& st = key.stages[0];
  const bool first = st.alphaArg1 == D3DTA_TEXTURE, second = st.alphaArg2 == D3DTA_TEXTURE;
  bool fromTexture = false;
  switch (st.alphaOp) {
    case D3DTOP_SELECTARG1: fromTexture = first; break;
    case D3DTOP_SELECTARG2: fromTexture = second; break;
    case D3DTOP_MODULATE:
    case D3DTOP_MODULATE2X:
    case D3DTOP_MODULATE4X: fromTexture = first || second; break;
  }
  if (!fromTexture) return false;
  const bool blended = r[D3DRS_ALPHABLENDENABLE] && r[D3DRS_SRCBLEND] == D3DBLEND_SRCALPHA &&
                       r[D3DRS_DESTBLEND] == D3DBLEND_INVSRCALPHA && r[D3DRS_BLENDOP] == D3DBLENDOP_ADD;
  return blended || key.alphaFunc == D3DCMP_GREATER;
}

// The pixels two triangles surely fill when together they make one rectangle upright on the
// screen, split along a diagonal, neither culled: those whose centres lie inside it. Empty
// otherwise. `order` lists the draw's
// vertices in its primitive's order, `xs` and `ys` are the `count` (up to 6) on the screen.
RECT QuadCover(D3DPRIMITIVETYPE type, const UINT* order, UINT orderCount, const float* xs, const float* ys,
               UINT count, DWORD cull) {
  const RECT none = {0, 0, 0, 0};
  UINT triangles[2][3];
  if (type == D3DPT_TRIANGLELIST && orderCount == 6) {
    for (int k = 0; k < 6; ++k) triangles[k / 3][k % 3] = order[k];
  } else if (type == D3DPT_TRIANGLESTRIP && orderCount == 4) {
    // The strip's second triangle turns the other way round: its first two swapped.
    const UINT strip[2][3] = {{order[0], order[1], order[2]}, {order[2], order[1], order[3]}};
    std::memcpy(triangles, strip, sizeof(triangles));
  } else if (type == D3DPT_TRIANGLEFAN && orderCount == 4) {
    const UINT fan[2][3] = {{order[0], order[1], order[2]}, {order[0], order[2], order[3]}};
    std::memcpy(triangles, fan, sizeof(triangles));
  } else {
    return none;
  }
  if (count < 4 || count > 6) return none;
  const float left = *std::min_element(xs, xs + count), right = *std::max_element(xs, xs + count);
  const float top = *std::min_element(ys, ys + count), bottom = *std::max_element(ys, ys + count);
  const float kNear = 1e-3f;
  unsigned corner[6];
  for (UINT v = 0; v < count; ++v) {
    const bool onLeft = std::fabs(xs[v] - left) < kNear, onRight = std::fabs(xs[v] - right) < kNear;
    const bool onTop = std::fabs(ys[v] - top) < kNear, onBottom = std::fabs(ys[v] - bottom) < kNear;
    if (onLeft == onRight || onTop == onBottom) return none;
    corner[v] = (onRight ? 1u : 0u) | (onBottom ? 2u : 0u);
  }
  unsigned missing[2];
  for (int t = 0; t < 2; ++t) {
    unsigned mask = 0;
    for (UINT v : triangles[t]) {
      if (v >= count) return none;
      mask |= 1u << corner[v];
    }
    if (__builtin_popcount(mask) != 3) return none;
    missing[t] = 0xFu & ~mask;
    // Rows run down: a positive cross product turns clockwise on the screen.
    const UINT a = triangles[t][0], b = triangles[t][1], c = triangles[t][2];
    const float cross = (xs[b] - xs[a]) * (ys[c] - ys[a]) - (ys[b] - ys[a]) * (xs[c] - xs[a]);
    if ((cull == D3DCULL_CCW && !(cross > 0)) || (cull == D3DCULL_CW && !(cross < 0))) return none;
  }
  // The corners the two leave out face each other across the rectangle: they share its other
  // diagonal and fill it whole.
  if ((missing[0] | missing[1]) != 0x9u && (missing[0] | missing[1]) != 0x6u) return none;
  // A pixel's centre lies on its whole coordinates; those a sixteenth in from the edges are
  // inside whatever the rasteriser's rounding.
  const float kIn = 1.0f / 16;
  const RECT r = {LONG(std::ceil(left + kIn)), LONG(std::ceil(top + kIn)), LONG(std::floor(right - kIn)) + 1,
                  LONG(std::floor(bottom - kIn)) + 1};
  return Empty(r) ? none : r;
}

}  // namespace

bool CGLDevice::BackEndDrawWholeFrames(bool whole) {
  m_wholeFrames = whole;
  m_lastTarget = 0;
  return true;
}

void CGLDevice::ForgetRecord() {
  m_record.items.clear();
  m_record.arena.clear();
  m_record.stateCount = 0;
  m_record.direct = false;
}

bool CGLDevice::RecordUses(const CTexture9* texture) const {
  for (const SRecordedItem& item : m_record.items) {
    if (item.clear) continue;
    for (const CTexture9* used : item.textures) {
      if (used == texture) return true;
    }
  }
  return false;
}

bool CGLDevice::RecordUses(const CVertexShader9* shader) const {
  for (size_t i = 0; i < m_record.stateCount; ++i) {
    if (m_record.states[i]->state.shader == shader) return true;
  }
  return false;
}

void CGLDevice::DrawRecordedNow() {
  if (m_record.direct) return;
  if (BindTarget(true)) {
    m_hideCovered = false;
    Replay(nullptr);
  }
  ForgetRecord();
  m_record.direct = true;
}

void CGLDevice::RecordClear(DWORD count, const RECT* rects, DWORD flags, D3DCOLOR color, float z,
                            DWORD stencil) {
  SRecordedItem item;
  item.clear = true;
  item.flags = flags;
  item.color = color;
  item.z = z;
  item.stencil = stencil;
  item.viewport = State().viewport;
  item.rectCount = count;
  const RECT viewport = ViewportRect(item.viewport);
  CHash h;
  h.Add(flags);
  h.Add(color);
  h.Add(z);
  h.Add(stencil);
  h.Add(item.viewport);
  if (count == 0) {
    item.bounds = viewport;
  } else {
    item.rects = m_record.arena.size();
    m_record.arena.resize(item.rects + count * sizeof(RECT));
    std::memcpy(m_record.arena.data() + item.rects, rects, count * sizeof(RECT));
    h.Add(rects, count * sizeof(RECT));
    RECT bounds = {0, 0, 0, 0};
    for (DWORD i = 0; i < count; ++i) {
      const RECT r = Intersection(rects[i], viewport);
      if (Empty(r)) continue;
      bounds = Empty(bounds) ? r : Union(bounds, r);
    }
    item.bounds = bounds;
  }
  item.hash = h.Value();
  m_record.items.push_back(item);
}

bool CGLDevice::RecordDraw(const SDrawRequest& request, HRESULT* result) {
  const SDeviceState& s = State();
  const std::vector<D3DVERTEXELEMENT9>& elements = s.declaration->Elements();
  *result = D3DERR_INVALIDCALL;
  // What the draw would refuse now is refused now.
  for (const D3DVERTEXELEMENT9& e : elements) {
    if (AttributeLocation(e.Usage, e.UsageIndex) < 0) continue;
    if (request.userVertices && e.Stream == 0) continue;
    if (!s.streams[e.Stream].buffer) return true;
  }
  if (s.render[D3DRS_ALPHABLENDENABLE] && s.render[D3DRS_DESTBLEND] == D3DBLEND_SRCALPHASAT) {
    WarnUnsupportedOnce("D3DRS_DESTBLEND value D3DBLEND_SRCALPHASAT");
    return true;
  }
  SProgramKey key;
  std::memset(&key, 0, sizeof(key));
  KeyFromElements(elements, &key);
  unsigned textured = 0;
  for (int i = 0; i < kMaxStages; ++i) textured |= unsigned(s.textures[i] != nullptr) << i;
  FillProgramKey(s, textured, &key);
  if (!FindProgram(key, s.shader)) return true;
  *result = D3D_OK;

  // The vertices the draw reads: all of them from its first, or those its indices name.
  UINT first = request.startVertex, count = request.vertexCount;
  if (request.indices) {
    UINT low = ~0u, high = 0;
    for (UINT i = 0; i < request.vertexCount; ++i) {
      const UINT index = request.indexFormat == D3DFMT_INDEX32
                             ? static_cast<const uint32_t*>(request.indices)[i]
                             : static_cast<const uint16_t*>(request.indices)[i];
      low = std::min(low, index);
      high = std::max(high, index);
    }
    first = low;
    count = high - low + 1;
  }
  SRecordedItem item;
  item.type = request.type;
  item.vertexCount = request.vertexCount;
  item.indexFormat = request.indexFormat;
  for (size_t& offset : item.streams) offset = kNone;
  CHash h;
  h.Add(request.type);
  h.Add(request.vertexCount);
  for (int stream = 0; stream < kMaxStreams; ++stream) {
    UINT end = 0;
    bool used = false;
    for (const D3DVERTEXELEMENT9& e : elements) {
      if (e.Stream != stream || AttributeLocation(e.Usage, e.UsageIndex) < 0) continue;
      used = true;
      end = std::max(end, UINT(e.Offset) + ElementBytes(e.Type));
    }
    if (!used) continue;
    const bool user = request.userVertices && stream == 0;
    const UINT stride = user ? request.userStride : s.streams[stream].stride;
    const size_t begin = size_t(first) * stride;
    const size_t bytes = size_t(count - 1) * stride + end;
    const BYTE* from = nullptr;
    if (user) {
      from = static_cast<const BYTE*>(request.userVertices) + begin;
    } else {
      const SStream& bound = s.streams[stream];
      const std::vector<BYTE>& data = bound.buffer->Bytes();
      // Vertices past the buffer's end: the frame is drawn as it comes, the driver deciding.
      if (bound.offset + begin + bytes > data.size()) {
        DrawRecordedNow();
        return false;
      }
      from = data.data() + bound.offset + begin;
    }
    const size_t at = (m_record.arena.size() + 15) & ~size_t(15);
    m_record.arena.resize(at + bytes);
    std::memcpy(m_record.arena.data() + at, from, bytes);
    item.streams[stream] = at;
    item.strides[stream] = stride;
    h.Add(stride);
    h.Add(m_record.arena.data() + at, bytes);
  }
  if (request.indices) {
    const size_t size = request.indexFormat == D3DFMT_INDEX32 ? 4 : 2;
    const size_t at = (m_record.arena.size() + 3) & ~size_t(3);
    m_record.arena.resize(at + size * request.vertexCount);
    BYTE* to = m_record.arena.data() + at;
    for (UINT i = 0; i < request.vertexCount; ++i) {
      if (size == 4) {
        const uint32_t index = static_cast<const uint32_t*>(request.indices)[i] - first;
        std::memcpy(to + 4 * i, &index, 4);
      } else {
        const uint16_t index = uint16_t(static_cast<const uint16_t*>(request.indices)[i] - first);
        std::memcpy(to + 2 * i, &index, 2);
      }
    }
    item.indices = at;
    h.Add(request.indexFormat);
    h.Add(to, size * request.vertexCount);
  }

  // Textures go to GL now: what they hold at the draw is what the draw shows.
  for (int i = 0; i < kMaxStages; ++i) {
    if (!key.stages[i].texture) continue;
    CTexture9* texture = s.textures[i];
    if (!texture->m_backEndName || texture->m_changed) UploadTexture(texture, i, !texture->m_backEndName);
    item.textures[i] = texture;
    h.Add(i);
    h.Add(texture->m_serial);
  }

  // The states, shared with the draw before when they are the same.
  SRecordedState* states = m_record.stateCount ? m_record.states[m_record.stateCount - 1].get() : nullptr;
  if (!states || states->state.declaration != s.declaration || states->elements.size() != elements.size() ||
      std::memcmp(states->elements.data(), elements.data(), elements.size() * sizeof(D3DVERTEXELEMENT9)) != 0 ||
      !SameStates(states->state, s)) {
    if (m_record.stateCount == m_record.states.size()) m_record.states.emplace_back(new SRecordedState);
    states = m_record.states[m_record.stateCount++].get();
    states->state = s;
    states->elements = elements;
    states->hash = StateHash(s, elements);
  }
  item.state = uint32_t(m_record.stateCount - 1);
  h.Add(states->hash);
  item.hash = h.Value();

  // The pixels it may touch: its vertices' rectangle within the viewport, a pixel or two wider
  // for the rule on edges and lines.
  const RECT viewport = Intersection(
      ViewportRect(s.viewport), RECT{0, 0, LONG(Parameters().BackBufferWidth), LONG(Parameters().BackBufferHeight)});
  item.bounds = viewport;
  const D3DVERTEXELEMENT9* position = nullptr;
  for (const D3DVERTEXELEMENT9& e : elements) {
    if ((e.Usage == D3DDECLUSAGE_POSITIONT || e.Usage == D3DDECLUSAGE_POSITION) && e.UsageIndex == 0) position = &e;
  }
  if (position && !s.shader && (position->Type == D3DDECLTYPE_FLOAT3 || position->Type == D3DDECLTYPE_FLOAT4)) {
    const bool screen = position->Usage == D3DDECLUSAGE_POSITIONT;
    const D3DMATRIX transform = screen ? D3DMATRIX() : Multiply(Multiply(s.world, s.view), s.projection);
    const BYTE* base = m_record.arena.data() + item.streams[position->Stream] + position->Offset;
    const UINT stride = item.strides[position->Stream];
    float left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    bool known = true;
    // The first six vertices on the screen, and whether all lie within the depth range. A list
    // of quads (a line of text, a batch of sprites) keeps every vertex on the screen: each
    // quad's own part is taken.
    float xs[6] = {}, ys[6] = {}, ws[6] = {};
    const UINT kMostListed = 6 * 1024;
    const bool quads = request.type == D3DPT_TRIANGLELIST && !request.indices && count > 6 && count % 6 == 0 &&
                       count <= kMostListed;
    // Kept as three rows, the xs, the ys and the ws, so that a quad's six are at hand as they are.
    if (quads) m_screenVertices.resize(size_t(count) * 3);
    float* listedX = m_screenVertices.data();
    float* listedY = listedX + (quads ? count : 0);
    float* listedW = listedY + (quads ? count : 0);
    bool inDepth = true;
    float depthLow = INFINITY, depthHigh = -INFINITY;
    for (UINT i = 0; i < count && known; ++i) {
      float p[4] = {0, 0, 0, 1};
      std::memcpy(p, base + size_t(i) * stride, position->Type == D3DDECLTYPE_FLOAT4 ? 16 : 12);
      float x = p[0], y = p[1], depth = p[2], w = p[3];
      if (!screen) {
        float clip[4];
        for (int c = 0; c < 4; ++c) {
          clip[c] = p[0] * transform.m[0][c] + p[1] * transform.m[1][c] + p[2] * transform.m[2][c] +
                    p[3] * transform.m[3][c];
        }
        if (!(clip[3] > 1e-6f)) {
          known = false;
          break;
        }
        x = float(s.viewport.X) + (clip[0] / clip[3] + 1.0f) * 0.5f * float(s.viewport.Width);
        y = float(s.viewport.Y) + (1.0f - clip[1] / clip[3]) * 0.5f * float(s.viewport.Height);
        depth = clip[2] / clip[3];
        w = clip[3];
      }
      if (!std::isfinite(x) || !std::isfinite(y)) known = false;
      if (!(depth >= 0.0f && depth <= 1.0f)) inDepth = false;
      depthLow = std::min(depthLow, depth);
      depthHigh = std::max(depthHigh, depth);
      if (i < 6) xs[i] = x, ys[i] = y, ws[i] = w;
      if (quads) listedX[i] = x, listedY[i] = y, listedW[i] = w;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
    if (known && count > 0 && right - left < 1e7f && bottom - top < 1e7f) {
      const RECT r = {LONG(std::floor(left)) - 2, LONG(std::floor(top)) - 2, LONG(std::ceil(right)) + 3,
                      LONG(std::ceil(bottom)) + 3};
      item.bounds = Intersection(r, viewport);
      if (inDepth) {
        item.depth[0] = depthLow;
        item.depth[1] = depthHigh;
        item.depthKind = screen ? 1 : 2;
      }
      if (((count >= 3 && count <= 6) || quads) && TransparentWhereTextureIs(s, key)) {
        RECT seen = {0, 0, 0, 0};
        bool shown = true;
        if (!quads) {
          shown = SeenPart(s, key, elements, item, 0, count, xs, ys, ws, &seen);
        } else {
          // The union of the quads' parts, each taken as a draw of its own six vertices.
          for (UINT q = 0; q < count && shown; q += 6) {
            RECT part;
            shown = SeenPart(s, key, elements, item, q, 6, listedX + q, listedY + q, listedW + q, &part);
            if (shown && !Empty(part)) seen = Empty(seen) ? part : Union(seen, part);
          }
        }
        if (shown) {
          seen = Intersection(item.bounds, seen);
          // Depth written where the draw shows nothing matters only to a later draw that tests
          // it: such a draw's part is taken once the frame is whole (ResolveFrame).
          if (s.render[D3DRS_ZENABLE] && s.render[D3DRS_ZWRITEENABLE] && key.alphaFunc != D3DCMP_GREATER) {
            item.seen = seen;
            item.seenOnly = true;
          } else {
            item.bounds = seen;
          }
        }
      }
      if (count >= 4 && count <= 6 && inDepth && WritesOpaque(s)) {
        UINT order[6] = {0, 1, 2, 3, 4, 5};
        const UINT orderCount = std::min<UINT>(request.vertexCount, 6);
        if (request.indices) {
          const BYTE* at = m_record.arena.data() + item.indices;
          for (UINT k = 0; k < orderCount; ++k) {
            order[k] = request.indexFormat == D3DFMT_INDEX32 ? reinterpret_cast<const uint32_t*>(at)[k]
                                                             : reinterpret_cast<const uint16_t*>(at)[k];
          }
        }
        if (request.vertexCount == orderCount) {
          item.cover = Intersection(
              QuadCover(request.type, order, orderCount, xs, ys, count, s.render[D3DRS_CULLMODE]), viewport);
        }
      }
    }
  }
  m_record.items.push_back(item);
  return true;
}

bool CGLDevice::SeenPart(const SDeviceState& s, const SProgramKey& key,
                         const std::vector<D3DVERTEXELEMENT9>& elements, const SRecordedItem& item, UINT first,
                         UINT count, const float* xs, const float* ys, const float* ws, RECT* seen) const {
  // The first stage's coordinates, two or more floats a vertex.
  const D3DVERTEXELEMENT9* coordinate = nullptr;
  for (const D3DVERTEXELEMENT9& e : elements) {
    if (e.Usage == D3DDECLUSAGE_TEXCOORD && e.UsageIndex == key.stages[0].coordIndex) coordinate = &e;
  }
  if (!coordinate || item.streams[coordinate->Stream] == kNone ||
      (coordinate->Type != D3DDECLTYPE_FLOAT2 && coordinate->Type != D3DDECLTYPE_FLOAT3 &&
       coordinate->Type != D3DDECLTYPE_FLOAT4)) {
    return false;
  }
  // Coordinates run straight across the screen only when every vertex has the same w.
  for (UINT i = 1; i < count; ++i) {
    if (!(std::fabs(ws[i] - ws[0]) <= 1e-6f * std::fabs(ws[0]))) return false;
  }
  const DWORD* sampler = s.sampler[0];
  auto wraps = [](DWORD address) { return address == D3DTADDRESS_WRAP; };
  auto known = [](DWORD address) {
    return address == D3DTADDRESS_WRAP || address == D3DTADDRESS_MIRROR || address == D3DTADDRESS_CLAMP;
  };
  if (!known(sampler[D3DSAMP_ADDRESSU]) || !known(sampler[D3DSAMP_ADDRESSV])) return false;
  float box[4];
  if (!item.textures[0] ||
      !item.textures[0]->AlphaBox(wraps(sampler[D3DSAMP_ADDRESSU]), wraps(sampler[D3DSAMP_ADDRESSV]), box)) {
    return false;
  }
  float us[6], vs[6];
  const BYTE* base = m_record.arena.data() + item.streams[coordinate->Stream] + coordinate->Offset;
  for (UINT i = 0; i < count; ++i) {
    float uv[2];
    std::memcpy(uv, base + size_t(first + i) * item.strides[coordinate->Stream], sizeof(uv));
    us[i] = uv[0], vs[i] = uv[1];
    // Coordinates outside the texture repeat it or stretch its edges: not followed here.
    if (!(uv[0] >= -1e-4f && uv[0] <= 1 + 1e-4f && uv[1] >= -1e-4f && uv[1] <= 1 + 1e-4f)) return false;
  }
  // The screen as a function of the coordinates, x = a u + b v + c and y = d u + e v + f, from
  // the three vertices spanning the most, and every vertex on it.
  UINT best[3] = {0, 0, 0};
  float most = 0;
  for (UINT i = 0; i < count; ++i) {
    for (UINT j = i + 1; j < count; ++j) {
      for (UINT k = j + 1; k < count; ++k) {
        const float area = std::fabs((us[j] - us[i]) * (vs[k] - vs[i]) - (us[k] - us[i]) * (vs[j] - vs[i]));
        if (area > most) most = area, best[0] = i, best[1] = j, best[2] = k;
      }
    }
  }
  if (!(most > 1e-8f)) return false;
  const UINT i0 = best[0], i1 = best[1], i2 = best[2];
  const double du1 = us[i1] - us[i0], dv1 = vs[i1] - vs[i0], du2 = us[i2] - us[i0], dv2 = vs[i2] - vs[i0];
  const double det = du1 * dv2 - du2 * dv1;
  const double dx1 = xs[i1] - xs[i0], dx2 = xs[i2] - xs[i0], dy1 = ys[i1] - ys[i0], dy2 = ys[i2] - ys[i0];
  const double a = (dx1 * dv2 - dx2 * dv1) / det, b = (du1 * dx2 - du2 * dx1) / det;
  const double d = (dy1 * dv2 - dy2 * dv1) / det, e = (du1 * dy2 - du2 * dy1) / det;
  const double c = xs[i0] - a * us[i0] - b * vs[i0], f = ys[i0] - d * us[i0] - e * vs[i0];
  float low[2] = {us[0], vs[0]}, high[2] = {us[0], vs[0]};
  for (UINT i = 0; i < count; ++i) {
    if (std::fabs(a * us[i] + b * vs[i] + c - xs[i]) > 0.05 || std::fabs(d * us[i] + e * vs[i] + f - ys[i]) > 0.05)
      return false;
    low[0] = std::min(low[0], us[i]), high[0] = std::max(high[0], us[i]);
    low[1] = std::min(low[1], vs[i]), high[1] = std::max(high[1], vs[i]);
  }
  // The coordinates the draw reaches where the texture's alpha may not be 0.
  const float u0 = std::max(low[0], box[0]), u1 = std::min(high[0], box[2]);
  const float v0 = std::max(low[1], box[1]), v1 = std::min(high[1], box[3]);
  if (u0 > u1 || v0 > v1) {
    *seen = RECT{0, 0, 0, 0};
    return true;
  }
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (const float u : {u0, u1}) {
    for (const float v : {v0, v1}) {
      const double x = a * u + b * v + c, y = d * u + e * v + f;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  // As wide as the draw's own rectangle is round its vertices.
  *seen = RECT{LONG(std::floor(left)) - 2, LONG(std::floor(top)) - 2, LONG(std::ceil(right)) + 3,
               LONG(std::ceil(bottom)) + 3};
  return true;
}

namespace {

// Whether a later draw's depth test gives the same wherever an earlier one wrote its depth as
// where that one was left out: the earlier one wrote only where it lay nearer than what it found
// (less, or less or equal), and the later one, testing less or equal, lies nearer still, or at
// the very same depth over both (a flat depth the rasterizer keeps exactly).
bool PassesOver(const SDeviceState& earlier, const float* earlierDepth, const SDeviceState& later,
                const float* laterDepth) {
  const DWORD e = earlier.render[D3DRS_ZFUNC], l = later.render[D3DRS_ZFUNC];
  if ((e != D3DCMP_LESS && e != D3DCMP_LESSEQUAL) || l != D3DCMP_LESSEQUAL || later.render[D3DRS_STENCILENABLE])
    return false;
  // Depths compare as given only for draws of one kind in one depth range.
  if (earlier.viewport.MinZ != later.viewport.MinZ || earlier.viewport.MaxZ != later.viewport.MaxZ ||
      earlier.viewport.MinZ > earlier.viewport.MaxZ) {
    return false;
  }
  const bool flat = earlierDepth[0] == earlierDepth[1] && laterDepth[0] == laterDepth[1];
  return (flat && laterDepth[0] == earlierDepth[0]) || laterDepth[1] + 1e-5f < earlierDepth[0];
}

}  // namespace

void CGLDevice::TakeSeenParts() {
  // Each draw that shows only a part of what it writes depth over: from it on, the rectangle
  // round the later draws whose depth test it may change.
  for (size_t i = 0; i < m_record.items.size(); ++i) {
    SRecordedItem& item = m_record.items[i];
    if (item.clear || !item.seenOnly) continue;
    const SDeviceState& s = m_record.states[item.state]->state;
    RECT read = {0, 0, 0, 0};
    for (size_t k = i + 1; k < m_record.items.size(); ++k) {
      const SRecordedItem& later = m_record.items[k];
      if (later.clear || !Touch(later.bounds, item.bounds)) continue;
      const SDeviceState& t = m_record.states[later.state]->state;
      if (!t.render[D3DRS_ZENABLE] && !t.render[D3DRS_STENCILENABLE]) continue;
      if (t.render[D3DRS_ZENABLE] && item.depthKind && later.depthKind == item.depthKind &&
          PassesOver(s, item.depth, t, later.depth)) {
        continue;
      }
      const RECT meets = Intersection(item.bounds, later.bounds);
      read = Empty(read) ? meets : Union(read, meets);
    }
    item.bounds = Empty(read) ? item.seen : Empty(item.seen) ? read : Union(item.seen, read);
  }
}

bool CGLDevice::StartsWithWholeClear() const {
  if (m_record.items.empty()) return false;
  const SRecordedItem& first = m_record.items.front();
  const D3DPRESENT_PARAMETERS& p = Parameters();
  if (!first.clear || !(first.flags & D3DCLEAR_TARGET) || first.bounds.left > 0 || first.bounds.top > 0 ||
      first.bounds.right < LONG(p.BackBufferWidth) || first.bounds.bottom < LONG(p.BackBufferHeight)) {
    return false;
  }
  if (!p.EnableAutoDepthStencil || (first.flags & D3DCLEAR_ZBUFFER)) return true;
  // Without the depth cleared a draw that tests depth reads what the frame before left.
  for (size_t i = 0; i < m_record.stateCount; ++i) {
    if (m_record.states[i]->state.render[D3DRS_ZENABLE]) return false;
  }
  return true;
}

std::vector<RECT> CGLDevice::Damage() const {
  // The clears and draws both frames have in the same order (matched greedily, looking a few
  // ahead on either side) leave their pixels as they were where nothing else touches them; the
  // others' rectangles, old and new, are drawn again.
  std::vector<RECT> damage;
  const std::vector<SPresentedItem>& old = m_lastFrame;
  const std::vector<SRecordedItem>& now = m_record.items;
  auto add = [&damage](const RECT& r) {
    if (!Empty(r)) damage.push_back(r);
  };
  const size_t kLookAhead = 48;
  size_t i = 0, j = 0;
  while (i < old.size() || j < now.size()) {
    if (i < old.size() && j < now.size() && old[i].hash == now[j].hash) {
      ++i, ++j;
      continue;
    }
    size_t inNow = kNone, inOld = kNone;
    for (size_t k = 1; i < old.size() && k <= kLookAhead && j + k < now.size(); ++k) {
      if (now[j + k].hash == old[i].hash) {
        inNow = k;
        break;
      }
    }
    for (size_t k = 1; j < now.size() && k <= kLookAhead && i + k < old.size(); ++k) {
      if (old[i + k].hash == now[j].hash) {
        inOld = k;
        break;
      }
    }
    if (inNow != kNone && (inOld == kNone || inNow <= inOld)) {
      // New clears or draws before old[i].
      for (size_t k = 0; k < inNow; ++k) add(now[j + k].bounds);
      j += inNow;
    } else if (inOld != kNone) {
      for (size_t k = 0; k < inOld; ++k) add(old[i + k].bounds);
      i += inOld;
    } else {
      if (i < old.size()) add(old[i++].bounds);
      if (j < now.size()) add(now[j++].bounds);
    }
  }
  // Rectangles that overlap or nearly touch become one, until they are disjoint and few: a
  // pixel is drawn again once.
  const LONG kNear = 4;
  const size_t kMostBoxes = 6;
  bool merged = true;
  while (merged) {
    merged = false;
    for (size_t a = 0; a < damage.size() && !merged; ++a) {
      RECT grown = {damage[a].left - kNear, damage[a].top - kNear, damage[a].right + kNear, damage[a].bottom + kNear};
      for (size_t b = a + 1; b < damage.size(); ++b) {
        if (Touch(grown, damage[b])) {
          damage[a] = Union(damage[a], damage[b]);
          damage.erase(damage.begin() + long(b));
          merged = true;
          break;
        }
      }
    }
    if (!merged && damage.size() > kMostBoxes) {
      // The pair whose union adds the least.
      size_t bestA = 0, bestB = 1;
      long long best = -1;
      for (size_t a = 0; a < damage.size(); ++a) {
        for (size_t b = a + 1; b < damage.size(); ++b) {
          const long long added = Area(Union(damage[a], damage[b])) - Area(damage[a]) - Area(damage[b]);
          if (best < 0 || added < best) best = added, bestA = a, bestB = b;
        }
      }
      damage[bestA] = Union(damage[bestA], damage[bestB]);
      damage.erase(damage.begin() + long(bestB));
      merged = true;
    }
  }
  return damage;
}

void CGLDevice::Scissor(const RECT& r) {
  const int rows = int(Parameters().BackBufferHeight);
  gl.Scissor(r.left, GlRectY(int(r.top), int(r.bottom - r.top), rows, RowsDown()), r.right - r.left,
             r.bottom - r.top);
}

bool CGLDevice::MayHide(size_t from, size_t to) const {
  for (size_t i = from; i < to; ++i) {
    const SRecordedItem& item = m_record.items[i];
    if (item.clear) continue;
    const DWORD* r = m_record.states[item.state]->state.render;
    if ((r[D3DRS_ZENABLE] && r[D3DRS_ZWRITEENABLE]) || r[D3DRS_STENCILENABLE]) return false;
  }
  return true;
}

void CGLDevice::ReplayHiddenClears(const RECT* box, size_t from, size_t to) {
  const D3DPRESENT_PARAMETERS& p = Parameters();
  const RECT region = box ? *box : RECT{0, 0, LONG(p.BackBufferWidth), LONG(p.BackBufferHeight)};
  // Not needed when nothing drawn after them tests depth or stencil (a later frame that does
  // clears them again where it draws).
  bool tested = false;
  for (size_t i = to; i < m_record.items.size() && !tested; ++i) {
    const SRecordedItem& item = m_record.items[i];
    if (item.clear) continue;
    const DWORD* r = m_record.states[item.state]->state.render;
    tested = r[D3DRS_ZENABLE] || r[D3DRS_STENCILENABLE];
  }
  if (!tested) return;
  for (size_t i = from; i < to; ++i) {
    const SRecordedItem& item = m_record.items[i];
    const DWORD flags = item.flags & (D3DCLEAR_ZBUFFER | D3DCLEAR_STENCIL);
    if (!item.clear || !flags || !Touch(item.bounds, region)) continue;
    ClearNow(item.rectCount,
             item.rects == kNone ? nullptr : reinterpret_cast<const RECT*>(m_record.arena.data() + item.rects), flags,
             item.color, item.z, item.stencil, item.viewport, box);
    m_filledPixels += Area(Intersection(item.bounds, region));
  }
}

size_t CGLDevice::LastCover(const RECT& box, size_t first, size_t end, size_t* meets) const {
  *meets = kNone;
  for (size_t k = end; k-- > first;) {
    const RECT& cover = m_record.items[k].cover;
    if (Empty(cover) || !Touch(cover, box)) continue;
    if (*meets == kNone) *meets = k;
    if (Holds(cover, box)) return k;
  }
  return kNone;
}

void CGLDevice::Replay(const RECT* box, size_t first, int depth) {
  const D3DPRESENT_PARAMETERS& p = Parameters();
  const RECT region = box ? *box : RECT{0, 0, LONG(p.BackBufferWidth), LONG(p.BackBufferHeight)};
  if (m_hideCovered) {
    // What lies under the last cover that holds the box is not drawn. Where a later cover holds
    // much of the box, the box is split: within that cover only it and what follows it are
    // drawn, and the rest (up to four bands around it) is looked at again the same way.
    size_t meets = kNone;
    const size_t holds = LastCover(region, first, m_record.items.size(), &meets);
    const int kMostSplits = 2;
    if (meets != kNone && meets != holds && depth < kMostSplits && MayHide(first, meets)) {
      const RECT inner = Intersection(region, m_record.items[meets].cover);
      if (Area(inner) * 2 >= Area(region)) {
        ReplayHiddenClears(&inner, first, meets);
        Replay(&inner, meets, depth + 1);
        const RECT bands[4] = {{region.left, region.top, region.right, inner.top},
                               {region.left, inner.bottom, region.right, region.bottom},
                               {region.left, inner.top, inner.left, inner.bottom},
                               {inner.right, inner.top, region.right, inner.bottom}};
        for (const RECT& band : bands) {
          if (!Empty(band)) Replay(&band, first, depth + 1);
        }
        return;
      }
    }
    if (holds != kNone && holds > first && MayHide(first, holds)) {
      ReplayHiddenClears(box, first, holds);
      first = holds;
    }
  }
  if (box) {
    gl.Enable(GL_SCISSOR_TEST);
    Scissor(*box);
  }
  for (size_t i = first; i < m_record.items.size(); ++i) {
    const SRecordedItem& item = m_record.items[i];
    if (box && !Touch(item.bounds, *box)) continue;
    m_filledPixels += Area(Intersection(item.bounds, region));
    if (item.clear) {
      ClearNow(item.rectCount,
               item.rects == kNone ? nullptr : reinterpret_cast<const RECT*>(m_record.arena.data() + item.rects),
               item.flags, item.color, item.z, item.stencil, item.viewport, box);
      continue;
    }
    const SRecordedState& states = *m_record.states[item.state];
    SDrawRequest request;
    request.type = item.type;
    request.vertexCount = item.vertexCount;
    request.indexFormat = item.indexFormat;
    if (item.indices != kNone) request.indices = m_record.arena.data() + item.indices;
    DrawNow(request, states.state, states.elements, item.textures, &item);
  }
  if (box) gl.Disable(GL_SCISSOR_TEST);
}

bool CGLDevice::ResolveFrame() {
  const D3DPRESENT_PARAMETERS& p = Parameters();
  if (!m_record.direct && !BindTarget(true)) m_record.direct = true;
  const int target = m_toWindow ? 1 : 2;
  const long long all = (long long)p.BackBufferWidth * p.BackBufferHeight;
  bool changed = true;
  m_filledPixels = 0;
  if (m_record.direct) {
    m_redrawn.clear();
    m_redrawnPixels = all;
    m_filledPixels = -1;
    m_lastTarget = 0;
  } else {
    m_hideCovered = !m_wholeFrames;
    const bool kept = !m_wholeFrames && m_lastTarget == target && m_lastWidth == p.BackBufferWidth &&
                      m_lastHeight == p.BackBufferHeight && StartsWithWholeClear();
    TakeSeenParts();
    std::vector<RECT> damage;
    if (kept) damage = Damage();
    const RECT picture = {0, 0, LONG(p.BackBufferWidth), LONG(p.BackBufferHeight)};
    for (RECT& r : damage) r = Intersection(r, picture);
    damage.erase(std::remove_if(damage.begin(), damage.end(), Empty), damage.end());
    long long area = 0;
    for (const RECT& r : damage) area += Area(r);
    m_redrawn.clear();
    if (!kept || area * 10 > all * 6) {
      Replay(nullptr);
      m_redrawnPixels = all;
    } else {
      for (const RECT& r : damage) Replay(&r);
      m_redrawnPixels = area;
      m_redrawn = damage;
      changed = !damage.empty();
    }
    m_lastFrame.resize(m_record.items.size());
    for (size_t i = 0; i < m_record.items.size(); ++i) {
      m_lastFrame[i].hash = m_record.items[i].hash;
      m_lastFrame[i].bounds = m_record.items[i].bounds;
    }
    m_lastTarget = m_wholeFrames ? 0 : target;
    m_lastWidth = p.BackBufferWidth;
    m_lastHeight = p.BackBufferHeight;
  }
  ForgetRecord();
  return changed;
}

}  // namespace zeld3d9
