// zelgame::CGUIScrollView: a scrollable area that shows its children as a horizontal row of
// pages. The left button drags the row; on release it glides in about 0.3 s to a page chosen
// from the drag's distance and speed and stops exactly on it; pages can also be set by code.
// Children outside the view (with a margin) are hidden, and can be faded or given a scale
// pulse. While the row moves, clicks do not reach the children. Game windows create it by the
// tag "ScrollView"; its children are added by code, and it owns them. Main thread only.
#pragma once

#include <vector>

#include "widgets/GUIScrollableArea.h"

namespace zelgame {

class CGUIScrollView : public CGUIScrollableArea {
 public:
  explicit CGUIScrollView(CGUIBaseObject* parent = nullptr);
  ~CGUIScrollView() override;

  using CGUIScrollableArea::Load;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;

  // Appends a child at its current place on page 0; null is ignored.
  void AddChild(CGUIBaseObject* child);
  void ClearChildren();
  bool Empty() const { return m_children.empty(); }
  void SetDistanceBetweenElements(float distance);
  // Below 1 counts as 1.
  void SetMaxChildOnPage(int count) { m_maxChildOnPage = count < 1 ? 1 : count; }
  int GetCountPages() const { return m_lastPage + 1; }
  int GetCurrentPage() const;
  void SetPage(int page, bool animate);
  bool IsNotMoving() const;
  void FreezeScrollView(bool frozen) { m_frozen = frozen; }
  bool IsScrollViewFreeze() const { return m_frozen; }
  void HideChild(int index, float time, bool hide);
  void UnhideChild(int index, float time);
  void ScaleUpDownChild(int index, float start, float peak, float end, float growTime, float shrinkTime);

  // For the program and the tests.
  int GetTargetPage() const { return m_currentPage; }
  const Vec3& GetRemainingMove() const { return m_remainingMove; }
  bool IsDragging() const { return m_dragging; }

 protected:
  void AssignVisibility(CGUIBaseObject* child);
  Vec3 CalcScrollSpeed(float frameTime);
  void UpdateHidingChilds(float frameTime);
  void UpdateScalableChilds(float frameTime);

 private:
  struct SFade {
    int index;
    float duration;
    float elapsed;
    bool hide;
  };
  struct SPulse {
    int index;
    float start, peak, end, grow, shrink, elapsed;
    bool growing;
  };
  // The page of the row as the first child stands now, or -1 when it cannot be computed.
  int PageAtFirstChild() const;
  void MoveChildren(const Vec3& step);

  int m_clickTimeLimit = 500;
  int m_currentPage = 0;
  int m_lastPage = 0;
  int m_maxChildOnPage = 1;
  float m_dragThreshold = 5.0f;
  std::vector<Vec3> m_startPositions;
  bool m_frozen = false;
  Vec3 m_pageDistance{0.0f, 0.0f, 0.0f};
  Vec3 m_remainingMove{0.0f, 0.0f, 0.0f};
  Vec3 m_velocity{0.0f, 0.0f, 0.0f};
  Vec3 m_pressPos{0.0f, 0.0f, 0.0f};
  Vec3 m_lastDragPos{0.0f, 0.0f, 0.0f};
  Vec3 m_dragStartPos{0.0f, 0.0f, 0.0f};
  int m_pressTime = 0;
  bool m_dragging = false;
  bool m_pressed = false;
  float m_deceleration = 0.0f;
  std::vector<SFade> m_hiding;
  std::vector<SPulse> m_scaling;
};

}  // namespace zelgame
