// SStarMark: one star mark of the in-level panel's points scale, at a fixed fraction of the
// scale. It owns its empty-star and earned-star models and its burst effect (each may be null);
// the earned star is drawn only once the points have passed the mark.
#pragma once

class ITableEffect;
namespace zelgame {
class CStaticObject3D;
}

namespace Interface {

struct SStarMark {
  SStarMark() = default;
  // The effect, the empty star, the earned star.
  ~SStarMark();
  SStarMark(const SStarMark&) = delete;
  SStarMark& operator=(const SStarMark&) = delete;

  // Reached; the earned star shown, the burst started.
  void SetReached();

  zelgame::CStaticObject3D* emptyStar = nullptr;
  zelgame::CStaticObject3D* earnedStar = nullptr;
  ITableEffect* effect = nullptr;
  bool reached = false;
  float fraction = 0.0f;
};

}  // namespace Interface
