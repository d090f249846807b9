// A keystroke at the top of a 1,000-row memo against one in the one-line edit box, in one run:
// each typed character goes through the keyboard's character queue into the control's edit step
// and its caret update, as a frame does; Backspace (not timed) takes it away again, so every
// keystroke meets the same text. Both controls are the starter pack's (EditMemo.xml and
// EditBox.xml from the build's data folder) on the recording device. Figures: "memo_us" and
// "edit_us" per keystroke, and "ratio" the memo's time over the edit box's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "core/BaseInputKeyboard.h"
#include "core/FileSystemWinPC.h"
#include "core/InputKeyboardWinPC.h"
#include "platform/d3d9/D3D9Testing.h"
#include "core/FolderFunctions.h"
#include "render/RenderSystemWinPC.h"
#include "widgets/GUIEditBox.h"
#include "widgets/GUIEditMemo.h"

namespace {

constexpr int kRows = 1000;

bool Prepare() {
  static const bool ready = [] {
    zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
    zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
    static int window = 0;
    HWND hwnd = reinterpret_cast<HWND>(&window);
    zelcore::SDevInitParams params;
    params.Width = 1024;
    params.Height = 768;
    params.Format = 1095;
    params.BackBufferCount = 1;
    if (!render || FAILED(render->Init(&hwnd, params))) return false;
    const std::string dir = std::string(MORU_BINARY_DIR) + "/data";
    const std::wstring data(dir.begin(), dir.end());
    if (!zel::SetCurrentDirectoryW(data.c_str(), false)) return false;
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    fs->SetRootAppPath(data.c_str());
    fs->InsertResourcesPath(L"Data/Models", zelfile::RESOURCE_MODEL);
    fs->InsertResourcesPath(L"Data/Textures", zelfile::RESOURCE_TEXTURE);
    render->Set2DOrthoInfo(1024, 768);
    render->Set2DSizeInfo(1024, 768);
    render->SetSizeGraphicsInfo(1024, 768);
    render->CalculateInterfaceKoef();
    if (render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true) != 0) return false;
    if (render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001) != S_OK)
      return false;
    zelcore::CBaseInputKeyboard* keyboard = zelcore::CGlobalKeyboardGetInstance();
    return keyboard && SUCCEEDED(keyboard->Init());
  }();
  return ready;
}

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

// Types one character into the focused control as a frame does; the time it took.
double Keystroke(zelgame::CGUIEditBox& control, zelcore::CBaseInputKeyboard& keyboard) {
  const auto start = std::chrono::steady_clock::now();
  keyboard.OnChar(L'a');
  control.UpdateEdit(1.0f / 60.0f);
  control.UpdateCursor(0.0f);
  benchmark::ClobberMemory();
  const double seconds = Seconds(start);
  control.DeleteChar(1);
  return seconds;
}

void BM_MemoTopKeystrokeAgainstEditBox(benchmark::State& state) {
  if (!Prepare()) return state.SkipWithError("the pack's controls or font are missing: build starter_data first");
  zelcore::CBaseInputKeyboard& keyboard = *zelcore::CGlobalKeyboardGetInstance();
  zelgame::CGUIEditMemo memo;
  zelgame::CGUIEditBox box;
  if (memo.Load(L"Data/Interface/EditMemo.xml", 0x10001u) != 0 || box.Load(L"Data/Interface/EditBox.xml", 0x10001u) != 0)
    return state.SkipWithError("the pack's EditMemo.xml or EditBox.xml did not load");
  std::wstring rows;
  for (int i = 0; i < kRows; ++i) rows += L"Row " + std::to_wstring(i) + L" of the long memo\r\n";
  memo.SetText(rows.c_str());
  if (memo.GetMemo().GetCountLine() < kRows) return state.SkipWithError("the memo did not keep its rows");
  // The caret at the start of the first row.
  memo.CorectMemoFirstLine(0);
  memo.GetMemo().OnClick(0.0f, 0.0f);
  memo.UpdateMemo();
  memo.SetFocus(1);
  keyboard.OnChar(L'a');
  memo.UpdateEdit(0.0f);
  const bool atTop = std::wstring(memo.GetText()).compare(0, 6, L"aRow 0") == 0;
  memo.DeleteChar(1);
  if (!atTop) return state.SkipWithError("the caret is not at the memo's top");
  box.SetText(L"Mira of the lanterns");
  box.MoveCursor(zelgame::MC_LINE_START);
  box.SetFocus(1);

  double memoSeconds = 0, editSeconds = 0;
  for (auto _ : state) {
    memoSeconds += Keystroke(memo, keyboard);
    editSeconds += Keystroke(box, keyboard);
  }
  if (std::wstring(memo.GetText()) != rows) return state.SkipWithError("the memo's text changed");
  const double n = double(state.iterations());
  state.counters["memo_us"] = memoSeconds / n * 1e6;
  state.counters["edit_us"] = editSeconds / n * 1e6;
  state.counters["ratio"] = editSeconds > 0 ? memoSeconds / editSeconds : 0;
}
BENCHMARK(BM_MemoTopKeystrokeAgainstEditBox)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
