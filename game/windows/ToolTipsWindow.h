// Interface::CToolTipsWindow, the hover tip of the pop-up windows. A pop-up window of layer 1
// (takes the mouse only when its update says so), shown in the game states 8 and 32; a singleton
// loaded from its form file with the other windows. So far it keeps what it was asked to show
// (the point, the key and the group) and its shown flag; placing and drawing the tip come later.
#pragma once

#include <string>

#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace Interface {

class CToolTipsWindow : public CAnimatedWindow, public CWindowSingleton<CToolTipsWindow> {
 public:
  // Keeps the tip's point, key and group; the tip counts as shown.
  void ShowAt(const Vec3& point, const std::wstring& key, const std::wstring& group);
  // The pop-up base's closing; the tip no longer counts as shown.
  void Hide() override;

  bool IsShown() const { return m_shown; }
  const std::wstring& GetKey() const { return m_key; }
  const std::wstring& GetGroup() const { return m_group; }
  const Vec3& GetShownAt() const { return m_shownAt; }
  // How often ShowAt ran.
  int GetShowCount() const { return m_showCount; }

 protected:
  friend class CWindowSingleton<CToolTipsWindow>;
  CToolTipsWindow();
  ~CToolTipsWindow() override = default;

 private:
  std::wstring m_group;
  std::wstring m_key;
  Vec3 m_shownAt;
  bool m_shown = false;
  int m_showCount = 0;
};

}  // namespace Interface
