/*
 * Builds a default profile, refills lives during play and after time away, and adds up level play
 * times. Tick and RefillLivesForTimeAway share one countdown and the lives item, and both stop at
 * maxLives.
 */
#include "progress/Player.h"

#include <cstdint>

#include <cmath>
#include <ctime>

#include "progress/BalanceManager.h"
#include "table/Card.h"
#include "windows/MapPanel.h"

CPlayer::CPlayer() {
  levels[0].open = true;
  const CBalanceManager* balance = CBalanceManager::GetInstance();
  items[ITEM_MONEY] = balance ? balance->value18 : 0;
  items[ITEM_LIVES] = maxLives;
  items[ITEM_STARS] = 0;
  for (int32_t id : {101, 102, 103, 104, 105, 201, 202, 203}) items[id] = 2;
  // Must follow the item counts above, since it makes one flag for each item present so far.
  for (const auto& item : items) itemFlags[item.first] = false;
  for (int32_t kind = SFeatureScan::FEATURE_CHAINED; kind <= SFeatureScan::FEATURE_BOMB; ++kind) tipShown[kind] = false;
  createdTime = static_cast<int32_t>(std::time(nullptr));
}

void CPlayer::ShowLives() const {
  if (Interface::CMapPanel* panel = Interface::CMapPanel::Instance()) {
    panel->SetLivesCount(items.at(ITEM_LIVES));
  }
}

void CPlayer::Tick(float dt) {
  playTime += dt;
  int32_t& lives = items[ITEM_LIVES];
  // At full lives the countdown stands still.
  if (lives >= maxLives) return;
  lifeTimeLeft -= dt;
  if (lifeTimeLeft <= 0.0f) {
    lifeTimeLeft = lifePeriod;
    ++lives;
    ShowLives();
  }
}

// With a 600 s period, 200 s left, 1 life of 5 and 1500 s away, two whole periods give 2 lives and
// the remaining 300 s take the countdown to -100. That adds a third life and leaves 500 s, with 4
// lives.
void CPlayer::RefillLivesForTimeAway(int64_t elapsed) {
  int32_t& lives = items[ITEM_LIVES];
  if (lives >= maxLives) return;
  const float t = static_cast<float>(elapsed);
  const float periods = t / lifePeriod;
  int64_t n = 0;
  if (periods >= static_cast<float>(maxLives)) {
    // Away long enough for every life (and too long to count the periods in an integer).
    n = maxLives;
  } else if (t < 0.0f) {
    // A clock set backwards lengthens the wait by the part of a period but never takes lives.
    lifeTimeLeft -= std::fmod(t, lifePeriod);
  } else {
    n = static_cast<int64_t>(periods);
    lifeTimeLeft -= t - static_cast<float>(n) * lifePeriod;
  }
  if (lifeTimeLeft <= 0.0f) {
    ++n;
    lifeTimeLeft += lifePeriod;
  }
  const int64_t total = static_cast<int64_t>(lives) + n;
  lives = total > maxLives ? maxLives : static_cast<int32_t>(total);
  if (lives == maxLives) lifeTimeLeft = lifePeriod;
}

void CPlayer::AddLevelPlayTime(int levelIndex, int32_t seconds) {
  if (levelIndex < 0 || levelIndex >= LEVEL_COUNT) return;
  SLevelProgress& level = levels[levelIndex];
  // A play time is never negative, and the sum stays within its field.
  if (seconds < 0) seconds = 0;
  const int64_t total = static_cast<int64_t>(level.totalSeconds) + seconds;
  level.totalSeconds = total > INT32_MAX ? INT32_MAX : static_cast<int32_t>(total);
  // The added 1 keeps the divisor above zero: a 90 s play on a level without wins or losses
  // averages 90.
  level.averageSeconds = static_cast<float>(level.totalSeconds) /
                         static_cast<float>(level.wins + 1 + level.losses);
}
