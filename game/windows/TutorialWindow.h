// Interface::CTutorialWindow, the help pages window: a pop-up of layer 4 (takes the mouse from all
// below it), shown in the game states 16, 32, 8; a singleton loaded from
// "Data/Interface/TutorialWindow.xml". It shows 15 pages, each a picture ("BkgIco_01" to
// "BkgIco_15") and a text ("t_tw_text_01" to "t_tw_text_15" of "k_tutorial_window"), turned with
// "TW_Left" and "TW_Right": in 0.4 s the new page grows in from the side while the old one
// shrinks out the other way and fades. The pictures are drawn cut by the mask "BkgAlpha". A turn
// past either end does nothing, nor does a command during a turn. The page stays between
// openings. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace zelgame {
class CBaseStaticObject;
class CGUILabel;
}  // namespace zelgame

namespace Interface {

class CTutorialWindow : public CAnimatedWindow, public CWindowSingleton<CTutorialWindow> {
 public:
  struct SPage {
    zelgame::CBaseStaticObject* picture = nullptr;  // not owned
    std::wstring textKey;
  };

  // The form, then the pictures cut by the mask; the form's result.
  HRESULT Render() override;
  // The turn, then the pop-up base's update (its result).
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  int ReInitChangeFov() override { return 1; }
  void ReLoadTexts() override;
  // The page label: the page shown or being turned to, of the page count.
  void OnActivate() override;

  void PrevPage();
  void NextPage();

  int32_t GetCurrentPage() const { return m_currentPage; }
  int32_t GetTargetPage() const { return m_targetPage; }
  int32_t GetPageCount() const { return m_pageCount; }
  float GetTurnProgress() const { return m_turnProgress; }
  const std::vector<SPage>& GetPages() const { return m_pages; }
  const Vec3& GetLeftAnchor() const { return m_leftAnchor; }
  const Vec3& GetMiddleAnchor() const { return m_middleAnchor; }
  const Vec3& GetRightAnchor() const { return m_rightAnchor; }
  zelgame::CBaseStaticObject* GetMask() const { return m_mask; }

 protected:
  friend class CWindowSingleton<CTutorialWindow>;
  CTutorialWindow();
  ~CTutorialWindow() override = default;

  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  // Starts the turn to `target` (the buttons' states already set).
  void BeginTurn(int32_t target);
  void ShowText(zelgame::CGUILabel* label, int32_t page);
  zelgame::CBaseStaticObject* Picture(int32_t page) const;

  zelgame::CGUIBaseObject* m_leftButton = nullptr;
  zelgame::CGUIBaseObject* m_rightButton = nullptr;
  zelgame::CGUILabel* m_pageLabel = nullptr;
  zelgame::CGUILabel* m_textLabel = nullptr;
  zelgame::CGUILabel* m_nextTextLabel = nullptr;
  std::vector<SPage> m_pages;
  int32_t m_pageCount = 0;
  int32_t m_currentPage = 0;
  int32_t m_targetPage = -1;
  Vec3 m_leftAnchor;
  Vec3 m_middleAnchor;
  Vec3 m_rightAnchor;
  float m_turnProgress = 0.0f;
  zelgame::CBaseStaticObject* m_mask = nullptr;
};

}  // namespace Interface
