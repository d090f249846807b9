// Interface::CStoryPanel, the panel of the story scenes. A game window of layer 1 (takes the mouse
// only when its update says so), shown in the game state 33; a singleton loaded from its form file
// with the other windows. At load it reads the story list "Data/Roliki/Roliki.xml" and every story
// file the list names, keeping all subtitles in memory (they are not read again after a change of
// language; the texts are looked up when a subtitle is shown). A story scene starts its story by
// name; the panel then shows each subtitle in a thought bubble while the story clock lies inside
// its interval, the first in file order first. "SP_SkipClick" stops the story and goes to the world
// map. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "interface/WSBase.h"
#include "windows/WindowSingleton.h"

namespace zelgame {
class CGUILabel;
class CMislya;
}  // namespace zelgame

namespace Interface {

// One subtitle: shown from time 1 (inclusive) to time 2 (exclusive) of the story clock.
struct SStoryText {
  std::wstring key;
  std::wstring group;
  float time1 = -1.0f;
  float time2 = -1.0f;
  bool shown = false;
  bool done = false;
};

class CStoryPanel : public CWSBase, public CWindowSingleton<CStoryPanel> {
 public:
  typedef std::map<std::wstring, std::vector<SStoryText>> Stories;

  HRESULT Render() override;
  // Advances the bubble and the story clock and opens and closes the subtitles.
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT ReInit() override;
  // The skip label keeps its distance to the upper right corner, the text label to the bottom.
  int ReInitChangeFov() override;

  // Starts the story from its beginning (any number of times).
  void StartStory(const std::wstring& name);
  // The command "SP_SkipClick": stops a story scene's video, then switches to the world map.
  void OnSkipClick();

  // Reads the story list and its story files into the stories (kept: a second call adds again).
  // False when the list cannot be read (logged once, naming it); a story file that cannot be read
  // is logged and skipped.
  bool LoadStories();

  const Stories& GetStories() const { return m_stories; }
  float GetStoryClock() const { return m_storyClock; }
  const std::wstring& GetStoryName() const { return m_storyName; }
  zelgame::CMislya* GetBubble() const { return m_bubble; }
  // Takes the bubble (owned from now on; the earlier one is deleted).
  void SetBubble(zelgame::CMislya* bubble);

 protected:
  friend class CWindowSingleton<CStoryPanel>;
  CStoryPanel();
  ~CStoryPanel() override;

  // The window base's properties, the labels, the stories and the bubble of "Component"/"Mislya";
  // 0 without the story list, else the window base's status.
  HRESULT LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) override;
  using CWSBase::LoadProperty;

 private:
  // Puts the subtitle into the bubble and opens it.
  void ShowText(const SStoryText& text);

  Stories m_stories;
  float m_storyClock = 0.0f;
  std::wstring m_storyName;
  zelgame::CGUILabel* m_textLabel = nullptr;
  zelgame::CGUILabel* m_skipLabel = nullptr;
  zelgame::CMislya* m_bubble = nullptr;
};

}  // namespace Interface
