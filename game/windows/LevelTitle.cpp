/*
 * Looks up the localised word through StartFinishText and appends the number, shortening only the
 * word to fit kRoom.
 */
#include "windows/LevelTitle.h"

#include <cwchar>

#include "gui/TextManager.h"

namespace Interface {

namespace {
const size_t kRoom = 31;
}  // namespace

std::wstring StartFinishText(const wchar_t* key) {
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  const wchar_t* text = texts ? texts->GetText(L"k_start_finish_window", key) : nullptr;
  return text ? text : L"";
}

std::wstring LevelTitle(int32_t levelId) {
  wchar_t number[16];
  std::swprintf(number, sizeof number / sizeof number[0], L" %d", levelId);
  std::wstring word = StartFinishText(L"t_tsfw_title");
  const size_t tail = std::wcslen(number);
  // For level 12 the tail is 3 characters long, so the word keeps at most 28.
  if (word.size() + tail > kRoom) word.resize(kRoom - tail);
  return word + number;
}

}  // namespace Interface
