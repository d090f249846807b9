// Laying out a rich text box of 200 wrapped lines against the font's own measuring of the same
// text (GetTextLength over each line's words), in one run: the box's cost over the measuring it
// cannot avoid is its block walk, cutting and alignment. The font is the starter pack's, from
// the build's data folder, on the recording device. The paired benchmark's counter "ratio" is
// the layout's time over the measuring's.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Paired.h"
#include "core/FileSystemWinPC.h"
#include "font/BaseFontManager.h"
#include "font/Font.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"
#include "widgets/GUIRichTextBox.h"

namespace {

zelcore::CFont* Font() {
  static zelcore::CFont* font = [] {
    zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
    zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
    static int window = 0;
    HWND hwnd = reinterpret_cast<HWND>(&window);
    zelcore::SDevInitParams params;
    params.Width = 64;
    params.Height = 48;
    params.Format = 1095;
    params.BackBufferCount = 1;
    render->Init(&hwnd, params);
    const std::string dir = std::string(MORU_BINARY_DIR) + "/data/Data/Fonts/";
    const std::wstring tga(dir.begin(), dir.end());
    zelcore::CFont* made = new zelcore::CFont();
    if (render->AddResourceFont((tga + L"sans16.tga").c_str(), (tga + L"sans16.xml").c_str(), L"en", 1.0f, 0x10001) !=
            S_OK ||
        render->GetFontManager()->CreateFontW(*made, L"Sans16", 1, 400, 1) != S_OK)
      return static_cast<zelcore::CFont*>(nullptr);
    return made;
  }();
  return font;
}

// 200 lines of 300 units each in the pack's font: a paragraph of words wrapped in a box that
// wide.
const std::wstring& Text() {
  static const std::wstring text = [] {
    std::wstring t;
    for (int i = 0; i < 600; ++i) t += L"lantern" + std::to_wstring(i % 10) + L" ";
    return t;
  }();
  return text;
}

// The layout against the font measuring the same words, each iteration both.
void BM_RichTextLayoutAgainstMeasuring(benchmark::State& state) {
  zelcore::CFont* font = Font();
  if (!font) return state.SkipWithError("the pack's font is missing: build starter_data first");
  zelgame::CBaseTextBlockStyle style;
  style.name = L"bench";
  style.defFont = new zelcore::CFont(*font);
  zelgame::CGUIRichTextBox box;
  box.SetDefStyle(style);
  box.SetMultiline(true);
  box.SetWordWrap(true);
  box.SetRect(zelmath::Rect2<float>(0.0f, 0.0f, 300.0f, -400.0f));
  box.SetText(Text());
  std::vector<std::wstring> words;
  const std::wstring& text = Text();
  for (size_t at = 0; at < text.size();) {
    const size_t end = text.find(L' ', at);
    words.push_back(text.substr(at, end - at + 1));
    at = end + 1;
  }
  const auto layout = [&box] {
    const double start = moru_bench::ThreadSeconds();
    box.SetRect(box.GetRect());
    benchmark::DoNotOptimize(box.GetBlocksCount());
    return moru_bench::ThreadSeconds() - start;
  };
  const auto measuring = [&] {
    const double start = moru_bench::ThreadSeconds();
    float sum = 0.0f;
    for (const std::wstring& word : words) {
      float w = 0.0f, h = 0.0f;
      font->GetTextLength(0, 2, word.c_str(), w, h);
      sum += w;
    }
    benchmark::DoNotOptimize(sum);
    return moru_bench::ThreadSeconds() - start;
  };
  const moru_bench::SPaired pair = moru_bench::RunPaired(state, layout, measuring);
  moru_bench::ReportPaired(state, pair, "layout_ms", "measuring_ms", "ratio", 1e3);
  state.counters["lines"] = box.GetLinesCount();
  zelgame::ReleaseCBaseTextBlockStyle(style);
}
BENCHMARK(BM_RichTextLayoutAgainstMeasuring)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
