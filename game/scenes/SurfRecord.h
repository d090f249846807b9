// SSurfRecord: one surf animation of an island map. The island map owns the records and the
// world map keeps pointers to them and drives their timing too.
#pragma once

class CMaxAnim;

struct SSurfRecord {
  // The scene object of the surf animation (not owned).
  CMaxAnim* first = nullptr;
  // Owned by the island map; none as the island map builds the records.
  CMaxAnim* second = nullptr;
  float timer = 0.0f;
  float delay = 0.0f;
};
