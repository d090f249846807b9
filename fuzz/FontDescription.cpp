// Damaged font descriptions: the input is written as a description file and loaded over a
// small glyph texture (and, when the input's length is odd, an effect texture), then a handle
// is bound to the font and text is laid out, measured and hit-tested with it. The render
// system runs on the recording device. Any crash, hang or bad read is a fault; refusals are
// logged into a scratch log that is started again now and then so it stays small.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "font/BaseFontManager.h"
#include "font/Font.h"
#include "platform/d3d9/D3D9Testing.h"
#include "platform/os/Utf8.h"
#include "render/RenderSystemWinPC.h"

namespace {

const DWORD kLoadNow = 0x10000;

std::string g_folder;
std::wstring g_wideFolder;
std::wstring g_texture, g_effect, g_description;
int g_runs = 0;
zelcore::CBaseFontManager* g_fonts = nullptr;

std::wstring Wide(const std::string& text) {
  std::vector<wchar_t> wide(text.size() + 1);
  zel::Utf8ToWide(text.c_str(), wide.data(), static_cast<int>(wide.size()));
  return wide.data();
}

// An uncompressed 32-bit TGA of 64 x 64 white pixels with an alpha ramp.
void WriteTga(const std::string& path) {
  const int side = 64;
  std::vector<uint8_t> bytes(18 + side * side * 4, 0xFF);
  std::fill(bytes.begin(), bytes.begin() + 18, 0);
  bytes[2] = 2;
  bytes[12] = bytes[14] = side;
  bytes[16] = 32;
  bytes[17] = 8 | 0x20;
  for (int i = 0; i < side * side; ++i) bytes[18 + i * 4 + 3] = uint8_t(i);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

bool Prepare() {
  g_folder = (std::filesystem::temp_directory_path() / "moru_fuzz_fontdescription").string();
  std::filesystem::create_directories(g_folder);
  g_wideFolder = Wide(g_folder);
  WriteTga(g_folder + "/glyphs.tga");
  WriteTga(g_folder + "/effect.tga");
  g_texture = Wide(g_folder + "/glyphs.tga");
  g_effect = Wide(g_folder + "/effect.tga");
  g_description = Wide(g_folder + "/font.xml");
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  zelcore::SDevInitParams params;
  params.Width = 64;
  params.Height = 48;
  params.Format = 1095;
  params.BackBufferCount = 1;
  static int window = 0;  // the recording device draws nowhere; any window handle will do
  HWND hwnd = reinterpret_cast<HWND>(&window);
  if (!render || FAILED(render->Init(&hwnd, params)) || !render->GetDevice()) return false;
  zelfile::CGlobalFileSystemGetInstance()->SetRootSavePath(g_wideFolder.c_str());
  g_fonts = render->GetFontManager();
  return g_fonts != nullptr;
}

void Exercise(const wchar_t* name) {
  zelcore::CFont font;
  if (FAILED(g_fonts->CreateFontW(font, name, 0, 64, 1))) return;
  const wchar_t* texts[] = {L"Abc\u00E9 \u0416\n\u05D0\u05D1 xyz", L"", L"\u25A1\u00A9\r\n\n"};
  const zelmath::Rect2<float> area(0, 0, 60, 40);
  for (const wchar_t* text : texts) {
    float width = 0, height = 0, depth = 0;
    g_fonts->GetTextLength(font, 0, 0, text, width, height);
    g_fonts->GetTextLength(font, 1, 1, text, 3, width, height);
    g_fonts->GetTextDepth(font, text, depth);
    g_fonts->TestTextWidth(font, 0, 0, text, 20);
    g_fonts->TestTextHeight(font, 0, 0, text, 10);
    g_fonts->GetXChar(font, 0, 0, 0, text, 2, 60, 1);
    g_fonts->GetIndexChar(font, 0, 0, text, 7, 60, 2);
    g_fonts->GetYLine(font, 0, 0, 0, text, 1, 40, 4);
    g_fonts->GetIndexLine(font, 0, 0, text, 5, 40, 8);
    for (DWORD effect = 0; effect < 3; ++effect)
      g_fonts->RenderText(font, int(effect & 1), 0, area, text, 1, area, 0xFFFFFFFF, effect, 0xFF000000, effect * 5);
  }
  g_fonts->DeleteFont(font, 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_folder.empty() && !Prepare()) return 0;
  if (!g_fonts) return 0;
  if (g_runs++ % 1000 == 0) zelcore::InitDebugSystem("", g_wideFolder.c_str(), L"log.html");
  std::ofstream(g_folder + "/font.xml", std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(data), std::streamsize(size));
  const std::wstring effect = (size & 1) ? g_effect : std::wstring();
  if (SUCCEEDED(g_fonts->AddResourceFontEffect(L"fuzz", g_texture.c_str(), effect.c_str(), g_description.c_str(),
                                               L"en", 1.0f, kLoadNow))) {
    Exercise(L"fuzz");
  }
  g_fonts->DeleteFreePointer();
  return 0;
}
