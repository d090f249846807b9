/*
 * Builds effect files as text, writes them into a scratch data folder and loads them, on a render
 * system made anew for each test. SetUp has to point the file system at the scratch folder before
 * anything is read from it, and create the device before the render settings are loaded. The tests
 * then go from text to a folder, to a loaded effect, to a drawn frame. The file system,
 * performance and frame rate objects are global, so TearDown destroys them to keep one test's
 * state out of the next.
 */
#include "ParticleFixture.h"

#include "core/AverageFPS.h"
#include "core/DevicePerformance.h"
#include "core/FileSystemWinPC.h"
#include "particles/RenderParticleCount.h"
#include "support/RenderSettingsFixture.h"
#include "support/TestSupport.h"
#include "support/TgaWriter.h"

namespace particles_test {

// Settings and attributes go in as raw XML, so a caller must escape special characters itself.
std::string TextureEmitter(const std::string& settings, const std::string& attributes, float life) {
  // The test's own settings first: the first element of a name is the one read.
  return "<Emitter " + attributes + ">\n" + settings +
         "  <ParticleType Value=\"Texture\"/>\n"
         "  <FileName Value=\"Data/Particles/strip.tga\"/>\n"
         "  <TextureCadr Value=\"4\"/>\n"
         "  <ParticleLiveTime Value=\"" + std::to_string(life) + "\" Variation=\"0\"/>\n"
         "  <TicksPerSecond Value=\"20\"/>\n"
         "  <ReleaseMaskColor><Value Red=\"1\" Green=\"1\" Blue=\"1\"/></ReleaseMaskColor>\n"
         "</Emitter>\n";
}

std::string EffectFile(const std::string& emitters, const std::string& effectSettings) {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<ParticleEffect>\n<EffectSettings>\n" + effectSettings +
         "<Emitters>\n" + emitters + "</Emitters>\n</EffectSettings>\n</ParticleEffect>\n";
}

void CParticleTest::SetUp() {
  CaptureLog();
  m_data = std::make_unique<moru_test::CScratchDir>("particles_" + moru_test::CurrentTestName());
  // Drops an instance an earlier test may have left, so the next line creates one whose root is
  // this test's folder.
  zelfile::GlobalFileSystemDestroy();
  zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(moru_test::Wide(m_data->Path()).c_str());
  // A strip of four 64 by 16 frames, white and opaque.
  ASSERT_TRUE(moru_test::MakeDirs(*m_data / "Data/Particles"));
  ASSERT_TRUE(moru_test::WriteTgaFile(*m_data / "Data/Particles/strip.tga", 256, 16,
                                      [](int, int) { return 0xFFFFFFFFu; }));
  // With a width set, the test draws on a real GL device of that size, square; otherwise on the
  // recording device, whose call list the drawing tests read.
  if (GLWidth() > 0) {
    MORU_REQUIRE_GL(GLWidth(), GLWidth());
  } else {
    ASSERT_TRUE(InitRecording(1366, 900));
  }
  const std::string settings = moru_test::WriteRenderSettingsFixture(m_data->Path());
  ASSERT_FALSE(settings.empty());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(settings).c_str(), true), 0) << Log();
  SetDevice(5, 60);
  // Called twice on purpose: the first call moves the running count into the last frame's, the
  // second replaces that with 0.
  ParticleEngine::ClearGlobalCountRenderParticles();
  ParticleEngine::ClearGlobalCountRenderParticles();
}

void CParticleTest::TearDown() {
  // No draw of a test may fail.
  EXPECT_EQ(LogCount("Render particle error"), 0) << Log();
  moru_test::CRenderSystemTest::TearDown();
  zelfile::GlobalFileSystemDestroy();
  zelcore::GlobalDevicePerformanceDestroy();
  zelcore::GlobalAverageFPSDestroy();
}

HRESULT CParticleTest::Draw(ParticleEngine::CParticleEffect& effect) {
  m_render->BeginRender();
  // The result is kept until the frame is closed, so EndRender also runs after a failed Render.
  const HRESULT result = effect.Render();
  m_render->EndRender();
  return result;
}

void CParticleTest::SetDevice(int level, int fps) {
  zelcore::CGlobalDevicePerformanceGetInstance()->SetPerformance(2, level);
  // A fresh averager whose one frame gives the rate.
  zelcore::GlobalAverageFPSDestroy();
  // The extra half keeps rounding from dropping the rate below the whole number asked for: 60
  // gives a frame of 1/60.5 s, which reads as 60 when cut to an integer.
  zelcore::CGlobalAverageFPSGetInstance()->PushTimeFrame(1.0f / (static_cast<float>(fps) + 0.5f));
}

// Returns the folder relative to the data root, the form LoadEffect takes; the settings file's
// name inside it is fixed.
std::wstring CParticleTest::WriteEffect(const std::string& name, const std::string& text) {
  const std::string folder = "Data/Particles/" + name;
  EXPECT_TRUE(moru_test::MakeDirs(*m_data / folder));
  EXPECT_TRUE(moru_test::WriteFile(*m_data / (folder + "/SettingsParticleEffect.xml"), text));
  return moru_test::Wide(folder);
}

std::unique_ptr<ParticleEngine::CParticleEffect> CParticleTest::Load(const std::string& name, const std::string& text,
                                                                     int multiplier, int infinity) {
  const std::wstring folder = WriteEffect(name, text);
  auto effect = std::make_unique<ParticleEngine::CParticleEffect>(multiplier);
  if (!effect->LoadEffect(folder.c_str(), infinity, nullptr, 0x10009)) {
    // Records the failure without ending the test, so callers have to check for null before using
    // the effect.
    ADD_FAILURE() << "effect " << name << " did not load: " << Log();
    return nullptr;
  }
  return effect;
}

}  // namespace particles_test
