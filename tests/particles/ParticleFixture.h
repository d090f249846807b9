// The particle tests' fixture: the render system on the recording device (or on OpenGL) with
// the test render settings, a scratch data root, effect folders written into it (a settings
// file and a TGA strip), the device performance and frame rate the thinning reads, and the
// main log captured.
#pragma once

#include <memory>
#include <string>

#include "particles/ParticleEffect.h"
#include "render/RenderSystemFixture.h"

namespace particles_test {

// An "Emitter" element: texture particles of the fixture's strip, white, living `life`
// seconds, 20 ticks of one a second; `settings` come first inside and so override those, and
// `attributes` go on the element (ParticlesCount).
std::string TextureEmitter(const std::string& settings, const std::string& attributes = "ParticlesCount=\"100\"",
                           float life = 3.0f);
// A whole effect file of the emitters.
std::string EffectFile(const std::string& emitters, const std::string& effectSettings = "");

class CParticleTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // OpenGL of this size instead of the recording device (0: recording).
  virtual int GLWidth() const { return 0; }

  // Writes "Data/Particles/<name>/SettingsParticleEffect.xml" with `text`; the folder's path.
  std::wstring WriteEffect(const std::string& name, const std::string& text);
  // Loads an effect folder written by WriteEffect (null, with a failure, when it does not load).
  std::unique_ptr<ParticleEngine::CParticleEffect> Load(const std::string& name, const std::string& text,
                                                        int multiplier = 1, int infinity = 0);
  // The effect's Render inside a frame of the device; its result.
  HRESULT Draw(ParticleEngine::CParticleEffect& effect);
  // The device performance level of the dynamic slot and the averaged frame rate.
  void SetDevice(int level, int fps);

  std::unique_ptr<moru_test::CScratchDir> m_data;
};

}  // namespace particles_test
