// Damaged zip packs: the input is written as a pack, added to a fresh file system, and every
// entry it indexes is sized and unpacked. Any crash, hang or bad read is a fault; refusals are
// logged into a scratch log that is started again now and then so it stays small.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "platform/os/Utf8.h"

namespace {

class CFuzzFileSystem : public zelfile::CFileSystemWinPC {
 public:
  void UnpackAll() {
    std::vector<std::wstring> keys;
    for (const auto& item : m_fullPathPackIndex) keys.push_back(item.first);
    for (const std::wstring& key : keys) {
      if (!FileExist(key.c_str(), false, zelfile::RESOURCE_ANY, true)) continue;
      const uint32_t size = GetSizeTempPackFile();
      // Sizes come from the damaged directory; do not let one claim all memory.
      if (size == 0 || size > (64u << 20)) continue;
      std::vector<uint8_t> buffer(size);
      GetBufferTempPackFile(buffer.data());
    }
  }
};

std::string g_folder;
std::wstring g_packPath;
int g_runs = 0;

void Prepare() {
  g_folder = (std::filesystem::temp_directory_path() / "moru_fuzz_zippack").string();
  std::filesystem::create_directories(g_folder);
  std::vector<wchar_t> wide(g_folder.size() + 16);
  zel::Utf8ToWide((g_folder + "/pack.zip").c_str(), wide.data(), static_cast<int>(wide.size()));
  g_packPath = wide.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_folder.empty()) Prepare();
  if (g_runs++ % 1000 == 0) {
    std::vector<wchar_t> wide(g_folder.size() + 1);
    zel::Utf8ToWide(g_folder.c_str(), wide.data(), static_cast<int>(wide.size()));
    zelcore::InitDebugSystem("", wide.data(), L"log.html");
  }
  {
    std::ofstream out(g_folder + "/pack.zip", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  CFuzzFileSystem fileSystem;
  fileSystem.InsertResourcesPack(g_packPath.c_str());
  fileSystem.UnpackAll();
  return 0;
}
