// Extension tests on wide paths, without regard to case. The extension is what follows the last
// '.' after the last '/' or '\'.
#pragma once

#include <string>

namespace zelsound {

// True when `path` ends in `extension` (which includes its '.').
bool HasExtension(const wchar_t* path, const wchar_t* extension);
// Position of the extension's '.', or npos when the name has none.
size_t ExtensionStart(const std::wstring& path);

}  // namespace zelsound
