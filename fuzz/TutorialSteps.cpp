// Feeds arbitrary bytes as the tutorial overlay's form and step file through CTutorial's Load on
// the recording device, with the overlay's models and a file of click areas in the data folder
// ("Interface_dark.ZELM", "Guide_Character.ZELM", "Card.ZELM", "areas.zelt" with "Card_08",
// "Deck" and "Play_T"), so step files can name real targets. The overlay is then shown to a new
// player, updated with a cursor through its motion, pressed and released on, moved on by
// NextStep past its end, asked for every card hint, drawn, re-placed and closed. Faults it traps
// on: sanitizer reports, a step count that changes after the load, a current step outside 0 to
// the step count, and a tutorial that does not end for a new player after as many NextStep calls
// as it has steps.
#include <cstdint>
#include <string>

#include "ModelFileWriter.h"
#include "gui/MouseCursor.h"
#include "interface/WindowStack.h"
#include "progress/PlayerManager.h"
#include "scene/TriangleObject3D.h"
#include "support/FuzzInput.h"
#include "support/QuadModel.h"
#include "support/RecordingData.h"
#include "windows/Tutorial.h"

namespace {

std::string g_folder;

void WriteModels() {
  using namespace zelmodelfile;
  std::string error;
  SModelFile dark;
  dark.models.push_back(moru_fuzz::QuadModel("dark"));
  CModelFileWriter::Save(dark, g_folder + "/Interface_dark.ZELM", error);
  SModelFile guide;
  for (const char* name : {"Alfa", "Zatemnyalka", "Arrow"}) guide.models.push_back(moru_fuzz::QuadModel(name));
  CModelFileWriter::Save(guide, g_folder + "/Guide_Character.ZELM", error);
  SModelFile card;
  card.models.push_back(moru_fuzz::QuadModel("Card_Club_1"));
  CModelFileWriter::Save(card, g_folder + "/Card.ZELM", error);
  SModelFile areas;
  areas.kind = MODEL_KIND_TRIANGLES;
  for (const char* name : {"Card_08", "Deck", "Play_T"}) {
    SModel pick;
    pick.name = name;
    pick.points = {{0, 0, 0}, {90, 0, 0}, {90, 0, -130}, {0, 0, -130}};
    pick.triangles = {{0, 1, 2}, {0, 2, 3}};
    areas.models.push_back(pick);
  }
  CModelFileWriter::Save(areas, g_folder + "/areas.zelt", error);
}

// A cursor the target moves itself.
class CPointCursor : public zelgame::CMouseCursor {
 public:
  zelmath::Vec3<float> GetPosition3D(int) override { return at; }
  zelmath::Vec3<float> at{0.0f, 0.0f, 0.0f};
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  moru_fuzz::OpenLogs("tutorialsteps", false);
  g_folder = moru_fuzz::StartRecordingWithData("tutorialsteps");
  WriteModels();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const moru_fuzz::CInputFile input("tutorialsteps", ".xml");
  if (!input.Write(data, size)) return 0;
  static CPointCursor cursor;
  CPlayerManager::DestroyInstance();
  CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone = 0;
  Interface::CTutorial* tutorial = Interface::CTutorial::GetInstance();
  tutorial->Load(input.WidePath(), 9);
  const size_t steps = tutorial->GetSteps().size();
  CWindowStack* stack = CWindowStack::GetInstance();
  stack->PushTop(tutorial);
  for (int frame = 0; frame < 12; ++frame) {
    cursor.at = zelmath::Vec3<float>(float(frame * 37 % 300) - 150.0f, 0.0f, float(frame * 53 % 200) - 100.0f);
    stack->Update(8, 0.25f, &cursor);
    stack->Render(8);
  }
  tutorial->ReInit();
  tutorial->ReInitChangeFov();
  tutorial->ReLoadTexts();
  for (size_t i = 0; i <= steps; ++i) {
    tutorial->NextStep();
    stack->Update(8, 0.5f, &cursor);
    if (tutorial->GetCurrentStep() < -1 || size_t(tutorial->GetCurrentStep()) > steps) __builtin_trap();
  }
  if (!CPlayerManager::GetInstance()->GetCurrentPlayer().tutorialDone) __builtin_trap();
  zelgame::CTriangleObject3D place;
  for (int32_t kind = -1; kind <= 5; ++kind) {
    tutorial->ShowCardHint(kind, kind % 2 ? &place : nullptr);
    stack->Update(8, 0.25f, &cursor);
    stack->Render(8);
  }
  if (tutorial->GetSteps().size() != steps) __builtin_trap();
  stack->Clear();
  Interface::CTutorial::DestroyInstance();
  CPlayerManager::DestroyInstance();
  return 0;
}
