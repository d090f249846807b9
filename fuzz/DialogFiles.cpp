// Feeds arbitrary bytes to the dialog manager as its dialogs file on the recording device, then
// starts each of its dialogs (at most eight, every other one with a text of the caller's) and
// runs 300 frames of it with left clicks, Stop releases, drawing, a language change and a device
// reset among them; a second load of the same file, and a release, end the run. The bubble's font
// ("Sans16", the one the pack's style names) and frame and tail pictures are written at start-up.
// Faults it traps on: sanitizer reports, a queue that grows while it runs, a queued message
// naming a pool entry that does not exist or is free, and a dialog still running after Stop.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/BaseInputMouse.h"
#include "core/InputMouseWinPC.h"
#include "render/RenderSystemWinPC.h"
#include "support/FuzzInput.h"
#include "support/RecordingData.h"
#include "widgets/DialogManager.h"

namespace {

constexpr uint32_t kLoadNow = 0x10001;
bool g_ready = false;

bool WriteTga(const std::string& path, int width, int height, uint32_t bgra) {
  FILE* tga = std::fopen(path.c_str(), "wb");
  if (!tga) return false;
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width & 0xFF), uint8_t(width >> 8),
                              uint8_t(height & 0xFF), uint8_t(height >> 8), 32, 8};
  std::fwrite(header, 1, sizeof(header), tga);
  for (int i = 0; i < width * height; ++i) std::fwrite(&bgra, 1, 4, tga);
  return std::fclose(tga) == 0;
}

// A 128 x 64 font picture and its description: ASCII in 8 x 10 cells.
bool WriteFont(const std::string& folder) {
  if (!WriteTga(folder + "/sans16.tga", 128, 64, 0xFFFFFFFFu)) return false;
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Font Name=\"Sans16\" Width=\"128\" Height=\"64\" MaxH=\"10\">\n";
  for (int c = 32; c < 127; ++c) {
    char line[160];
    const int i = c - 32;
    std::snprintf(line, sizeof(line), "<Symbol Char=\"&#x%X;\" x=\"%d\" y=\"%d\" w=\"6\" h=\"9\"/>\n", unsigned(c),
                  (i % 16) * 8, (i / 16) * 10);
    xml += line;
  }
  xml += "</Font>\n";
  FILE* out = std::fopen((folder + "/sans16.xml").c_str(), "wb");
  if (!out) return false;
  std::fwrite(xml.data(), 1, xml.size(), out);
  return std::fclose(out) == 0;
}

void Check(const zelgame::CDialogManager& manager, size_t queueAtStart) {
  const auto& pool = manager.GetPool();
  const auto& queue = manager.GetQueue();
  if (queue.size() > queueAtStart) __builtin_trap();
  for (const auto& step : queue) {
    if (step.slot < 0) continue;
    if (size_t(step.slot) >= pool.size() || !pool[size_t(step.slot)].bubble) __builtin_trap();
    if (pool[size_t(step.slot)].state == zelgame::CDialogManager::POOL_FREE) __builtin_trap();
  }
}

void Run(zelgame::CDialogManager& manager, zelcore::CBaseInputMouse* mouse) {
  std::vector<std::wstring> names;
  for (const auto& dialog : manager.GetDialogs()) {
    if (names.size() == 8) break;
    names.push_back(dialog.first);
  }
  for (size_t d = 0; d < names.size(); ++d) {
    const int started = manager.StartDialog(names[d].c_str(), d % 2 ? L"A text given by the caller" : nullptr, nullptr);
    if (!started) __builtin_trap();
    const size_t queued = manager.GetQueue().size();
    for (int frame = 0; frame < 300; ++frame) {
      if (mouse) {
        mouse->Update();
        if (frame % 7 == 3) mouse->SetStateButton(0, zelcore::BUTTON_STATE_PRESSED, true);
      }
      if (frame % 11 == 5) manager.NextMessage();
      manager.Update(frame % 13 == 0 ? 0.5f : 1.0f / 30.0f, nullptr);
      Check(manager, queued);
      if (frame % 50 == 0) manager.Render();
      if (frame == 100) manager.ReLoadTexts();
      if (frame == 200) manager.ReInit();
      if (!manager.GetActive()) break;
    }
  }
  manager.Stop();
  if (manager.GetActive()) __builtin_trap();
  manager.StartDialog(L"", nullptr, nullptr);
  manager.UnLoad(kLoadNow);
  manager.Load(kLoadNow);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  moru_fuzz::OpenLogs("DialogFiles", false);
  const std::string folder = moru_fuzz::StartRecordingWithData("DialogFiles");
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  if (!render || !WriteFont(folder)) return 0;
  // The starter pack's render settings hold the bubble's set.
  render->LoadRenderSettingsFromXml(L"" MORU_SOURCE_DIR L"/data/Data/XML/BaseSettings_WinPC.xml", true);
  const std::wstring wide(folder.begin(), folder.end());
  if (render->AddResourceFont((wide + L"/sans16.tga").c_str(), (wide + L"/sans16.xml").c_str(), L"en", 1.0f,
                              kLoadNow) != S_OK)
    return 0;
  WriteTga(folder + "/mislya_ramka.tga", 64, 64, 0xFFE0D0B0u);
  WriteTga(folder + "/mislya_tail.tga", 64, 64, 0xFF806040u);
  g_ready = true;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const moru_fuzz::CInputFile input("DialogFiles", ".xml");
  if (!g_ready || !input.Write(data, size)) return 0;
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  zelgame::CDialogManager manager;
  manager.Load(input.WidePath(), kLoadNow);
  Run(manager, mouse);
  // A second load of the same file builds everything anew.
  manager.Load(input.WidePath(), kLoadNow);
  Run(manager, mouse);
  manager.Release(0);
  return 0;
}
