// Where Direct3D 9 and OpenGL disagree, and how this layer bridges each difference. Everything
// that depends on one of these choices reads it from here.
//
// - Back buffer rows: the back buffer is a framebuffer object whose first row in memory is the
//   top row of the picture, as in Direct3D; the read-back copies rows as they are and Present
//   flips while blitting to the window. GL's y axis therefore runs down the picture.
//   A frame drawn straight into the window (whose rows run up) is drawn with GL's clip origin at
//   the upper left, which turns the picture over as a whole after the same programs, with the
//   same winding and the same rule for pixels on an edge; viewports and scissor rectangles
//   (which the clip origin leaves as they are) are turned over with GlRectY, and the read-back
//   turns the rows over.
// - Pixel centres: Direct3D 9 puts the centre of pixel (i, j) at (i, j) in screen space, OpenGL
//   at (i + 0.5, j + 0.5). A Direct3D screen position (x, y) is drawn at GL window position
//   (x + 0.5, y + 0.5), so a quad from (x - 0.5, y - 0.5) covers the same pixels in both.
// - Clip space: Direct3D's depth runs 0..w, GL's -w..w; Direct3D's y points up the picture and
//   GL's (see the first point) down it. The vertex programs end with kGlslClipFromD3D.
// - Winding: with y flipped, a triangle that Direct3D sees clockwise is counter-clockwise to GL.
// - Matrices: Direct3D's are row-major with row vectors (p' = p * M). Uploaded to GLSL as they are
//   (no transposition), GLSL's M * p computes exactly p * M.
// - D3DCOLOR: 0xAARRGGBB, so the bytes in memory are B, G, R, A; vertex colours are fetched with
//   GL_BGRA ordering, which gives r, g, b, a.
// - Textures (when bound): texel rows are uploaded top row first, so v = 0 is the top in both;
//   texel centres are at (i + 0.5) / size in both, so texture coordinates need no offset.
// - A stage whose operation reads D3DTA_TEXTURE while no texture is bound to it ends the chain
//   as D3DTOP_DISABLE would: the colour so far (the diffuse colour at stage 0) is the result.
//   This is why the engine binds a white texture to an empty stage below a textured one.
#pragma once

#include "platform/d3d9/D3D9Types.h"

namespace zeld3d9 {

// GLSL: turns a Direct3D clip-space position `p` into GL's. uPixel is (1 / viewport width,
// 1 / viewport height): half a pixel in normalised device units.
constexpr const char* kGlslClipFromD3D =
    "vec4(p.x + p.w * uPixel.x, -p.y + p.w * uPixel.y, 2.0 * p.z - p.w, p.w)";

// GLSL: a pre-transformed (XYZRHW) position `p` in render-target pixels to GL clip space.
// uViewport is (x, y, 2 / width, 2 / height) of the viewport.
constexpr const char* kGlslClipFromScreen =
    "vec4(((p.xy - uViewport.xy + 0.5) * uViewport.zw - 1.0) * w, (2.0 * p.z - 1.0) * w, w)";

// Whether GL's front face is its clockwise one for a Direct3D cull mode (GL culls its back face).
inline bool GlFrontIsClockwise(DWORD d3dCull) { return d3dCull == D3DCULL_CW; }

// The GL y of a rectangle whose top row is `top`, `height` rows high, in a target of
// `targetHeight` rows whose rows run down the picture (the framebuffer object) or up it (the
// window).
inline int GlRectY(int top, int height, int targetHeight, bool rowsDown) {
  return rowsDown ? top : targetHeight - top - height;
}

inline void UnpackColor(D3DCOLOR c, float out[4]) {
  out[0] = float((c >> 16) & 0xFF) / 255.0f;
  out[1] = float((c >> 8) & 0xFF) / 255.0f;
  out[2] = float(c & 0xFF) / 255.0f;
  out[3] = float((c >> 24) & 0xFF) / 255.0f;
}

}  // namespace zeld3d9
