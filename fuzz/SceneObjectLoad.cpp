// Feeds arbitrary text as XML descriptions to the scene objects' loaders on the recording
// device: every top-level element goes to a static model object (with and without a default file and
// the model's own placement), a point object and a triangle object, which are then placed,
// turned, queried, picked, drawn and copied. A small model, point and triangle file lie in the
// data folder under fixed names ("board.zelm", "points.zelp", "area.zelt"), so descriptions can
// name real models. Faults it traps on: sanitizer reports, and a triangle object's random point
// off its box.
#include <sys/stat.h>
#include <unistd.h>

#include <array>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ModelFileWriter.h"
#include "support/QuadModel.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "scene/Camera.h"
#include "scene/PointObject3D.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "support/RecordingData.h"

namespace {

typedef zelmath::Vec3<float> Vec3;

std::string g_folder;

// The three model files the descriptions may name.
void WriteModels() {
  using namespace zelmodelfile;
  std::string error;
  SModelFile board;
  SModel quad = moru_fuzz::QuadModel("quad");
  quad.transform = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};
  board.models = {quad};
  CModelFileWriter::Save(board, g_folder + "/board.zelm", error);
  SModelFile points;
  points.kind = MODEL_KIND_POINTS;
  SModel list;
  list.name = "points";
  list.points = {{1, 2, 3}, {4, 5, 6}};
  points.models = {list};
  CModelFileWriter::Save(points, g_folder + "/points.zelp", error);
  SModelFile area;
  area.kind = MODEL_KIND_TRIANGLES;
  SModel ground;
  ground.name = "ground";
  ground.points = {{0, 0, 0}, {4, 0, 0}, {0, 0, 4}, {10, 1, 0}, {12, 1, 0}, {10, 1, 1}};
  ground.triangles = {{0, 1, 2}, {3, 4, 5}};
  ground.box = std::array<float, 6>{0, 0, 0, 12, 1, 4};
  area.models = {ground};
  CModelFileWriter::Save(area, g_folder + "/area.zelt", error);
}

void Exercise(zelgame::CBaseGeometryObject& object) {
  object.SetPosition(Vec3(10, 20, 1), 0);
  object.RotateWorldAxisY(0.5f);
  object.SetDirection(Vec3(0, 1, 0), 1);
  object.SetScale(2, 1, 0.5f);
  volatile float sink = object.GetRect(0, 0).width + object.GetRect(1, 1).height + object.GetRect(2, 2).left;
  sink = sink + object.GetAngleAxisY() + object.GetAABBox(1).max.x + object.GetTempMatrix(1).m30;
  object.SavePosY();
  object.LoadPos();
  object.InRect(zelmath::Rect2<float>(-100, 100, 100, -100));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = moru_fuzz::StartRecordingWithData("sceneobjects");
  WriteModels();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  zelxml::TiXmlDocument document;
  document.Parse(text.c_str());
  int budget = 16;
  for (zelxml::TiXmlElement* element = document.FirstChildElement(); element && budget > 0;
       element = element->NextSiblingElement(), --budget) {
    for (uint32_t flags : {0x1u, 0x10009u}) {
      zelgame::CStaticObject3D model;
      model.Load(element, flags);
      model.Load(element, L"board.zelm", flags);
      Exercise(model);
      model.SetAlpha(-1.0f);
      model.RenderShadow(1, 1, 0.5f);
      model.RenderColorEx(zelcore::SRGBColor(1, 1, 1, 1), 1, 1, 1, 1, 1, 1);
      zel_string names[2];
      model.GetModelsNames(names, 2);
      zelgame::CStaticObject3D copy(model);
      copy.Render();

      zelgame::CPointObject3D points;
      points.Load(element, flags);
      Exercise(points);
      Vec3 list[8];
      uint32_t count = 8;
      points.GetListPoint(list, count, true);
      points.GetPoint(3, true);

      zelgame::CTriangleObject3D area;
      area.Load(element, flags);
      const bool ours = area.Load(element, L"area.zelt", flags) == 0;
      Exercise(area);
      area.CreateRegion();
      area.GetRegion().SetEtalonPloshad(2.0f);
      const zelmath::AABBox3<float> box = area.GetAABBox(0);
      for (int i = 0; i < 8; ++i) {
        Vec3 p;
        if (area.GetPoint(p, 0) && ours) {
          const float e = 1e-3f;
          if (p.x < box.min.x - e || p.x > box.max.x + e || p.z < box.min.z - e || p.z > box.max.z + e)
            __builtin_trap();
        }
      }
      float y = 0;
      area.PickOrthoPointY(Vec3(0.5f, 0, 0.5f), y, true);
      area.RenderEx(1, 1);
    }
  }
  return 0;
}
