// PointsSystem: a small pool of textured point particles (quads) sharing one texture, moved by a
// plain integrator (gravity, quadratic drag, spin about the depth axis Y) and shaped by optional
// functions of a particle's relative age (half-size, colour, animation frame). Every live
// particle is written as two triangles into one vertex buffer at each update and all are drawn
// with one call, in the system's own world matrix.
//
// Not a scene type of its own: the fire with flame particles and the rain own one or two, feed
// them particles, update and draw them and hand them their matrix. No allocation after Init:
// records are recycled by swapping pointers. Main thread only.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "scene/BaseGeometryObject.h"

// The low 8 bits of the truncation of v (0 for v of 0 or less, and for infinities and NaN).
inline uint32_t LowByteOf(float v) { return v > 0.0f && std::isfinite(v) ? uint32_t(std::fmod(v, 256.0f)) : 0u; }

// The parameters an owner hands to PointsSystem::Init.
struct SPointsSystemInfo {
  typedef float (*SizeFunction)(float t);
  typedef uint32_t (*ColorFunction)(float t);
  typedef int (*FrameFunction)(float t);

  // The texture's file name; 99 units and the terminator. A longer name cannot be kept.
  wchar_t Texture[100] = {0};
  int MaxCount = 10;
  float LifeTime = 1.0f;
  zelmath::Vec3<float> Gravity;
  float Drag = 0.0f;
  int CountFrames = 1;
  SizeFunction SizeFunc = nullptr;
  ColorFunction ColorFunc = nullptr;
  FrameFunction FrameFunc = nullptr;

  // Set when a name of 100 units or more was refused; Init then finds no texture.
  bool TextureTooLong = false;

  // Copies `name` into Texture; a name of 100 units or more empties Texture, sets
  // TextureTooLong and gives false.
  bool SetTexture(const wchar_t* name);
};

// One particle.
struct SPointParticle {
  zelmath::Vec3<float> Position;
  // The quad's up axis; its right axis is (-Dir.z, 0, Dir.x).
  zelmath::Vec3<float> Dir;
  zelmath::Vec3<float> Velocity;
  float Spin = 0.0f;
  float Age = 0.0f;
  float Size = 5.0f;
  // 0 or less: Size.
  float Width = -5.0f;
  float Height = -5.0f;
  uint32_t Color = 0x55FFFFFF;
  float LifeTime = 1.0f;
};

// The vertex the buffer holds: position, diffuse colour (ARGB), texture coordinates; 24 bytes.
struct SPointVertex {
  float x, y, z;
  uint32_t color;
  float u, v;
};

class PointsSystem : public zelgame::CBaseGeometryObject {
 public:
  PointsSystem();
  // FreeResources.
  ~PointsSystem() override;

  PointsSystem(const PointsSystem&) = delete;
  PointsSystem& operator=(const PointsSystem&) = delete;

  // Frees what it held, takes the parameters, makes the pool, loads the texture, finds the
  // declaration and "MT_PARTICLE", creates and fills the vertex buffer. 1, or 0 after a logged
  // error (the owner then deletes the system).
  int Init(SPointsSystemInfo& info);
  // One particle when the pool has room; a full pool drops it.
  void AddParticle(const Vec3& position, const Vec3& velocity, float age, float spin);
  // The newest live particle; only while one lives.
  SPointParticle* GetLastParticle();
  // Integrates the live particles, retires the dead, rewrites the vertex buffer.
  void UpdateParticles(float dt);
  // Swaps the record at `index` with the last live one and drops it from the live ones.
  void RemoveParticle(int index);
  // Writes the six vertices of every live particle.
  void FillVertexBuffer();
  // Deletes the records, releases the buffer and the texture.
  void FreeResources();

  // One emission of an owner's clock: true (the period taken off) while the clock holds more
  // than one period. After `limit` emissions in one frame the whole periods left are dropped,
  // so a tiny period or a huge frame cannot keep a frame emitting without end; a period of 0
  // or less emits nothing and empties the clock.
  static bool TakeEmission(float& clock, float period, int& taken, int limit);

  int GetCountLive() const { return m_countLive; }
  int GetMaxCount() const { return m_maxCount; }
  SPointParticle* GetParticle(int index) { return m_particles[index]; }
  int GetRenderSettingsID() const { return m_renderSettingsID; }
  // The owner's choice of render-state set after Init.
  void SetRenderSettingsID(int id) { m_renderSettingsID = id; }
  float GetAlphaValue() const { return m_alpha; }
  const Mat4& GetWorldMatrix() const { return m_world; }
  zelcore::CVertexBuffer& GetVertexBuffer() { return m_vertexBuffer; }

  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // Draws the live particles with one call; 0.
  HRESULT Render() override;
  // UpdateParticles; no priority check; 0.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  int UnLoad(uint32_t flags) override;
  // Multiplies every particle's alpha when the vertices are written; not clamped.
  void SetAlpha(float alpha) override;
  void SetWorldMatrix3D(const Mat4& world) override;

 private:
  SPointParticle** m_particles = nullptr;
  // Set by a whole Init: a system that failed takes no particles and so draws nothing.
  bool m_ready = false;
  int m_declarationID = -1;
  int m_renderSettingsID = -1;
  zelcore::CVertexBuffer m_vertexBuffer;
  zelcore::CTexture m_texture;
  Mat4 m_world;
  float m_alpha = 1.0f;
  int m_countLive = 0;
  int m_maxCount = 0;
  float m_lifeTime = 0.0f;
  Vec3 m_gravity;
  float m_drag = 0.0f;
  int m_countFrames = 0;
  SPointsSystemInfo::SizeFunction m_sizeFunc = nullptr;
  SPointsSystemInfo::ColorFunction m_colorFunc = nullptr;
  SPointsSystemInfo::FrameFunction m_frameFunc = nullptr;
};
