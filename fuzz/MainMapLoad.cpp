// Feeds arbitrary bytes to the world map's loading: the bytes, split at their first zero byte,
// become Data/Info/MainMapInfo.xml and the voyage paths' point file Main_Map.ZELP in a data
// folder of the target's own, beside a fixed scene file with pick areas and the island models'
// names. The map then loads, links to two island maps, opens an island and the final voyage,
// is entered, updated, drawn and given its developer words, and is destroyed with its manager.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/FolderFunctions.h"
#include "progress/PlayerManager.h"
#include "scenes/LocalMapScene.h"
#include "scenes/MainMap.h"
#include "scenes/SceneManager.h"
#include "support/RecordingData.h"

namespace {

void Put(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

const char kScene[] =
    "<Level FileRender=\"Main_Map.ZELM\" FileTriangle=\"Main_Map.ZELT\"><RenderObject>"
    "<Object NameModel=\"Floating_Island\"/><Object NameModel=\"Valley\"/><Object NameModel=\"Floating_Island\"/>"
    "<Object NameModel=\"Track_01\"/><Object NameModel=\"A_Water_01\"/><Object NameModel=\"A_Oblako_37\"/>"
    "<Object TriangleModel=\"T_Valley\"/><Object TriangleModel=\"T_Floating_Island\"/>"
    "</RenderObject></Level>";

std::string g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_folder = moru_fuzz::StartRecordingWithData("mainmap");
  if (std::system(("mkdir -p " + g_folder + "/Data/Info " + g_folder + "/Data/Scene").c_str()) != 0) std::abort();
  const std::wstring wide(g_folder.begin(), g_folder.end());
  zel::SetCurrentDirectoryW(wide.c_str(), false);
  Put(g_folder + "/Data/Scene/Main_Map.xml", kScene);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t zero = bytes.find('\0');
  Put(g_folder + "/Data/Info/MainMapInfo.xml", bytes.substr(0, zero));
  Put(g_folder + "/Main_Map.ZELP", zero == std::string::npos ? "" : bytes.substr(zero + 1));
  CSceneManager* manager = CSceneManager::GetInstance();
  auto* map = new CMainMap();
  manager->SetScene(0, map);
  manager->SetScene(2, new CLocalMapScene());
  manager->SetScene(3, new CLocalMapScene());
  map->LoadScene(L"Data/Scene/Main_Map.xml", 0);
  manager->InitScenesFromProgress();
  manager->UpdateScenesFromProgress();
  map->OpenIsland(2);
  map->OpenIsland(3);
  map->OpenIsland(-1);
  manager->StartScene(0);
  for (int step = 0; step < 40; ++step) {
    manager->Update(0.25f, nullptr);
    map->Update(0.25f, nullptr);
    map->Render();
  }
  for (const wchar_t* word : {L"wave", L"update1", L"update2", L"update3", L"water", L"clouds", L"mark"})
    map->DebugCommand({word});
  map->ReInitChangeFov();
  map->OnEnter();
  map->Update(0.5f, nullptr);
  CSceneManager::DestroyInstance();
  CPlayerManager::DestroyInstance();
  return 0;
}
