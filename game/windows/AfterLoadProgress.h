// Interface::CAfterLoadProgress: the start screen, shown when loading has finished. The pictures
// of its form, an animated title model that plays again at random intervals (3 to 5 s), a glint
// drawn over it, and the label "LblText" that grows in over a third of a second and then pulses
// between 0.9 and 1.1 once a second. One click anywhere makes the opening story scene (1001)
// current at once, without a fade. A layer-1 window shown in game state 0, loaded from
// "Data/Interface/AfterLoadProgress.xml" with the model file "Start_screen.ZELM"; the game
// controller opens it with the window stack's PushTop. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "interface/WSBase.h"

class CMaxAnim;
namespace zelgame {
class CGUILabel;
class CStaticObject3D;
}  // namespace zelgame

namespace Interface {

class CAfterLoadProgress : public CWSBase {
 public:
  // The singleton, made on the first call (the argument is not used); null when allocation
  // fails.
  static CAfterLoadProgress* GetInstance(zelgame::CGUIBaseObject* parent = nullptr);
  // The singleton, or null when it was not made.
  static CAfterLoadProgress* Instance();
  static void DestroyInstance();

  // The form, then the title animation, the glint, the edge models and the label; the form's
  // status. A missing part is left out.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  using CWSBase::Load;
  // The form, then the title animation and the glint with the depth test on; the form's status.
  HRESULT Render() override;
  // The title animation, the label's growth and pulse, the click, the replays; then the form.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  // Moves the edge models outward, the label down and the title and glint up by the vertical
  // view offset, from their saved positions; 1.
  int ReInitChangeFov() override;

  // The scene a click makes current.
  static const int32_t kFirstScene = 1001;

  CMaxAnim* GetTitle() const { return m_title.get(); }
  zelgame::CStaticObject3D* GetGlint() const { return m_glint.get(); }
  zelgame::CGUILabel* GetLabel() const { return m_label; }
  const std::vector<zelgame::CStaticObject3D*>& GetEdgeModels() const { return m_edgeModels; }
  float GetReplayTimer() const { return m_replayTimer; }
  float GetReplayDelay() const { return m_replayDelay; }

 protected:
  CAfterLoadProgress();
  ~CAfterLoadProgress() override;

 private:
  static float DrawReplayDelay();
  void UpdateLabel(float frameTime);

  // Not owned: the models of the form's backgrounds "Logo", "Shkala_fon" and "Shkala".
  std::vector<zelgame::CStaticObject3D*> m_edgeModels;
  std::unique_ptr<CMaxAnim> m_title;
  std::unique_ptr<zelgame::CStaticObject3D> m_glint;
  float m_labelTime = 0.0f;
  bool m_labelGrowing = true;
  float m_replayTimer = 0.0f;
  float m_replayDelay = 0.0f;
  // Not owned: the form's label "LblText".
  zelgame::CGUILabel* m_label = nullptr;

  static CAfterLoadProgress* s_instance;
};

}  // namespace Interface
