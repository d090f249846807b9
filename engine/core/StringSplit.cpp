/*
 * Cuts a text into pieces in one forward scan, treating a run of delimiters as one cut.
 */
#include "core/StringSplit.h"

void SplitString(const std::wstring& text, const wchar_t* delimiters, std::vector<std::wstring>& result) {
  result.clear();
  if (text.empty()) return;
  const std::wstring d = delimiters ? delimiters : L"";
  size_t i = 0;
  while (i < text.size()) {
    size_t end = text.find_first_of(d, i);
    if (end == std::wstring::npos) {
      result.push_back(text.substr(i));
      return;
    }
    if (end > i) result.push_back(text.substr(i, end - i));
    // With L"," the text L"a,,b," gives "a", "b" and "".
    i = text.find_first_not_of(d, end);
    if (i == std::wstring::npos) {
      result.push_back(std::wstring());
      return;
    }
  }
}
