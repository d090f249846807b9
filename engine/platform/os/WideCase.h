// The engine's one lower-case mapping of wide characters, the same whatever the process locale
// (a game must not depend on it): ASCII, Latin-1, Latin Extended-A and -B, Latin Extended
// Additional, Greek and Cyrillic capitals map to their small letters, one UTF-16 unit to one;
// every other unit stays as it is. Path normal forms and the case-blind disk lookup use it, so
// a name folds the same way in a pack, in a request and on disk.
#pragma once

#include <string>

namespace zelos {

wchar_t LowerCase(wchar_t c);
void LowerCase(std::wstring& text);

}  // namespace zelos
