// Feeds arbitrary bytes to the exported animation's readers on the recording device: a first
// byte "D" makes the rest a description ("Fuzz.xml"), any other a key file ("Fuzz.Quad.anim"). The animation loads onto a model of four vertices in one sub-mesh (so vertex data
// that fits and that does not both reach the pose), then plays once, loops with short and long
// frames, stops with and without AlwaysVisible and draws. Faults it traps on: sanitizer
// reports, and a pose whose alpha is not the blend of two frames' alphas.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "ModelFileWriter.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/MaxAnim.h"
#include "scene/StaticObject3D.h"
#include "support/RecordingData.h"

namespace {

std::string g_folder;

void WriteModel() {
  using namespace zelmodelfile;
  SModel quad;
  quad.name = "Quad";
  for (const auto& c : {std::array<float, 3>{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}}) {
    SModelVertex v;
    v.x = c[0], v.y = c[1], v.z = c[2];
    quad.vertices.push_back(v);
  }
  SModelSubMesh sub;
  sub.triangleCount = 1;
  quad.subMeshes = {sub};
  SModelFile file;
  file.models = {quad};
  std::string error;
  CModelFileWriter::Save(file, g_folder + "/quad.zelm", error);
}

void Write(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = g_folder + "/" + name;
  if (FILE* out = std::fopen(path.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = moru_fuzz::StartRecordingWithData("maxanim");
  WriteModel();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // Both files always exist (the file system keeps its folder listings): a description comes
  // with a key file of a negative frame count, which fails and falls back to it.
  static const uint8_t kRefused[4] = {0xFF, 0xFF, 0xFF, 0xFF};
  const bool keyFile = data[0] != 'D';
  Write("Fuzz.Quad.anim", keyFile ? data + 1 : kRefused, keyFile ? size - 1 : sizeof kRefused);
  Write("Fuzz.xml", keyFile ? nullptr : data + 1, keyFile ? 0 : size - 1);

  zelxml::TiXmlDocument properties;
  properties.Parse("<Properties NameModel=\"Quad\" FileModel=\"quad.zelm\">"
                   "<Anim FileAnim=\"Fuzz.xml\" NameAnim=\"Quad\" OverlayAlpha=\"0.5\" OverlayWithNormal=\"1\"/>"
                   "</Properties>");
  CMaxAnim anim;
  if (anim.Load(properties.RootElement(), L"", 0) != 0) return 0;
  const std::vector<SMaxAnimFrame>& frames = anim.GetFrames();
  auto check = [&]() {
    if (frames.empty() || !anim.GetModel()) return;
    float lo = INFINITY, hi = -INFINITY;
    bool finite = true;
    for (const SMaxAnimFrame& f : frames) {
      finite = finite && std::isfinite(f.alpha);
      lo = std::min(lo, f.alpha), hi = std::max(hi, f.alpha);
    }
    const float a = anim.GetFrameAlpha();
    const float slack = 1e-3f * (1.0f + std::fabs(lo) + std::fabs(hi));
    if (finite && (a < lo - slack || a > hi + slack)) __builtin_trap();
  };
  anim.Play();
  check();
  for (float dt : {0.01f, 0.1f, 1.0f}) {
    anim.Update(dt, nullptr);
    check();
    anim.Render();
  }
  anim.PlayLoop();
  for (float dt : {0.03f, 7.5f, 1.0e7f}) {
    anim.Update(dt, nullptr);
    check();
    anim.Render();
  }
  anim.Stop();
  anim.Render();
  anim.SetAlwaysVisible(true);
  anim.Stop();
  check();
  anim.Render();
  anim.RenderTruncateTexture();
  anim.GetAABBox(1);
  return 0;
}
