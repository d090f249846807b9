// Interface::CFoundItemWindow, the window announcing a found craft part and its bonus items: a
// pop-up of layer 4 shown in the game states 16 and 32; a singleton loaded from its form file
// ("LblTitle", "LblTitle2") with the other windows. The part (the crafting window's first broken
// piece of the step, borrowed, not owned) grows in the middle in 1/3 s and pulses; the goods bob
// in a row below it. A release of the left button sends the part in an arc to the map panel's
// "BtnMap" and the goods to the player panel's "BkgUserPhoto", fading; then the window closes and
// the crafting window opens. Main thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "core/Vec3.h"
#include "windows/AnimatedWindow.h"
#include "windows/FoundGood.h"
#include "windows/WindowSingleton.h"

namespace zelgame {
class CGUILabel;
class CStaticObject3D;
}  // namespace zelgame

namespace Interface {

class CFoundItemWindow;

// The part being announced.
struct SFoundPart {
  typedef zelmath::Vec3<float> Vec3;
  zelgame::CStaticObject3D* part = nullptr;  // not owned
  Vec3 startPosition;
  Vec3 targetPosition;
  float initialScale = 0.1f;
  float fullScale = 0.9f;
  float endScale = 0.2f;
  float time = 0.0f;
  bool active = false;
  bool floating = false;

  void Init(zelgame::CStaticObject3D* object, const Vec3& target);
  // One frame; `released` is the left button's release of this frame. Hides the window (and opens
  // the crafting window at the flight's end) through `window`.
  void Update(float dt, bool released, CFoundItemWindow& window);
};

class CFoundItemWindow : public CAnimatedWindow, public CWindowSingleton<CFoundItemWindow> {
 public:
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  int ReInitChangeFov() override;
  // The window base's Show, then the sound "Tutorial".
  void Show(CWSBase* previousTop) override;

  // The goods of the item ids that are not -1, in order (each with its bonus icon).
  void SetFoundItems(int32_t a, int32_t b, int32_t c);
  void SetFoundItems(const int32_t items[3]) { SetFoundItems(items[0], items[1], items[2]); }
  // Starts announcing the part (may be null) and lays out the titles and the goods.
  void ArrangeItems(zelgame::CStaticObject3D* part);
  // How often the announcement was started.
  int GetArrangeCount() const { return m_arrangeCount; }
  // The part's and goods' frame of the open window, with the button's release as given.
  void UpdateItems(float dt, bool released, zelgame::CMouseCursor* cursor);
  // The part's flight has ended: closes and opens the crafting window on top.
  void OpenCrafting();

  // The bonus icon model of an item id (101 to 105), null for another id or a failed load.
  zelgame::CStaticObject3D* IconOf(int32_t itemId) const;
  // The three ids last given, and how many times goods were given.
  const int32_t* GetFoundItems() const { return m_items; }
  int GetSetCount() const { return m_setCount; }
  const std::vector<CFoundGood>& GetGoods() const { return m_goods; }
  std::vector<CFoundGood>& Goods() { return m_goods; }
  const SFoundPart& GetPart() const { return m_part; }
  // The icons "Bonus1" to "Bonus5" (owned; an entry is null when its model failed to load).
  const std::vector<zelgame::CStaticObject3D*>& GetIcons() const { return m_icons; }
  void SetIcon(int index, zelgame::CStaticObject3D* icon);

 protected:
  friend class CWindowSingleton<CFoundItemWindow>;
  CFoundItemWindow();
  ~CFoundItemWindow() override;

  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  void ReleaseIcons();

  std::vector<zelgame::CStaticObject3D*> m_icons;
  zelgame::CGUILabel* m_title = nullptr;
  zelgame::CGUILabel* m_title2 = nullptr;
  std::vector<CFoundGood> m_goods;
  SFoundPart m_part;
  int m_arrangeCount = 0;
  int32_t m_items[3] = {-1, -1, -1};
  int m_setCount = 0;
};

}  // namespace Interface
