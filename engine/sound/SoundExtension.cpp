/*
 * Splits off a wide path's extension and compares it, lower-cased character by character, with a
 * wanted one.
 */
#include "sound/SoundExtension.h"

#include <cwctype>

namespace zelsound {

size_t ExtensionStart(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"/\\");
  const size_t dot = path.rfind(L'.');
  // A dot before the last slash belongs to a folder: "a.b/c" has no extension.
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return std::wstring::npos;
  return dot;
}

bool HasExtension(const wchar_t* path, const wchar_t* extension) {
  if (!path || !extension) return false;
  const std::wstring text(path);
  const size_t start = ExtensionStart(text);
  if (start == std::wstring::npos) return false;
  const std::wstring wanted(extension);
  // For "music.ogg", 9 - 5 = 4 matches the length of ".ogg".
  if (text.size() - start != wanted.size()) return false;
  for (size_t i = 0; i < wanted.size(); ++i)
    if (std::towlower(wint_t(text[start + i])) != std::towlower(wint_t(wanted[i]))) return false;
  return true;
}

}  // namespace zelsound
