// The pixel layouts a Theora clip converts its decoded Y'CbCr pictures into, and the
// conversion itself: integer only, from five tables of 256 entries with 13 fraction bits that
// the decoding manager fills when it is made. "Kept" bytes of a layout are never written and
// keep the 255 a frame buffer starts with.
#pragma once

#include <theora/codec.h>

enum TheoraOutputMode {
  TH_UNDEFINED = 0,
  TH_RGB = 1,    // R, G, B
  TH_RGBA = 2,   // R, G, B, kept
  TH_ARGB = 3,   // kept, R, G, B
  TH_BGR = 4,    // B, G, R
  TH_BGRA = 5,   // B, G, R, kept: a 32-bit ARGB word with alpha 255 on this machine
  TH_ABGR = 6,   // kept, B, G, R
  TH_GREY = 7,   // Y
  TH_GREY3 = 8,  // Y, Y, Y
  TH_GREY3A = 9,
  TH_AGREY3 = 10,
  TH_YUV = 11,   // Y, Cb, Cr unchanged
  TH_YUVA = 12,
  TH_AYUV = 13,
};

// Bytes a pixel takes in the layout; 0 for no layout (and for values outside the list).
int TheoraBytesPerPixel(TheoraOutputMode mode);

// Fills the five tables (the same values every time).
void TheoraFillConversionTables();

// Converts the picture into `out`, whose rows are `outStride` pixels apart, for the columns
// below `width` and the rows below `height` that the picture's luma plane holds. Chroma planes
// half the luma size both ways (4:2:0) are read in row and column pairs; others (4:2:2, 4:4:4)
// are read by their own sizes. Nothing is written for mode 0.
void TheoraConvertPicture(TheoraOutputMode mode, const th_ycbcr_buffer picture, unsigned char* out,
                          int outStride, int width, int height);
