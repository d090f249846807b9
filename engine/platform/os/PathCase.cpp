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

// Past this many folders or paths a cache starts again rather than grow without bound.
const size_t kMaxCachedFolders = 4096;
const size_t kMaxCachedPaths = 16384;

// A listing that lacks a name is trusted only while the folder is as it was when listed and
// its last change is clearly older than the listing: file times are coarser than the clock, so
// a change made in the same tick as the listing would leave the times as they were. Times with
// sub-second parts tick in milliseconds; whole-second times may tick in two seconds.
const long kSettledNanoseconds = 50 * 1000 * 1000;
const time_t kSettledSeconds = 2;

struct SFolderStamp {
  timespec modified{};
  timespec changed{};
  ino_t inode = 0;
};

struct SFolderListing {
  timespec listedAt{};
  SFolderStamp stamp;
  // The stamp after the engine's own last change, which the listing already holds.
  bool ownChange = false;
  // Case-folded name to the disk names that fold to it, in byte order.
  std::map<std::wstring, std::vector<std::string>> names;
};

std::mutex g_cacheLock;
std::unordered_map<std::string, SFolderListing> g_listings;
// Absolute given path ('/' separators) to the disk spelling of an existing path.
std::unordered_map<std::string, std::string> g_resolved;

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

bool StampOf(const std::string& folder, SFolderStamp& stamp) {
  struct stat info;
  if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return false;
  stamp.modified = info.st_mtim;
  stamp.changed = info.st_ctim;
  stamp.inode = info.st_ino;
  return true;
}

// Whether a folder change at `change` is clearly older than a listing taken at `listedAt`.
bool Settled(const timespec& change, const timespec& listedAt) {
  if (change.tv_nsec == 0) return change.tv_sec + kSettledSeconds <= listedAt.tv_sec;
  const long long nanoseconds = (static_cast<long long>(listedAt.tv_sec) - change.tv_sec) * 1000000000LL +
                                (listedAt.tv_nsec - change.tv_nsec);
  return nanoseconds >= kSettledNanoseconds;
}

bool SameStamp(const SFolderStamp& a, const SFolderStamp& b) {
  return a.inode == b.inode && SameTime(a.modified, b.modified) && SameTime(a.changed, b.changed);
}

// Reads the listing of `folder` (absolute, disk spelling) into the cache. Null when the folder
// cannot be read. Called with g_cacheLock held.
SFolderListing* ReadListing(const std::string& folder) {
  SFolderStamp stamp;
  DIR* dir = StampOf(folder, stamp) ? opendir(folder.c_str()) : nullptr;
  if (!dir) {
    g_listings.erase(folder);
    return nullptr;
  }
  if (g_listings.size() >= kMaxCachedFolders && !g_listings.count(folder)) g_listings.clear();
  SFolderListing& listing = g_listings[folder];
  listing.names.clear();
  listing.stamp = stamp;
  listing.ownChange = false;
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

// Whether a name missing from `listing` is really missing from the folder.
bool TrustMiss(const std::string& folder, const SFolderListing& listing) {
  SFolderStamp now;
  if (!StampOf(folder, now) || !SameStamp(now, listing.stamp)) return false;
  return listing.ownChange ||
         (Settled(now.modified, listing.listedAt) && Settled(now.changed, listing.listedAt));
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

// The absolute UTF-8 form of `path` with '/' separators; false when there is none.
bool GivenPath(const wchar_t* path, std::string& given) {
  if (!path || !*path) return false;
  size_t length = 0;
  while (path[length]) ++length;
  std::vector<char> utf8(length * 3 + 1);
  zel::WideToUtf8(path, utf8.data(), static_cast<int>(utf8.size()));
  given = utf8.data();
  for (char& c : given) {
    if (c == '\\') c = '/';
  }
  if (given.empty()) return false;
  if (given[0] != '/') {
    const std::string current = CurrentFolder();
    if (current.empty()) return false;
    given = current + "/" + given;
  }
  return true;
}

// The disk spelling of `component` in `folder`, looked up in the folder's listing; a name the
// listing lacks lists the folder again unless the listing is known to be current (`refresh`
// lists it again in any case). Null when the folder has no such name.
const std::string* DiskName(const std::string& folder, const std::string& component, bool refresh) {
  auto cached = g_listings.find(folder);
  SFolderListing* listing = nullptr;
  bool fresh = false;
  if (cached != g_listings.end() && !refresh) {
    listing = &cached->second;
  } else {
    listing = ReadListing(folder);
    fresh = true;
  }
  const std::wstring folded = Fold(component);
  for (int attempt = 0; attempt < 2 && listing; ++attempt) {
    const auto match = listing->names.find(folded);
    if (match != listing->names.end()) {
      const std::vector<std::string>& spellings = match->second;
      const auto exact = std::find(spellings.begin(), spellings.end(), component);
      return exact != spellings.end() ? &*exact : &spellings.front();
    }
    if (fresh || TrustMiss(folder, *listing)) return nullptr;
    listing = ReadListing(folder);
    fresh = true;
  }
  return nullptr;
}

enum class EWalk { Found, Missing, Stale };

// Spells `given` (absolute) as the disk does, component by component. Found when the whole
// path exists; otherwise `diskPath` holds the found part followed by the rest as given, and
// Stale says that the listings named every component but the disk did not have them all.
EWalk Walk(const std::string& given, bool refresh, std::string& diskPath) {
  const bool trailing = given.back() == '/';
  std::vector<std::string> components;
  size_t start = 0;
  while (start <= given.size()) {
    size_t end = given.find('/', start);
    if (end == std::string::npos) end = given.size();
    if (end > start) components.push_back(given.substr(start, end - start));
    start = end + 1;
  }
  std::string resolved = "/";
  for (size_t i = 0; i < components.size(); ++i) {
    const std::string& component = components[i];
    if (component == "." || component == "..") {
      AppendComponent(resolved, component);
      continue;
    }
    const std::string* diskName = DiskName(resolved, component, refresh);
    if (!diskName) {
      // A folder that cannot be listed may still be entered.
      std::string candidate = resolved;
      AppendComponent(candidate, component);
      if (Exists(candidate)) {
        resolved = candidate;
        continue;
      }
      for (size_t j = i; j < components.size(); ++j) AppendComponent(resolved, components[j]);
      if (trailing) resolved += '/';
      diskPath = resolved;
      return EWalk::Missing;
    }
    AppendComponent(resolved, *diskName);
  }
  if (trailing && resolved.back() != '/') resolved += '/';
  diskPath = resolved;
  return Exists(resolved) ? EWalk::Found : EWalk::Stale;
}

void Remember(const std::string& given, const std::string& diskPath) {
  if (g_resolved.size() >= kMaxCachedPaths) g_resolved.clear();
  g_resolved[given] = diskPath;
}

// The lookup; with `check` false a cached resolution is handed out without asking the disk.
bool Resolve(const wchar_t* path, std::string& diskPath, bool check) {
  diskPath.clear();
  std::string given;
  if (!GivenPath(path, given)) return false;
  std::lock_guard<std::mutex> lock(g_cacheLock);
  const auto cached = g_resolved.find(given);
  if (cached != g_resolved.end()) {
    if (!check || Exists(cached->second)) {
      diskPath = cached->second;
      return true;
    }
    g_resolved.erase(cached);
  }
  if (Exists(given)) {
    diskPath = given;
    Remember(given, diskPath);
    return true;
  }
  // Names found in cached listings may since have gone: then the listings are taken again.
  EWalk walked = Walk(given, false, diskPath);
  if (walked == EWalk::Stale) walked = Walk(given, true, diskPath);
  if (walked != EWalk::Found) return false;
  Remember(given, diskPath);
  return true;
}

}  // namespace

bool ResolveDiskPath(const wchar_t* path, std::string& diskPath) { return Resolve(path, diskPath, true); }

void ResolveDiskPathForOpen(const wchar_t* path, std::string& diskPath, bool* exists) {
  const bool found = Resolve(path, diskPath, false);
  if (exists) *exists = found;
}

void ForgetDiskPath(const wchar_t* path) {
  std::string given;
  if (!GivenPath(path, given)) return;
  std::lock_guard<std::mutex> lock(g_cacheLock);
  g_resolved.erase(given);
}

namespace {

// The folder and the name of `diskPath`; false for the root.
bool SplitPath(const std::string& diskPath, std::string& folder, std::string& name) {
  std::string path = diskPath;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t cut = path.find_last_of('/');
  if (cut == std::string::npos || cut + 1 >= path.size()) return false;
  folder = cut == 0 ? "/" : path.substr(0, cut);
  name = path.substr(cut + 1);
  return true;
}

}  // namespace

bool IsFolderListingCurrent(const std::string& diskPath) {
  std::string folder, name;
  if (!SplitPath(diskPath, folder, name)) return false;
  std::lock_guard<std::mutex> lock(g_cacheLock);
  const auto found = g_listings.find(folder);
  return found != g_listings.end() && TrustMiss(folder, found->second);
}

void NotePathCreated(const std::string& diskPath, bool folderWasCurrent) {
  std::string folder, name;
  if (!SplitPath(diskPath, folder, name)) return;
  std::lock_guard<std::mutex> lock(g_cacheLock);
  auto found = g_listings.find(folder);
  if (found == g_listings.end()) return;
  SFolderListing& listing = found->second;
  std::vector<std::string>& spellings = listing.names[Fold(name)];
  if (std::find(spellings.begin(), spellings.end(), name) != spellings.end()) return;
  // A second spelling of a name can change which file a cached path means.
  if (!spellings.empty()) g_resolved.clear();
  spellings.insert(std::upper_bound(spellings.begin(), spellings.end(), name), name);
  // The listing stays current only when nothing but this change happened since it was taken.
  SFolderStamp now;
  if (folderWasCurrent && StampOf(folder, now)) {
    listing.stamp = now;
    listing.ownChange = true;
  }
}

void ForgetPathCaseCache() {
  std::lock_guard<std::mutex> lock(g_cacheLock);
  g_listings.clear();
  g_resolved.clear();
}

}  // namespace zelos
