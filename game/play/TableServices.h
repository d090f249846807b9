// What the table and the card model cache take from the rest of the game: the loaders of scene
// objects and effects, the model names of a model file, two balance values, the current
// player's record of a level and the in-level panel's points scale. The running game fills
// them in at start; the defaults load the engine's static models and triangle objects, load no
// effect (so the effects' null paths are taken), list the models through the render system,
// read the players manager's record and use the balance defaults. Tests put their own.
#pragma once

#include <string>
#include <vector>

#include "play/TableObjects.h"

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
};

// The services in use (never null).
STableServices& TableServices();

ITableModel* LoadTableModel(const std::wstring& file, const std::wstring& name, unsigned flags);
ITablePlace* LoadTablePlace(const std::wstring& file, const std::wstring& name, unsigned flags);
ITableEffect* LoadTableEffect(const std::wstring& folder, unsigned flags);
std::vector<std::wstring> ListTableModels(const std::wstring& file);
