/*
 * Plays the subtitles of a story against a clock that the panel advances itself. LoadProperty
 * reads the stories into a map keyed by name and builds the bubble; StartStory picks a name and
 * rewinds, and Update then opens and ends subtitles through flags kept in the stored entries. The
 * bubble is owned here and may be null after a failed load, in which case the clock still runs but
 * nothing is drawn. Labels are placed again whenever the field of view changes.
 */
#include "windows/StoryPanel.h"

#include "core/DebugLog.h"
#include "core/ScriptFunctions.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUILabel.h"
#include "gui/TextManager.h"
#include "interface/ViewOffsets.h"
#include "scenes/AnimatedStory.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneXml.h"
#include "widgets/Mislya.h"

namespace Interface {

namespace {

const wchar_t kSource[] = L"..\\Source\\Interface\\StoryPanel";
const wchar_t kStoryList[] = L"Data/Roliki/Roliki.xml";

// The bubble's dock: X and Z positions and the wrap width follow the screen against 1024 by 768.
const uint32_t kDockFlags = 0x122;
const int kDockWidth = 1024;
const int kDockHeight = 768;

void PlaceAtEdge(zelgame::CGUIBaseObject* label, float dx, float dz) {
  if (!label) return;
  // Both axes are loaded anew before the offsets are added, because this runs at each change of
  // view and the offsets would otherwise pile up.
  label->LoadPosX();
  label->LoadPosZ();
  label->AddPositionX3D(dx);
  label->AddPositionZ3D(dz);
}

}  // namespace

CStoryPanel::CStoryPanel() {
  m_layer = 1;
  m_states = {33};
  if (zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance()) {
    script->AddCommand(L"SP_SkipClick", +[](const zelgame::CBaseObject*) {
      if (CStoryPanel* panel = Instance()) panel->OnSkipClick();
    });
  }
}

CStoryPanel::~CStoryPanel() {
  delete m_bubble;
  m_bubble = nullptr;
}

void CStoryPanel::SetBubble(zelgame::CMislya* bubble) {
  // Setting the same bubble again must change nothing, or it would be deleted and its dangling
  // pointer kept.
  if (bubble == m_bubble) return;
  delete m_bubble;
  m_bubble = bubble;
}

bool CStoryPanel::LoadStories() {
  zelxml::TiXmlDocument list;
  const zelxml::TiXmlElement* root = nullptr;
  // The root points into the document, so the list has to stay alive for the whole loop below.
  if (list.LoadFile(std::wstring(kStoryList))) root = list.FirstChildElementUpper("Roliki");
  if (!root) {
    ZEL_LOG_WARNING("", kSource, L"Story list %ls didn't load: no stories", kStoryList);
    return false;
  }
  for (const zelxml::TiXmlElement* rolik = root->FirstChildElementUpper("Rolik"); rolik;
       rolik = rolik->NextSiblingElementUpper("Rolik")) {
    const std::wstring name = scenexml::Text(rolik, "Name");
    const std::wstring file = scenexml::Text(rolik, "File");
    zelxml::TiXmlDocument story;
    const zelxml::TiXmlElement* storyRoot = nullptr;
    if (!file.empty() && story.LoadFile(file)) storyRoot = story.FirstChildElementUpper("Rolik");
    // An empty file name, an unreadable file and a missing root all end here; the remaining
    // stories are still read.
    if (!storyRoot) {
      ZEL_LOG_ERROR("", kSource, L"Story didn't load!!! Name = %ls", file.c_str());
      continue;
    }
    // Two list entries with the same name share one vector, the later one's subtitles following
    // the earlier one's.
    std::vector<SStoryText>& texts = m_stories[name];
    for (const zelxml::TiXmlElement* t = storyRoot->FirstChildElementUpper("Text"); t;
         t = t->NextSiblingElementUpper("Text")) {
      SStoryText text;
      text.key = scenexml::Text(t, "Key");
      text.group = scenexml::Text(t, "Group");
      // A missing time becomes -1. Without "Time2" the interval ends before the clock's start at
      // 0, so the subtitle is not shown.
      text.time1 = scenexml::Float(t, "Time1", -1.0f);
      text.time2 = scenexml::Float(t, "Time2", -1.0f);
      texts.push_back(text);
    }
  }
  return true;
}

HRESULT CStoryPanel::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT status = CWSBase::LoadProperty(element, root, flags);
  m_textLabel = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblText"));
  m_skipLabel = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblSkip"));
  // This return and the one for a missing component come before the bubble is made and the labels
  // are placed.
  if (!LoadStories()) return 0;
  zelxml::TiXmlElement* component = element ? element->FirstChildElementUpper("Component") : nullptr;
  if (!component) return 1;
  zelxml::TiXmlElement* style = component->FirstChildElementUpper("Mislya");
  SetBubble(new zelgame::CMislya());
  if (m_bubble->Load(style, flags) < 0) {
    ZEL_LOG_ERROR("", kSource, L"Load mislya.");
    SetBubble(nullptr);
  }
  ReInitChangeFov();
  return status;
}

// The shown and done flags live in the stored stories, so they are cleared here for a replay. An
// unknown name still stops the bubble and resets the clock; Update then finds no subtitles.
void CStoryPanel::StartStory(const std::wstring& name) {
  m_storyName = name;
  m_storyClock = 0.0f;
  if (m_bubble) m_bubble->Stop();
  const auto found = m_stories.find(name);
  if (found == m_stories.end()) return;
  for (SStoryText& text : found->second) text.shown = text.done = false;
}

void CStoryPanel::ShowText(const SStoryText& text) {
  if (!m_bubble) return;
  m_bubble->Stop();
  m_bubble->SetDock(kDockFlags, kDockWidth, kDockHeight);
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  // The text is looked up at the moment of showing, so it follows the current language; a missing
  // one gives an empty bubble.
  const wchar_t* localized = texts ? texts->GetText(text.group.c_str(), text.key.c_str()) : nullptr;
  m_bubble->GenMislya(2, localized ? localized : L"", 1, 8, 1, L"", 1020.0f, 0.0f);
  m_bubble->StartMislya(0.05f, 1.0f, 1.0f, 0.5f, 1.0f, 0.5f, 0.5f);
  m_bubble->SetPosition3D(zelgame::CBaseGeometryObject::Vec3(0.0f, 0.0f, -374.0f));
}

HRESULT CStoryPanel::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  const HRESULT status = CWSBase::Update(frameTime, cursor);
  if (m_bubble) m_bubble->Update(frameTime, cursor);
  m_storyClock += frameTime;
  const auto found = m_stories.find(m_storyName);
  if (found == m_stories.end()) return status;
  // With the intervals 1 to 3 and 3 to 5, a clock of 3.1 first ends the first subtitle and then,
  // in the same pass, opens the second. Where intervals overlap, the return keeps later entries
  // back until the earlier one is over. A frame that jumps across a whole interval skips that
  // subtitle.
  for (SStoryText& text : found->second) {
    if (text.time1 <= m_storyClock && m_storyClock < text.time2) {
      if (!text.shown) {
        text.shown = true;
        ShowText(text);
      }
      return status;
    }
    // The done flag makes the closing run once per subtitle; entries still to come fail the shown
    // test.
    if (text.shown && !text.done) {
      text.done = true;
      if (m_bubble) m_bubble->EndMislya(0.5f, 1.0f, 0.0f, 0.0f);
    }
  }
  return status;
}

HRESULT CStoryPanel::Render() {
  const HRESULT result = CWSBase::Render();
  if (m_bubble) m_bubble->Render();
  return result;
}

HRESULT CStoryPanel::ReInit() {
  const HRESULT result = zelgame::CGUIBaseObject::ReInit();
  if (m_bubble) {
    m_bubble->SetDock(kDockFlags, kDockWidth, kDockHeight);
    if (m_bubble->ReInit() < 0) ZEL_LOG_ERROR("", kSource, L"ReInit CRolikInterfaceMenu mislya");
  }
  ReInitChangeFov();
  return result;
}

int CStoryPanel::ReInitChangeFov() {
  PlaceAtEdge(m_skipLabel, gScreenMarginX, gScreenMarginY);
  PlaceAtEdge(m_textLabel, 0.0f, -gScreenMarginY);
  return 1;
}

void CStoryPanel::OnSkipClick() {
  CSceneManager* scenes = CSceneManager::Instance();
  if (!scenes) return;
  if (auto* story = dynamic_cast<CAnimatedStory*>(scenes->GetScene(scenes->GetCurrentId()))) story->StopVideo();
  // The scene changes even when the current one is no animated story; only stopping the video
  // depends on the cast.
  scenes->ChangeScene(0);
}

}  // namespace Interface
