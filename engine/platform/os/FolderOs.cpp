/*
 * Reads, changes and creates folders, and turns paths into absolute ones. GetFullPathName works on
 * the text alone, apart from asking GetCurrentDirectory for relative paths, and does not check
 * that the result exists. The current directory belongs to the whole process, so
 * SetCurrentDirectory affects relative paths on every thread.
 */
#include "platform/os/FolderOs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "platform/os/Utf8.h"
#include "platform/os/PathCase.h"

namespace zelos {

bool GetCurrentDirectory(std::wstring& folder) {
  folder.clear();
  std::vector<char> buffer(4096);
  if (!getcwd(buffer.data(), buffer.size())) return false;
  std::vector<wchar_t> wide(buffer.size());
  const int n = zel::Utf8ToWide(buffer.data(), wide.data(), static_cast<int>(wide.size()));
  folder.assign(wide.data(), static_cast<size_t>(n));
  return true;
}

bool SetCurrentDirectory(const wchar_t* folder) {
  std::string diskPath;
  return ResolveDiskPath(folder, diskPath) && chdir(diskPath.c_str()) == 0;
}

bool CreateDirectory(const wchar_t* folder) {
  std::string diskPath;
  // A successful lookup means the name is already taken; a failed one must still leave a path to
  // create.
  if (ResolveDiskPath(folder, diskPath) || diskPath.empty()) return false;
  const bool current = IsFolderListingCurrent(diskPath);
  if (mkdir(diskPath.c_str(), 0777) != 0) return false;
  NotePathCreated(diskPath, current);
  return true;
}

bool GetFullPathName(const wchar_t* path, std::wstring& fullPath) {
  fullPath.clear();
  if (!path || !*path) return false;
  std::wstring given = path;
  for (wchar_t& c : given) {
    if (c == L'\\') c = L'/';
  }
  if (given[0] != L'/') {
    std::wstring current;
    if (!GetCurrentDirectory(current)) return false;
    given = current + L"/" + given;
  }
  const bool trailing = given.back() == L'/';
  std::vector<std::wstring> parts;
  size_t start = 0;
  while (start <= given.size()) {
    size_t end = given.find(L'/', start);
    if (end == std::wstring::npos) end = given.size();
    const std::wstring part = given.substr(start, end - start);
    if (part == L"..") {
      // "/a/b/../c/" becomes "/a/c/". A ".." at the root has nothing to remove and is dropped.
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != L".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  for (const std::wstring& part : parts) fullPath += L"/" + part;
  // With no parts left, this gives the root as a single "/".
  if (fullPath.empty() || trailing) fullPath += L'/';
  return true;
}

}  // namespace zelos
