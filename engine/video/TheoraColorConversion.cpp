#include "video/TheoraColorConversion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace {

int32_t g_Y[256], g_RV[256], g_GU[256], g_GV[256], g_BU[256];

// Anything with a bit above the low 8: 0 when negative, else 255 (written without branches,
// which the colour bars of a film would mispredict).
inline int Clamp(int v) {
  v = v < 0 ? 0 : v;
  return v > 255 ? 255 : v;
}

// Colour layouts: the chroma shares are looked up once per chroma sample.
struct SRgbChroma {
  int rv, guv, bu;
};
template <int R, int G, int B, int Bpp>
struct CRgbWriter {
  static const int bpp = Bpp;
  typedef SRgbChroma Chroma;
  static Chroma Make(unsigned cb, unsigned cr) { return {g_RV[cr], g_GU[cb] + g_GV[cr], g_BU[cb]}; }
  static void Put(unsigned char* p, unsigned y, const Chroma& c) {
    // All three first: a byte store may alias anything, so stores come last.
    const int yy = g_Y[y];
    const unsigned char r = static_cast<unsigned char>(Clamp((yy + c.rv) >> 13));
    const unsigned char g = static_cast<unsigned char>(Clamp((yy - c.guv) >> 13));
    const unsigned char b = static_cast<unsigned char>(Clamp((yy + c.bu) >> 13));
    p[R] = r;
    p[G] = g;
    p[B] = b;
  }
};

struct SYuvChroma {
  unsigned char cb, cr;
};
template <int Y, int Bpp>
struct CYuvWriter {
  static const int bpp = Bpp;
  typedef SYuvChroma Chroma;
  static Chroma Make(unsigned cb, unsigned cr) {
    return {static_cast<unsigned char>(cb), static_cast<unsigned char>(cr)};
  }
  static void Put(unsigned char* p, unsigned y, const Chroma& c) {
    p[Y] = static_cast<unsigned char>(y);
    p[Y + 1] = c.cb;
    p[Y + 2] = c.cr;
  }
};

// Rows taken two at a time and columns two at a time where the chroma is subsampled that way,
// so one chroma lookup serves up to four pixels.
// 4:2:0 with even sizes and chroma planes that cover them, the usual case: no edge tests.
template <class W>
void ConvertPairs(const th_ycbcr_buffer p, unsigned char* out, int outRow, int w, int h) {
  for (int r = 0; r < h; r += 2) {
    const unsigned char* y0 = p[0].data + static_cast<ptrdiff_t>(r) * p[0].stride;
    const unsigned char* y1 = y0 + p[0].stride;
    const unsigned char* cb = p[1].data + static_cast<ptrdiff_t>(r >> 1) * p[1].stride;
    const unsigned char* cr = p[2].data + static_cast<ptrdiff_t>(r >> 1) * p[2].stride;
    unsigned char* o0 = out + static_cast<ptrdiff_t>(r) * outRow;
    unsigned char* o1 = o0 + outRow;
    for (int c = 0; c < w; c += 2, o0 += 2 * W::bpp, o1 += 2 * W::bpp) {
      const typename W::Chroma k = W::Make(cb[c >> 1], cr[c >> 1]);
      const unsigned a = y0[c], b = y0[c + 1], d = y1[c], e = y1[c + 1];
      W::Put(o0, a, k);
      W::Put(o0 + W::bpp, b, k);
      W::Put(o1, d, k);
      W::Put(o1 + W::bpp, e, k);
    }
  }
}

// The table values as whole multiples: one level apart at most from the tables, and what a
// compiler turns into vector arithmetic where table lookups stay one load a pixel.
const int32_t kY = 9536, kRV = 13075, kGU = 3204, kGV = 6661, kBU = 16532;

// A level already shifted down (it fits 16 bits), clamped in 16 bits where vector minimum and
// maximum exist for every machine of the target.
inline uint32_t ClampByte(int32_t level) {
  int16_t v = int16_t(level);
  v = v < 0 ? int16_t(0) : v;
  return uint32_t(uint16_t(v > 255 ? int16_t(255) : v));
}

// One output row of a four-byte colour layout: each pixel one 32-bit word (this machine's byte
// order), its kept byte taken from what the row held. `cb` and `cr` have a sample for every two
// pixels; `w` is even.
template <int R, int G, int B>
__attribute__((always_inline)) inline void ConvertWordRow(const unsigned char* __restrict y, const unsigned char* __restrict cb,
                    const unsigned char* __restrict cr, uint32_t* __restrict out, int w) {
  const uint32_t kept = 0xFFu << (8 * (6 - R - G - B));
  for (int i = 0; i < w / 2; ++i) {
    const int32_t u = int32_t(cb[i]) - 128, v = int32_t(cr[i]) - 128;
    const int32_t rv = v * kRV, guv = u * kGU + v * kGV, bu = u * kBU;
    for (int k = 0; k < 2; ++k) {
      const int32_t yy = (int32_t(y[2 * i + k]) - 16) * kY;
      const uint32_t r = ClampByte((yy + rv) >> 13);
      const uint32_t g = ClampByte((yy - guv) >> 13);
      const uint32_t b = ClampByte((yy + bu) >> 13);
      out[2 * i + k] = (out[2 * i + k] & kept) | r << (8 * R) | g << (8 * G) | b << (8 * B);
    }
  }
}

// 4:2:0 into a four-byte colour layout, row by row: the same arithmetic built once for the
// machine's widest vectors and once for any processor of the target, chosen when called.
template <int R, int G, int B>
__attribute__((always_inline)) inline void ConvertWordRows(const th_ycbcr_buffer p, unsigned char* out, int outRow,
                                                           int w, int h) {
  for (int r = 0; r < h; ++r) {
    const unsigned char* y = p[0].data + static_cast<ptrdiff_t>(r) * p[0].stride;
    const unsigned char* cb = p[1].data + static_cast<ptrdiff_t>(r >> 1) * p[1].stride;
    const unsigned char* cr = p[2].data + static_cast<ptrdiff_t>(r >> 1) * p[2].stride;
    // Output rows are whole pixels apart, so with an aligned start every word is aligned.
    uint32_t* o = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(r) * outRow);
    ConvertWordRow<R, G, B>(y, cb, cr, o, w);
  }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same arithmetic eight pixels at a time in 256-bit vectors: each level a 32-bit sum of
// 16-bit products (luma with one chroma weight in a multiply-add, the second chroma weight of
// green apart), shifted, then narrowed with saturation, which clamps exactly as ClampByte for
// levels that fit 16 bits (they all do). The kept byte is taken from what the row held.
template <int R, int G, int B>
__attribute__((target("avx2"))) void ConvertWordRowAvx2(const unsigned char* __restrict y,
                                                          const unsigned char* __restrict cb,
                                                          const unsigned char* __restrict cr,
                                                          uint32_t* __restrict out, int w) {
  const int keptByte = 6 - R - G - B;
  const __m128i luma = _mm_set1_epi16(16), centre = _mm_set1_epi16(128);
  const __m256i red = _mm256_set1_epi32(int32_t(uint32_t(kRV) << 16 | uint32_t(kY)));
  const __m256i blue = _mm256_set1_epi32(int32_t(uint32_t(kBU) << 16 | uint32_t(kY)));
  const __m256i green = _mm256_set1_epi32(int32_t(uint32_t(uint16_t(-kGU)) << 16 | uint32_t(kY)));
  const __m256i greenV = _mm256_set1_epi32(kGV);
  const __m256i kept = _mm256_set1_epi32(int32_t(0xFFu << (8 * keptByte)));
  // Within each 128-bit half the narrowed bytes are R of four pixels, then G, B and zeros.
  alignas(32) signed char order[32];
  for (int k = 0; k < 4; ++k) {
    for (int half = 0; half < 2; ++half) {
      signed char* o = order + 16 * half + 4 * k;
      o[R] = static_cast<signed char>(k);
      o[G] = static_cast<signed char>(4 + k);
      o[B] = static_cast<signed char>(8 + k);
      o[keptByte] = static_cast<signed char>(0x80);
    }
  }
  const __m256i shuffle = _mm256_load_si256(reinterpret_cast<const __m256i*>(order));
  int x = 0;
  for (; x + 8 <= w; x += 8) {
    int32_t cb4, cr4;
    std::memcpy(&cb4, cb + x / 2, 4);
    std::memcpy(&cr4, cr + x / 2, 4);
    const __m128i y16 = _mm_sub_epi16(_mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(y + x))), luma);
    const __m128i u16 = _mm_sub_epi16(_mm_cvtepu8_epi16(_mm_cvtsi32_si128(cb4)), centre);
    const __m128i v16 = _mm_sub_epi16(_mm_cvtepu8_epi16(_mm_cvtsi32_si128(cr4)), centre);
    const __m128i u = _mm_unpacklo_epi16(u16, u16), v = _mm_unpacklo_epi16(v16, v16);
    const __m256i yu = _mm256_set_m128i(_mm_unpackhi_epi16(y16, u), _mm_unpacklo_epi16(y16, u));
    const __m256i yv = _mm256_set_m128i(_mm_unpackhi_epi16(y16, v), _mm_unpacklo_epi16(y16, v));
    const __m256i r = _mm256_srai_epi32(_mm256_madd_epi16(yv, red), 13);
    const __m256i b = _mm256_srai_epi32(_mm256_madd_epi16(yu, blue), 13);
    const __m256i g = _mm256_srai_epi32(
        _mm256_sub_epi32(_mm256_madd_epi16(yu, green), _mm256_mullo_epi32(_mm256_cvtepi16_epi32(v), greenV)), 13);
    const __m256i bytes =
        _mm256_packus_epi16(_mm256_packs_epi32(r, g), _mm256_packs_epi32(b, _mm256_setzero_si256()));
    __m256i* at = reinterpret_cast<__m256i*>(out + x);
    const __m256i held = _mm256_and_si256(_mm256_loadu_si256(at), kept);
    _mm256_storeu_si256(at, _mm256_or_si256(held, _mm256_shuffle_epi8(bytes, shuffle)));
  }
  if (x < w) ConvertWordRow<R, G, B>(y + x, cb + x / 2, cr + x / 2, out + x, w - x);
}

template <int R, int G, int B>
__attribute__((target("avx2"))) void ConvertWordRowsAvx2(const th_ycbcr_buffer p, unsigned char* out, int outRow,
                                                           int w, int h) {
  for (int r = 0; r < h; ++r) {
    const unsigned char* y = p[0].data + static_cast<ptrdiff_t>(r) * p[0].stride;
    const unsigned char* cb = p[1].data + static_cast<ptrdiff_t>(r >> 1) * p[1].stride;
    const unsigned char* cr = p[2].data + static_cast<ptrdiff_t>(r >> 1) * p[2].stride;
    uint32_t* o = reinterpret_cast<uint32_t*>(out + static_cast<ptrdiff_t>(r) * outRow);
    ConvertWordRowAvx2<R, G, B>(y, cb, cr, o, w);
  }
}
#endif

template <int R, int G, int B>
void ConvertWordPairs(const th_ycbcr_buffer p, unsigned char* out, int outRow, int w, int h) {
#if defined(__x86_64__) && defined(__GNUC__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return ConvertWordRowsAvx2<R, G, B>(p, out, outRow, w, h);
#endif
  ConvertWordRows<R, G, B>(p, out, outRow, w, h);
}

template <class W>
struct SWordLayout {
  static const bool word = false;
};
template <int R, int G, int B>
struct SWordLayout<CRgbWriter<R, G, B, 4>> {
  static const bool word = true;
  static void Pairs(const th_ycbcr_buffer p, unsigned char* out, int outRow, int w, int h) {
    ConvertWordPairs<R, G, B>(p, out, outRow, w, h);
  }
};

template <class W, bool Word = SWordLayout<W>::word>
struct SPairs {
  static void Run(const th_ycbcr_buffer p, unsigned char* out, int outRow, int w, int h) {
    ConvertPairs<W>(p, out, outRow, w, h);
  }
};
template <class W>
struct SPairs<W, true> {
  static void Run(const th_ycbcr_buffer p, unsigned char* out, int outRow, int w, int h) {
    if (reinterpret_cast<uintptr_t>(out) % alignof(uint32_t) != 0) return ConvertPairs<W>(p, out, outRow, w, h);
    SWordLayout<W>::Pairs(p, out, outRow, w, h);
  }
};

template <class W>
void ConvertChroma(const th_ycbcr_buffer p, unsigned char* out, int outStride, int w, int h) {
  const int cw = p[1].width < p[2].width ? p[1].width : p[2].width;
  const int ch = p[1].height < p[2].height ? p[1].height : p[2].height;
  if (cw <= 0 || ch <= 0 || !p[1].data || !p[2].data) return;
  const int xdec = cw < w ? 1 : 0;
  const int ydec = ch < h ? 1 : 0;
  const int outRow = outStride * W::bpp;
  if (xdec && ydec && w % 2 == 0 && h % 2 == 0 && cw * 2 >= w && ch * 2 >= h) {
    SPairs<W>::Run(p, out, outRow, w, h);
    return;
  }
  for (int r = 0; r < h; r += 1 << ydec) {
    const unsigned char* y0 = p[0].data + static_cast<ptrdiff_t>(r) * p[0].stride;
    const unsigned char* y1 = ydec && r + 1 < h ? y0 + p[0].stride : nullptr;
    const int chromaRow = std::min(r >> ydec, ch - 1);
    const unsigned char* cb = p[1].data + static_cast<ptrdiff_t>(chromaRow) * p[1].stride;
    const unsigned char* cr = p[2].data + static_cast<ptrdiff_t>(chromaRow) * p[2].stride;
    unsigned char* o0 = out + static_cast<ptrdiff_t>(r) * outRow;
    unsigned char* o1 = o0 + outRow;
    for (int c = 0; c < w; c += 1 << xdec) {
      const int cc = std::min(c >> xdec, cw - 1);
      const typename W::Chroma k = W::Make(cb[cc], cr[cc]);
      W::Put(o0 + c * W::bpp, y0[c], k);
      const bool second = xdec && c + 1 < w;
      if (second) W::Put(o0 + (c + 1) * W::bpp, y0[c + 1], k);
      if (y1) {
        W::Put(o1 + c * W::bpp, y1[c], k);
        if (second) W::Put(o1 + (c + 1) * W::bpp, y1[c + 1], k);
      }
    }
  }
}

template <int First, int Bpp>
void ConvertGrey(const th_ycbcr_buffer p, unsigned char* out, int outStride, int w, int h) {
  for (int r = 0; r < h; ++r) {
    const unsigned char* y = p[0].data + static_cast<ptrdiff_t>(r) * p[0].stride;
    unsigned char* o = out + static_cast<ptrdiff_t>(r) * outStride * Bpp + First;
    for (int c = 0; c < w; ++c, o += Bpp) o[0] = o[1] = o[2] = y[c];
  }
}

}  // namespace

int TheoraBytesPerPixel(TheoraOutputMode mode) {
  switch (mode) {
    case TH_GREY: return 1;
    case TH_RGB: case TH_BGR: case TH_GREY3: case TH_YUV: return 3;
    case TH_RGBA: case TH_ARGB: case TH_BGRA: case TH_ABGR: case TH_GREY3A: case TH_AGREY3: case TH_YUVA:
    case TH_AYUV: return 4;
    default: return 0;
  }
}

void TheoraFillConversionTables() {
  for (int i = 0; i < 256; ++i) {
    g_Y[i] = static_cast<int32_t>((i - 16) * 9535.988);
    g_RV[i] = static_cast<int32_t>((i - 128) * 13074.932);
    g_GU[i] = static_cast<int32_t>((i - 128) * 3203.572);
    g_GV[i] = static_cast<int32_t>((i - 128) * 6660.596);
    g_BU[i] = static_cast<int32_t>((i - 128) * 16531.956);
  }
}

void TheoraConvertPicture(TheoraOutputMode mode, const th_ycbcr_buffer picture, unsigned char* out,
                          int outStride, int width, int height) {
  if (!picture || !out || !picture[0].data) return;
  const int w = std::min(width, picture[0].width);
  const int h = std::min(height, picture[0].height);
  if (w <= 0 || h <= 0 || outStride < w) return;
  switch (mode) {
    case TH_RGB: return ConvertChroma<CRgbWriter<0, 1, 2, 3>>(picture, out, outStride, w, h);
    case TH_RGBA: return ConvertChroma<CRgbWriter<0, 1, 2, 4>>(picture, out, outStride, w, h);
    case TH_ARGB: return ConvertChroma<CRgbWriter<1, 2, 3, 4>>(picture, out, outStride, w, h);
    case TH_BGR: return ConvertChroma<CRgbWriter<2, 1, 0, 3>>(picture, out, outStride, w, h);
    case TH_BGRA: return ConvertChroma<CRgbWriter<2, 1, 0, 4>>(picture, out, outStride, w, h);
    case TH_ABGR: return ConvertChroma<CRgbWriter<3, 2, 1, 4>>(picture, out, outStride, w, h);
    case TH_GREY:
      for (int r = 0; r < h; ++r) {
        std::memcpy(out + static_cast<ptrdiff_t>(r) * outStride,
                    picture[0].data + static_cast<ptrdiff_t>(r) * picture[0].stride, static_cast<size_t>(w));
      }
      return;
    case TH_GREY3: return ConvertGrey<0, 3>(picture, out, outStride, w, h);
    case TH_GREY3A: return ConvertGrey<0, 4>(picture, out, outStride, w, h);
    case TH_AGREY3: return ConvertGrey<1, 4>(picture, out, outStride, w, h);
    case TH_YUV: return ConvertChroma<CYuvWriter<0, 3>>(picture, out, outStride, w, h);
    case TH_YUVA: return ConvertChroma<CYuvWriter<0, 4>>(picture, out, outStride, w, h);
    case TH_AYUV: return ConvertChroma<CYuvWriter<1, 4>>(picture, out, outStride, w, h);
    default: return;
  }
}
