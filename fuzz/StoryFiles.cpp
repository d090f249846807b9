// Feeds arbitrary bytes to the story panel's reading of the story list and its story files: the
// bytes, split at their first zero byte, become "Data/Roliki/Roliki.xml" and the story file
// "Data/Roliki/A.xml" (the list may name it, itself or files that do not exist) in a scratch
// game folder; the panel reads them, then starts every story it read and runs its clock through
// the subtitles.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "windows/StoryPanel.h"

namespace {

void Put(const std::string& path, const std::string& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

const std::string& Folder() {
  static std::string folder;
  if (folder.empty()) {
    char name[] = "/tmp/fuzz_story_XXXXXX";
    if (!mkdtemp(name)) std::abort();
    folder = name;
    if (std::system(("mkdir -p " + folder + "/Data/Roliki").c_str()) != 0) std::abort();
    std::wstring wide(folder.begin(), folder.end());
    zel::SetCurrentDirectoryW(wide.c_str(), false);
  }
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string& folder = Folder();
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  const size_t split = bytes.find('\0');
  Put(folder + "/Data/Roliki/Roliki.xml", bytes.substr(0, split));
  Put(folder + "/Data/Roliki/A.xml", split == std::string::npos ? "" : bytes.substr(split + 1));
  zelfile::GlobalFileSystemDestroy();
  Interface::CStoryPanel* panel = Interface::CStoryPanel::GetInstance();
  panel->LoadStories();
  std::vector<std::wstring> names;
  for (const auto& story : panel->GetStories()) names.push_back(story.first);
  names.push_back(L"");
  for (const std::wstring& name : names) {
    panel->StartStory(name);
    for (float dt : {0.0f, 0.5f, 1.0f, 2.0f, 4.0f, 1e30f}) panel->Update(dt, nullptr);
  }
  Interface::CStoryPanel::DestroyInstance();
  zelfile::GlobalFileSystemDestroy();
  return 0;
}
