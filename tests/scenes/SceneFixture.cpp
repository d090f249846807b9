/*
 * Gives each scene test a clean world: the constructor moves into a scratch folder, starts a log
 * there and drops the singletons left by an earlier test, and the destructor undoes this. Tests
 * write their game files with Write, run the scenes on them and read the outcome back through Log.
 * The fake object and the recording scene keep counts and call texts for tests to compare.
 */
#include "SceneFixture.h"

#include <cstdio>

#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "progress/IslandsInfoManager.h"
#include "progress/PlayerManager.h"
#include "scenes/SceneManager.h"

namespace scenes_test {

std::vector<std::wstring>* CFakeObject::drawLog = nullptr;

HRESULT CFakeObject::Load(zelxml::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  (void)path;
  loadFlags = flags;
  if (element->FindAttributeUpper("Fail")) return E_FAIL;
  if (const zelxml::TiXmlAttribute* list = element->FindAttributeUpper("Models")) {
    std::wstring text = list->ValueUtf8(), part;
    // The added comma ends the last name, so "A,B" gives both A and B; empty parts are dropped.
    for (wchar_t c : text + L",") {
      if (c == L',') {
        if (!part.empty()) models.push_back(part);
        part.clear();
      } else {
        part += c;
      }
    }
  }
  return 0;
}

HRESULT CFakeObject::Render() {
  ++draws;
  if (drawLog) drawLog->push_back(GetName());
  return 0;
}

HRESULT CFakeObject::Update(float, zelgame::CMouseCursor*) {
  ++updates;
  return 0;
}

int CFakeObject::GetModelsNames(zel_string* names, int count) {
  int n = 0;
  for (const std::wstring& model : models) {
    // Never writes past the caller's count; names beyond it are left out.
    if (n >= count) break;
    names[n++] = model.c_str();
  }
  return n;
}

void CRecordingScene::SetAmbientVolume(float volume) {
  wchar_t text[32];
  std::swprintf(text, 32, L"volume %.2f", volume);
  calls.push_back(text);
}

// The start folder is saved before the current folder changes, so the destructor can return to it.
CSceneTest::CSceneTest() : m_dir("scenes_" + moru_test::CurrentTestName()), m_startFolder(zel::GetCurrentDirectoryW()) {
  zelcore::InitDebugSystem("", moru_test::Wide(m_dir.Path()).c_str(), L"log.html");
  zelfile::GlobalFileSystemDestroy();
  moru_test::MakeDirs(m_dir / "Data/Scene");
  zel::SetCurrentDirectoryW(moru_test::Wide(m_dir.Path()).c_str(), false);
  CSceneManager::DestroyInstance();
  CPlayerManager::DestroyInstance();
  CIslandsInfoManager::DestroyInstance();
  CPlayerManager::GetInstance()->GetCurrentPlayer();
  m_types.Register<CFakeObject>(L"FAKE");
  CMovableScene::SetObjectTypes(&m_types);
}

// A scene held by a derived fixture is destroyed before this body runs, while the object types are
// still set.
CSceneTest::~CSceneTest() {
  CMovableScene::SetObjectTypes(nullptr);
  CMovableScene::SetEffectControls(nullptr, nullptr, nullptr);
  CSceneManager::DestroyInstance();
  CPlayerManager::DestroyInstance();
  CIslandsInfoManager::DestroyInstance();
  zelfile::GlobalFileSystemDestroy();
  zelcore::GetDebugSystem("").StopLogging();
  zel::SetCurrentDirectoryW(m_startFolder.c_str(), false);
}

void CSceneTest::Write(const std::string& relative, const std::string& text) {
  const std::string path = m_dir / relative;
  // The folders before the last '/' are made first, so a test can write into a new one.
  moru_test::MakeDirs(path.substr(0, path.rfind('/')));
  EXPECT_TRUE(moru_test::WriteFile(path, text));
}

std::string CSceneTest::Log() const { return moru_test::ReadFile(m_dir / "log.html"); }

}  // namespace scenes_test
