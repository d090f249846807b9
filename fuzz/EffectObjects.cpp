// Feeds arbitrary text as XML to the fire, flame particle, rain, leaf, lamp and light shaft
// objects on the recording device: every top-level element (at most 8) whose name is one of the
// six type names goes to that type, any other element to all six, as the Properties element of
// a scene object. Each object is loaded (with and without the scene's load flags), given its
// resource load and a world matrix, updated 120 times at 60 frames a second (with one long
// frame), drawn three times, given odd alphas, released and loaded again. The data folder
// holds a model file ("effects.zelm", model "quad") and textures ("spark.tga", a 100 by 1
// palette "palette.tga", "FX_part_fire_x32_2.tga", "spot_part.tga"). Faults it traps on:
// sanitizer reports, and with the runner's -timeout an input that keeps a frame busy.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ModelFileWriter.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/ObjectTypes.h"
#include "scene/BaseGeometryObject.h"
#include "support/QuadModel.h"
#include "support/RecordingData.h"

namespace {

std::string g_folder;
CSceneObjectTypes* g_types = nullptr;

const wchar_t* const kTypes[] = {L"FIRE", L"FIRE_PART", L"RAIN", L"LISTOPAD", L"LAMPA", L"LUCHIPIL"};

// A 32-bit TGA of width x height in one colour.
void WriteTga(const std::string& name, int width, int height, uint32_t argb) {
  std::string bytes(18, '\0');
  bytes[2] = 2;
  bytes[12] = char(width & 0xFF), bytes[13] = char(width >> 8);
  bytes[14] = char(height & 0xFF), bytes[15] = char(height >> 8);
  bytes[16] = 32;
  bytes[17] = 8;
  for (int i = 0; i < width * height; ++i) {
    for (int b = 0; b < 4; ++b) bytes.push_back(char((argb >> (8 * b)) & 0xFF));
  }
  if (FILE* file = std::fopen((g_folder + "/" + name).c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
}

void Exercise(zelgame::CBaseGeometryObject& object, zelxml::TiXmlElement* element, uint32_t flags, int round) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (object.Load(element, L"effects.zelm", flags) < 0) return;
  object.Load(flags);
  object.SetWorldMatrix3D(zelmath::Mat4<float>::Translation(3, 0, -2));
  object.SetVisible(1);
  object.Update(0.001f, nullptr);
  for (int frame = 0; frame < 120; ++frame) {
    object.Update(frame == 60 ? 5.0f : 1.0f / 60.0f, nullptr);
    if (frame % 50 == 0 && render && render->BeginRender() == 1) {
      object.Render();
      render->EndRender();
    }
    if (frame == 30) object.SetAlpha(round ? -0.5f : 1.5f);
    if (frame == 90) object.SetAlpha(0.5f);
  }
  object.LoadTransformForMesh();
  object.UnLoad(0x10001);
  object.Update(0.1f, nullptr);
  object.Release(0);
  object.Update(0.1f, nullptr);
  if (render && render->BeginRender() == 1) {
    object.Render();
    render->EndRender();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = moru_fuzz::StartRecordingWithData("effectobjects");
  std::string error;
  zelmodelfile::SModelFile models;
  zelmodelfile::SModel quad = moru_fuzz::QuadModel("quad");
  quad.transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 0, 7, 1};
  models.models = {quad, moru_fuzz::QuadModel("leaf")};
  zelmodelfile::CModelFileWriter::Save(models, g_folder + "/effects.zelm", error);
  WriteTga("spark.tga", 4, 4, 0xFFFFFFFFu);
  WriteTga("palette.tga", 100, 1, 0x80FF8000u);
  WriteTga("FX_part_fire_x32_2.tga", 64, 2, 0xFFFFFFFFu);
  WriteTga("spot_part.tga", 8, 8, 0x80FFFFFFu);
  const std::string settings = std::string(MORU_SOURCE_DIR) + "/data/Data/XML/BaseSettings_WinPC.xml";
  const std::wstring wide(settings.begin(), settings.end());
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) {
    render->LoadRenderSettingsFromXml(wide.c_str(), true);
  }
  g_types = new CSceneObjectTypes();
  RegisterSceneObjectTypes(g_types);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  zelxml::TiXmlDocument document;
  document.Parse(text.c_str());
  int budget = 8;
  for (zelxml::TiXmlElement* element = document.FirstChildElement(); element && budget > 0;
       element = element->NextSiblingElement(), --budget) {
    const std::string name = element->Value() ? element->Value() : "";
    for (const wchar_t* type : kTypes) {
      const std::wstring wide(name.begin(), name.end());
      bool named = false;
      for (const wchar_t* other : kTypes) named = named || wide == other;
      if (named && wide != type) continue;
      for (int round = 0; round < 2; ++round) {
        std::unique_ptr<zelgame::CBaseObject> made(g_types->CreateObject(type));
        auto* object = dynamic_cast<zelgame::CBaseGeometryObject*>(made.get());
        if (object) Exercise(*object, element, round ? 0x10001u : 0u, round);
      }
    }
  }
  if (zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2()) {
    zeld3d9::ClearRecordedCalls(render->GetDevice());
  }
  return 0;
}
