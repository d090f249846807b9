/*
 * Keeps three pictures in file-level state, the captured frame and a big and a small icon, and
 * turns them into bitmaps whose rows run bottom-up. Texture pixels enter that state through
 * CopyTexture, which makes its own copy, so the texture can be released straight away.
 * MakeTaskbarBitmap prefers the captured frame, scaled by ResampleArea, and falls back to an icon
 * placed by CopyCentred. MakeClipboardDib captures anew, which also replaces the shared frame, and
 * packs the result with MakeDib. The window manager pointers stay null, so the calls that test
 * them return false.
 */
#include "app/DwmScreenShotWinPC.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/AppSettings.h"
#include "core/DebugLog.h"
#include "render/BaseRenderSystem.h"
#include "render/Texture.h"

namespace dwmimages {

namespace {

const wchar_t kSource[] = L"..\\Engine\\App\\Source\\WinPC\\DwmScreenShotWinPC";
#define DWM_INFO(...) ZEL_LOG_INFO("", kSource, __VA_ARGS__)

// The window manager's functions: never found on this platform.
struct SDwmFunctions {
  void* module = nullptr;
  void* setWindowAttribute = nullptr;
  void* setIconicThumbnail = nullptr;
  void* setIconicLivePreviewBitmap = nullptr;
  void* invalidateIconicBitmaps = nullptr;
};
SDwmFunctions g_dwm;
SImage g_screenshot;
SImage g_big;
SImage g_small;

zelcore::CBaseRenderSystem* Render() {
  return zelcore::GlobalRenderSystemExists() ? zelcore::CGlobalRenderSystemGetInstance() : nullptr;
}

// CopyTexture accepts only the result 4, so the formats listed here with 3 or 1 end as an empty
// image.
int BytesPerPixel(int format) {
  switch (format) {
    case 9:
    case 10: return 3;
    case 39: return 1;
    default: return 4;
  }
}

// The texture's pixels as an image; empty when it cannot be locked or is not 32-bit.
SImage CopyTexture(zelcore::CTexture& texture) {
  SImage image;
  const int bpp = BytesPerPixel(texture.GetFormat());
  const int width = texture.GetWidth(), height = texture.GetHeight();
  // Tested before Lock, so that a refused texture is never left locked.
  if (width <= 0 || height <= 0 || bpp != 4) return image;
  void* bits = nullptr;
  if (!texture.Lock(&bits, 0) || !bits) return image;
  image.width = width;
  image.height = height;
  image.pitch = width * bpp;
  const uint8_t* from = static_cast<const uint8_t*>(bits);
  // The bytes are copied before Unlock, because `bits` may not be used after it. Rows are taken as
  // packed: 100 pixels give a pitch of 400.
  image.bytes.assign(from, from + size_t(image.pitch) * size_t(height));
  texture.Unlock();
  return image;
}

// Without a render system or a path the slot keeps its old picture. Once a load is tried the slot
// is overwritten, so a failed load empties it.
bool LoadIcon(const wchar_t* path, SImage& slot) {
  zelcore::CBaseRenderSystem* render = Render();
  if (!render || !path) return false;
  zelcore::CTexture texture;
  const bool loaded = SUCCEEDED(render->LoadTexture(path, texture, 0x10000, zelcore::ED3D_USAGE(0)));
  slot = loaded ? CopyTexture(texture) : SImage();
  texture.Release(0);
  return loaded && !slot.Empty();
}

std::unique_ptr<SBitmap> NewBitmap(int32_t width, int32_t height) {
  // The product is taken in 64 bits, since two large int32_t sizes would overflow. The limit is
  // 2^28 pixels, which is 1 GiB at four bytes each; above it, or for a size of zero or less, the
  // result is null.
  if (width <= 0 || height <= 0 || int64_t(width) * int64_t(height) > (int64_t(1) << 28)) return nullptr;
  auto bitmap = std::make_unique<SBitmap>();
  bitmap->width = width;
  bitmap->height = height;
  bitmap->pixels.assign(size_t(width) * size_t(height), 0u);
  return bitmap;
}

}  // namespace

bool LoadDwmFunctions() {
  g_dwm = SDwmFunctions();
  // The window manager's library does not exist here: its functions stay none.
  return true;
}

// One pointer stands for the whole set: LoadDwmFunctions resets them together.
bool HasDwmFunctions() { return g_dwm.setIconicThumbnail != nullptr; }

bool LoadTaskbarIconBig(const wchar_t* path) { return LoadIcon(path, g_big); }
bool LoadTaskbarIconSmall(const wchar_t* path) { return LoadIcon(path, g_small); }

bool EnableTaskbarImages(HWND) { return HasDwmFunctions(); }
bool DisableTaskbarImages(HWND) { return HasDwmFunctions(); }
void InvalidateTaskbarImages(HWND) {}

bool CaptureTaskbarScreenshot() {
  DWM_INFO(L"DWMCreateScreenshot beg.");
  zelcore::CBaseRenderSystem* render = Render();
  zelcore::CTexture texture;
  SImage shot;
  // The capture goes into a local image first, so g_screenshot is replaced only once a complete
  // copy exists.
  if (render && render->CreateScreenShot(texture)) shot = CopyTexture(texture);
  texture.Release(0);
  if (shot.Empty()) {
    DWM_INFO(L"DWMCreateScreenshot end.");
    return false;
  }
  g_screenshot = std::move(shot);
  return true;
}

// Each destination pixel covers a kx by ky rectangle of the source, and the source pixels under it
// are summed by covered area. From 3 pixels to 2, kx is 1.5: destination pixel 0 takes source
// pixel 0 with weight 1 and pixel 1 with weight 0.5, and the sum is divided by 1.5. Enlarging
// works the same way with kx below 1.
void ResampleArea(uint8_t* dst, int32_t dw, int32_t dh, int32_t dstPitch, const uint8_t* src, int32_t sw, int32_t sh,
                  int32_t srcPitch) {
  if (!dst || !src || dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
  // In double precision, so that a run of whole source pixels averages to its exact value.
  const double kx = double(sw) / double(dw), ky = double(sh) / double(dh);
  for (int32_t y = 0; y < dh; ++y) {
    const double top = double(y) * ky, bottom = double(y + 1) * ky;
    // Destination row y = 0 is the picture's top and lands in the last stored row, dh - 1.
    uint32_t* row = reinterpret_cast<uint32_t*>(dst + size_t(dh - 1 - y) * size_t(dstPitch));
    for (int32_t x = 0; x < dw; ++x) {
      const double left = double(x) * kx, right = double(x + 1) * kx;
      double sum[3] = {0.0, 0.0, 0.0};
      // The loop starts at the source row that contains `top`; the `sy < sh` test keeps a
      // rounded-up `bottom` from reading past the last row.
      for (int32_t sy = int32_t(top); sy < sh && double(sy) < bottom; ++sy) {
        const double wy = std::min(bottom, double(sy + 1)) - std::max(top, double(sy));
        if (wy <= 0.0) continue;
        const uint8_t* line = src + size_t(sy) * size_t(srcPitch);
        for (int32_t sx = int32_t(left); sx < sw && double(sx) < right; ++sx) {
          const double wx = std::min(right, double(sx + 1)) - std::max(left, double(sx));
          if (wx <= 0.0) continue;
          const double w = wx * wy;
          const uint8_t* p = line + size_t(sx) * 4;
          sum[0] += p[0] * w;
          sum[1] += p[1] * w;
          sum[2] += p[2] * w;
        }
      }
      const double area = kx * ky;
      uint32_t out = 0xFF000000u;
      for (int c = 0; c < 3; ++c) {
        // The conversion below cuts off the fraction, so a sum that rounding left at 99.99999999
        // would become 99; the small addition lifts it to 100. The clamp keeps each channel within
        // its own byte of the word.
        const double v = std::min(255.0, std::max(0.0, sum[c] / area + 1e-7));
        out |= uint32_t(v) << (8 * c);
      }
      row[x] = out;
    }
  }
}

void CopyCentred(uint8_t* dst, int32_t dw, int32_t dh, int32_t dstPitch, const uint8_t* src, int32_t sw, int32_t sh,
                 int32_t srcPitch) {
  if (!dst || dw <= 0 || dh <= 0) return;
  uint32_t fill = 0xFFFFFFFFu;
  // The colour comes from the source's top-left pixel, with its alpha replaced by 255.
  if (src && sw > 0 && sh > 0) fill = 0xFF000000u | (uint32_t(src[2]) << 16) | (uint32_t(src[1]) << 8) | src[0];
  for (int32_t y = 0; y < dh; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(dst + size_t(dh - 1 - y) * size_t(dstPitch));
    const int32_t sy = sh / 2 - dh / 2 + y;
    for (int32_t x = 0; x < dw; ++x) {
      // Maps the destination's middle to the source's middle. A 100 wide source on a 40 wide
      // destination starts at 50 - 20 = 30 and is cropped to 30..69; a 40 wide source on 100
      // starts at 20 - 50 = -30, so columns 30..69 show it and the rest get the fill.
      const int32_t sx = sw / 2 - dw / 2 + x;
      if (!src || sx < 0 || sy < 0 || sx >= sw || sy >= sh) {
        row[x] = fill;
        continue;
      }
      const uint8_t* p = src + size_t(sy) * size_t(srcPitch) + size_t(sx) * 4;
      row[x] = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    }
  }
}

std::unique_ptr<SBitmap> MakeTaskbarBitmap(int32_t width, int32_t height) {
  DWM_INFO(L"DWMGenScreenshotHbitmapDib beg. preview_width = %i preview_height = %i", width, height);
  std::unique_ptr<SBitmap> bitmap;
  if (!g_screenshot.Empty()) {
    DWM_INFO(L"DWMGenScreenshotHbitmapDib beg. 1");
    // Each zero is replaced separately, without keeping proportions: 0 by 100 gives the
    // screenshot's full width at height 100.
    if (width == 0) width = g_screenshot.width;
    if (height == 0) height = g_screenshot.height;
    bitmap = NewBitmap(width, height);
    if (bitmap)
      ResampleArea(reinterpret_cast<uint8_t*>(bitmap->pixels.data()), width, height, width * 4,
                   g_screenshot.bytes.data(), g_screenshot.width, g_screenshot.height, g_screenshot.pitch);
  } else {
    if (width == 0) width = gDesktopSize.x;
    if (height == 0) height = gDesktopSize.y;
    const SImage* icon = nullptr;
    // With both icons loaded the big one needs both sides at 256 or more: 300 by 200 takes the
    // small one. A lone icon serves any size.
    if (!g_big.Empty() && !g_small.Empty())
      icon = (width >= 256 && height >= 256) ? &g_big : &g_small;
    else if (!g_big.Empty())
      icon = &g_big;
    else if (!g_small.Empty())
      icon = &g_small;
    if (icon) {
      DWM_INFO(icon == &g_big ? L"DWMGenScreenshotHbitmapDib beg. 2" : L"DWMGenScreenshotHbitmapDib beg. 3");
      bitmap = NewBitmap(width, height);
      if (bitmap)
        CopyCentred(reinterpret_cast<uint8_t*>(bitmap->pixels.data()), width, height, width * 4, icon->bytes.data(),
                    icon->width, icon->height, icon->pitch);
    }
  }
  DWM_INFO(L"DWMGenScreenshotHbitmapDib end.");
  return bitmap;
}

std::vector<uint8_t> MakeClipboardDib() {
  DWM_INFO(L"DWMGenScreenshotHglobalDib beg.");
  std::vector<uint8_t> dib;
  // A failed capture returns an empty result even when an earlier frame is still held.
  if (CaptureTaskbarScreenshot()) {
    DWM_INFO(L"DWMGenScreenshotHglobalDib beg. 1");
    dib = MakeDib(g_screenshot);
  }
  DWM_INFO(L"DWMGenScreenshotHglobalDib end.");
  return dib;
}

std::vector<uint8_t> MakeDib(const SImage& shot) {
  std::vector<uint8_t> dib;
  if (shot.Empty()) return dib;
  {
    DWM_INFO(L"DWMGenScreenshotHglobalDib. screen_width = %i screen_height = %i screen_pitch = %i", shot.width,
             shot.height, shot.pitch);
    // Rows are rounded up to whole 32-bit units. At 32 bits a pixel this adds nothing: width 5
    // gives 160 bits, which is 20 bytes.
    const uint32_t rowBytes = ((uint32_t(shot.width) * 32u + 31u) & ~31u) / 8u;
    dib.assign(40 + size_t(rowBytes) * size_t(shot.height), 0);
    // Writes the value low byte first, as the header requires, whatever the byte order of the
    // machine.
    auto put32 = [&dib](size_t at, uint32_t v) {
      for (int i = 0; i < 4; ++i) dib[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, uint32_t(shot.width));
    put32(8, uint32_t(shot.height));
    dib[12] = 1;   // planes
    dib[14] = 32;  // bits per pixel
    put32(16, 0);  // uncompressed
    put32(20, rowBytes * uint32_t(shot.height));
    // Reverses the rows, since a positive height in the header means bottom-up. For a 2 by 2 frame
    // rowBytes is 8, so top row 0 goes to offset 48 and row 1 to offset 40. Only width * 4 bytes
    // are copied, which leaves out source padding.
    for (int32_t r = 0; r < shot.height; ++r)
      std::memcpy(&dib[40 + size_t(shot.height - 1 - r) * rowBytes], &shot.bytes[size_t(r) * size_t(shot.pitch)],
                  size_t(shot.width) * 4);
  }
  return dib;
}

// After this MakeTaskbarBitmap returns null until a picture is captured or loaded again.
void ReleaseTaskbarImages() {
  g_screenshot = SImage();
  g_big = SImage();
  g_small = SImage();
}

void SetImagesForTest(const SImage& screenshot, const SImage& big, const SImage& small) {
  g_screenshot = screenshot;
  g_big = big;
  g_small = small;
}

}  // namespace dwmimages
