// ParticleEngine::CParticleEffect: a particle picture made of emitters, loaded from an effect
// folder holding "SettingsParticleEffect.xml", placed, started and stopped by its owner and
// updated and drawn with it.
//
// Begun: the effect keeps its settings (folder, names, alpha, start matrix, camera, run state)
// and copies itself with Clone, but it has no emitters yet, so loading an effect folder logs that
// particle effects are not available and fails. Main thread only.
#pragma once

#include <string>

#include "scene/BaseGeometryObject.h"

namespace zelgame {
class CCamera;
class CMouseCursor;
}

namespace ParticleEngine {

class CParticleEffect : public zelgame::CBaseGeometryObject {
 public:
  CParticleEffect();
  ~CParticleEffect() override;

  CParticleEffect(const CParticleEffect&) = delete;
  CParticleEffect& operator=(const CParticleEffect&) = delete;

  using zelgame::CBaseGeometryObject::Load;
  // The scene-object form: "Infinity", "Path" (the effect folder, required), "FileObjTransform"
  // and "NameObjTransform" (a transform stored in a model file). 1 when the effect loaded;
  // E_FAIL for a null element, no render system, no "Path" or a failed LoadEffect.
  HRESULT Load(zelxml::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  // Without emitters an effect draws nothing; 1 while ended or paused, else 0.
  HRESULT Render() override;
  // Adds the frame time to the elapsed time; 1 while ended or paused, else 0.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  void SetAlpha(float alpha) override;
  float GetAlpha() const override;

  // LoadEffectXML with the folder's "SettingsParticleEffect.xml". Nonzero on success, 0 on
  // failure (the caller then deletes the effect).
  virtual int LoadEffect(const wchar_t* folder, int infinity, Mat4* matrix, uint32_t flags);
  // Stores the folder and the infinity value, then loads the file; for now always 0.
  virtual int LoadEffectXML(const wchar_t* folder, const wchar_t* file, int infinity, Mat4* matrix, uint32_t flags);
  virtual void SetStartMatrix(Mat4 matrix);
  virtual Mat4 GetStartMatrix() const;
  // The camera handed to the emitters; not owned.
  virtual void SetCamera(zelgame::CCamera* camera);
  virtual zelgame::CCamera* GetCamera() const;
  // A new, independent effect owned by the caller: run flag, folder, names, elapsed time,
  // alpha, start matrix and camera of this one; everything else at its defaults.
  virtual CParticleEffect* Clone();

  const std::wstring& GetFolder() const { return m_folder; }
  int GetInfinity() const { return m_infinity; }

 protected:
  Mat4 m_startMatrix;
  float m_alpha = 1.0f;
  zelgame::CCamera* m_camera = nullptr;
  bool m_ended = false;
  bool m_paused = false;
  int32_t m_infinity = 0;
  bool m_alphaChanged = false;
  bool m_run = true;
  std::wstring m_folder;
  std::wstring m_effectName;
  std::wstring m_author;
  std::wstring m_description;
  float m_elapsed = 0.0f;
  bool m_synchronise = false;
};

}  // namespace ParticleEngine
