#include "platform/os/PathCase.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/os/Utf8.h"
#include "platform/os/WideCase.h"

namespace zelos {

namespace {

// Past this many folders the cache starts again rather than grow without bound.
const size_t kMaxCachedFolders = 4096;

// A listing is trusted only while the folder's last change is clearly older than the listing:
// file times are coarser than the clock, so a change made in the same tick as the listing
// would leave the times as they were.
const time_t kSettledSeconds = 2;

struct SFolderListing {
  timespec listedAt{};
  timespec modified{};
  timespec changed{};
  ino_t inode = 0;
  // Case-folded name to the disk names that fold to it, in byte order.
  std::map<std::wstring, std::vector<std::string>> names;
};

std::mutex g_cacheLock;
std::unordered_map<std::string, SFolderListing> g_cache;

std::wstring Fold(const std::string& utf8) {
  std::vector<wchar_t> wide(utf8.size() + 1);
  const int n = zel::Utf8ToWide(utf8.c_str(), wide.data(), static_cast<int>(wide.size()));
  std::wstring folded(wide.data(), static_cast<size_t>(n));
  LowerCase(folded);
  return folded;
}

bool SameTime(const timespec& a, const timespec& b) {
  return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

// The listing of `folder` (absolute, disk spelling), taken again when the folder changed.
// Null when the folder cannot be read. Called with g_cacheLock held.
const SFolderListing* Listing(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
    g_cache.erase(folder);
    return nullptr;
  }
  auto found = g_cache.find(folder);
  if (found != g_cache.end() && found->second.inode == info.st_ino &&
      SameTime(found->second.modified, info.st_mtim) &&
      SameTime(found->second.changed, info.st_ctim) &&
      info.st_mtim.tv_sec + kSettledSeconds <= found->second.listedAt.tv_sec &&
      info.st_ctim.tv_sec + kSettledSeconds <= found->second.listedAt.tv_sec) {
    return &found->second;
  }
  DIR* dir = opendir(folder.c_str());
  if (!dir) return nullptr;
  if (found == g_cache.end() && g_cache.size() >= kMaxCachedFolders) g_cache.clear();
  SFolderListing& listing = g_cache[folder];
  listing.names.clear();
  listing.modified = info.st_mtim;
  listing.changed = info.st_ctim;
  listing.inode = info.st_ino;
  clock_gettime(CLOCK_REALTIME, &listing.listedAt);
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    listing.names[Fold(name)].push_back(name);
  }
  closedir(dir);
  for (auto& item : listing.names) std::sort(item.second.begin(), item.second.end());
  return &listing;
}

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

std::string CurrentFolder() {
  std::vector<char> buffer(4096);
  if (!getcwd(buffer.data(), buffer.size())) return std::string();
  return buffer.data();
}

void AppendComponent(std::string& path, const std::string& component) {
  if (path.empty() || path.back() != '/') path += '/';
  path += component;
}

}  // namespace

bool ResolveDiskPath(const wchar_t* path, std::string& diskPath) {
  diskPath.clear();
  if (!path || !*path) return false;
  size_t length = 0;
  while (path[length]) ++length;
  std::vector<char> utf8(length * 3 + 1);
  zel::WideToUtf8(path, utf8.data(), static_cast<int>(utf8.size()));
  std::string given = utf8.data();
  for (char& c : given) {
    if (c == '\\') c = '/';
  }
  if (given.empty()) return false;
  const bool trailing = given.back() == '/';
  if (given[0] != '/') {
    const std::string current = CurrentFolder();
    if (current.empty()) return false;
    given = current + "/" + given;
  }
  if (Exists(given)) {
    diskPath = given;
    return true;
  }

  std::vector<std::string> components;
  size_t start = 0;
  while (start <= given.size()) {
    size_t end = given.find('/', start);
    if (end == std::string::npos) end = given.size();
    if (end > start) components.push_back(given.substr(start, end - start));
    start = end + 1;
  }

  std::string resolved = "/";
  std::lock_guard<std::mutex> lock(g_cacheLock);
  for (size_t i = 0; i < components.size(); ++i) {
    const std::string& component = components[i];
    std::string candidate = resolved;
    AppendComponent(candidate, component);
    if (component == "." || component == ".." || Exists(candidate)) {
      resolved = candidate;
      continue;
    }
    const std::string* diskName = nullptr;
    if (const SFolderListing* listing = Listing(resolved)) {
      const auto match = listing->names.find(Fold(component));
      if (match != listing->names.end()) diskName = &match->second.front();
    }
    if (!diskName) {
      for (size_t j = i; j < components.size(); ++j) AppendComponent(resolved, components[j]);
      if (trailing) resolved += '/';
      diskPath = resolved;
      return false;
    }
    AppendComponent(resolved, *diskName);
  }
  if (trailing && resolved.back() != '/') resolved += '/';
  diskPath = resolved;
  return Exists(resolved);
}

void ForgetPathCaseCache() {
  std::lock_guard<std::mutex> lock(g_cacheLock);
  g_cache.clear();
}

}  // namespace zelos
