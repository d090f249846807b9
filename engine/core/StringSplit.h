// Splitting a text at delimiter characters, for the program's settings and the scene objects'
// model names.
#pragma once

#include <string>
#include <vector>

// Empties `result`, then appends the pieces of `text` between runs of delimiter characters; a
// text that ends in delimiters gives one empty piece at the end.
void SplitString(const std::wstring& text, const wchar_t* delimiters, std::vector<std::wstring>& result);
