// The taskbar images and the screen capture: the last captured frame and the two icon pictures
// ("dwm_icon_big.jpg", "dwm_icon_small.jpg") made into 32-bit bottom-up bitmaps for the window
// manager's thumbnails and previews (here: the window's icon), and a packed device-independent
// bitmap of the current frame. No window manager thumbnails exist on this platform: the
// library's functions are never found, so the taskbar image mode is never installed.
// Free functions over file-level state; main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/os/WinTypes.h"

namespace dwmimages {

// An owned 32-bit bitmap: width by height words (blue in the low byte, then green, red and
// alpha), rows stored bottom-up (row 0 is the picture's bottom).
struct SBitmap {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

// A picture as the engine's textures hold it: rows top-down, `pitch` bytes apart, 4 bytes a
// pixel in the same order.
struct SImage {
  int32_t width = 0;
  int32_t height = 0;
  int32_t pitch = 0;
  std::vector<uint8_t> bytes;
  bool Empty() const { return width <= 0 || height <= 0 || bytes.empty(); }
};

// Sets the functions to none and looks for the window manager's library: true.
bool LoadDwmFunctions();
bool HasDwmFunctions();
// False without a render system; else whether the picture loaded.
bool LoadTaskbarIconBig(const wchar_t* path);
bool LoadTaskbarIconSmall(const wchar_t* path);
// False: the thumbnail function is missing here.
bool EnableTaskbarImages(HWND window);
bool DisableTaskbarImages(HWND window);
void InvalidateTaskbarImages(HWND window);
// The current frame into the screenshot; false (and the old one kept) when the capture failed.
bool CaptureTaskbarScreenshot();
// The screenshot resampled to w by h (0: its own size), or before any screenshot the big or
// small icon centred on w by h (0: the desktop's size); null without either.
std::unique_ptr<SBitmap> MakeTaskbarBitmap(int32_t width, int32_t height);
// A packed device-independent bitmap of the current frame (a 40-byte header, then the rows
// bottom-up); empty when the capture failed.
std::vector<uint8_t> MakeClipboardDib();
void ReleaseTaskbarImages();
// The packed bitmap of one frame.
std::vector<uint8_t> MakeDib(const SImage& frame);

// The box filter: the whole source (rows top-down) averaged into the destination (rows
// bottom-up, `dstPitch` bytes apart), partial source pixels weighted by their covered part.
void ResampleArea(uint8_t* dst, int32_t dw, int32_t dh, int32_t dstPitch, const uint8_t* src, int32_t sw, int32_t sh,
                  int32_t srcPitch);
// The source's centre on the destination (rows bottom-up); outside the source, its first
// pixel's colour (white for an empty source); alpha 255.
void CopyCentred(uint8_t* dst, int32_t dw, int32_t dh, int32_t dstPitch, const uint8_t* src, int32_t sw, int32_t sh,
                 int32_t srcPitch);

// For tests: the pictures as if captured and loaded (an empty image is none).
void SetImagesForTest(const SImage& screenshot, const SImage& big, const SImage& small);

}  // namespace dwmimages
