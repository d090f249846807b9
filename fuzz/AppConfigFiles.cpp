// Feeds arbitrary bytes to the game's configuration and settings files: the bytes are written
// as a configuration file, loaded over a first configuration, and the file system is driven from
// the result (folders, packs, localised files, the language folders, a language); the same bytes
// then serve as the settings file, read and written back. Faults it traps on: crashes, hangs and
// a settings file that reads back other values than were written.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/AppConfig.h"
#include "app/SettingsFile.h"
#include "core/FileSystemWinPC.h"
#include "core/BaseFileSystem.h"

namespace {

std::string ScratchFolder() {
  static std::string folder;
  if (folder.empty()) {
    char pattern[] = "/tmp/fuzz_app_XXXXXX";
    folder = mkdtemp(pattern) ? pattern : "/tmp";
    std::string languages = folder + "/Lang";
    mkdir(languages.c_str(), 0755);
    mkdir((languages + "/en").c_str(), 0755);
  }
  return folder;
}

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string folder = ScratchFolder();
  const std::string config = folder + "/config.xml";
  const std::string settings = folder + "/gameini.xml";
  WriteBytes(config, data, size);
  WriteBytes(settings, data, size);

  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  fs->SetRootAppPath(Wide(folder).c_str());
  fs->SetRootDataPath(Wide(folder + "/").c_str());
  {
    CAppConfig configuration;
    static const char kFirst[] = "<Config><Localisation><DefPath Value=\"Lang\"/></Localisation></Config>";
    WriteBytes(folder + "/first.xml", reinterpret_cast<const uint8_t*>(kFirst), sizeof(kFirst) - 1);
    configuration.LoadConfigFile(Wide(folder + "/first.xml").c_str(), true);
    if (configuration.LoadConfigFile(Wide(config).c_str(), false)) {
      configuration.InitFileSystem(configuration.GetDefaultLanguage().c_str());
      configuration.GetLanguageFolder(nullptr);
      configuration.GetNextLanguage(L"en");
      const int32_t count = configuration.GetLanguageCount();
      if (count > 0 && count < 64) {
        wchar_t names[64][260];
        configuration.GetLanguageNames(names, count);
      }
    }
  }
  zelfile::GlobalFileSystemDestroy();

  CSettingsFile::SetPath(Wide(settings));
  {
    CSettingsFile file;
    const int before = file.GetInt(L"Video", L"Width", -7);
    std::wstring text;
    file.GetString(L"Video", L"Orientation", text, L"Landscape");
    file.SetInt(L"Video", L"Width", 1234);
    file.SetString(L"Language", L"TempLanguage", L"en");
    (void)before;
  }
  {
    CSettingsFile again;
    if (again.IsOpened() && again.GetInt(L"Video", L"Width", -7) != 1234) std::abort();
  }
  zelfile::GlobalFileSystemDestroy();
  return 0;
}
