// Loading a 1024 x 1024 JPEG: through the texture manager (decode, pad, upload to the device)
// against libjpeg alone decoding the same bytes, in the same run. The figure that matters is
// the ratio of the two times, the counter "ratio" of the paired benchmark. Needs a display (run under xvfb-run when there is none).
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Paired.h"

#include "platform/os/NativeWindow.h"
#include "render/BaseTextureManager.h"
#include "render/RenderSystemWinPC.h"
#include "render/Texture.h"

namespace {

const int kSide = 1024;

// A smooth picture with some detail, encoded by libjpeg at quality 90.
std::vector<unsigned char> MakeJpeg() {
  std::vector<unsigned char> rgb(static_cast<size_t>(kSide) * kSide * 3);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      unsigned char* p = &rgb[(static_cast<size_t>(y) * kSide + x) * 3];
      p[0] = static_cast<unsigned char>(x / 4);
      p[1] = static_cast<unsigned char>(y / 4);
      p[2] = static_cast<unsigned char>(((x ^ y) & 0x3F) * 4);
    }
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = kSide;
  c.image_height = kSide;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 90, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < c.image_height) {
    JSAMPROW row = &rgb[static_cast<size_t>(c.next_scanline) * kSide * 3];
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  std::vector<unsigned char> bytes(out, out + size);
  jpeg_destroy_compress(&c);
  free(out);
  return bytes;
}

const std::vector<unsigned char>& Jpeg() {
  static const std::vector<unsigned char> bytes = MakeJpeg();
  return bytes;
}

// The render system on a hidden window, made once for the whole run.
zelcore::CRenderSystemWinPC* RenderSystem() {
  static zelcore::CRenderSystemWinPC* render = [] () -> zelcore::CRenderSystemWinPC* {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return nullptr;
    SDL_Window* window = SDL_CreateWindow("texture bench", 0, 0, 256, 256,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window) return nullptr;
    zelcore::CRenderSystemWinPC* r = zelcore::CGlobalRenderSystemGetInstance2();
    HWND hwnd = zelos::FromSdlWindow(window);
    zelcore::SDevInitParams params{};
    params.Width = 256;
    params.Height = 256;
    params.Format = 1095;
    if (!r || FAILED(r->Init(&hwnd, params))) return nullptr;
    return r;
  }();
  return render;
}

// One load through the texture manager: its processor seconds, or -1.
double ManagerOnce(zelcore::CBaseTextureManager* textures, std::vector<unsigned char>& bytes) {
  const double start = moru_bench::ThreadSeconds();
  zelcore::CTexture texture;
  if (FAILED(textures->CreateTextureFromFile(L"bench.jpg", bytes.data(), static_cast<unsigned long>(bytes.size()),
                                             texture, 0, static_cast<zelcore::ED3D_USAGE>(0))))
    return -1.0;
  texture.Release(0);
  return moru_bench::ThreadSeconds() - start;
}

// One decode through libjpeg alone into memory of its own: its processor seconds.
double LibjpegOnce(const std::vector<unsigned char>& bytes) {
  const double start = moru_bench::ThreadSeconds();
  std::vector<unsigned char> pixels(static_cast<size_t>(kSide) * kSide * 3);
  jpeg_decompress_struct d;
  jpeg_error_mgr err;
  d.err = jpeg_std_error(&err);
  jpeg_create_decompress(&d);
  jpeg_mem_src(&d, bytes.data(), bytes.size());
  jpeg_read_header(&d, TRUE);
  d.out_color_space = JCS_RGB;
  jpeg_start_decompress(&d);
  while (d.output_scanline < d.output_height) {
    JSAMPROW row = &pixels[static_cast<size_t>(d.output_scanline) * d.output_width * 3];
    jpeg_read_scanlines(&d, &row, 1);
  }
  jpeg_finish_decompress(&d);
  jpeg_destroy_decompress(&d);
  benchmark::DoNotOptimize(pixels.data());
  return moru_bench::ThreadSeconds() - start;
}

// The texture manager's load against libjpeg's decode, each iteration both.
void BM_TextureManagerAgainstLibjpeg(benchmark::State& state) {
  zelcore::CRenderSystemWinPC* render = RenderSystem();
  if (!render || !render->GetTextureManager()) return state.SkipWithError("no render device (run under a display)");
  std::vector<unsigned char> bytes = Jpeg();
  zelcore::CBaseTextureManager* textures = render->GetTextureManager();
  const moru_bench::SPaired pair = moru_bench::RunPaired(
      state, [&] { return ManagerOnce(textures, bytes); }, [&] { return LibjpegOnce(bytes); });
  if (!pair.ok) return state.SkipWithError("the texture manager refused the JPEG");
  moru_bench::ReportPaired(state, pair, "manager_ms", "libjpeg_ms", "ratio", 1e3);
}
BENCHMARK(BM_TextureManagerAgainstLibjpeg)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
