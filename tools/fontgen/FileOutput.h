// Writing a finished file in one go, for the font tool's outputs.
#pragma once

#include <string>

namespace zelfontgen {

// Replaces `path` with `bytes`; false with a message naming the file when that fails.
bool WriteWholeFile(const std::string& path, const std::string& bytes, std::string& error);

}  // namespace zelfontgen
