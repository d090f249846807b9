// Interface::CCraftWindow, the crafting window: a pop-up of layer 4 shown in the game states 16
// and 32. It shows the craft object of the player's highest reached island from two model files
// named after the island ("<name>_Craft.ZELM" with the pieces, "<name>_Craft.ZELT" with the drop
// area and the pieces' click areas), whose model names give the roles: "S_Step_01" to "S_Step_05"
// whole pieces, with "broken" the broken pieces, with "Sel" their highlights, "S_Default" the
// object's base; "T_Push" the drop area, "T_Step_01" to "T_Step_05" the click areas. The found
// parts lie broken; the next one is dragged onto the drop area, a later one shakes the next as a
// hint, any other press closes the window. The fifth part opens the next island. Placing a part
// changes the player's record in memory only (the game saves it at its own times). Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Vec3.h"
#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace zelgame {
class CStaticObject3D;
class CTriangleObject3D;
}  // namespace zelgame

namespace Interface {

// One craft step: its pieces (owned), its sound and whether the player found its part.
struct SCraftStep {
  std::vector<zelgame::CStaticObject3D*> wholeModels;
  std::vector<zelgame::CStaticObject3D*> brokenModels;
  std::wstring soundName;
  zelgame::CTriangleObject3D* clickArea = nullptr;
  zelgame::CStaticObject3D* brokenHighlight = nullptr;
  zelgame::CStaticObject3D* wholeHighlight = nullptr;
  bool hovered = false;
  bool found = false;
};

struct SCraftState {
  typedef zelmath::Vec3<float> Vec3;
  zelgame::CStaticObject3D* defaultModel = nullptr;
  zelgame::CTriangleObject3D* dropArea = nullptr;
  bool hintRunning = false;
  float hintPhase = 0.0f;
  std::vector<SCraftStep> steps;
  int32_t placedCount = 0;
  int32_t draggedStep = -1;
  bool closeRequested = false;
  Vec3 grabOffset;
  bool returning = false;
  Vec3 returnStart;
  Vec3 homePosition;
  float returnProgress = 0.0f;
};

class CCraftWindow : public CAnimatedWindow, public CWindowSingleton<CCraftWindow> {
 public:
  // The pointer as the craft reads it each frame: its world point and the left button.
  struct SPointer {
    Vec3 point;
    bool held = false;
    bool pressed = false;
    bool released = false;
    bool touch = false;
  };

  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  int ReInitChangeFov() override;
  // Brings the craft up to the player, then the window base's Show.
  void Show(CWSBase* previousTop) override;

  // Loads the craft of the player's highest reached island again when it changed, then takes the
  // found and placed counts from the player; every piece back to its place in the file, hidden,
  // at scale 1 and drawn in 2D.
  void SyncWithPlayer();
  // The island's models by their roles; nothing for an empty name or a file without models.
  void LoadCraft(const std::wstring& islandName);
  // Deletes every model and area; the steps keep their sounds and flags.
  void ReleaseCraft();
  // The first broken piece of the step (not owned: the window keeps it); null for an index out of
  // range or a step without one.
  zelgame::CStaticObject3D* GetStepObject(int32_t step);

  // Hover, drag, return flight, click and hint for one frame of the open window. Nothing without
  // a cursor; the pointer form takes the point and button states as given.
  void UpdateCraft(float dt, zelgame::CMouseCursor* cursor);
  void UpdateCraft(float dt, const SPointer& pointer);
  void UpdateHint(float dt);

  int32_t GetIslandId() const { return m_islandId; }
  const SCraftState& GetCraft() const { return m_craft; }

 protected:
  friend class CWindowSingleton<CCraftWindow>;
  CCraftWindow();
  ~CCraftWindow() override;

  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  void MoveDragged(const Vec3& point);
  void PlacePart();
  void SnapHome();
  // Every craft model once: whole and broken pieces, both highlights, the default model.
  template <class F>
  void ForEachModel(F f);

  int32_t m_islandId = 0;
  SCraftState m_craft;
};

}  // namespace Interface
