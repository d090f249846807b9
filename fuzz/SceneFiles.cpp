// Feeds arbitrary bytes to the scene loading: the bytes, split at their first two zero bytes,
// become the scene list, the scene file "A.xml" and its objects file "A_anim.xml" (the list's
// own scenes may name "A.xml" too) in a scratch game folder; the scene manager then loads
// every scene of the list, runs one switch to each and is destroyed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "progress/PlayerManager.h"
#include "scenes/MovableScene.h"
#include "scenes/SceneManager.h"

namespace {

void Put(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

const std::string& Folder() {
  static std::string folder;
  if (folder.empty()) {
    char name[] = "/tmp/fuzz_scenes_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    folder = name;
    if (std::system(("mkdir -p " + folder + "/Data/Scene").c_str()) != 0) std::abort();
    std::wstring wide(folder.begin(), folder.end());
    zel::SetCurrentDirectoryW(wide.c_str(), false);
  }
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = Folder();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t first = bytes.find('\0');
  const size_t second = first == std::string::npos ? std::string::npos : bytes.find('\0', first + 1);
  Put(folder + "/Data/Scene/Scenes.xml", bytes.substr(0, first));
  Put(folder + "/Data/Scene/A.xml", first == std::string::npos ? "" : bytes.substr(first + 1, second - first - 1));
  Put(folder + "/Data/Scene/A_anim.xml", second == std::string::npos ? "" : bytes.substr(second + 1));
  zelfile::GlobalFileSystemDestroy();
  CSceneManager* manager = CSceneManager::GetInstance();
  manager->LoadScenes(1);
  for (int32_t id : {0, 1, 101, 1001, -1}) {
    manager->StartScene(id);
    manager->ChangeScene(0);
    for (int step = 0; step < 3; ++step) manager->Update(0.4f, nullptr);
    manager->DebugCommand({L"level", L"5"});
    manager->DebugCommand({L"models", L"a"});
  }
  CSceneManager::DestroyInstance();
  CPlayerManager::DestroyInstance();
  return 0;
}
