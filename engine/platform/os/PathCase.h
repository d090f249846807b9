// Finding an engine path on a case-sensitive disk.
//
// The engine keeps every path in its normal form (lower case, '/' separators), while data files
// on disk keep the names they were authored with. Every file and folder operation of this layer
// goes through ResolveDiskPath, which spells a path the way the disk does: each component is
// looked up without regard to case in a listing of its folder. Both the listings (per folder)
// and the resolutions (per path) are cached. What the engine itself creates is added to the
// cached listing of its folder at once (NotePathCreated); a change made by another program is
// seen at the first lookup it affects: a cached resolution that no longer exists on disk, or a
// name that a cached listing lacks, makes the lookup list the folders again. '\' counts as a
// separator. Where two names in one folder differ only in case, the exact spelling wins, then
// the first in byte order.
#pragma once

#include <string>

namespace zelos {

// Fills `diskPath` (UTF-8, absolute) with the disk spelling of `path`: every leading component
// that exists is spelled as on disk, the rest is appended as given. Returns true when the whole
// path exists. A null or empty path gives false and an empty result.
bool ResolveDiskPath(const wchar_t* path, std::string& diskPath);

// Like ResolveDiskPath, but a cached resolution is handed out without checking the disk, for a
// caller that opens the path at once and calls ForgetDiskPath when the open fails. `exists`
// tells whether the path was found (or cached as found).
void ResolveDiskPathForOpen(const wchar_t* path, std::string& diskPath, bool* exists);
// Forgets the cached resolution of `path`, which did not open as expected.
void ForgetDiskPath(const wchar_t* path);

// The engine makes the file or folder `diskPath` (absolute, disk spelling). Ask
// IsFolderListingCurrent before making it, and tell NotePathCreated what it said after making
// it: the folder's cached listing gets the name (and stays trusted when it was current before),
// and resolutions that the new name could change are forgotten.
bool IsFolderListingCurrent(const std::string& diskPath);
void NotePathCreated(const std::string& diskPath, bool folderWasCurrent);

// Drops every cached folder listing and resolution (for tests; the caches renew themselves).
void ForgetPathCaseCache();

}  // namespace zelos
