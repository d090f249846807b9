// The controllers of an exported animation's node: visibility, scale, U and V texture offsets
// (kept as keys and sampled into the frames) and single vertices (written into the frames at
// once). Keys beyond the controller's count, and keys without `t` or with too few numbers, take
// no key; a key frame outside the frames is warned about and clamped.
#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "effects/MaxAnim.h"
#include "mesh/SubMesh.h"
#include "scene/StaticObject3D.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\MaxAnim";

namespace {

const uint32_t kVertexStride = 24;

// Splits on spaces only. A run of spaces yields no empty words, while a tab stays part of its
// word.
std::vector<std::wstring> Words(const wchar_t* text) {
  std::vector<std::wstring> words;
  std::wstring word;
  for (const wchar_t* p = text; *p; ++p) {
    if (*p == L' ') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += *p;
    }
  }
  if (!word.empty()) words.push_back(word);
  return words;
}

// Null for a missing element as well as a missing attribute, so callers check once.
const wchar_t* Attr(const zelxml::TiXmlElement* element, const char* name) {
  const zelxml::TiXmlAttribute* a = element ? element->Attributes().FindUpper(name) : nullptr;
  return a ? a->ValueUtf8() : nullptr;
}

// The first sub-mesh's vertex buffer under its lock, released with the object.
class CLockedVertices {
 public:
  // Each early return leaves m_bytes null, which makes Count return 0; callers loop up to Count
  // and need no separate test for failure.
  explicit CLockedVertices(zelgame::CStaticObject3D* model) {
    if (!model) return;
    zelcore::CMesh& mesh = model->GetMesh();
    if (mesh.GetSubMeshCount() < 1 || mesh.GetSubMesh(0, m_sub) < 0 || m_sub.VertexBuffers.empty()) return;
    zelcore::CVertexBuffer& buffer = m_sub.VertexBuffers[0];
    if (buffer.Empty() || m_sub.CountVertexSub < 1) return;
    void* bytes = nullptr;
    if (!buffer.Lock(&bytes, 0) || !bytes) return;
    m_bytes = static_cast<uint8_t*>(bytes);
    // The smaller of the declared count and what the buffer holds: 100 declared vertices in 1200
    // bytes give 50. Position does no check of its own and relies on j being below Count.
    m_count = std::min<size_t>(static_cast<size_t>(m_sub.CountVertexSub), buffer.GetLength() / kVertexStride);
  }
  ~CLockedVertices() {
    // Unlocks before the sub-mesh is released, as the buffer is reached through it, and only if
    // the lock was taken.
    if (m_bytes) m_sub.VertexBuffers[0].Unlock();
    m_sub.Release();
  }
  size_t Count() const { return m_bytes ? m_count : 0; }
  zelmath::Vec3<float> Position(size_t j) const {
    float xyz[3];
    std::memcpy(xyz, m_bytes + j * kVertexStride, sizeof xyz);
    return zelmath::Vec3<float>(xyz[0], xyz[1], xyz[2]);
  }

 private:
  zelcore::CSubMesh m_sub;
  uint8_t* m_bytes = nullptr;
  size_t m_count = 0;
};

}  // namespace

// Passing KEY_KINDS as the kind means vertex keys, which are read as three numbers like scale
// keys. A missing `count` leaves the limit at 0, so no key is read.
std::vector<SMaxAnimKey> CMaxAnim::ReadKeys(const zelxml::TiXmlElement* keys, const char* element, EKeyKind kind,
                                           const wchar_t* warning, int line) {
  std::vector<SMaxAnimKey> read;
  if (!keys) return read;
  int32_t count = 0;
  if (const zelxml::TiXmlAttribute* a = keys->Attributes().FindUpper("count")) count = a->IntValue();
  const bool vector = kind == KEYS_SCALE || kind == KEY_KINDS;
  const int32_t last = static_cast<int32_t>(GetFrames().size()) - 1;
  for (const zelxml::TiXmlElement* key = keys->IterateChildrenElementUpper(element, nullptr);
       key && static_cast<int32_t>(read.size()) < count; key = keys->IterateChildrenElementUpper(element, key)) {
    const zelxml::TiXmlAttribute* t = key->Attributes().FindUpper("t");
    const std::vector<float> v = ParseMaxAnimNumbers(key->AttributeUpper("v"));
    if (!t || v.size() < (vector ? 3u : 1u)) continue;
    SMaxAnimKey k;
    // Whole division turns ticks into a frame: at 160 ticks a frame, 800 gives 5 and 799 gives 4.
    // It truncates toward zero, so -100 gives 0 without a warning.
    k.frame = t->IntValue() / m_ticksPerFrame;
    if (k.frame > last) {
      zelcore::LogMessage("", zelcore::LOG_WARNING, kSource, line, L"%ls", warning);
      k.frame = last;
    }
    if (k.frame < 0) {
      zelcore::LogMessage("", zelcore::LOG_WARNING, kSource, line + 5, L"%ls", warning);
      k.frame = 0;
    }
    switch (kind) {
      case KEYS_VISIBILITY: k.alpha = v[0]; break;
      case KEYS_U: k.u = v[0]; break;
      // The V offset is stored with its sign reversed.
      case KEYS_V: k.v = -v[0]; break;
      // Scale and vertex keys swap their second and third numbers, so 1 2 3 in the file becomes x
      // 1, y 3, z 2.
      default: k.scale = zelmath::Vec3<float>(v[0], v[2], v[1]); break;
    }
    read.push_back(k);
  }
  return read;
}

// The last two words of the controller's name choose its kind: a name ending in "U Offset" gives U
// keys, and one whose last word but one is "Vertex" goes to LoadVertexKeys. Other names are
// ignored.
void CMaxAnim::LoadController(const zelxml::TiXmlElement* controller) {
  const wchar_t* name = Attr(controller, "name");
  if (!name) return;
  const std::vector<std::wstring> words = Words(name);
  if (words.empty()) return;
  const std::wstring& w1 = words.back();
  const std::wstring w2 = words.size() > 1 ? words[words.size() - 2] : std::wstring();
  EKeyKind kind;
  const char* element = "Key";
  const wchar_t* warning;
  int line;
  if (w1 == L"Visibility") {
    kind = KEYS_VISIBILITY, warning = L"AnimKeyAlpha out of range", line = 427;
  } else if (w1 == L"Scale" && w2 != L"X" && w2 != L"Y" && w2 != L"Z") {
    kind = KEYS_SCALE, element = "K", warning = L"AnimKeyScale out of range", line = 499;
  } else if (w1 == L"Offset" && w2 == L"U") {
    kind = KEYS_U, warning = L"AnimKeyU out of range", line = 572;
  } else if (w1 == L"Offset" && w2 == L"V") {
    kind = KEYS_V, warning = L"AnimKeyV out of range", line = 640;
  } else if (w2 == L"Vertex") {
    LoadVertexKeys(controller);
    return;
  } else {
    return;
  }
  const zelxml::TiXmlElement* keys = controller->FirstChildElementUpper("Keys");
  // The presence of `count` is enough to switch on the texture matrix in CMaxAnim::Render,
  // whatever number of keys is then read.
  if ((kind == KEYS_U || kind == KEYS_V) && keys && keys->Attributes().FindUpper("count"))
    m_textureOffsetAnimated = 1;
  std::vector<SMaxAnimKey> read = ReadKeys(keys, element, kind, warning, line);
  // SampleKeys looks for the modes on the first and last key only and ignores a curve of fewer
  // than two keys, so a single key needs none.
  if (read.size() > 1) {
    if (const wchar_t* before = Attr(controller, "outOfRangeBefore")) read.front().beforeMode = MaxAnimRangeMode(before);
    if (const wchar_t* after = Attr(controller, "outOfRangeAfter")) read.back().afterMode = MaxAnimRangeMode(after);
  }
  // A later controller of the same kind replaces the keys of an earlier one.
  m_keys[kind] = std::move(read);
}

// Turns the kept keys into values in each frame, one scalar at a time, so that Update only has to
// blend frames and never looks at keys.
void CMaxAnim::SampleKeys() {
  std::vector<SMaxAnimFrame>& frames = EditFrames();
  const size_t n = frames.size();
  std::vector<float> field(n);
  std::vector<SMaxAnimCurveKey> curve;
  // One scalar of a frame and the same scalar of a key.
  auto sample = [&](EKeyKind kind, float& (*of)(SMaxAnimFrame&), float (*key)(const SMaxAnimKey&)) {
    const std::vector<SMaxAnimKey>& keys = m_keys[kind];
    // One key makes no curve; the frames then keep the values they already have.
    if (keys.size() < 2) return;
    curve.clear();
    for (const SMaxAnimKey& k : keys) curve.push_back(SMaxAnimCurveKey{k.frame, key(k)});
    // The curve works on a copy of the frames' present values, and the whole column is written
    // back after it.
    for (size_t f = 0; f < n; ++f) field[f] = of(frames[f]);
    SampleMaxAnimCurve(field, curve, keys.front().beforeMode, keys.back().afterMode);
    for (size_t f = 0; f < n; ++f) of(frames[f]) = field[f];
  };
  sample(KEYS_VISIBILITY, [](SMaxAnimFrame& f) -> float& { return f.alpha; },
         [](const SMaxAnimKey& k) { return k.alpha; });
  // The sampler takes plain floats, so the three scale axes are three passes over the same keys.
  sample(KEYS_SCALE, [](SMaxAnimFrame& f) -> float& { return f.scale.x; },
         [](const SMaxAnimKey& k) { return k.scale.x; });
  sample(KEYS_SCALE, [](SMaxAnimFrame& f) -> float& { return f.scale.y; },
         [](const SMaxAnimKey& k) { return k.scale.y; });
  sample(KEYS_SCALE, [](SMaxAnimFrame& f) -> float& { return f.scale.z; },
         [](const SMaxAnimKey& k) { return k.scale.z; });
  sample(KEYS_U, [](SMaxAnimFrame& f) -> float& { return f.u; }, [](const SMaxAnimKey& k) { return k.u; });
  sample(KEYS_V, [](SMaxAnimFrame& f) -> float& { return f.v; }, [](const SMaxAnimKey& k) { return k.v; });
}

void CMaxAnim::LoadVertexKeys(const zelxml::TiXmlElement* controller) {
  std::vector<SMaxAnimFrame>& frames = EditFrames();
  if (!m_verticesAnimated && m_model) {
    // Lives only inside this block, so its lock is gone before the second one below is taken on
    // the same buffer.
    CLockedVertices rest(m_model.get());
    for (SMaxAnimFrame& frame : frames) {
      // Frames that already have positions keep them; the others start from the model's rest pose,
      // so vertices without a controller stay in place.
      if (!frame.vertices.empty()) continue;
      frame.vertices.resize(rest.Count());
      for (size_t j = 0; j < rest.Count(); ++j) frame.vertices[j] = rest.Position(j);
    }
  }
  // Set after the fill, so later vertex controllers do not repeat it. Instance also reads it to
  // decide on separate vertex buffers.
  m_verticesAnimated = 1;
  const std::vector<SMaxAnimKey> keys = ReadKeys(controller->FirstChildElementUpper("Keys"), "K", KEY_KINDS,
                                                 L"AnimKeyVertex out of range", 1203);
  if (!m_model || keys.size() < 2) return;
  CLockedVertices rest(m_model.get());
  // The first key's position identifies the vertex, as the number in the controller's name is not
  // used.
  const zelmath::Vec3<float> first = keys.front().scale;
  for (size_t j = 0; j < rest.Count(); ++j) {
    const zelmath::Vec3<float> d = rest.Position(j) - first;
    // Compares squared distance, so every vertex less than 1 unit away is taken and vertices
    // sharing a spot move together. A difference of (0.5, 0.5, 0.5) gives 0.75 and matches; (1, 0,
    // 0) gives 1 and does not.
    if (d.x * d.x + d.y * d.y + d.z * d.z >= 1.0f) continue;
    for (size_t k = 0; k + 1 < keys.size(); ++k) {
      const SMaxAnimKey& a = keys[k];
      const SMaxAnimKey& b = keys[k + 1];
      // Both ends are included, so a frame between two segments is written twice with the same
      // position. Frames before the first key or after the last keep what they had.
      for (int32_t f = a.frame; f <= b.frame; ++f) {
        // Two keys on one frame would divide by zero; t of 1 lets the later key win. For keys at
        // frames 2 and 6, frame 3 gets 0.25.
        const float t = b.frame == a.frame ? 1.0f : static_cast<float>(f - a.frame) / static_cast<float>(b.frame - a.frame);
        std::vector<zelmath::Vec3<float>>& positions = frames[static_cast<size_t>(f)].vertices;
        // Positions already in the frame may be fewer than the model's vertices, and index j must
        // exist before it is written.
        if (positions.size() < rest.Count()) positions.resize(rest.Count());
        positions[j] = a.scale * (1.0f - t) + b.scale * t;
      }
    }
  }
}
