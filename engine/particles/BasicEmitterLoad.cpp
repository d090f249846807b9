// The emitter's settings and what it prepares from them: the model template or the texture
// with its declaration, render settings, particle objects and vertex buffers.
#include <algorithm>
#include <cmath>

#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "particles/BasicEmitter.h"
#include "particles/Particle.h"
#include "render/BaseRenderSystem.h"
#include "scene/StaticObject3D.h"

namespace ParticleEngine {

namespace {

const wchar_t kSource[] = L"..\\Engine\\ParticleEngine\\source\\BasicEmitter";

// The six corners of a quad: the sign on the width axis, on the height axis, and v.
struct SCorner {
  float width, height, v;
  bool firstU;
};
// Two triangles that share the edge between the (+,+) and (-,-) corners. WriteQuad lists its
// computed corners in this same order, so the table and that array must change together.
const SCorner kCorners[6] = {{1, 1, 0, true},    {1, -1, 1, true},  {-1, -1, 1, false},
                             {-1, -1, 1, false}, {-1, 1, 0, false}, {1, 1, 0, true}};

// A null element gives a null attribute, and Child passes null on the same way, so the readers
// below can be chained on missing elements: the value they would set then stays as it was.
const zelxml::TiXmlAttribute* Attr(const zelxml::TiXmlElement* element, const char* name) {
  return element ? element->FindAttributeUpper(name) : nullptr;
}

const zelxml::TiXmlElement* Child(const zelxml::TiXmlElement* element, const char* name) {
  return element ? element->FirstChildElementUpper(name) : nullptr;
}

// An attribute that is present without text empties the string, while a missing attribute leaves
// it alone.
void ReadText(const zelxml::TiXmlElement* setting, std::wstring& out) {
  if (const zelxml::TiXmlAttribute* a = Attr(setting, "Value")) {
    const wchar_t* text = a->ValueUtf8();
    out = text ? text : L"";
  }
}

void ReadFloat(const zelxml::TiXmlElement* setting, const char* name, float& out) {
  if (const zelxml::TiXmlAttribute* a = Attr(setting, name)) out = a->FloatValue();
}

void ReadInt(const zelxml::TiXmlElement* setting, const char* name, int32_t& out) {
  if (const zelxml::TiXmlAttribute* a = Attr(setting, name)) out = a->IntValue();
}

void ReadBool(const zelxml::TiXmlElement* setting, bool& out) {
  if (const zelxml::TiXmlAttribute* a = Attr(setting, "Value")) out = a->BoolValue();
}

// Limits the number to 0..1 before storing it: 1.7 becomes 1 and -0.2 becomes 0. A missing
// attribute is not limited, it just keeps the current value.
void ReadUnit(const zelxml::TiXmlElement* setting, const char* name, float& out) {
  if (const zelxml::TiXmlAttribute* a = Attr(setting, name)) out = std::min(std::max(a->FloatValue(), 0.0f), 1.0f);
}

void ReadVariable(const zelxml::TiXmlElement* setting, CVariableFloat& out) {
  ReadFloat(setting, "Value", out.value);
  ReadFloat(setting, "Variation", out.variation);
}

void ReadVector(const zelxml::TiXmlElement* setting, zelmath::Vec3<float>& out) {
  ReadFloat(setting, "X", out.x);
  ReadFloat(setting, "Y", out.y);
  ReadFloat(setting, "Z", out.z);
}

void ReadColour(const zelxml::TiXmlElement* setting, CColorFloat3& out) {
  ReadUnit(setting, "Red", out.red);
  ReadUnit(setting, "Green", out.green);
  ReadUnit(setting, "Blue", out.blue);
}

// The direction and its length and angle sit in a nested Value element. Variation holds only a
// length and an angle, so x, y and z have no spread of their own.
void ReadExtend(const zelxml::TiXmlElement* setting, CVariableFloat3Extend& out) {
  const zelxml::TiXmlElement* value = Child(setting, "Value");
  ReadFloat(value, "X", out.x);
  ReadFloat(value, "Y", out.y);
  ReadFloat(value, "Z", out.z);
  ReadFloat(value, "Len", out.length);
  ReadFloat(value, "Angle", out.angle);
  const zelxml::TiXmlElement* variation = Child(setting, "Variation");
  ReadFloat(variation, "Len", out.lengthVariation);
  ReadFloat(variation, "Angle", out.angleVariation);
}

}  // namespace

// Overwrites only the settings found in the element, so the rest keep their defaults or the values
// of an earlier load. A null element changes nothing.
void CBasicEmitter::ReadSettings(const zelxml::TiXmlElement* e) {
  ReadText(Child(e, "EmitterName"), m_emitterName);
  ReadText(Child(e, "Author"), m_author);
  ReadText(Child(e, "Description"), m_description);
  ReadBool(Child(e, "Enabled"), m_enabled);
  if (const zelxml::TiXmlElement* position = Child(e, "EmitterPosition")) {
    ReadVector(position, m_emitterPosition);
    // Moved together with the emitter position, so the last position does not keep a place from
    // before the load.
    m_lastWorldPosition = m_emitterPosition;
  }
  ReadFloat(Child(e, "ParticleInertionPercent"), "Value", m_inertia);
  ReadVector(Child(e, "OffsetStartPosition"), m_startOffset);
  ReadBool(Child(e, "SpeedDirection"), m_speedDirection);
  std::wstring type;
  ReadText(Child(e, "ParticleType"), type);
  // Only the first letter counts, and only as a capital. Any other text, or none, leaves the
  // particle type as it was.
  if (!type.empty() && type[0] == L'M') m_particleType = PARTICLE_MODEL;
  if (!type.empty() && type[0] == L'T') m_particleType = PARTICLE_TEXTURE;
  ReadBool(Child(e, "Smoothing"), m_smoothing);
  if (const zelxml::TiXmlElement* mask = Child(e, "ReleaseMaskColor")) {
    ReadColour(Child(mask, "Value"), m_maskColour.value);
    ReadColour(Child(mask, "Variation"), m_maskColour.variation);
  }
  for (auto opacity : {std::make_pair("ReleaseOpacityNormal", &m_opacityNormal),
                       std::make_pair("ReleaseOpacityOverlay", &m_opacityOverlay)}) {
    const zelxml::TiXmlElement* setting = Child(e, opacity.first);
    ReadUnit(setting, "Value", opacity.second->value);
    ReadUnit(setting, "Variation", opacity.second->variation);
  }
  ReadExtend(Child(e, "ReleaseImpulse"), m_impulse);
  ReadExtend(Child(e, "ReleaseSpeed"), m_speed);
  ReadVariable(Child(e, "ReleaseResistance"), m_resistance);
  if (const zelxml::TiXmlElement* rotation = Child(e, "ReleaseRotation")) {
    ReadFloat(rotation, "Value", m_rotation.value);
    ReadFloat(rotation, "Variation", m_rotation.variation);
    ReadFloat(rotation, "Steps", m_rotation.step);
  }
  ReadVariable(Child(e, "RotationVector"), m_rotationRate);
  ReadBool(Child(e, "IsRotationBilateral"), m_bilateral);
  if (const zelxml::TiXmlElement* scale = Child(e, "ReleaseScale")) {
    const zelxml::TiXmlElement* value = Child(scale, "Value");
    ReadFloat(value, "X", m_scaleSetting.x);
    ReadFloat(value, "Y", m_scaleSetting.y);
    ReadFloat(value, "Z", m_scaleSetting.z);
    const zelxml::TiXmlElement* variation = Child(scale, "Variation");
    ReadFloat(variation, "X", m_scaleSetting.variationX);
    ReadFloat(variation, "Y", m_scaleSetting.variationY);
    ReadFloat(variation, "Z", m_scaleSetting.variationZ);
  }
  ReadText(Child(e, "FileName"), m_fileName);
  ReadText(Child(e, "ModelName"), m_modelName);
  ReadVariable(Child(e, "ParticleLiveTime"), m_life);
  const zelxml::TiXmlElement* perTick = Child(e, "ParticlesPerTick");
  ReadInt(perTick, "Value", m_perTick.value);
  ReadInt(perTick, "Variation", m_perTick.variation);
  ReadFloat(Child(e, "TicksPerSecond"), "Value", m_ticksPerSecond);
  ReadFloat(Child(e, "EmitStartTime"), "Value", m_emitStart);
  ReadFloat(Child(e, "EmitLiveTime"), "Value", m_emitLength);
  ReadBool(Child(e, "FlipTexture"), m_flip);
  // Stored as read, even when 0 or negative; SetTextureCadr raises it to at least 1 before a width
  // is divided by it.
  ReadInt(Child(e, "TextureCadr"), "Value", m_textureFrames);
  const zelxml::TiXmlElement* frame = Child(e, "ParticleCadr");
  ReadInt(frame, "Value", m_particleFrame.value);
  ReadInt(frame, "Variation", m_particleFrame.variation);
  if (const zelxml::TiXmlElement* pivot = Child(e, "OpornPointParticle")) {
    ReadFloat(pivot, "X", m_pivotX);
    ReadFloat(pivot, "Y", m_pivotY);
  }

  // Values no emission can come of are kept, and said once.
  if (!(std::isfinite(m_ticksPerSecond) && m_ticksPerSecond > 0.0f))
    ZEL_LOG_WARNING("", kSource, L"BasicEmitter->LoadContent(), TicksPerSecond %g of %ls emits nothing.",
                    static_cast<double>(m_ticksPerSecond), m_emitterName.c_str());
  if (m_perTick.value < 0)
    ZEL_LOG_WARNING("", kSource, L"BasicEmitter->LoadContent(), ParticlesPerTick %d of %ls is negative.",
                    m_perTick.value, m_emitterName.c_str());
}

// The settings must be read first, because preparing the resources depends on the particle type,
// the file and model names and the frame count.
int CBasicEmitter::LoadContent(zelxml::TiXmlElement* element, uint32_t flags) {
  ReadSettings(element);
  return InitializeParticlesBuffer(flags);
}

// Reuses the model object if there is one. Any result but 1 drops it, so m_model is null after a
// failure, which Load and UnLoad test for.
int CBasicEmitter::LoadModel(const wchar_t* file, const wchar_t* model, uint32_t flags) {
  if (!m_model) m_model.reset(new zelgame::CStaticObject3D());
  if (m_model->LoadModel(file, model, flags | 0x100000) == 1) return 1;
  m_model.reset();
  return ZEL_FAIL(0, "", kSource, L"BasicEmitter->LoadModel(), Error loading File: %ls, Model: %ls", file ? file : L"",
                  model ? model : L"");
}

// The particle class follows m_particleType. Model particles are given the raw m_model pointer, so
// the model has to be in place before this runs, and the pointer is null if loading failed.
void CBasicEmitter::FillPool() {
  if (m_particleType == PARTICLE_TEXTURE)
    m_pool->Fill<CParticleTexture>();
  else
    m_pool->Fill<CParticleModel>(m_model.get());
}

// Rebuilds everything from the current settings. Bit 0 of flags covers the pool, its particles and
// the vertex buffers; without it only the model or the texture and its ids are prepared, and a
// later Load with that bit does the rest. A model that fails to load is logged and the call still
// returns 1.
int CBasicEmitter::InitializeParticlesBuffer(uint32_t flags) {
  if (m_fileName.empty())
    ZEL_LOG_ERROR("", kSource, L"BasicEmitter->InitializeParticlesBuffer(), File name or model name is not correct! %ls, Model: %ls",
                  m_fileName.c_str(), m_modelName.c_str());
  // The live list holds pointers to particles that return to this pool, so clearing comes before
  // the pool is unloaded.
  ClearParticle();
  m_pool->UnLoad();
  if (flags & 1) m_pool->Load();
  if (m_particleType == PARTICLE_MODEL) {
    m_model.reset(new zelgame::CStaticObject3D());
    if (!LoadModel(m_fileName.c_str(), m_modelName.c_str(), flags))
      ZEL_LOG_ERROR("", kSource, L"BasicEmitter->InitializeParticlesBuffer(), Error loading file: %ls, Model: %ls",
                    m_fileName.c_str(), m_modelName.c_str());
    if (flags & 1) FillPool();
    return 1;
  }
  return PrepareTextures(flags);
}

// Each step returns early on failure, leaving what was set before it. The texture comes first
// because the frame size is computed from its dimensions.
int CBasicEmitter::PrepareTextures(uint32_t flags) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render || render->LoadTexture(m_fileName.c_str(), m_texture, flags | 0x100000, zelcore::D3D_USAGE_DEFAULT) < 0)
    return ZEL_FAIL(0, "", kSource, L"No find texture for PointsSystem");
  SetTextureCadr(m_textureFrames);
  m_declaration = render->GetDeclarationID(L"XYZTex1_Diffuse");
  if (m_declaration == -1) return ZEL_FAIL(0, "", kSource, L"No find declaration XYZDiffuseTex1");
  // One lookup picks both names, so the normal and the overlay settings come from the same family.
  // If the overlay of that family is missing, its id lookup below fails; the other family is not
  // tried.
  const bool texColour = render->IsExistRenderSettings(L"MT_PARTICLE_TEX_COLOR");
  const wchar_t* normal = texColour ? L"MT_PARTICLE_TEX_COLOR" : L"MT_PARTICLE";
  const wchar_t* overlay = texColour ? L"MT_PARTICLE_TEX_COLOR_OVERLAY" : L"MT_PARTICLE_OVERLAY";
  m_normalSettings = render->GetRenderSettingsID(normal);
  if (m_normalSettings == -1) return ZEL_FAIL(0, "", kSource, L"No find render seting %ls", normal);
  m_overlaySettings = render->GetRenderSettingsID(overlay);
  if (m_overlaySettings == -1) return ZEL_FAIL(0, "", kSource, L"No find render seting %ls", overlay);
  if (!(flags & 1)) return 1;
  // The pool is filled first because CreateBuffers takes the buffer sizes from its count.
  FillPool();
  if (!CreateBuffers()) return ZEL_FAIL(0, "", kSource, L"Create vertex buffer for particle.");
  return 1;
}

// The raw pointers lead into the locked buffers, so they are cleared along with them, and the quad
// count goes to 0 because there is nothing left to draw from.
void CBasicEmitter::ReleaseBuffers() {
  m_positionBuffer.Release(0);
  m_normalBuffer.Release(0);
  m_overlayBuffer.Release(0);
  m_positions = nullptr;
  m_normalColours = m_overlayColours = nullptr;
  m_quadsWritten = 0;
}

// Makes all three buffers or none, and gives every quad its starting contents. Buffers from an
// earlier call are released first, also when the pool is now empty.
int CBasicEmitter::CreateBuffers() {
  ReleaseBuffers();
  // A negative count is raised to 0 before the cast, which would otherwise turn it into a huge
  // size.
  const unsigned pool = static_cast<unsigned>(std::max(m_pool->Count(), 0));
  // An empty pool draws nothing and needs no buffers.
  if (pool == 0) return 1;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return 0;
  // A quad has 6 vertices of 5 floats (x, y, z, u, v), so 6 x 20 = 120 bytes, and 6 x 4 = 24 bytes
  // in each colour buffer. A pool of 100 takes 12000 bytes of positions and 2400 of each colour.
  if (render->CreateVertexBuffer(pool * 120, 20, zelcore::D3D_USAGE_SYSTEM_COPY, 0x102, nullptr, m_positionBuffer) < 0 ||
      render->CreateVertexBuffer(pool * 24, 4, zelcore::D3D_USAGE_SYSTEM_COPY, 0x40, nullptr, m_normalBuffer) < 0 ||
      render->CreateVertexBuffer(pool * 24, 4, zelcore::D3D_USAGE_SYSTEM_COPY, 0x40, nullptr, m_overlayBuffer) < 0) {
    ReleaseBuffers();
    return 0;
  }
  LockBuffers();
  if (m_positions && m_normalColours && m_overlayColours) {
    for (unsigned i = 0; i < pool; ++i) {
      for (int k = 0; k < 6; ++k) {
        // Quad i starts at vertex i x 6, and a vertex is 5 floats: corner 1 of quad 2 is vertex
        // 13, float 65.
        float* vertex = m_positions + (static_cast<size_t>(i) * 6 + k) * 5;
        // All six corners on one point give a quad without area, so a slot not yet written shows
        // nothing.
        vertex[0] = vertex[1] = vertex[2] = 0.0f;
        vertex[3] = kCorners[k].firstU ? 0.0f : 1.0f;
        // This is the only place v is written. WriteQuad sets x, y, z and u and leaves v alone, so
        // skipping this fill would break the texture's height mapping.
        vertex[4] = kCorners[k].v;
        m_normalColours[static_cast<size_t>(i) * 6 + k] = 0x88888888u;
        m_overlayColours[static_cast<size_t>(i) * 6 + k] = 0xFFFFFFFFu;
      }
    }
  }
  UnlockBuffers();
  return 1;
}

// Brings back what UnLoad dropped, by the same flag bits. The pool is loaded before it is filled,
// and the buffers come last because they need its count.
int CBasicEmitter::Load(uint32_t flags) {
  if (flags & 1) m_pool->Load();
  if (m_particleType == PARTICLE_MODEL) {
    if (m_model) m_model->Load(flags);
    if (flags & 1) FillPool();
    return 1;
  }
  if (flags & 1) FillPool();
  if (flags & 0xFF0000) {
    m_texture.Load(flags);
    // The frame size comes from the texture's width and height, so it is computed again once the
    // texture is loaded.
    SetTextureCadr(m_textureFrames);
  }
  // The position buffer stands for all three, since CreateBuffers leaves either the full set or
  // none. Buffers that exist are kept.
  if ((flags & 1) && m_positionBuffer.Empty() && m_pool->Count() > 0 && !CreateBuffers())
    return ZEL_FAIL(0, "", kSource, L"Create vertex buffer for particle.");
  return 1;
}

// Particles are cleared before the pool and the resources go. With flags 0x20000 the texture is
// unloaded but the particles, the pool and the buffers stay, because neither bit of 0x10001 is
// set.
int CBasicEmitter::UnLoad(uint32_t flags) {
  if (flags & 0x10001) Clear();
  if (flags & 1) m_pool->UnLoad();
  if (m_particleType == PARTICLE_MODEL) {
    if (m_model) m_model->UnLoad(flags);
    return 1;
  }
  if (flags & 0xFF0000) m_texture.UnLoad(flags);
  if (flags & 1) ReleaseBuffers();
  return 1;
}

// Frames lie side by side along the width: a 256 x 32 texture with 4 frames gives 64 x 32. Without
// a texture both sizes are 0 and quads shrink to a point. The modifiers are told the count last,
// so that they work with the corrected one.
void CBasicEmitter::SetTextureCadr(int frames) {
  m_textureFrames = frames <= 0 ? 1 : frames;
  const float width = m_texture.Empty() ? 0.0f : static_cast<float>(m_texture.GetWidth());
  m_frameWidth = m_textureFrames > 1 ? width / static_cast<float>(m_textureFrames) : width;
  m_frameHeight = m_texture.Empty() ? 0.0f : static_cast<float>(m_texture.GetHeight());
  UpdateModifierTextureCadr();
}

void CBasicEmitter::UpdateModifierTextureCadr() { m_modifiers.UpdateModifierTextureCadr(m_textureFrames); }

// ---- drawing ----

void CBasicEmitter::LockBuffers() {
  // Each buffer is locked by itself. One that fails leaves its pointer null, and WriteQuad skips
  // that buffer while still filling the others.
  void* positions = nullptr;
  void* normal = nullptr;
  void* overlay = nullptr;
  if (m_positionBuffer.Empty() || !m_positionBuffer.Lock(&positions, 0)) {
    ZEL_LOG_ERROR("", kSource, L"Lock vertex buffer particle.");
    positions = nullptr;
  }
  if (m_normalBuffer.Empty() || !m_normalBuffer.Lock(&normal, 0)) {
    ZEL_LOG_ERROR("", kSource, L"Lock vertex buffer particle.");
    normal = nullptr;
  }
  if (m_overlayBuffer.Empty() || !m_overlayBuffer.Lock(&overlay, 0)) {
    ZEL_LOG_ERROR("", kSource, L"Lock vertex buffer particle.");
    overlay = nullptr;
  }
  m_positions = static_cast<float*>(positions);
  m_normalColours = static_cast<uint32_t*>(normal);
  m_overlayColours = static_cast<uint32_t*>(overlay);
}

// A pointer that is not null marks a buffer as locked, so only those are unlocked. Clearing the
// pointers makes a second call do nothing and later quad writes skip the buffers.
void CBasicEmitter::UnlockBuffers() {
  if (m_positions && !m_positionBuffer.Unlock()) ZEL_LOG_ERROR("", kSource, L"Unlock vertex buffer particle.");
  if (m_normalColours && !m_normalBuffer.Unlock()) ZEL_LOG_ERROR("", kSource, L"Unlock vertex buffer particle.");
  if (m_overlayColours && !m_overlayBuffer.Unlock()) ZEL_LOG_ERROR("", kSource, L"Unlock vertex buffer particle.");
  m_positions = nullptr;
  m_normalColours = m_overlayColours = nullptr;
}

namespace {

// int(value x 255) masked to 8 bits, the value first raised to at least 0; no number gives 0.
inline uint32_t Channel(float value) {
  // Below 8.0e6 the product stays under about 2.04e9 and fits an int32. 0.5 gives 127 and 1.0
  // gives 255, but the mask wraps instead of limiting: 1.01 gives 257, which becomes 1.
  if (value > 0.0f && value < 8.0e6f) return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFFu;
  if (!(value > 0.0f)) return 0;  // below 0, or no number
  const double scaled = static_cast<double>(value) * 255.0;
  // Larger values go through double and int64. From 9.0e18, near the int64 limit, the cast would
  // no longer be defined, so those and infinity give 0.
  return scaled >= 9.0e18 ? 0u : static_cast<uint32_t>(static_cast<int64_t>(scaled) & 0xFF);
}

}  // namespace

namespace {

// Where quads are written and the box of what was written.
struct SQuadTarget {
  // The three pointers must not overlap, as __restrict promises the compiler. Any of them may be
  // null. lo and hi mean something only once started is true.
  float* __restrict positions;
  uint32_t* __restrict normal;
  uint32_t* __restrict overlay;
  zelmath::Vec3<float> lo, hi;
  bool started;
};

// What of the emitter a quad needs.
struct SQuadStyle {
  bool speedDirection, flip;
  int frames;
  float frameWidth, frameHeight, pivotX, pivotY;
};

// Builds a quad from two axes: each corner is the position plus a width offset along (wx, wz) and
// a height offset along (hx, hy, hz). With rotation 0, a 64 x 32 frame, scale 1 and no pivot, the
// (+,+) corner lies 16 along x and 32 along z from the position. The caller must keep quad below
// the pool count, as it is not checked here.
__attribute__((always_inline)) inline void WriteQuad(const SQuadStyle& style, const CParticle& particle, size_t quad, float depth, SQuadTarget& t) {
  // Axes.
  float wx, wz, hx, hy, hz;
  // Without speed direction the quad lies flat in the XZ plane, turned by the particle's rotation.
  // With it the rotation is ignored: the height axis follows the direction, y included, and the
  // width axis stays horizontal.
  if (!style.speedDirection) {
    const float c = std::cos(particle.rotation), s = std::sin(particle.rotation);
    wx = -s, wz = c;
    hx = c, hy = 0.0f, hz = s;
  } else {
    zelmath::Vec3<float> d = particle.direction;
    const float length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A zero direction is not divided, which would give NaN corners. Its axes stay 0 and the quad
    // shrinks to a point.
    if (length > 0.0f) d = d / length;
    wx = -d.z, wz = d.x;
    hx = d.x, hy = d.y, hz = d.z;
  }
  // Texture frame.
  float u0 = 0.0f, u1 = 1.0f;
  if (style.frames > 1) {
    // Added in 64 bits so the sum cannot overflow. With 4 frames, frame 2 gives u 0.5 to 0.75,
    // frame 9 is held at the last one (0.75 to 1), and a negative one shows the first (0 to 0.25).
    const int64_t f = static_cast<int64_t>(particle.textureFrame) + particle.frameOffset;
    const float frames = static_cast<float>(style.frames);
    if (f < 0) {
      u1 = 1.0f / frames;
    } else {
      const float frame = static_cast<float>(std::min<int64_t>(f, style.frames - 1));
      u0 = frame / frames;
      u1 = (frame + 1.0f) / frames;
    }
  }
  if (style.flip) std::swap(u0, u1);
  // Colour.
  const uint32_t colour = (Channel(particle.opacity) << 24) | (Channel(particle.red) << 16) |
                          (Channel(particle.green) << 8) | Channel(particle.blue);
  const uint32_t overlay = (Channel(particle.overlayOpacity) << 24) | 0xFFFFFFu;
  // The four corners: width side + or -, height side + or -.
  const float w = style.frameWidth * 0.5f * particle.scale.x;
  const float h = style.frameHeight * 0.5f * particle.scale.z;
  // The pivot is subtracted after scaling, so it does not grow with the particle. With w = 32 and
  // a pivot of 32 the offsets are 0 and -64, which puts one edge on the position.
  const float aPlus = w - style.pivotX, aMinus = -w - style.pivotX;
  const float bPlus = h - style.pivotY, bMinus = -h - style.pivotY;
  const zelmath::Vec3<float>& p = particle.position;
  const float y = p.y + depth;
  const float pp[3] = {p.x + aPlus * wx + bPlus * hx, y + bPlus * hy, p.z + aPlus * wz + bPlus * hz};
  const float pm[3] = {p.x + aPlus * wx + bMinus * hx, y + bMinus * hy, p.z + aPlus * wz + bMinus * hz};
  const float mm[3] = {p.x + aMinus * wx + bMinus * hx, y + bMinus * hy, p.z + aMinus * wz + bMinus * hz};
  const float mp[3] = {p.x + aMinus * wx + bPlus * hx, y + bPlus * hy, p.z + aMinus * wz + bPlus * hz};
  const float* corners[6] = {pp, pm, mm, mm, mp, pp};
  const size_t first = quad * 6;
  if (float* vertex = t.positions) {
    vertex += first * 5;
    for (int k = 0; k < 6; ++k, vertex += 5) {
      vertex[0] = corners[k][0];
      vertex[1] = corners[k][1];
      vertex[2] = corners[k][2];
      vertex[3] = kCorners[k].firstU ? u0 : u1;
    }
  }
  if (uint32_t* normal = t.normal) {
    for (int k = 0; k < 6; ++k) normal[first + k] = colour;
  }
  if (uint32_t* over = t.overlay) {
    for (int k = 0; k < 6; ++k) over[first + k] = overlay;
  }
  // The box of the corners written; the first corner of the buffer starts it.
  zelmath::Vec3<float> lo(std::min(std::min(pp[0], pm[0]), std::min(mm[0], mp[0])),
                          std::min(std::min(pp[1], pm[1]), std::min(mm[1], mp[1])),
                          std::min(std::min(pp[2], pm[2]), std::min(mm[2], mp[2])));
  zelmath::Vec3<float> hi(std::max(std::max(pp[0], pm[0]), std::max(mm[0], mp[0])),
                          std::max(std::max(pp[1], pm[1]), std::max(mm[1], mp[1])),
                          std::max(std::max(pp[2], pm[2]), std::max(mm[2], mp[2])));
  // The box grows even when a buffer is null, since it follows the computed corners and not the
  // writes.
  if (t.started) {
    t.lo = zelmath::Vec3<float>(std::min(lo.x, t.lo.x), std::min(lo.y, t.lo.y), std::min(lo.z, t.lo.z));
    t.hi = zelmath::Vec3<float>(std::max(hi.x, t.hi.x), std::max(hi.y, t.hi.y), std::max(hi.z, t.hi.z));
  } else {
    t.lo = lo;
    t.hi = hi;
    t.started = true;
  }
}

// A survivor's motion step, then its quad while the pool has room for one.
__attribute__((always_inline)) inline void MoveAndDraw(CParticle& particle, float dt, bool textured, size_t pool,
                                                       const SQuadStyle& style, size_t& quad, float& depth,
                                                       SQuadTarget& target) {
  // Moving first makes the quad show the new position. A particle beyond the buffers' room still
  // moves; it just gets no quad, and neither quad nor depth advances.
  particle.Move(dt);
  if (textured && quad < pool) {
    WriteQuad(style, particle, quad++, depth, target);
    depth += 0.01f;
  }
}

}  // namespace

// Writes a single particle through the same WriteQuad, lending it the emitter's box and taking it
// back afterwards. A null particle or a quad outside the pool returns early, with quad and depth
// unchanged.
void CBasicEmitter::setNewPos(CParticle* particle, int& quad, float& depth) {
  if (!particle || quad < 0 || quad >= m_pool->Count()) return;
  const SQuadStyle style{m_speedDirection, m_flip, m_textureFrames, m_frameWidth, m_frameHeight, m_pivotX, m_pivotY};
  SQuadTarget target{m_positions, m_normalColours, m_overlayColours, m_box.min, m_box.max, m_boxStarted};
  WriteQuad(style, *particle, static_cast<size_t>(quad), depth, target);
  m_box = zelmath::AABBox3<float>(target.lo, target.hi);
  m_boxStarted = target.started;
  depth += 0.01f;
  ++quad;
}

// Modifiers change these values in place, so each step starts again from the starting values and
// changes do not pile up from step to step. Colour is not reset here, so a colour change carries
// over.
void CBasicEmitter::ResetParticle(CParticle& particle) const {
  particle.opacity = particle.startOpacity * m_alpha;
  particle.overlayOpacity = particle.startOverlayOpacity * m_alpha;
  particle.scale = particle.startScale;
}

int CBasicEmitter::ProcessParticles(float dt, float& depth) {
  const bool textured = m_particleType == PARTICLE_TEXTURE;
  const bool modified = m_modifiers.Count() > 0;
  const SQuadStyle style{m_speedDirection, m_flip, m_textureFrames, m_frameWidth, m_frameHeight, m_pivotX, m_pivotY};
  SQuadTarget target{m_positions, m_normalColours, m_overlayColours, m_box.min, m_box.max, m_boxStarted};
  const size_t pool = static_cast<size_t>(std::max(m_pool->Count(), 0));
  float d = depth;
  size_t quad = 0, kept = 0;
  // The deaths and the reset of the survivors in live order. With modifiers the survivors go in
  // runs of kRun: each modifier makes one pass over a run (which stays in the processor's
  // cache), then the run's particles move and give their quads.
  const size_t kRun = 64;
  auto runModifiers = [&]() {
    // All modifiers finish with the run before any of its particles moves, so the motion and the
    // quad use the modified values. Runs keep live order, so quads come out in the same order as
    // without modifiers.
    m_modifiers.RunProcessors(dt, m_stepped.data(), m_stepped.size());
    for (CParticle* particle : m_stepped) MoveAndDraw(*particle, dt, textured, pool, style, quad, d, target);
    m_stepped.clear();
  };
  m_stepped.clear();
  for (size_t i = 0; i < m_live.size(); ++i) {
    CParticle* particle = m_live[i];
    // An entry already marked dead stays in the list as it is: it is not moved or drawn, nor
    // pushed to the pool here.
    if (!particle->alive) {
      m_live[kept++] = particle;
      continue;
    }
    // A particle dies in the step in which its age would reach its life, before it moves: with
    // life 1.0 and age 0.75, a dt of 0.25 ends it and 0.125 does not.
    if (particle->life <= particle->age + dt) {
      particle->alive = false;
      m_pool->PushFreeParticle(particle);
      --m_liveCount;
      continue;
    }
    ResetParticle(*particle);
    // Compacts the list in place. kept never passes i, so only entries already read are
    // overwritten, and a particle returned to the pool drops out of the list.
    m_live[kept++] = particle;
    if (!modified) {
      MoveAndDraw(*particle, dt, textured, pool, style, quad, d, target);
      continue;
    }
    m_stepped.push_back(particle);
    if (m_stepped.size() == kRun) runModifiers();
  }
  // The last run is usually not full: 150 survivors make runs of 64, 64 and 22.
  if (!m_stepped.empty()) runModifiers();
  m_live.resize(kept);
  m_box = zelmath::AABBox3<float>(target.lo, target.hi);
  m_boxStarted = target.started;
  depth = d;
  return static_cast<int>(quad);
}

}  // namespace ParticleEngine
