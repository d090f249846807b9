// zelgame::CParticleSystem: the scene object of the catalogue particle system. It owns a set of
// emitters (made by the catalogue's emitter registry from the child elements of its XML, or
// added from parameters), one vertex buffer into which its quad emitters write their particles
// every frame (each emitter into its own consecutive part, locked for it alone), and caches of
// the textures and render settings its emitters share. It updates every emitter once a frame,
// deletes the finished ones and draws them in the order of their layers: one draw per emitter,
// times its draw count; model emitters draw their particles themselves. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "particles/catalogue/BaseEmiterParticle.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "scene/BaseGeometryObject.h"

namespace zelgame {

class CBaseParamInitEmiter;

class CParticleSystem : public CBaseGeometryObject {
 public:
  typedef zelmath::Vec3<float> Vec3;

  CParticleSystem();
  ~CParticleSystem() override;

  // ---- the object base ----
  // The element's Name and Visible, MaxCount (required: E_FAIL, logged, without it) and one
  // emitter per child element, tagged with its class type name; 0, or E_FAIL.
  HRESULT Load(TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  void LoadTransformForMesh() override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override;
  // 1 and 3 stop every emitter, 0 and 2 those without Infinity; 0 and 1 drop the particles.
  void Stop(int mode) override;
  void UpdateTempMatrix() override;

  // ---- own operations ----
  virtual int AddEmiterForVector(CBaseEmiterParticle* emiter, float layer);
  virtual void DeleteRenderEmiters(int id);
  // Room for `maxCount` particles; 0 (logged) when the buffer cannot be made.
  virtual int Init(int maxCount);
  virtual int LoadEmiter(const zelxml::TiXmlElement* element, const wchar_t* path);
  virtual void AddTexture(zelcore::CTexture& texture);
  virtual void AddTexture(const wchar_t* file);
  virtual void AddRenderSettings(const wchar_t* name);
  virtual int GetTexture(const wchar_t* file, zelcore::CTexture& out);
  virtual int GetRenderSettingsID(const wchar_t* name);
  // The new emitter's id, or -1.
  virtual int AddEmiter(CBaseParamInitEmiter* params, float layer);
  virtual int SetEmiterPos(int id, const Vec3& position, int moveParticles);
  virtual int SetEmiterDirection(int id, const Vec3& direction);
  virtual int SetEmiterState(int id, int mode, int clear);
  virtual int GetEmiterState(int id);
  virtual int SetQualYParticleEmiter(int id);
  virtual HRESULT RenderEmiter(int id, int drawable);
  virtual void Clear();
  virtual int DeleteEmiter(int id);
  virtual void Play(int clear);

  // For tests and owners.
  int GetMaxCount() const { return m_maxCount; }
  int GetVerticesWritten() const { return m_written; }
  const std::vector<int>& DrawList() const { return m_drawList; }
  size_t SlotCount() const { return m_slots.size(); }
  CBaseEmiterParticle* GetEmiter(int id) const;
  const zelcore::CVertexBuffer& GetVertexBuffer() const { return m_buffer; }

 private:
  struct SSlot {
    CBaseEmiterParticle* emiter = nullptr;
    int drawable = 0;
  };
  // Draws one emitter of the drawing list with the stream bound; false when a draw failed.
  bool DrawEmiter(SSlot& slot);
  void BindStream();
  void DropTrailingSlots();

  int m_declaration = -1;
  int m_written = 0;
  zelcore::CVertexBuffer m_buffer;
  std::vector<SSlot> m_slots;
  std::vector<int> m_drawList;
  int m_maxCount = 0;
  std::map<std::wstring, zelcore::CTexture> m_textures;
  std::map<std::wstring, int> m_renderSettings;
  float m_alpha = 1;
};

}  // namespace zelgame
