// Reads the text description that zelmodel turns into a model file. One statement a line,
// words separated by blanks; blank lines and lines starting with '#' are skipped.
//
//   kind ZELM | ZELT | ZELP        first statement, once
//   model NAME                     starts a model; NAME is the rest of the line (UTF-8)
//   transform m00 m01 ... m33      16 numbers, row by row; translation in the fourth row
//   box MINX MINY MINZ MAXX MAXY MAXZ   default: the box around the positions
// ZELM (meshes, a triangle list: three vertices a triangle, in order):
//   vertex X Y Z NX NY NZ U V
//   submesh                        starts a sub-mesh; the vertices after it belong to it.
//                                  A model either puts every vertex in sub-meshes or has none
//                                  (then the engine draws it as one untextured sub-mesh).
//   diffuse R G B A | ambient R G B A | specular R G B A | power P
//   flags WORD...                  numbers (0x.. allowed) or smooth, noclamp, diffusealpha
//   texture NAME                   the rest of the line
//   alphatexture N                 not 0: the texture's alpha is used
// ZELT (points and triangles of point indices, counted from 0 in each model):
//   point X Y Z
//   triangle A B C                 decimal point indices
// Every kind:
//   quad LEFT TOP RIGHT BOTTOM Z [U0 V0 U1 V1]   a rectangle in the plane at Z, facing -Z:
//       ZELM: two triangles (clockwise seen from -Z when TOP is above BOTTOM), normal
//       (0, 0, -1), texture corner (U0, V0) at LEFT/TOP and (U1, V1) at RIGHT/BOTTOM
//       (default 0 0 1 1); ZELT: four points and two triangles; ZELP: four points.
// A sub-mesh's defaults: diffuse and ambient 1 1 1 1, specular 0 0 0 1, power 0, no flags,
// no texture.
#pragma once

#include <string>

#include "ModelDescription.h"

namespace zelmodelfile {

class CModelTextReader {
 public:
  // Fills `file` from `text`. False with "SOURCE:LINE: reason" in `error` for the first
  // statement that is not understood, or for a sub-mesh whose vertices are not whole
  // triangles; `file` is then incomplete. It does not judge the models as a whole
  // (CModelFileWriter::Check does).
  static bool Parse(const std::string& text, const std::string& sourceName, SModelFile& file,
                    std::string& error);
};

}  // namespace zelmodelfile
