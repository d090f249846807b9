/*
 * Sets the layer and game states of the credits window and registers the script command that hides
 * it.
 */
#include "windows/CreditsWindow.h"

#include "core/ScriptFunctions.h"

namespace Interface {

CCreditsWindow::CCreditsWindow() {
  m_layer = 4;
  m_states = {16, 32, 8};
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  if (!script) return;
  script->AddCommand(L"CRW_Close", +[](const zelgame::CBaseObject*) {
    if (CCreditsWindow* window = Instance()) window->Hide();
  });
}

}  // namespace Interface
