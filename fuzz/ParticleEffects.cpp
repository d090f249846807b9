// Feeds arbitrary text as an effect folder's "SettingsParticleEffect.xml" to the particle
// effect on the recording device with the pack's render settings: each input is loaded (once
// as an endless effect, run ahead as its resources load), started, updated in frames of up to
// ten seconds, drawn, moved, faded, stopped and copied, and the copy run as well. The data
// folder holds a picture "Data/Particles/particle.tga", a quad model "Particles.ZELM"
// (model "Particle") and a point file "Data/Particles/Points.ZELP" (models "Outline" of five
// points, "One" of one, "None" of none), which the seeds name. Inputs whose pools add up to more than 50000
// particles are skipped (a pool of up to a million is legal, and memory is not the fault
// looked for). Faults it traps on: sanitizer reports, and a live count above the pools.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ModelFileWriter.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "particles/BasicEmitter.h"
#include "particles/ParticleEffect.h"
#include "support/QuadModel.h"
#include "support/RecordingData.h"

namespace {

std::string g_folder;

void WritePicture(const std::string& path) {
  // A 32-bit TGA of 8 by 8 white pixels.
  unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 32, 8};
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return;
  std::fwrite(header, 1, sizeof(header), out);
  for (int i = 0; i < 64 * 4; ++i) std::fputc(0xFF, out);
  std::fclose(out);
}

// The sum of the pools the input asks for (1000 for an emitter without a count), or -1 when
// it cannot be told.
long long PoolSum(const std::string& text) {
  zelxml::TiXmlDocument document;
  document.Parse(text.c_str());
  const zelxml::TiXmlElement* root = document.FirstChildElementUpper("ParticleEffect");
  const zelxml::TiXmlElement* settings = root ? root->FirstChildElementUpper("EffectSettings") : nullptr;
  const zelxml::TiXmlElement* emitters = settings ? settings->FirstChildElementUpper("Emitters") : nullptr;
  long long sum = 0;
  for (const zelxml::TiXmlElement* e = emitters ? emitters->FirstChildElementUpper("Emitter") : nullptr; e;
       e = e->NextSiblingElementUpper("Emitter")) {
    const zelxml::TiXmlAttribute* count = e->FindAttributeUpper("ParticlesCount");
    sum += count ? std::max(count->IntValue(), 0) : 1000;
  }
  return sum;
}

void Run(ParticleEngine::CParticleEffect& effect, long long pools) {
  effect.Start(1, 0.5f);
  for (float dt : {0.016f, 0.1f, 0.0f, 1.0f, 10.0f, 0.05f}) {
    effect.Update(dt, nullptr);
    if (effect.GetLiveCount() > pools) __builtin_trap();
    effect.Render();
  }
  effect.SetAlpha(0.5f);
  effect.SetPosition3D(zelmath::Vec3<float>(10, 0, -5));
  effect.SetPosition3DWithParticles(zelmath::Vec3<float>(-3, 1, 2));
  effect.Render();
  effect.Stop(2);
  effect.Update(0.5f, nullptr);
  effect.InRect(zelmath::Rect2<float>(-100, 100, 100, -100));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = moru_fuzz::StartRecordingWithData("particles");
  mkdir((g_folder + "/Data").c_str(), 0700);
  mkdir((g_folder + "/Data/Particles").c_str(), 0700);
  mkdir((g_folder + "/Data/Particles/Fuzz").c_str(), 0700);
  WritePicture(g_folder + "/Data/Particles/particle.tga");
  zelmodelfile::SModelFile models;
  models.models = {moru_fuzz::QuadModel("Particle")};
  std::string error;
  zelmodelfile::CModelFileWriter::Save(models, g_folder + "/Particles.ZELM", error);
  zelmodelfile::SModelFile points;
  points.kind = zelmodelfile::MODEL_KIND_POINTS;
  const std::vector<std::pair<std::string, std::vector<zelmodelfile::SModelPoint>>> lists = {
      {"Outline", {{0, 0, 100}, {95, 0, 31}, {59, 0, -81}, {-59, 0, -81}, {-95, 0, 31}}}, {"One", {{5, 0, 5}}}, {"None", {}}};
  for (const auto& list : lists) {
    zelmodelfile::SModel model;
    model.name = list.first;
    model.points = list.second;
    model.transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    points.models.push_back(model);
  }
  zelmodelfile::CModelFileWriter::Save(points, g_folder + "/Data/Particles/Points.ZELP", error);
  const std::string settings = std::string(MORU_SOURCE_DIR) + "/data/Data/XML/BaseSettings_WinPC.xml";
  const std::wstring wide(settings.begin(), settings.end());
  zelcore::CGlobalRenderSystemGetInstance()->LoadRenderSettingsFromXml(wide.c_str(), true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const long long pools = PoolSum(text);
  if (pools > 50000) return 0;
  std::FILE* out = std::fopen((g_folder + "/Data/Particles/Fuzz/SettingsParticleEffect.xml").c_str(), "wb");
  if (!out) return 0;
  std::fwrite(text.data(), 1, text.size(), out);
  std::fclose(out);
  for (int infinity : {0, 1}) {
    ParticleEngine::CParticleEffect effect(1);
    if (!effect.LoadEffect(L"Data/Particles/Fuzz", infinity, nullptr, 0x10009)) continue;
    effect.Load(0x10009u);
    Run(effect, pools);
    std::unique_ptr<ParticleEngine::CParticleEffect> copy(effect.Clone());
    if (copy) Run(*copy, pools);
    effect.Stop(1);
    effect.UnLoad(0x10009u);
  }
  return 0;
}
