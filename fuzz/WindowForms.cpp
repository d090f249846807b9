// Feeds arbitrary bytes as a game window's form file through the window base's Load on the
// recording device, for a window without a darkening model (layer 1) and one with (layer 4):
// the form's controls, the window's container and indicator tags, nested forms and the
// darkening model. Each loaded window is then opened on the window stack, updated with and
// without a cursor, drawn, faded and closed. A model file lies in the data folder under a fixed
// name ("board.zelm", models "quad" and "Back"; "board.zelp", the points model "Spline"), so forms
// can name real models. Faults it traps on: sanitizer reports, and a window left visible or in
// the stack after it was closed.
#include <cstdint>
#include <string>

#include "ModelFileWriter.h"
#include "gui/MouseCursor.h"
#include "interface/WSBase.h"
#include "interface/WindowStack.h"
#include "support/FuzzInput.h"
#include "support/QuadModel.h"
#include "support/RecordingData.h"

namespace {

std::string g_folder;

class CFuzzWindow : public Interface::CWSBase {
 public:
  explicit CFuzzWindow(int32_t layer) {
    m_layer = layer;
    m_states.insert(0);
  }
};

void WriteModels() {
  using namespace zelmodelfile;
  std::string error;
  SModelFile board;
  for (const char* name : {"quad", "Back"}) board.models.push_back(moru_fuzz::QuadModel(name));
  CModelFileWriter::Save(board, g_folder + "/board.zelm", error);
  // The containers' position-and-size spline ("board.zelp", model "Spline"): a view over a
  // content three times as wide.
  SModelFile points;
  points.kind = MODEL_KIND_POINTS;
  SModel spline;
  spline.name = "Spline";
  spline.points = {{-150, 0, 100}, {150, 0, -100}, {450, 0, -100}};
  points.models.push_back(spline);
  CModelFileWriter::Save(points, g_folder + "/board.zelp", error);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  moru_fuzz::OpenLogs("windowforms", false);
  g_folder = moru_fuzz::StartRecordingWithData("windowforms");
  WriteModels();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const moru_fuzz::CInputFile input("windowforms", ".xml");
  if (!input.Write(data, size)) return 0;
  static zelgame::CMouseCursor cursor;
  CWindowStack* stack = CWindowStack::GetInstance();
  for (int32_t layer : {1, 4}) {
    CFuzzWindow window(layer);
    window.Load(input.WidePath(), 9);
    window.SetAlpha(0.5f);
    stack->PushTop(&window);
    stack->Update(0, 0.02f, &cursor);
    stack->Update(0, 0.02f, nullptr);
    stack->Render(0);
    window.ReInit();
    window.ReLoadTexts();
    stack->Remove(&window);
    if (window.GetVisible() || stack->Contains(&window)) __builtin_trap();
    stack->Clear();
  }
  return 0;
}
