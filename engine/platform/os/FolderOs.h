// The process's current folder, folder creation and full path names.
#pragma once

#include <string>

namespace zelos {

// The current folder as the system spells it, without a trailing '/'; false on failure.
bool GetCurrentDirectory(std::wstring& folder);
// Enters the folder (found without regard to case); false when it cannot be entered.
bool SetCurrentDirectory(const wchar_t* folder);
// Creates one folder level (the parent must exist); false on failure or when it exists.
bool CreateDirectory(const wchar_t* folder);
// The absolute form of `path`: joined to the current folder when relative, '\' read as '/',
// "." and ".." folded away without touching the disk. False for a null or empty path.
bool GetFullPathName(const wchar_t* path, std::wstring& fullPath);

}  // namespace zelos
