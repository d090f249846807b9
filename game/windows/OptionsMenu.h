// Interface::COptionsMenu, the options window: the music, sound and ambience volumes (heard at
// once while a slider moves, stored by Apply, taken back by Cancel, Escape and the close), full
// screen or windowed, the full-screen resolution (the display modes' sizes, turned on a rotated
// screen), the cursor option (followed at once), the languages that have an image (shown only)
// and the credits. Apply stores the choice in the current player and saves it; a change of full
// screen, or of the size while in full screen, asks the controller for the render
// re-initialisation (state 19). A pop-up of layer 4 shown in the game states 32, 16, 8; a
// singleton loaded from "Data/Interface/OptionsMenu.xml". Missing controls are skipped. Main
// thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "render/DevInitParams.h"
#include "windows/AnimatedWindow.h"
#include "windows/WindowSingleton.h"

namespace zelcore {
struct SDisplayModes;
}
namespace zelgame {
class CGUICheckBox;
class CGUILabel;
class CGUIListBox;
class CGUISlayder;
}  // namespace zelgame

namespace Interface {

// What the options window reads of the application's display and languages; the application
// fills it in at start. A hook left null is a fact that does not exist (no modes, landscape, no
// best mode, no languages).
struct SOptionsHost {
  struct SSize {
    int32_t width = 0;
    int32_t height = 0;
  };
  // The application's display-mode list, each with its refresh rates (ascending).
  const zelcore::SDisplayModes* (*displayModes)() = nullptr;
  // The render system's screen orientation (1, 2, 4 or 8).
  int32_t (*screenOrientation)() = nullptr;
  // The device parameters in use, and those the render re-initialisation will ask for.
  zelcore::SDevInitParams* (*currentParams)() = nullptr;
  zelcore::SDevInitParams* (*pendingParams)() = nullptr;
  // The best full-screen mode for the desktop, and the best windowed mode (width 0: no windowed
  // mode fits the desktop).
  SSize (*bestDesktopMode)() = nullptr;
  SSize (*bestWindowedMode)() = nullptr;
  // The language codes of the configuration, in its order, and the current one.
  std::vector<std::wstring> (*languages)() = nullptr;
  std::wstring (*currentLanguage)() = nullptr;
  // Stores an integer under a section and key of the settings file.
  void (*setSetting)(const wchar_t* section, const wchar_t* key, int value) = nullptr;
};

class COptionsMenu : public CAnimatedWindow, public CWindowSingleton<COptionsMenu> {
 public:
  static SOptionsHost& Host();

  // The radius-0 touch pick, the boxes' alphas, the arrows' ends, the pop-up base's update, the
  // full-screen box's change, the cursor option, the volumes heard at once, Escape.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT ReInit() override;
  int ReInitChangeFov() override { return 1; }
  void ReLoadTexts() override;
  // The window base's show (which activates), then the lists filled.
  void Show(CWSBase* previousTop) override;
  // The resolution label and the sliders from the current player.
  void OnActivate() override;
  // The close: the volumes reverted, the window hidden; true.
  bool RequestClose() override;

  void UnPause() override;
  // Unchecks the cloud box, stores 0 under the settings file's Steam/EnabledCloud and hides
  // the window.
  virtual void SaveCloudOption();
  virtual void FillLists();

  void OnApply();
  void OnCancel();
  void OnClose();
  void OnCredits();
  void OnResolutionLeft();
  void OnResolutionRight();

  const std::vector<std::wstring>& GetResolutionTexts() const { return m_resolutionTexts; }
  int32_t GetSelectedResolution() const { return m_selected; }
  int32_t GetFullScreenChoice() const { return m_fullScreenChoice; }
  float GetWorkingVolume(int32_t group) const;

 protected:
  friend class CWindowSingleton<COptionsMenu>;
  COptionsMenu();
  ~COptionsMenu() override = default;

  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CAnimatedWindow::LoadProperty;

 private:
  void BuildResolutionList();
  void UpdateResolutionControls();
  void ShowResolution();
  bool Rotated() const;
  // The three groups of the sound system and the video player, and the sliders, at the working
  // volumes.
  void ApplyVolumes(bool sliders);
  static void SetGroupVolume(int32_t group, float volume);

  zelgame::CGUISlayder* m_music = nullptr;
  zelgame::CGUISlayder* m_sound = nullptr;
  zelgame::CGUISlayder* m_ambience = nullptr;
  zelgame::CGUILabel* m_resolutionLabel = nullptr;
  zelgame::CGUIBaseObject* m_left = nullptr;
  zelgame::CGUIBaseObject* m_right = nullptr;
  zelgame::CGUICheckBox* m_fullScreen = nullptr;
  zelgame::CGUICheckBox* m_cursor = nullptr;
  zelgame::CGUICheckBox* m_steam = nullptr;
  zelgame::CGUIListBox* m_languages = nullptr;

  std::vector<std::wstring> m_resolutionTexts;
  int32_t m_selected = 0;
  float m_soundVolume = 1.0f;
  float m_musicVolume = 1.0f;
  float m_ambienceVolume = 1.0f;
  int32_t m_fullScreenChoice = 0;
};

}  // namespace Interface
