// Feeds arbitrary bytes to a level's deck files, the .dat form and the XML form (the input's
// first byte chooses the deal, its second where, in the bytes after these two, the .dat bytes
// end and the XML bytes begin),
// loads the level on a small layout of six places (one chained, one lock, one key, one
// turnover, one bomb) and deals it: a deck chosen by the input, random or not, at once or
// animated, then a second deal over the first. The XML bytes are also the islands file
// "Data\Info\IslandsInfo.xml", which is loaded with every level it names and asked every
// lookup. Faults it traps on: anything the sanitizers see, and a deal that loses or invents
// cards. The target works in a scratch folder of its own (the
// deck files are found in the current folder), so corpus folders are given as full paths, as
// scripts/fuzz.sh does.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "progress/IslandsInfoManager.h"
#include "table/TableServices.h"
#include "table/TableSound.h"
#include "table/Zadezuved.h"

namespace {

class CPlace : public ITablePlace {
 public:
  CPlace(std::wstring name, float x) : m_name(std::move(name)), m_position(x, 0.0f, 100.0f) {}
  std::wstring GetNameModel() const override { return m_name; }
  zelmath::Vec3<float> GetPosition3D() const override { return m_position; }
  void SetPosition3D(const zelmath::Vec3<float>& p) override { m_position = p; }
  zelmath::Vec3<float> GetDirection3D() const override { return m_direction; }
  void SetDirection3D(const zelmath::Vec3<float>& d) override { m_direction = d; }
  void SetScaleZ(float) override {}
  bool PickOrthoPointY(const zelmath::Vec3<float>&) override { return false; }
  zelmath::AABBox3<float> GetBox() const override { return zelmath::AABBox3<float>(-45, 0, -65, 45, 0, 65); }
  void LoadPosZ() override { m_position.z = 100.0f; }
  void AddPositionZ3D(float z) override { m_position.z += z; }
  void SetWorldMatrix3D(const zelmath::Mat4<float>&) override {}
  void Render() override {}

 private:
  std::wstring m_name;
  zelmath::Vec3<float> m_position;
  zelmath::Vec3<float> m_direction{0.0f, 0.0f, 1.0f};
};

class CSilent : public ITableSoundSink {
 public:
  void Play(const std::wstring&) override {}
  void Stop(const std::wstring&) override {}
  bool IsPlaying(const std::wstring&) override { return false; }
};

const wchar_t* const kPlaces[] = {L"Card_01", L"Card_Blocked_02", L"Card_lock_03",
                                  L"Card_key_04", L"Card_Turnover_05", L"Card_bomb_06"};

std::vector<std::wstring> Layout(const std::wstring&) {
  return std::vector<std::wstring>(std::begin(kPlaces), std::end(kPlaces));
}

ITablePlace* LoadPlace(const std::wstring&, const std::wstring& name, unsigned) {
  return new CPlace(name, static_cast<float>(name.size()) * -10.0f);
}

bool WriteFile(const char* path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path, "wb");
  if (!file) return false;
  const bool ok = std::fwrite(data, 1, size, file) == size;
  return std::fclose(file) == 0 && ok;
}

void Prepare() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  char folder[] = "/tmp/fuzz_levelsXXXXXX";
  if (!mkdtemp(folder) || chdir(folder) != 0) std::abort();
  std::system("mkdir -p Data/GameLevels Data/Info");
  static CSilent silent;
  SetTableSoundSink(&silent);
  STableServices& services = TableServices();
  services.listModels = Layout;
  services.loadPlace = LoadPlace;
  services.levelRecord = nullptr;
  // The log goes to a file of the scratch folder, not to the fuzzer's output.
  zelcore::InitDebugSystem("", L"", L"fuzz_log.html");
}

size_t Dealt(const CZadezuved& table) {
  size_t locks = 0;
  for (const CCard& card : table.GetTableau()) locks += card.GetKind() == 6 || card.GetKind() == 7;
  return table.GetTableau().size() + table.GetStock().size() + table.GetOpenPile().size() - locks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Prepare();
  if (size < 2) return 0;
  const uint8_t control = data[0];
  const size_t split = 2 + (size - 2) * data[1] / 256;
  if (!WriteFile("Data/GameLevels/Level_1.dat", data + 2, split - 2) ||
      !WriteFile("Data/GameLevels/Level_1.xml", data + split, size - split) ||
      !WriteFile("Data/Info/IslandsInfo.xml", data + split, size - split)) {
    std::abort();
  }
  zel::SRand(control);
  CZadezuved table;
  table.LoadResources(L"Sea");
  table.LoadLevel(1);
  const int deck = static_cast<int>(control % 8) - 1;
  for (int round = 0; round < 2; ++round) {
    table.StartLevel(deck, (control & 0x10) != 0, (control & 0x20) != 0);
    // Every card of the chosen deck is dealt once (a lock or key place also sends its card to
    // the stock, and a random deck tops its stock up).
    if (!(control & 0x10) && !table.GetDecks().empty()) {
      size_t d = deck < 0 ? 0 : static_cast<size_t>(deck);
      if (d >= table.GetDecks().size()) d = table.GetDecks().size() - 1;
      if (Dealt(table) != table.GetDecks()[d].m_cards.size()) std::abort();
    }
  }
  table.ReleaseModels();
  table.DeletePlaces();

  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  if (islands->Load()) {
    for (int32_t id : {-1, 0, 1, 2, static_cast<int32_t>(control)}) {
      islands->SetCurrentLevel(id, islands->GetLevelId(id, control % 4));
      if (CZadezuved* current = islands->GetCurrentTable(id)) current->StartLevel(islands->GetCurrentDeckIndex(id), false, false);
      islands->GetCurrentDeckWinProbability(id);
      std::map<std::wstring, int32_t> models;
      islands->FillModelVisibility(models, id);
      std::vector<std::wstring> names;
      for (int32_t n = -1; n < 3; ++n) {
        islands->GetStepModelNames(names, id, n);
        islands->GetStepSoundName(id, n);
      }
      islands->GetStepIndexByLevel(id, control);
    }
    islands->UpdateLocalMapLocks();
    islands->ReInitCurrentTable();
  }
  CIslandsInfoManager::DestroyInstance();
  return 0;
}
