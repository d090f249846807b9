// Damaged texture files: the input goes to the texture loader as a JPEG, a TGA and an image of
// another kind handed in from memory, wrapped in the scrambled container (named .jpg and .tga),
// behind a JPEG-with-alpha header, and as a file on disk for the size probes. The loader runs on
// the recording device, which keeps real texture memory, so every write into a locked level is
// checked. Any crash, hang or bad read is a fault; refusals are logged into a scratch log that
// is started again now and then so it stays small.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "platform/os/Utf8.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemWinPC.h"
#include "render/TextureLoaderWinPC.h"
#include "render/TextureManagerWinPC.h"
#include "render/TextureScramble.h"

namespace {

std::string g_folder;
std::wstring g_wideFolder;
int g_runs = 0;
zelcore::CTextureManagerWinPC* g_manager = nullptr;
zelcore::CTextureLoaderWinPC* g_loader = nullptr;

std::wstring Wide(const std::string& text) {
  std::vector<wchar_t> wide(text.size() + 1);
  zel::Utf8ToWide(text.c_str(), wide.data(), static_cast<int>(wide.size()));
  return wide.data();
}

bool Prepare() {
  g_folder = (std::filesystem::temp_directory_path() / "moru_fuzz_textureload").string();
  std::filesystem::create_directories(g_folder);
  g_wideFolder = Wide(g_folder);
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
  g_manager = new zelcore::CTextureManagerWinPC();
  g_loader = static_cast<zelcore::CTextureLoaderWinPC*>(g_manager->GetLoader());
  return g_loader != nullptr;
}

void Load(const wchar_t* name, std::vector<uint8_t> bytes, bool pow2, bool mip, zelcore::ED3D_USAGE usage) {
  zelcore::CBaseTexture* texture = nullptr;
  int width = 0, height = 0;
  bool language = false;
  g_loader->CreateTextureFromFile(name, bytes.data(), uint32_t(bytes.size()), usage, &texture,
                                  width, height, language, pow2, mip);
  g_manager->DeletePlatformTexture(&texture);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_folder.empty() && !Prepare()) return 0;
  if (!g_loader) return 0;
  if (g_runs++ % 1000 == 0) zelcore::InitDebugSystem("", g_wideFolder.c_str(), L"log.html");
  const std::vector<uint8_t> input(data, data + size);
  const bool pow2 = size > 0 && (data[0] & 1);
  const bool mip = size > 0 && (data[0] & 2);
  const zelcore::ED3D_USAGE usage = (size > 0 && (data[0] & 4)) ? zelcore::D3D_USAGE_SYSTEM_COPY
                                                                : zelcore::D3D_USAGE_DEFAULT;
  // TGA headers may ask for up to 8192 x 8192 pixels, which the loader grants; such inputs
  // spend the run clearing memory, so the TGA forms take only images of at most 1024 x 1024.
  const bool smallTga = size < 16 || uint32_t(data[12] | data[13] << 8) * uint32_t(data[14] | data[15] << 8) <= (1u << 20);
  Load(L"fuzz.jpg", input, pow2, mip, usage);
  if (smallTga) Load(L"fuzz.tga", input, pow2, mip, usage);
  Load(L"fuzz.png", input, pow2, mip, usage);
  const std::vector<uint8_t> scrambled = zelcore::ScrambleTextureFile(data, size);
  Load(L"fuzz.jpg", scrambled, pow2, mip, usage);
  if (smallTga) Load(L"fuzz.tga", scrambled, pow2, mip, usage);
  // A JPEG-with-alpha header whose alpha offset is the input's first four bytes.
  std::vector<uint8_t> withAlpha = {0xDA, 0x0C, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < 4; ++i) withAlpha.push_back(i < size ? data[i] : 0);
  withAlpha.insert(withAlpha.end(), input.begin() + (size < 4 ? size : 4), input.end());
  Load(L"fuzz.jpg", withAlpha, pow2, mip, usage);

  // The size probes read through the file system.
  for (const char* name : {"probe.jpg", "probe.tga"}) {
    {
      std::ofstream out(g_folder + "/" + name, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    int width = 0, height = 0;
    g_loader->GetTextureRealSize(Wide(g_folder + "/" + name).c_str(), width, height);
  }
  g_loader->CloseOpenFiles();
  return 0;
}
