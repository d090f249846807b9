// SLevelPoint: one level of an island map as the player sees it: the shared base and star
// models placed on the point's pick area, its own number model, three star slots for the stars
// earned on the level and a highlight under the cursor. A point remembers what it showed last,
// so that an entry of the map animates only the changes: the appearing of a newly opened level
// and the flight of each newly earned star, one after the other. The models are not owned (the
// island map's scene owns them); a point only sets their place, scale and alpha just before it
// draws them, so one set of shared models draws every point in turn. Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelgame {
class CMouseCursor;
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace zelgame

struct SStarSlot {
  zelgame::CStaticObject3D* outline = nullptr;  // the empty star, shared
  zelgame::CStaticObject3D* star = nullptr;     // the earned star, shared
  float scale = 1.0f;
  float alpha = 1.0f;
  float bounce = 0.0f;
  float delay = 0.0f;  // fade clock of the outline while the point appears
};

struct SLevelPoint {
  // Plays a named sound of the game sound table once; tests replace it (null: the table).
  typedef std::function<void(const std::wstring& name)> SoundPlayer;
  static void SetSoundPlayer(SoundPlayer player);
  static void PlaySound(const std::wstring& name);

  SLevelPoint();

  // The level has just been opened: the point grows in from ten times its size.
  void StartAppearing();
  // More stars were earned: they fly in one by one, from the first not shown before.
  void StartStarFlight();
  // The progress as it stands, without animation (a player was chosen): a running star flight
  // ends and every earned star shows.
  void SetProgress(int32_t levelStars);
  // The star flight, then the appearing.
  void Update(float dt);
  // Whether the cursor lies over the pick area, and the highlight's fade (kept under touch).
  void UpdateHover(float dt, zelgame::CMouseCursor* cursor);
  // Draws nothing for a closed point.
  void Render();
  bool IsAnimating() const { return starsFlying || appearing; }

  zelgame::CStaticObject3D* baseModel = nullptr;
  zelgame::CStaticObject3D* numberModel = nullptr;
  zelgame::CStaticObject3D* starOverlay = nullptr;
  zelgame::CTriangleObject3D* pickArea = nullptr;
  std::vector<SStarSlot> slots;
  float hover = 0.0f;
  float time = 0.0f;
  float alpha = 1.0f;
  float scale = 1.0f;
  float bounce = 0.0f;
  int32_t stars = 0;
  int32_t shownStars = 0;
  int32_t flownStar = -1;
  bool opened = false;
  bool starsFlying = false;
  bool appearing = false;
  bool hovered = false;

 private:
  void UpdateStarFlight(float dt);
  void UpdateAppearing(float dt);
};
