/*
 * Turns the state of the running table into pointer input and carries player records through the
 * game's own file format. The press loop asks for a position, wraps it in a short script and lets
 * the harness play it, so the game sees a move, a press and a release in separate frames. The
 * table is looked up again for each press, never kept between them.
 */
#include "harness/LevelPlay.h"

#include <cstdio>

#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "table/Zadezuved.h"

namespace moru_harness {

namespace {

// The table's point in the harness's design pixels (origin top left, y downwards).
void ToDesign(const CZadezuved& table, zelmath::Vec3<float> p, bool scaled, double& x, double& y) {
  // Card positions are scaled and shifted in Z by the screen transform, while the deck's position
  // is passed as it is. With an identity transform a card at X 100, Z 50 lands on 783, 400.
  if (scaled) {
    const zelmath::Mat4<float>& m = table.GetScreenTransform();
    p.x *= m.m00;
    p.z = p.z * m.m22 + m.m32;
  }
  x = p.x + 683.0;
  y = 450.0 - p.z;
}

}  // namespace

CZadezuved* CurrentTable() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  return players && islands ? islands->GetCurrentTable(players->GetCurrentIslandId()) : nullptr;
}

bool NextPress(double& x, double& y, bool& onStock) {
  CZadezuved* table = CurrentTable();
  if (!table || table->GetState() != 0) return false;
  const auto& tableau = table->GetTableau();
  if (!table->GetOpenPile().empty()) {
    const CCard& open = table->GetOpenPile().front();
    // Walks from the last card back to the first, so of several playable cards the one latest in
    // the tableau is pressed.
    for (auto it = tableau.rbegin(); it != tableau.rend(); ++it) {
      if (!it->IsFaceUp() || !table->CanPlay(*it, open)) continue;
      ToDesign(*table, it->GetPosition(), true, x, y);
      onStock = false;
      return true;
    }
  }
  // Reached when no card fits or the open pile is empty; an empty stock then ends the play.
  if (table->GetStock().empty()) return false;
  ToDesign(*table, table->GetObjectPosition(L"Deck"), false, x, y);
  onStock = true;
  return true;
}

int PlayLevel(CHarness& harness, int maxPresses, int restFrames) {
  int presses = 0;
  for (; presses < maxPresses; ++presses) {
    double x = 0, y = 0;
    bool stock = false;
    if (!NextPress(x, y, stock)) break;
    char script[160];
    std::snprintf(script, sizeof script, "0 move %.1f %.1f\n0 frames 1\n0 down\n0 frames 1\n0 up\n0 frames %d\n", x, y,
                  restFrames);
    if (!harness.Run(script)) return -1;
  }
  return presses;
}

bool ReadSavedPlayer(CPlayer& record) {
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (!players) return false;
  const std::wstring path = players->GetPlayersFolder() + players->GetCurrentPlayerName() + L".dat";
  return CPlayerManager::ReadPlayerFile(record, path) > 0;
}

bool WritePlayerSave(const CPlayer& record, SHarnessOptions& options) {
  FILE* stream = std::tmpfile();
  if (!stream) return false;
  std::string bytes;
  bool written = record.Write(stream) && std::fflush(stream) == 0 && std::fseek(stream, 0, SEEK_END) == 0;
  // The stream stands at its end here, so the position is the size; a size of 0 counts as a
  // failure, like -1.
  const long size = written ? std::ftell(stream) : -1;
  if (size > 0 && std::fseek(stream, 0, SEEK_SET) == 0) {
    bytes.resize(size_t(size));
    written = std::fread(&bytes[0], 1, bytes.size(), stream) == bytes.size();
  } else {
    written = false;
  }
  std::fclose(stream);
  if (!written) return false;
  options.saved.push_back({"save/" + moru_test::Narrow(record.name) + ".dat", bytes});
  return true;
}

}  // namespace moru_harness
