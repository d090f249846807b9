// PNG output through libpng.
#include "support/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace moru_test {

// Converts one row at a time from BGRX to RGB, so only a single row is held besides the caller's
// pixels.
bool WritePngBgrx(const std::string& path, int width, int height, const uint8_t* pixels,
                  int pitch) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = png && info;
  std::vector<uint8_t> row(size_t(width) * 3);
  // libpng reports errors by jumping back here with a non-zero value, which leads to the else
  // branch. The row buffer is created before this point, so a jump does not skip its destructor.
  if (ok && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
      const uint8_t* in = pixels + size_t(y) * size_t(pitch);
      for (int x = 0; x < width; ++x) {
        // Red is the third byte in the source and the first in the PNG.
        row[size_t(x) * 3 + 0] = in[x * 4 + 2];
        row[size_t(x) * 3 + 1] = in[x * 4 + 1];
        row[size_t(x) * 3 + 2] = in[x * 4 + 0];
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
  } else {
    ok = false;
  }
  // Also reached after a failure, when either structure may be null.
  png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
  std::fclose(file);
  return ok;
}

}  // namespace moru_test
