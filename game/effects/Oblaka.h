// COblaka: scene type "OBLAKA", drifting clouds. Clouds appear over the area of an emitter model
// of the scene's model file and drift with the wind until they leave it. Each cloud is a group
// of textured particle quads scattered over a rectangle, some spinning slowly; every quad of
// every cloud lives in one vertex buffer sized once for the most clouds of the most particles,
// and each cloud is drawn with its own matrix. Main thread only.
#pragma once

#include <vector>

#include "core/AABBox3.h"
#include "core/Rect2.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "scene/BaseGeometryObject.h"

struct SOblakoParticle {
  zelmath::Vec3<float> pos;
  zelmath::Vec3<float> dir;
  zelmath::Vec3<float> side;
  float scaleX = 0.0f;
  float scaleY = 0.0f;
  float spinSpeed = 0.0f;
  float alpha = 0.0f;
  float frameU = 0.0f;
};

struct SOblako {
  int32_t rotating = 0;
  std::vector<SOblakoParticle> particles;
  zelmath::Vec3<float> position;
  zelmath::Vec3<float> velocity;
  zelmath::Mat4<float> drawMatrix;
  zelmath::Mat4<float> spawnMatrix;
  zelmath::AABBox3<float> extent;
};

class COblaka : public zelgame::CBaseGeometryObject {
 public:
  COblaka();
  ~COblaka() override;

  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // The emitter model, the cloud, particle and wind settings; the vertex buffer; the first
  // clouds. E_FAIL (logged) without a render system, an element or "NameModel"; 0 (logged, no
  // clouds) when the emitter model or the buffer cannot be made.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  // Moves the clouds, removes those that left, adds new ones; the buffer is locked at most once.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  // Clamped to 0..1; vertex colours take it when next written in full.
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return m_alpha; }

 protected:
  void UpdateTempMatrix() override;

 public:
  // 0: the cloud has left the area; 1; E_FAIL when the buffer cannot be locked.
  virtual HRESULT UpdateOblako(SOblako& cloud, float frameTime, int firstVertex, int rewriteAll);
  // 0: no particle; 1: filled; E_FAIL when the buffer cannot be locked.
  virtual HRESULT CreateOblako(SOblako& cloud, int firstVertex);
  virtual void CreateBeginOblaka();

  const std::vector<SOblako>& GetClouds() const { return m_clouds; }
  std::vector<SOblako>& Clouds() { return m_clouds; }
  const zelcore::CVertexBuffer& GetVertices() const { return m_vertices; }
  const zelmath::Rect2<float>& GetEmitterRect() const { return m_emitterRect; }
  const zelmath::Vec3<float>& GetEmitterPos() const { return m_emitterPos; }
  float GetElapsed() const { return m_elapsed; }

 private:
  void WriteParticle(const SOblakoParticle& p, int vertex, bool positionsOnly);
  // Locks the buffer for this update; false (logged) when it cannot be locked.
  bool LockVertices();
  // The cloud's drift velocity, its place and matrices; `atEmitterX` puts it at the emitter's X.
  void Launch(SOblako& cloud, bool atEmitterX);
  float DrawInterval() const;

  int m_declarationID = -1;
  int m_renderSettingsID = -1;
  uint8_t* m_lockedVertices = nullptr;
  zelcore::CVertexBuffer m_vertices;
  Vec3 m_emitterPos;
  Vec3 m_windDir;
  float m_minSila = 0.0f;
  float m_maxSila = 0.0f;
  int m_silaRandom = 0;
  std::vector<SOblako> m_clouds;
  zelcore::CTexture m_texture;
  float m_countCadr = 0.0f;
  float m_frameStep = 0.0f;
  int32_t m_maxCountOblaka = 0;
  int32_t m_maxCountPart = 0;
  zelmath::Rect2<float> m_oblakoRect;
  zelmath::Rect2<float> m_particleRect;
  zelmath::Rect2<float> m_emitterRect;
  float m_minX = 1.0f, m_maxX = 1.0f;
  int m_scaleXRandom = 0;
  float m_minY = 1.0f, m_maxY = 1.0f;
  int m_scaleYRandom = 0;
  float m_minAlpha = 0.0f, m_maxAlpha = 0.0f;
  int m_alphaRandom = 0;
  float m_minSpeedAngle = 0.0f, m_maxSpeedAngle = 0.0f;
  int m_speedAngleRandom = 0;
  float m_maxDeltaTime = 0.0f;
  float m_minDeltaTime = 0.0f;
  float m_deltaRandom = 0.0f;
  float m_elapsed = 0.0f;
  float m_interval = 0.0f;
  float m_begRotatePart = 0.0f;
  int32_t m_beginCountOblaka = 0;
  float m_alpha = 1.0f;
};
