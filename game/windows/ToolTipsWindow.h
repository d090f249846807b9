// Interface::CToolTipsWindow, the hover tip of the pop-up windows: a background and one text
// beside the cursor. A pop-up window of layer 1 (takes the mouse only when its update says so),
// shown in the game states 8 and 32; a singleton loaded from "Data/Interface/ToolTipsWindow.xml".
// The tip's centre stands 50 units right of and 50 below the cursor, kept inside the view (50
// units off its right edge, under its top edge, flipped above the cursor at its bottom); it
// opens from the cursor point 1.4 times as fast as other pop-ups and closes when the cursor
// moves more than 50 units away or the left button goes down. Without a "BkgWindow" no tip is
// shown. Main thread only.
#pragma once

#include <string>

#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace zelgame {
class CGUIBackground;
class CGUILabel;
}  // namespace zelgame

namespace Interface {

class CToolTipsWindow : public CAnimatedWindow, public CWindowSingleton<CToolTipsWindow> {
 public:
  // Keeps the tip's point, key and group; with a background, places the tip beside `point` and
  // pushes the window, which opens from there.
  void ShowAt(const Vec3& point, const std::wstring& key, const std::wstring& group);
  // The pop-up base's closing; the tip no longer counts as shown.
  void Hide() override;
  // The pop-up base's update at 1.4 times the time; a shown tip closes when the cursor moved
  // more than 50 units from where it was shown or the left button went down.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  void ReLoadTexts() override;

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

  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  void ShowText();

  std::wstring m_group;
  std::wstring m_key;
  Vec3 m_shownAt;
  zelgame::CGUIBackground* m_background = nullptr;
  zelgame::CGUILabel* m_label = nullptr;
  bool m_shown = false;
  int m_showCount = 0;
};

}  // namespace Interface
