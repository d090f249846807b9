// Feeds arbitrary text to the catalogue particle system on the recording device: the input up to
// a line "%%" is the emitter-state catalogue "Data/Particles/Emiters.xml", the rest the
// particle system object's XML (without the line, the whole input serves as both). The
// catalogue is loaded, the object loaded from it, run for 120 frames (with a few long and empty
// ones), drawn, moved, faded, stopped and restarted. The data folder holds the model file the
// object's emitters name ("Data/Particles/Demo_System.ZELM": quads "FountainQuad",
// "OrbitQuad", "Shard1" to "Shard3") and the strip "Data/Particles/Catalogue/frames.tga".
// Inputs asking for more than 500 particles in one emitter, or bursts above 100, are skipped:
// large counts are legal, and memory and time are not the faults looked for. Faults it traps
// on: sanitizer reports, an emitter writing past the part it was given, and a state left with
// emitter instances once its system is gone.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ModelFileWriter.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "particles/catalogue/ParticleEmiterState.h"
#include "particles/catalogue/ParticleEmiterStateManager.h"
#include "particles/catalogue/ParticleSystem.h"
#include "support/FuzzInput.h"
#include "support/QuadModel.h"
#include "support/RecordingData.h"

namespace {

std::string g_folder;

void WritePicture(const std::string& path) {
  // A 32-bit TGA of 16 by 4 white pixels.
  unsigned char header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 0, 4, 0, 32, 8};
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) return;
  std::fwrite(header, 1, sizeof(header), out);
  for (int i = 0; i < 64 * 4; ++i) std::fputc(0xFF, out);
  std::fclose(out);
}

// Whether any element of the document asks for more than the limits (counts read as the
// loaders read them): a MaxCount above 500, a count above 100, a step above 10.
bool TooLarge(const zelxml::TiXmlNode* node) {
  for (const zelxml::TiXmlElement* e = node->IterateChildrenElement(nullptr); e; e = node->IterateChildrenElement(e)) {
    const zelxml::TiXmlAttribute* maxCount = e->FindAttributeUpper("MaxCount");
    if (maxCount && maxCount->IntValue() > 500) return true;
    for (const char* name : {"b", "e", "mi", "ma"}) {
      const zelxml::TiXmlAttribute* a = e->FindAttributeUpper(name);
      if (a && a->IntValue() > 100) return true;
    }
    const zelxml::TiXmlAttribute* step = e->FindAttributeUpper("dt");
    if (step && step->IntValue() > 10) return true;
    if (TooLarge(e)) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  moru_fuzz::OpenLogs("catalogue", false);
  g_folder = moru_fuzz::StartRecordingWithData("catalogue");
  mkdir((g_folder + "/Data").c_str(), 0700);
  mkdir((g_folder + "/Data/Particles").c_str(), 0700);
  mkdir((g_folder + "/Data/Particles/Catalogue").c_str(), 0700);
  WritePicture(g_folder + "/Data/Particles/Catalogue/frames.tga");
  zelmodelfile::SModelFile models;
  for (const char* name : {"FountainQuad", "OrbitQuad", "Shard1", "Shard2", "Shard3"})
    models.models.push_back(moru_fuzz::QuadModel(name));
  std::string error;
  zelmodelfile::CModelFileWriter::Save(models, g_folder + "/Data/Particles/Demo_System.ZELM", error);
  const std::string settings = std::string(MORU_SOURCE_DIR) + "/data/Data/XML/BaseSettings_WinPC.xml";
  const std::wstring wide(settings.begin(), settings.end());
  zelcore::CGlobalRenderSystemGetInstance()->LoadRenderSettingsFromXml(wide.c_str(), true);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const size_t split = text.find("\n%%\n");
  const std::string catalogueText = split == std::string::npos ? text : text.substr(0, split);
  const std::string systemText = split == std::string::npos ? text : text.substr(split + 4);
  zelxml::TiXmlDocument system;
  system.Parse(systemText.c_str());
  zelxml::TiXmlDocument catalogueCheck;
  catalogueCheck.Parse(catalogueText.c_str());
  if (TooLarge(&system) || TooLarge(&catalogueCheck)) return 0;
  std::FILE* out = std::fopen((g_folder + "/Data/Particles/Emiters.xml").c_str(), "wb");
  if (!out) return 0;
  std::fwrite(catalogueText.data(), 1, catalogueText.size(), out);
  std::fclose(out);

  zelgame::CParticleEmiterStateManager* catalogue = CGlobalParticleEmiterStateManagerGetInstance();
  catalogue->Load(L"Data\\Particles\\Emiters.xml");
  zelxml::TiXmlElement* root = system.RootElement();
  if (root) {
    zelgame::CParticleSystem object;
    if (object.Load(root, L"Data/Particles/Demo_System.ZELM", 0x10009) == 0) {
      for (int frame = 0; frame < 120; ++frame) {
        const float dt = frame == 30 ? 1.0f : frame == 31 ? 0.0f : frame == 60 ? 5.0f : 1.0f / 60.0f;
        object.Update(dt, nullptr);
        if (object.GetVerticesWritten() > object.GetMaxCount() * 6) __builtin_trap();
        if (frame % 40 == 0) object.Render();
        if (frame == 50) {
          object.SetPosition3D(zelmath::Vec3<float>(10, 0, -5));
          object.SetAlpha(0.5f);
          object.SetEmiterPos(0, zelmath::Vec3<float>(1, 2, 3), 1);
          object.SetEmiterDirection(0, zelmath::Vec3<float>(0, 0, 0));
          object.SetQualYParticleEmiter(1);
        }
        if (frame == 70) object.Stop(2);
        if (frame == 80) object.Play(1);
        if (frame == 90) object.Stop(3);
      }
      object.Render();
      object.DeleteEmiter(0);
      object.RenderEmiter(1, 0);
    }
  }
  // Every emitter was given back with its system.
  zelxml::TiXmlElement* states = catalogueCheck.FirstChildElementUpper("Emiters");
  for (const zelxml::TiXmlElement* e = states ? states->IterateChildrenElementUpper("EmiterParameters", nullptr) : nullptr;
       e; e = states->IterateChildrenElementUpper("EmiterParameters", e)) {
    const zelxml::TiXmlAttribute* name = e->FindAttributeUpper("Name");
    const zelgame::CParticleEmiterState* state = name ? catalogue->GetState(name->ValueUtf8()) : nullptr;
    if (state && state->RefCount() != 0) __builtin_trap();
  }
  return 0;
}
