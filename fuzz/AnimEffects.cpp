// Feeds arbitrary bytes to the animated and moving scene effects on the recording device. A first byte "A"
// makes the rest a frame animation's own animation file, "L" an object list file (the entry
// "Fuzz" is loaded); any other makes the rest XML whose top-level elements are Properties for
// each of the twenty animated and moving types in turn. Each object then runs 120 updates of mixed frame
// times with draws, alpha changes, pauses and stops. A small model file ("fx.zelm": "Quad",
// "Quad01" to "Quad03"), a triangle file ("fx.zelt": "Hit01"), a point file ("fx.zelp": "Quad",
// "PQuad") and an animation set
// ("Data/Animation/set.xml": "loop") lie in the data folder so inputs can name real things.
// Faults it traps on: sanitizer reports; a hang shows as libFuzzer's timeout.
#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "ModelFileWriter.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/ObjectTypes.h"
#include "effects/SimpleFrameAnim.h"
#include "scene/ModelAnimationManager.h"
#include "support/QuadModel.h"
#include "support/RecordingData.h"

namespace {

std::string g_folder;
std::wstring g_models;
CSceneObjectTypes g_types;

const wchar_t* const kTypes[] = {L"MOLNII_ELEKTR", L"STRUYA", L"ANIMATION3D", L"ANIMTEXTURE3D",
                                 L"ANIM_TEXTURE_LOOP", L"MODEL_ANIMATOIN_LIST", L"ANIM_MODEL_LOOP",
                                 L"FRAME_ANIM", L"MOLNIA", L"MEDUZA_ANIM", L"MOVE_TEXTURE", L"MOVE_MASK",
                                 // The moving ones: trees, sways, reflections, clouds, glints, movers,
                                 // point glints and rays.
                                 L"DEREVO", L"KACHANIE", L"OTRAGENIE", L"OBLAKA", L"BLESK", L"MOVE_SPLINE",
                                 L"ROBLIKI", L"LUCHI"};

void Write(const std::string& name, const void* data, size_t size) {
  const std::string path = g_folder + "/" + name;
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
}

void WriteFiles() {
  using namespace zelmodelfile;
  std::string error;
  SModelFile models;
  models.models = {moru_fuzz::QuadModel("Quad"), moru_fuzz::QuadModel("Quad01"), moru_fuzz::QuadModel("Quad02"),
                   moru_fuzz::QuadModel("Quad03")};
  CModelFileWriter::Save(models, g_folder + "/fx.zelm", error);
  SModelFile hits;
  hits.kind = MODEL_KIND_TRIANGLES;
  SModel hit;
  hit.name = "Hit01";
  hit.points = {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}};
  hit.triangles = {{0, 1, 2}};
  hit.box = std::array<float, 6>{0, 0, 0, 4, 0, 4};
  hits.models = {hit};
  CModelFileWriter::Save(hits, g_folder + "/fx.zelt", error);
  SModelFile points;
  points.kind = MODEL_KIND_POINTS;
  SModel path;
  path.name = "Quad";
  path.points = {{0, 0, 0}, {10, 2, 0}, {30, 0, 5}, {40, 4, 10}};
  SModel glints = path;
  glints.name = "PQuad";
  points.models = {path, glints};
  CModelFileWriter::Save(points, g_folder + "/fx.zelp", error);
  const std::string set = "<Animations><Animation Name=\"loop\" FileModel=\"" + g_folder +
                          "/fx.zelm\"><Cadr NameModel=\"Quad01\" MinTime=\"0.1\"/><Cadr NameModel=\"Quad02\" "
                          "MinTime=\"0.1\"/></Animation></Animations>";
  const std::string folder = g_folder + "/Data/Animation";
  mkdir((g_folder + "/Data").c_str(), 0700);
  mkdir(folder.c_str(), 0700);
  Write("Data/Animation/set.xml", set.data(), set.size());
}

void Exercise(zelgame::CBaseObject& object) {
  static const float kFrameTimes[] = {0.016f, 0.05f, 0.0f, 0.3f, 1.5f, 0.016f};
  object.Load(0x10001);
  for (int i = 0; i < 120; ++i) {
    object.Update(kFrameTimes[i % 6], nullptr);
    object.Render();
    if (i == 30) object.SetAlpha(0.5f);
    if (i == 50) object.Pause();
    if (i == 60) object.UnPause();
    if (i == 70) object.Stop(i % 3);
    if (i == 90) object.Stop(1);
  }
  zel_string names[4];
  object.GetModelsNames(names, 4);
  object.GetAABBox(2);
  object.InRect(zelmath::Rect2<float>(-100, 100, 100, -100));
  object.UnLoad(0x10001);
  zeld3d9::ClearRecordedCalls(zelcore::CGlobalRenderSystemGetInstance2()->GetDevice());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = moru_fuzz::StartRecordingWithData("animeffects");
  WriteFiles();
  g_models = std::wstring(g_folder.begin(), g_folder.end()) + L"/fx.zelm";
  RegisterSceneObjectTypes(&g_types);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] == 'A' || data[0] == 'L') {
    Write("fuzz.xml", text.data(), text.size());
    const std::wstring file = std::wstring(g_folder.begin(), g_folder.end()) + L"/fuzz.xml";
    CSimpleFrameAnim anim;
    if (data[0] == 'A') {
      anim.LoadFromFile(file.c_str(), 0x10001);
    } else {
      anim.LoadFromSceneFile(file.c_str(), L"Fuzz", 0x10001);
    }
    anim.PlayLoopUpDown();
    anim.PickHitFrame(zelmath::Vec3<float>(1, 0, 1));
    anim.RenderWithTexture(L"fuzz");
    Exercise(anim);
    return 0;
  }
  zelxml::TiXmlDocument document;
  document.Parse(text.c_str());
  int elements = 0;
  for (zelgame::TiXmlElement* element = document.FirstChildElement(); element && elements < 4;
       element = element->NextSiblingElement(), ++elements) {
    for (const wchar_t* type : kTypes) {
      std::unique_ptr<zelgame::CBaseObject> object(g_types.CreateObject(type));
      if (!object) continue;
      if (object->Load(element, g_models.c_str(), 0x10001) < 0) continue;
      Exercise(*object);
    }
  }
  zelgame::GlobalModelAnimationManagerDestroy();
  return 0;
}
