// zelgame::CBaseEmiterParticle: one emitter of the catalogue particle system ("TBaseEmiter").
// It follows a named emitter state of the catalogue to know when and where to emit, keeps its
// live particles (oldest first), moves them with the state's force and drag, asks the state's
// particle move for their size, opacity, rotation and frame, and writes each particle as a
// textured quad (two triangles in the x-z surface) into the part of its particle system's
// vertex buffer that the system locked for it. The model emitters derive from it. Owned by
// its particle system; not a scene object. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Mat4.h"
#include "core/Rect2.h"
#include "core/Vec3.h"
#include "render/Texture.h"
#include "scene/GeometryRegion3D.h"

namespace zelxml {
class TiXmlElement;
}
namespace zelcore {
class CMesh;
}

namespace zelgame {

class CBaseParamInitEmiter;
class CParticleEmiterState;
class CParticleSystem;
struct SParticleMove;

// One live particle.
struct SParticle {
  zelmath::Vec3<float> position{0, 0, 0};
  zelmath::Vec3<float> velocity{0, 0, 0};
  float turn = 0;  // turning speed of the velocity, used up by the next update
  float angle = 0;
  float alpha = 1;
  float age = 0;  // negative only between the particle's birth and its first update
  float scaleX = 1;
  float scaleY = 1;
  int frame = 0;
  float orbit = 0;
  int instance = -1;  // in the state's particle move
  int move = 0;
};

// One vertex of the shared buffer ("XYZDiffuseTex1", 24 bytes; the colour is ARGB).
struct SVertexParticle {
  float x, y, z;
  uint32_t colour;
  float u, v;
};
static_assert(sizeof(SVertexParticle) == 24, "particle vertices are 24 bytes");

// Modes of an emitter.
enum EEmiterMode { EMITER_STOP = 0, EMITER_START = 1, EMITER_RUN = 2, EMITER_FINISH = 3 };

class CBaseEmiterParticle {
 public:
  typedef zelmath::Vec3<float> Vec3;
  typedef zelmath::Mat4<float> Mat4;

  CBaseEmiterParticle();
  virtual ~CBaseEmiterParticle();
  CBaseEmiterParticle(const CBaseEmiterParticle&) = delete;
  CBaseEmiterParticle& operator=(const CBaseEmiterParticle&) = delete;

  // Fills the parameters from an emitter element: 1, or 0 (logged) without NameParameters.
  virtual int LoadParam(CBaseParamInitEmiter& params, const zelxml::TiXmlElement* element, CParticleSystem* system,
                        const wchar_t* path);
  virtual void InitExclusiveMesh(CBaseParamInitEmiter& params, CParticleSystem* system);
  virtual void InitExclusiveTexture(zelcore::CMesh& mesh);
  virtual void InitExclusiveTexture(CBaseParamInitEmiter& params, CParticleSystem* system);
  virtual void InitExclusiveRenderSettings(zelcore::CMesh& mesh);
  virtual void InitExclusiveRenderSettings(CBaseParamInitEmiter& params, CParticleSystem* system);
  virtual void StartEmiter();
  virtual void CalculateEmiter(uint32_t word);
  virtual void AddParticle(float age);
  virtual bool InitParticle(SParticle& particle);
  virtual void PushParticle(SParticle& particle);
  virtual void ClearParticles();
  virtual void CalculateAddParticles(float age);
  virtual int CalculateParticles(float dt, int firstVertex, int capacity, SVertexParticle* vertices);
  virtual void UpdateStateParticle(int i, SParticle& particle, float step, float spin);
  // Writes the particle's two triangles at vertices + offset: 2, or 0 without room.
  virtual int AddInfoParticleForBuffer(SParticle& particle, int i, int offset, int capacity, SVertexParticle* vertices);
  virtual void RenderParticle(int i, SParticle& particle);
  // Builds the parameters from the element and starts from them: 1, or 0 (logged).
  virtual int Load(const zelxml::TiXmlElement* element, CParticleSystem* system, const wchar_t* path);
  virtual void SetWorldMatrix(const Mat4& matrix);
  virtual void SetPosition(const Vec3& position, int moveParticles);
  virtual void SetQualYParticleEmiter();
  virtual void SetDirection(const Vec3& direction);
  virtual void SetState(int mode, int clear);
  virtual int GetState() const;
  // 0 for null parameters or system, without a catalogue, or for an unknown state (logged).
  virtual int Init(CBaseParamInitEmiter* params, CParticleSystem* system, float layer);
  // One frame: the vertices written at `vertices` (at most capacity particles).
  virtual int Update(float dt, int firstVertex, int capacity, SVertexParticle* vertices);
  virtual void SetRenderSettingsExclusive();
  virtual void RenderExclusive();
  virtual int GetCountRenderPart() const;
  virtual void SetAlpha(float alpha);
  virtual void Release();
  virtual void LoadTransformForMesh();

  // Read by the particle system and tests.
  float GetLayer() const { return m_layer; }
  int GetMaxCount() const { return m_maxCount; }
  int IsFinished() const { return m_finished; }
  int IsDrawnAlone() const { return m_drawnAlone; }
  int GetInfinite() const { return m_infinite; }
  int GetFirstVertex() const { return m_firstVertex; }
  int GetTriangles() const { return m_triangles; }
  int GetFrameCount() const { return m_frameCount; }
  float GetFrameWidth() const { return m_frameWidth; }
  int GetFZ() const { return m_fZ; }
  const std::vector<SParticle>& Particles() const { return m_particles; }
  const Vec3& GetPosition() const { return m_position; }
  const Vec3& GetDirection() const { return m_direction; }
  const Vec3& GetRight() const { return m_right; }
  const Vec3& GetUp() const { return m_up; }
  const Mat4& GetOrientation() const { return m_orientation; }
  CParticleEmiterState* GetEmiterState() const { return m_state; }
  int GetInstance() const { return m_instance; }
  const zelmath::Rect2<float>& GetRect() const { return m_rect; }

  // The particle basis: rows normalize(up × direction), the direction turned up from it, the
  // direction, and the position.
  static Mat4 ParticleBasis(const Vec3& position, const Vec3& direction, const Vec3& up);

 protected:
  // The move's values for the kept particles first to end - 1, which all follow it.
  void TakeMoveValues(SParticleMove& move, size_t first, size_t end);
  // The base motion step and the quad's six vertices, which the per-frame loop calls directly.
  void MoveParticle(SParticle& particle, float step, float spin) const;
  void WriteQuad(const SParticle& particle, SVertexParticle* out) const;

  // Takes position and axes from a model's stored transform (rows 3, 0, 1, 2).
  void TakeTransform(const Mat4& transform);

  int m_renderSettings = -1;
  Vec3 m_position{0, 0, 0};
  Vec3 m_right{1, 0, 0};
  Vec3 m_direction{0, 0, 1};
  Vec3 m_up{0, 1, 0};
  Vec3 m_force{0, 0, 0};
  float m_drag = 0;
  zelmath::Rect2<float> m_rect;
  int m_maxCount = 0;
  std::vector<SParticle> m_particles;
  int m_firstVertex = 0;
  int m_triangles = 0;
  int m_mode = EMITER_STOP;
  int m_finished = 0;
  uint32_t m_colour = 0xFFFFFFFF;
  int m_drawnAlone = 0;
  float m_layer = 0;
  CParticleEmiterState* m_state = nullptr;
  int m_instance = -1;
  std::vector<Vec3> m_startPositions;
  std::vector<Vec3> m_addPositions;
  CGeometryRegion3D m_region;
  zelcore::CTexture m_texture;
  int m_frameCount = 0;
  float m_frameWidth = 0;
  int m_infinite = 0;
  int m_keep = 0;
  Mat4 m_orientation;
  std::wstring m_modelFile;
  std::wstring m_modelName;
  int m_drawCount = 1;
  int m_fZ = 0;
  float m_alpha = 1;
  // Each kept particle's step, spin speed and time result of this frame, between the passes of
  // CalculateParticles; it only grows.
  struct SStep {
    float step, spin;
    uint32_t word;  // the move's time result
  };
  std::vector<SStep> m_steps;
};

}  // namespace zelgame
