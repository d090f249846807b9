// Feeds arbitrary text as an animation file to the model animation store on the recording
// device (tweened in software), then plays each animation it stored through a player: a blend
// loop of 100 updates, drawn in its variants along the way, then a once play in reverse from a
// start frame, a queued play and the deletion of what is shown. The data folder holds four frames
// of a quad under the names the seeds use ("frames.zelm", models f0 to f3, and the starter
// pack's "Data/Animation/Glow.zelm", models Glow0 to Glow3). Faults it traps on: sanitizer
// reports, and a frame outside the animation.
#include <sys/stat.h>

#include <string>

#include "ModelFileWriter.h"
#include "scene/ModelAnimation3D.h"
#include "scene/ModelAnimationManager.h"
#include "support/FuzzInput.h"
#include "support/QuadModel.h"
#include "support/RecordingData.h"

namespace {

std::string g_folder;
moru_fuzz::CInputFile* g_input = nullptr;

void WriteFrames(const std::string& path, const std::string& prefix) {
  zelmodelfile::SModelFile file;
  for (int k = 0; k < 4; ++k) {
    zelmodelfile::SModel model = moru_fuzz::QuadModel((prefix + std::to_string(k)).c_str());
    for (zelmodelfile::SModelVertex& v : model.vertices) {
      v.x = v.x * (1.0f + 0.5f * float(k)) + float(k);
      v.ny = 1, v.nz = 0.25f * float(k);
    }
    file.models.push_back(model);
  }
  std::string error;
  zelmodelfile::CModelFileWriter::Save(file, path, error);
}

void CheckFrame(zelgame::CModelAnimation3D& player, const wchar_t* name) {
  const int frame = player.GetTempAnimationCadr();
  if (frame < -1 || frame >= player.GetCountCadr(name) + (player.GetCountCadr(name) == 0)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  moru_fuzz::OpenLogs("modelanimation", false);
  g_folder = moru_fuzz::StartRecordingWithData("modelanimation");
  mkdir((g_folder + "/Data").c_str(), 0700);
  mkdir((g_folder + "/Data/Animation").c_str(), 0700);
  WriteFrames(g_folder + "/frames.zelm", "f");
  WriteFrames(g_folder + "/Data/Animation/Glow.zelm", "Glow");
  g_input = new moru_fuzz::CInputFile("modelanimation", ".xml");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_input->Write(data, size)) return 0;
  zelgame::GlobalModelAnimationManagerDestroy();
  zelgame::CModelAnimationManager* store = zelgame::CGlobalModelAnimationManagerGetInstance();
  store->LoadAnimations(g_input->WidePath());
  std::vector<std::wstring> names;
  for (int slot = 0; names.size() < 6; ++slot) {
    const zelgame::SAnimModelDesc* desc = store->GetDesc(slot);
    if (!desc) break;
    names.push_back(desc->Name);
  }
  for (const std::wstring& name : names) {
    zelgame::CModelAnimation3D player;
    player.LoadAnimation(name.c_str(), 0x10001);
    player.LoadAnimation(name.c_str(), 0x10001);
    player.PlayBlendLoop(name.c_str(), true, false, 0.0f, nullptr, nullptr);
    for (int i = 0; i < 100; ++i) {
      player.Update(1.0f / 60.0f, nullptr);
      CheckFrame(player, name.c_str());
      if (i % 25 == 0) {
        player.Render();
        player.RenderAsOverlay(0.5f);
        player.RenderShadow(1.0f, 1.0f, 0.5f);
        player.SetAlpha(0.5f);
        player.InRect(zelmath::Rect2<float>(-10, 10, 10, -10));
      }
    }
    player.PlayBlendCadr(name.c_str(), 2, true, true, 0.1f, nullptr, nullptr);
    player.PlayLoop(name.c_str(), false, false, 0.3f, nullptr, nullptr);
    player.DeleteAnimation(name.c_str(), 1);
    for (int i = 0; i < 40; ++i) {
      player.Update(i == 20 ? 10.0f : 1.0f / 60.0f, nullptr);
      CheckFrame(player, name.c_str());
    }
    player.Render();
    player.GetAABBox(name.c_str(), 1);
    player.UpdateAnimationByNewValues(0.01f, 0.02f);
    player.Update(0.5f, nullptr);
  }
  return 0;
}
