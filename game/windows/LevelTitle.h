// The title of a level in the start and finish windows: the localised word for a level
// ("t_tsfw_title" of "k_start_finish_window"), a blank and the level number, in room for 31 wide
// characters; a longer word is cut, the blank and the number always stay.
#pragma once

#include <cstdint>
#include <string>

namespace Interface {

std::wstring LevelTitle(int32_t levelId);
// The text of the key in "k_start_finish_window" (empty when missing).
std::wstring StartFinishText(const wchar_t* key);

}  // namespace Interface
