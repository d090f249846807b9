// Generation of the fixed-function vertex and fragment programs.
#include "platform/d3d9/FixedFunctionShader.h"

#include <cstdarg>
#include <cstdio>

#include "platform/d3d9/D3D9Conventions.h"

namespace zeld3d9 {

namespace {

// Builds GLSL 1.20 source as text by appending fragments chosen from the program key, so a state
// the key turns off leaves no code behind. The small helpers turn Direct3D codes into GLSL
// expressions, which the vertex and fragment generators splice into their main functions. Those
// expressions name GLSL variables such as eye, current, texel and a, so a generator has to declare
// each name before the text that uses it. The two programs meet through built-in varyings: front
// colours, gl_TexCoord indexed by stage, and a fog factor in gl_FogFragCoord. The generators touch
// no GL state, and the same key yields the same text.
const char* const kAttributeNames[kAttributeCount] = {
    "aPosition",  "aNormal",    "aColor0",    "aColor1",    "aTexCoord0",
    "aTexCoord1", "aTexCoord2", "aTexCoord3", "aTexCoord4", "aTexCoord5",
    "aTexCoord6", "aTexCoord7", "aPosition1", "aNormal1",   "aBlendWeight",
};

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  // vsnprintf cuts longer text off at 1023 characters without an error, so the long uniform block
  // is appended directly instead of passing through here.
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof(text), format, args);
  va_end(args);
  return text;
}

// The material colour of one lighting input, following its D3DMCS source (a vertex colour that
// the vertex lacks falls back to the material, as in Direct3D).
std::string MaterialSource(const SProgramKey& key, uint8_t source, int materialIndex) {
  if (source == D3DMCS_COLOR1 && key.hasColor0) return "aColor0";
  if (source == D3DMCS_COLOR2 && key.hasColor1) return "aColor1";
  // The index follows the calls in FixedVertexProgram: 0 diffuse, 1 ambient, 2 specular, 3
  // emissive. Whoever fills uMaterial must keep that order.
  return Format("uMaterial[%d]", materialIndex);
}

// Pads a coordinate set the way Direct3D feeds it to a texture transform: the component after
// the last one present is 1, the rest 0.
std::string PaddedCoordinate(int set, int size) {
  switch (size) {
    // An absent set has no attribute declared for it, so this constant must not name one.
    case 0: return "vec4(0.0, 0.0, 0.0, 1.0)";
    case 1: return Format("vec4(aTexCoord%d.x, 1.0, 0.0, 0.0)", set);
    // The 1 lands in z, which is why a Direct3D matrix for 2D coordinates keeps its translation in
    // the third row.
    case 2: return Format("vec4(aTexCoord%d.xy, 1.0, 0.0)", set);
    case 3: return Format("vec4(aTexCoord%d.xyz, 1.0)", set);
  }
  return Format("aTexCoord%d", set);
}

// Appends statements that read eye, so the caller must have declared it. They leave ambient,
// diffuse and specular behind for the colour formulas; the branch for vertices without normals
// declares the same three names.
void LightTerms(const SProgramKey& key, std::string* s) {
  *s += "  vec3 N = uNormalMatrix * aNormal;\n";
  if (key.normalizeNormals) *s += "  N = normalize(N);\n";
  *s += "  vec3 ambient = uGlobalAmbient.rgb;\n  vec3 diffuse = vec3(0.0);\n"
        "  vec3 specular = vec3(0.0);\n";
  *s += key.localViewer ? "  vec3 toEye = normalize(-eye.xyz);\n"
                        : "  vec3 toEye = vec3(0.0, 0.0, -1.0);\n";
  // The loop is unrolled while generating. Each light gets its own braces, so L, k, D and d can be
  // declared again. lightCount may be at most 8, the size of lightTypes and of the uniform arrays.
  for (int i = 0; i < key.lightCount; ++i) {
    *s += "  {\n    vec3 L; float k = 1.0;\n";
    // A directional light's uLightDirection is used as L unchanged, so it must point towards the
    // light. For the other types L comes from the position, and k is the attenuation: with factors
    // 1, 0.1, 0 and a distance of 10, den is 2 and k is 0.5; beyond the range in at.w it is 0.
    if (key.lightTypes[i] == D3DLIGHT_DIRECTIONAL) {
      *s += Format("    L = uLightDirection[%d].xyz;\n", i);
    } else {
      *s += Format(
          "    vec3 D = uLightPosition[%d].xyz - eye.xyz;\n    float d = length(D);\n"
          "    L = d > 0.0 ? D / d : vec3(0.0, 0.0, -1.0);\n"
          "    vec4 at = uLightAtten[%d];\n    float den = at.x + at.y * d + at.z * d * d;\n"
          "    k = d > at.w ? 0.0 : (den > 0.0 ? 1.0 / den : 1.0);\n",
          i, i);
      // Here uLightDirection points the way the light shines, opposite to the directional case,
      // since it is compared with -L. The division is reached when sp.y < rho <= sp.x, so its
      // divisor is positive. With cosines 0.9 and 0.7, falloff 1 and rho 0.8, k is halved.
      if (key.lightTypes[i] == D3DLIGHT_SPOT) {
        // uLightSpot: cos(theta / 2), cos(phi / 2), falloff.
        *s += Format(
            "    vec4 sp = uLightSpot[%d];\n    float rho = dot(-L, uLightDirection[%d].xyz);\n"
            "    if (rho <= sp.y) k = 0.0;\n"
            "    else if (rho <= sp.x) k *= pow(max((rho - sp.y) / (sp.x - sp.y), 0.0), sp.z);\n",
            i, i);
      }
    }
    *s += Format(
        "    float NdotL = max(dot(N, L), 0.0);\n    ambient += uLightAmbient[%d].rgb * k;\n"
        "    diffuse += uLightDiffuse[%d].rgb * NdotL * k;\n",
        i, i);
    // The highlight uses the half vector between L and toEye. Testing NdotL keeps it off surfaces
    // turned away from the light.
    if (key.specular) {
      *s += Format(
          "    if (NdotL > 0.0) specular += uLightSpecular[%d].rgb * k *\n"
          "        pow(max(dot(N, normalize(L + toEye)), 0.0), uPower);\n",
          i);
    }
    *s += "  }\n";
  }
}

const char* TextureArgument(uint8_t arg) {
  // The mask strips the modifier bits, which Argument applies afterwards. D3DTA_DIFFUSE takes the
  // return after the switch.
  switch (arg & D3DTA_SELECTMASK) {
    case D3DTA_CURRENT: return "current";
    case D3DTA_TEXTURE: return "texel";
    case D3DTA_TFACTOR: return "uTFactor";
    case D3DTA_SPECULAR: return "specular";
  }
  return "diffuse";
}

std::string Argument(uint8_t arg) {
  std::string v = TextureArgument(arg);
  // Replication comes before the complement: a texture argument with both flags becomes (vec4(1.0)
  // - texel.aaaa). The parentheses let the caller's .rgb or .a apply to the whole difference.
  if (arg & D3DTA_ALPHAREPLICATE) v = v + ".aaaa";
  if (arg & D3DTA_COMPLEMENT) v = "(vec4(1.0) - " + v + ")";
  return v;
}

// One operation over two arguments a and b (already swizzled to .rgb or .a).
std::string Operation(uint8_t op, const std::string& a, const std::string& b) {
  // The result has no outer parentheses, which suits callers that assign it directly; embedding it
  // in a larger expression would need them.
  switch (op) {
    case D3DTOP_SELECTARG1: return a;
    case D3DTOP_SELECTARG2: return b;
    case D3DTOP_MODULATE: return a + " * " + b;
    case D3DTOP_MODULATE2X: return "2.0 * " + a + " * " + b;
    case D3DTOP_MODULATE4X: return "4.0 * " + a + " * " + b;
    case D3DTOP_ADD: return a + " + " + b;
    case D3DTOP_ADDSIGNED: return a + " + " + b + " - 0.5";
    case D3DTOP_ADDSIGNED2X: return "2.0 * (" + a + " + " + b + " - 0.5)";
    case D3DTOP_SUBTRACT: return a + " - " + b;
    // Two inputs of 0.5 give 0.75; inputs within 0..1 cannot exceed 1.
    case D3DTOP_ADDSMOOTH: return a + " + " + b + " - " + a + " * " + b;
    // mix returns its first operand at factor 0, so b comes first and alpha weights a.
    case D3DTOP_BLENDDIFFUSEALPHA: return "mix(" + b + ", " + a + ", diffuse.a)";
    case D3DTOP_BLENDTEXTUREALPHA: return "mix(" + b + ", " + a + ", texel.a)";
    case D3DTOP_BLENDFACTORALPHA: return "mix(" + b + ", " + a + ", uTFactor.a)";
    // The first argument is taken as already multiplied by its alpha, so it is added unscaled.
    case D3DTOP_BLENDTEXTUREALPHAPM: return a + " + " + b + " * (1.0 - texel.a)";
    case D3DTOP_BLENDCURRENTALPHA: return "mix(" + b + ", " + a + ", current.a)";
  }
  return a;
}

bool ArgumentIsTexture(uint8_t arg) { return (arg & D3DTA_SELECTMASK) == D3DTA_TEXTURE; }

// Whether one operation over two arguments reads the stage's texture.
bool OperationReadsTexture(uint8_t op, uint8_t arg1, uint8_t arg2) {
  if (op == D3DTOP_DISABLE) return false;
  // These two use texel.a in their formula, whatever their arguments are.
  if (op == D3DTOP_BLENDTEXTUREALPHA || op == D3DTOP_BLENDTEXTUREALPHAPM) return true;
  // An argument the operation ignores does not count: SELECTARG1 with a texture in arg2 reads no
  // texture.
  return (op != D3DTOP_SELECTARG2 && ArgumentIsTexture(arg1)) ||
         (op != D3DTOP_SELECTARG1 && ArgumentIsTexture(arg2));
}

const char* Comparison(uint8_t func) {
  // The text compares a local named a, which FragmentProgram declares just before using it, with
  // uAlphaRef.
  switch (func) {
    case D3DCMP_NEVER: return "false";
    case D3DCMP_LESS: return "a < uAlphaRef";
    case D3DCMP_EQUAL: return "a == uAlphaRef";
    case D3DCMP_LESSEQUAL: return "a <= uAlphaRef";
    case D3DCMP_GREATER: return "a > uAlphaRef";
    case D3DCMP_NOTEQUAL: return "a != uAlphaRef";
    case D3DCMP_GREATEREQUAL: return "a >= uAlphaRef";
  }
  return "true";
}

}  // namespace

// These numbers index kAttributeNames, so both must change together: TEXCOORD 3 gives 7, which is
// aTexCoord3. POSITION and POSITIONT share location 0, letting one attribute serve both kinds of
// vertex.
int AttributeLocation(BYTE usage, BYTE index) {
  switch (usage) {
    case D3DDECLUSAGE_POSITION: return index == 0 ? 0 : index == 1 ? 12 : -1;
    case D3DDECLUSAGE_POSITIONT: return index == 0 ? 0 : -1;
    case D3DDECLUSAGE_NORMAL: return index == 0 ? 1 : index == 1 ? 13 : -1;
    case D3DDECLUSAGE_COLOR: return index <= 1 ? 2 + index : -1;
    case D3DDECLUSAGE_TEXCOORD: return index < 8 ? 4 + index : -1;
    case D3DDECLUSAGE_BLENDWEIGHT: return index == 0 ? 14 : -1;
  }
  return -1;
}

const char* AttributeName(int location) {
  // The range check turns the -1 of an unmapped element into an empty name.
  return location >= 0 && location < kAttributeCount ? kAttributeNames[location] : "";
}

std::string FixedVertexProgram(const SProgramKey& key) {
  std::string s = "#version 120\n";
  s += "attribute vec4 aPosition;\nattribute vec3 aNormal;\nattribute vec4 aColor0;\n"
       "attribute vec4 aColor1;\n";
  for (int i = 0; i < 8; ++i) {
    if (key.texCoordSize[i]) s += Format("attribute vec4 aTexCoord%d;\n", i);
  }
  s += "uniform mat4 uWorldView;\nuniform mat4 uProjection;\nuniform mat3 uNormalMatrix;\n"
       "uniform vec4 uPixel;\nuniform vec4 uViewport;\nuniform vec4 uMaterial[4];\n"
       "uniform float uPower;\nuniform vec4 uGlobalAmbient;\nuniform vec4 uLightDiffuse[8];\n"
       "uniform vec4 uLightSpecular[8];\nuniform vec4 uLightAmbient[8];\n"
       "uniform vec4 uLightPosition[8];\nuniform vec4 uLightDirection[8];\n"
       "uniform vec4 uLightAtten[8];\nuniform vec4 uLightSpot[8];\nuniform mat4 uTexMatrix[8];\n"
       "uniform vec4 uFogParams;\n";
  s += "void main() {\n";
  if (key.pretransformed) {
    // A pre-transformed position carries the reciprocal of w: 0.25 gives w = 4. Zero is replaced
    // by 1 to avoid the division.
    s += "  vec4 p = aPosition;\n  float w = p.w != 0.0 ? 1.0 / p.w : 1.0;\n";
    s += std::string("  gl_Position = ") + kGlslClipFromScreen + ";\n";
    // Screen-space vertices have no eye position; the depth alone is kept, for the fog formulas.
    s += "  vec4 eye = vec4(0.0, 0.0, p.z, 1.0);\n";
  } else {
    s += "  vec4 eye = uWorldView * vec4(aPosition.xyz, 1.0);\n  vec4 p = uProjection * eye;\n";
    s += std::string("  gl_Position = ") + kGlslClipFromD3D + ";\n";
  }
  std::string vertexDiffuse = key.hasColor0 ? "aColor0" : "vec4(1.0)";
  std::string vertexSpecular = key.hasColor1 ? "aColor1" : "vec4(0.0)";
  // Pre-transformed vertices keep their own colours even when the key has lighting on.
  if (key.lighting && !key.pretransformed) {
    if (key.hasNormal) {
      LightTerms(key, &s);
    } else {
      s += "  vec3 ambient = uGlobalAmbient.rgb;\n  vec3 diffuse = vec3(0.0);\n"
           "  vec3 specular = vec3(0.0);\n";
    }
    std::string md = MaterialSource(key, key.diffuseSource, 0);
    std::string ma = MaterialSource(key, key.ambientSource, 1);
    std::string ms = MaterialSource(key, key.specularSource, 2);
    std::string me = MaterialSource(key, key.emissiveSource, 3);
    // Lights affect rgb alone; alpha is that of the diffuse source.
    s += "  gl_FrontColor = clamp(vec4(" + me + ".rgb + " + ma + ".rgb * ambient + " + md +
         ".rgb * diffuse, " + md + ".a), 0.0, 1.0);\n";
    s += "  gl_FrontSecondaryColor = clamp(vec4(" + ms + ".rgb * specular, " + ms +
         ".a), 0.0, 1.0);\n";
  } else {
    s += "  gl_FrontColor = " + vertexDiffuse + ";\n";
    s += "  gl_FrontSecondaryColor = " + vertexSpecular + ";\n";
  }
  for (int i = 0; i < 8; ++i) {
    const SStageKey& stage = key.stages[i];
    if (!stage.texture) continue;
    // The output index is the stage and the input index is the coordinate set, so several stages
    // can share one set.
    std::string coordinate = PaddedCoordinate(stage.coordIndex, key.texCoordSize[stage.coordIndex]);
    if (stage.transformCount && !key.pretransformed) {
      s += Format("  gl_TexCoord[%d] = uTexMatrix[%d] * %s;\n", i, i, coordinate.c_str());
    } else {
      s += Format("  gl_TexCoord[%d] = %s;\n", i, coordinate.c_str());
    }
  }
  if (key.fog) {
    // uFogParams: start, end, density. The distance is the eye-space depth.
    if (key.fogFromSpecular) {
      // This reads the secondary colour back, so the colours must be written earlier in main.
      s += "  gl_FogFragCoord = gl_FrontSecondaryColor.a;\n";
    } else if (key.fogMode == D3DFOG_LINEAR) {
      // The factor is 1 for no fog and 0 for full fog: start 10, end 50 and depth 20 give 0.75.
      // Values outside 0..1 are clamped in the fragment program.
      s += "  gl_FogFragCoord = (uFogParams.y - eye.z) / (uFogParams.y - uFogParams.x);\n";
    } else if (key.fogMode == D3DFOG_EXP) {
      s += "  gl_FogFragCoord = exp(-uFogParams.z * eye.z);\n";
    } else {
      s += "  gl_FogFragCoord = exp(-(uFogParams.z * eye.z) * (uFogParams.z * eye.z));\n";
    }
  }
  s += "}\n";
  return s;
}

std::string FragmentProgram(const SProgramKey& key) {
  std::string s = "#version 120\n";
  s += "uniform vec4 uTFactor;\nuniform float uAlphaRef;\nuniform vec4 uFogColor;\n";
  for (int i = 0; i < 8; ++i) {
    if (key.stages[i].texture) s += Format("uniform sampler2D uSampler%d;\n", i);
  }
  s += "void main() {\n  vec4 diffuse = gl_Color;\n  vec4 specular = gl_SecondaryColor;\n"
       "  vec4 current = diffuse;\n  vec4 texel = vec4(1.0);\n";
  for (int i = 0; i < 8; ++i) {
    const SStageKey& st = key.stages[i];
    // The first disabled stage ends the chain, even if later ones are set. A zero-filled stage
    // does not count as disabled, because D3DTOP_DISABLE is 1; whoever builds a key must write it
    // explicitly.
    if (st.colorOp == D3DTOP_DISABLE) break;
    // A stage that reads a texture it does not have ends the chain (see D3D9Conventions.h).
    if (!st.texture && (OperationReadsTexture(st.colorOp, st.colorArg1, st.colorArg2) ||
                        OperationReadsTexture(st.alphaOp, st.alphaArg1, st.alphaArg2))) {
      break;
    }
    // The braces let every stage declare c and a, and keep them apart from the a of the alpha
    // test.
    s += "  {\n";
    if (st.texture) s += Format("    texel = texture2D(uSampler%d, gl_TexCoord[%d].xy);\n", i, i);
    std::string color = Operation(st.colorOp, Argument(st.colorArg1) + ".rgb",
                                  Argument(st.colorArg2) + ".rgb");
    std::string alpha = st.alphaOp == D3DTOP_DISABLE
                            ? std::string("current.a")
                            : Operation(st.alphaOp, Argument(st.alphaArg1) + ".a",
                                        Argument(st.alphaArg2) + ".a");
    // Both results are computed from the old current before it is replaced. The clamp then limits
    // what the next stage sees: MODULATE2X of 0.8 and 0.8 gives 1.28, stored as 1.
    s += "    vec3 c = " + color + ";\n    float a = " + alpha + ";\n";
    s += "    current = clamp(vec4(c, a), 0.0, 1.0);\n  }\n";
  }
  // Added after the whole chain but before fog, so highlights are fogged too. Neither step changes
  // alpha, and the alpha test sees the chain's result.
  if (key.specular) s += "  current.rgb = clamp(current.rgb + specular.rgb, 0.0, 1.0);\n";
  if (key.fog) {
    s += "  current.rgb = mix(uFogColor.rgb, current.rgb, clamp(gl_FogFragCoord, 0.0, 1.0));\n";
  }
  if (key.alphaFunc) {
    // Direct3D compares the alpha as an 8-bit value with the reference 0..255.
    s += "  float a = floor(current.a * 255.0 + 0.5);\n";
    s += std::string("  if (!(") + Comparison(key.alphaFunc) + ")) discard;\n";
  }
  s += "  gl_FragColor = current;\n}\n";
  return s;
}

}  // namespace zeld3d9
