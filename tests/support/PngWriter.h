// Writes pictures that tests made (read-backs, rendered frames) as PNG files to look at.
#pragma once

#include <cstdint>
#include <string>

namespace moru_test {

// Pixels are rows top first, `pitch` bytes apart, 4 bytes a pixel in the order B, G, R, X (the
// Direct3D X8R8G8B8 layout); the fourth byte is ignored. Returns false when the file cannot be
// written.
bool WritePngBgrx(const std::string& path, int width, int height, const uint8_t* pixels,
                  int pitch);

}  // namespace moru_test
