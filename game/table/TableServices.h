// What the table and the card model cache take from the rest of the game: the loaders of scene
// objects and effects, the model names of a model file, two balance values, the current
// player's record of a level and the in-level panel's points scale. The running game fills
// them in at start; the defaults load the engine's static models, triangle objects and particle
// effects, list the models through the render system,
// read the players manager's record and use the balance defaults. Tests put their own.
#pragma once

#include <ctime>
#include <string>
#include <vector>

#include "table/TableObjects.h"

class CPlayer;

struct STableLevelRecord {
  int wins = -1;  // below 0: the player has no record of the level
  int losses = 0;
  int stars = 0;
};

struct STableServices {
  // Each returns an owned object, or null when the load failed.
  ITableModel* (*loadModel)(const std::wstring& file, const std::wstring& name, unsigned flags) =
      nullptr;
  ITablePlace* (*loadPlace)(const std::wstring& file, const std::wstring& name, unsigned flags) =
      nullptr;
  ITableEffect* (*loadEffect)(const std::wstring& folder, unsigned flags) = nullptr;
  // The model names of a model file, in file order (empty when it cannot be read).
  std::vector<std::wstring> (*listModels)(const std::wstring& file) = nullptr;
  // Balance values 11 (points per card) and 14 (share of combo points in the points scale).
  int pointsPerCard = 70;
  float comboShare = 2.5f;
  STableLevelRecord (*levelRecord)(int levelId) = nullptr;
  // The in-level panel takes the points of a full scale.
  void (*resetScales)(int fullScale) = nullptr;

  // Balance value 13: the points of a stock card left at the win.
  int stockCardPoints = 300;
  // The in-level panel while a level is played; a hook left null is a panel with an empty
  // combo (fill 0, so multiplier 1.0) whose combo counter stands at the zero vector.
  float (*comboFill)() = nullptr;
  zelmath::Vec3<float> (*comboCounterPosition)() = nullptr;
  void (*setPoints)(int score, float delay) = nullptr;
  void (*addCombo)(float delay) = nullptr;
  void (*resetCombo)() = nullptr;
  void (*lockBonusButtons)(bool lock) = nullptr;
  // The tutorial: its current step and the step it waits for (null: no tutorial running),
  // its next step, the one-off card hint, and the panels' buttons it enables.
  int (*tutorialStep)() = nullptr;
  int (*tutorialAwaitedStep)() = nullptr;
  void (*tutorialNextStep)() = nullptr;
  void (*showCardHint)(int featureKind, ITablePlace* place) = nullptr;
  // A tutorial step or a card hint on screen: the bomb timers wait, and a second card hint
  // waits for the first to close (null: none ever is).
  bool (*hintOnScreen)() = nullptr;
  void (*enablePanelButtons)(bool enable) = nullptr;
  void (*enableMapPanelButtons)() = nullptr;
  // The map panel's buttons locked while a new player learns the game.
  void (*disableMapPanelButtons)() = nullptr;
  // The scene manager's auto-play flag.
  void (*setAutoPlay)(bool on) = nullptr;
  // The player whose records the table writes (null: none); the default is the players
  // manager's current player.
  CPlayer* (*currentPlayer)() = nullptr;
  // Whole seconds of the wall clock; null reads the system clock.
  std::time_t (*wallClock)() = nullptr;

  // The application's vertical screen offset, which the fit takes off the stock and open-card
  // places (null: no offset).
  float (*screenOffsetY)() = nullptr;
  // After a fit: the in-level panel and the no-moves window re-anchor what points at the
  // table, and the tutorial window too while `withTutorial` (the tutorial is not done).
  void (*reanchorTableWindows)(bool withTutorial) = nullptr;
  // The in-level panel refreshes its view (after play resumes with extra cards).
  void (*refreshPanel)() = nullptr;
};

// The services in use (never null).
STableServices& TableServices();

ITableModel* LoadTableModel(const std::wstring& file, const std::wstring& name, unsigned flags);
ITablePlace* LoadTablePlace(const std::wstring& file, const std::wstring& name, unsigned flags);
ITableEffect* LoadTableEffect(const std::wstring& folder, unsigned flags);
std::vector<std::wstring> ListTableModels(const std::wstring& file);

// Wall-clock seconds through the services.
std::time_t TableWallClock();
// The current player through the services (may be null).
CPlayer* TableCurrentPlayer();
