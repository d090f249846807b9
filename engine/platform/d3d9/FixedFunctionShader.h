// GLSL 1.20 programs that stand in for Direct3D 9's fixed-function pipeline: a vertex program
// for transform, lighting (material, global ambient, point, spot and directional lights by
// Direct3D's lighting equations), texture-coordinate transforms and fog factors; a fragment
// program for the texture-stage combiner chain, specular add, fog and the alpha test. Each
// program is generated for one key of the states it depends on; the numbers (matrices, colours,
// lights, factors) are uniforms. A version 1.x vertex shader replaces the vertex program.
#pragma once

#include <cstdint>
#include <string>

#include "platform/d3d9/D3D9Types.h"
#include "platform/d3d9/ShaderTokens.h"

namespace zeld3d9 {

// Generic attribute location of a vertex element's usage and index (-1: none).
int AttributeLocation(BYTE usage, BYTE usageIndex);
constexpr int kAttributeCount = 15;
// The GLSL name bound to a location.
const char* AttributeName(int location);

struct SStageKey {
  uint8_t colorOp, colorArg1, colorArg2, alphaOp, alphaArg1, alphaArg2;
  uint8_t texture;         // a texture is bound
  uint8_t coordIndex;      // which vertex coordinate set feeds it
  uint8_t transformCount;  // D3DTTFF count, 0 for none
};

// Everything a generated program depends on. Zero-filled before use so that it compares and
// hashes as bytes.
struct SProgramKey {
  uint8_t vertexShader;  // a version 1.x shader replaces the fixed vertex program
  uint8_t pretransformed, hasNormal, hasColor0, hasColor1;
  uint8_t texCoordSize[8];  // components of each coordinate set in the vertex, 0 when absent
  uint8_t lighting, lightCount, lightTypes[8];
  uint8_t normalizeNormals, localViewer, specular;
  uint8_t diffuseSource, ambientSource, specularSource, emissiveSource;
  uint8_t fogMode;          // D3DFOG_* used (table mode first, then vertex mode), when fog is on
  uint8_t fogFromSpecular;  // fog on with neither mode: the factor is the specular alpha
  uint8_t fog;
  SStageKey stages[8];
  uint8_t alphaFunc;  // D3DCMP_* of the alpha test, 0 when off
};

std::string FixedVertexProgram(const SProgramKey& key);
std::string FragmentProgram(const SProgramKey& key);
// Translates a version 1.x vertex shader; false with a reason for what it cannot express.
bool TranslateVertexShader(const SVertexProgram& program, std::string* glsl, std::string* error);

}  // namespace zeld3d9
