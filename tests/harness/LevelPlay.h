// Plays a level of the running program the way a player does: real presses (through the os
// pump) on the topmost face-up card that the table's rules accept, else on the stock, one at a
// time once the table has come to rest. Test infrastructure for the level tests.
#pragma once

#include <string>

#include "harness/Harness.h"

class CPlayer;
class CZadezuved;

namespace moru_harness {

// The table of the current player's island (null without one).
CZadezuved* CurrentTable();
// Where the next press goes, in the harness's design pixels; false when the table offers none.
bool NextPress(double& x, double& y, bool& onStock);
// Presses until the table's state is no longer 0 (or `maxPresses`); the presses made, or -1 when
// a frame failed. Each press is followed by `restFrames` frames.
int PlayLevel(CHarness& harness, int maxPresses, int restFrames = 30);
// The current player's save file read back (false when it cannot be read).
bool ReadSavedPlayer(CPlayer& record);
// The record's save file, as the game writes it, added to the files the harness writes into the
// save root before the start (false when it cannot be written).
bool WritePlayerSave(const CPlayer& record, SHarnessOptions& options);

}  // namespace moru_harness
