// Finding an engine path on a case-sensitive disk.
//
// The engine keeps every path in its normal form (lower case, '/' separators), while data files
// on disk keep the names they were authored with. Every file and folder operation of this layer
// goes through ResolveDiskPath, which spells a path the way the disk does: each component is
// tried as given first and, when that fails, looked up without regard to case in a listing of
// its folder. Listings are cached per folder and taken again when the folder has changed
// since, so files created or removed later are seen. '\' counts as a separator.
// Where two names in one folder differ only in case, the exact spelling wins, then the first
// in byte order.
#pragma once

#include <string>

namespace zelos {

// Fills `diskPath` (UTF-8, absolute) with the disk spelling of `path`: every leading component
// that exists is spelled as on disk, the rest is appended as given. Returns true when the whole
// path exists. A null or empty path gives false and an empty result.
bool ResolveDiskPath(const wchar_t* path, std::string& diskPath);

// Drops every cached folder listing (for tests; the cache renews itself otherwise).
void ForgetPathCaseCache();

}  // namespace zelos
