// Translation of version 1.x vertex shaders into GLSL 1.20 vertex programs. Inputs are the
// generic attributes of their dcl usage (the same locations the fixed pipeline uses), constants
// the uniform array c, outputs GL's built-in varyings; the position goes through the same
// Direct3D-to-GL clip conversion as the fixed pipeline. Relative addressing (a0) is refused.
#include "platform/d3d9/FixedFunctionShader.h"

#include <cstdio>
#include <map>

#include "platform/d3d9/D3D9Conventions.h"

namespace zeld3d9 {

namespace {

// Turns a decoded vertex program into GLSL text in one walk over its instructions. Run records dcl
// and def in two maps and has Instruction append a line of GLSL to the body for the others;
// Instruction gets its operands from Source and Matrix, which rest on Register for the names.
// Register consults the maps while the body is being built, so a dcl or def must precede the
// instructions that use it. The declarations are written after the walk, when the maps are
// complete, and the body is placed behind them.
class CTranslator {
 public:
  explicit CTranslator(const SVertexProgram& program) : m_program(program) {}

  bool Run(std::string* glsl, std::string* error) {
    std::string body;
    for (const SShaderInstruction& ins : m_program.code) {
      if (ins.opcode == kOpDcl) {
        if (ins.dst.type != kRegInput) continue;
        int location = AttributeLocation(ins.usage, ins.usageIndex);
        if (location < 0) return Fail(error, "an input usage without attribute");
        m_inputs[ins.dst.index] = location;
        continue;
      }
      if (ins.opcode == kOpDef) {
        // A defined constant becomes a local of main, so def c5 yields d5 and the shader ignores
        // whatever the uniform c[5] holds. A later def of the same register replaces the earlier
        // one.
        m_defs[ins.dst.index] = ins;
        continue;
      }
      std::string line;
      if (!Instruction(ins, &line, error)) return false;
      body += line;
    }
    std::string s = "#version 120\nuniform vec4 c[256];\nuniform vec4 uPixel;\n";
    for (const auto& input : m_inputs) {
      s += std::string("attribute vec4 ") + AttributeName(input.second) + ";\n";
    }
    s += "void main() {\n";
    // The count must match the limit in Register. GLSL locals start undefined, hence the zeros.
    for (int i = 0; i < 12; ++i) s += "  vec4 r" + std::to_string(i) + " = vec4(0.0);\n";
    for (const auto& def : m_defs) {
      const float* v = def.second.values;
      s += "  vec4 d" + std::to_string(def.first) + " = vec4(" + Number(v[0]) + ", " +
           Number(v[1]) + ", " + Number(v[2]) + ", " + Number(v[3]) + ");\n";
    }
    // Outputs are copied to the varyings whether or not the shader wrote them, so each needs a
    // default.
    s += "  vec4 oPos = vec4(0.0, 0.0, 0.0, 1.0);\n  vec4 oFog = vec4(1.0);\n"
         "  vec4 oD0 = vec4(1.0);\n  vec4 oD1 = vec4(0.0);\n";
    for (int i = 0; i < 8; ++i) {
      s += "  vec4 oT" + std::to_string(i) + " = vec4(0.0, 0.0, 0.0, 1.0);\n";
    }
    s += body;
    s += std::string("  vec4 p = oPos;\n  gl_Position = ") + kGlslClipFromD3D + ";\n";
    s += "  gl_FrontColor = clamp(oD0, 0.0, 1.0);\n"
         "  gl_FrontSecondaryColor = clamp(oD1, 0.0, 1.0);\n  gl_FogFragCoord = oFog.x;\n";
    for (int i = 0; i < 8; ++i) {
      s += "  gl_TexCoord[" + std::to_string(i) + "] = oT" + std::to_string(i) + ";\n";
    }
    s += "}\n";
    *glsl = s;
    return true;
  }

 private:
  static bool Fail(std::string* error, const std::string& why) {
    *error = why;
    return false;
  }

  // Nine significant digits bring a float back exactly. "%.9g" prints 1.0 as "1", which GLSL reads
  // as an integer, so ".0" is added; "0.5" and "1e+10" stay as they are.
  static std::string Number(float v) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.9g", double(v));
    std::string s = text;
    if (s.find_first_of(".eEni") == std::string::npos) s += ".0";
    return s;
  }

  // The register itself, `offset` registers further on (for the matrix instructions).
  bool Register(const SShaderParam& p, int offset, std::string* out, std::string* error) const {
    int index = p.index + offset;
    switch (p.type) {
      case kRegTemp:
        if (index >= 12) return Fail(error, "temporary register out of range");
        *out = "r" + std::to_string(index);
        return true;
      case kRegInput: {
        auto found = m_inputs.find(uint16_t(index));
        if (found == m_inputs.end()) return Fail(error, "input register without dcl");
        *out = AttributeName(found->second);
        return true;
      }
      case kRegConst:
        // The range check runs on the index after the offset, so m4x4 starting at c253 fails on
        // its fourth row.
        if (index >= 256) return Fail(error, "constant register out of range");
        *out = m_defs.count(uint16_t(index)) ? "d" + std::to_string(index)
                                             : "c[" + std::to_string(index) + "]";
        return true;
      case kRegRastOut:
        if (index == kRastPosition) *out = "oPos";
        else if (index == kRastFog) *out = "oFog";
        else return Fail(error, "point size output");
        return true;
      case kRegAttrOut:
        if (index > 1) return Fail(error, "colour output out of range");
        *out = "oD" + std::to_string(index);
        return true;
      case kRegTexCrdOut:
        if (index > 7) return Fail(error, "texture coordinate output out of range");
        *out = "oT" + std::to_string(index);
        return true;
    }
    return Fail(error, "address register");
  }

  bool Source(const SShaderParam& p, int offset, std::string* out, std::string* error) const {
    std::string reg;
    if (!Register(p, offset, &reg, error)) return false;
    // 0xE4 is the identity .xyzw and needs no suffix. Two bits select each component, lowest
    // first: 0x1B gives ".wzyx".
    if (p.swizzle != 0xE4) {
      reg += '.';
      for (int i = 0; i < 4; ++i) reg += "xyzw"[(p.swizzle >> (2 * i)) & 3];
    }
    *out = p.negate ? "(-" + reg + ")" : reg;
    return true;
  }

  // Four dot products of a source with consecutive registers: the matrix instructions.
  bool Matrix(const SShaderInstruction& ins, int rows, const char* part, std::string* out,
              std::string* error) const {
    std::string v, parts[4];
    if (!Source(ins.src[0], 0, &v, error)) return false;
    for (int i = 0; i < 4; ++i) {
      // Rows past the count only fill up the vec4; Instruction masks them out through `natural`.
      if (i >= rows) {
        parts[i] = "0.0";
        continue;
      }
      std::string m;
      // Looking up each row separately lets def constants and uniforms mix within one matrix.
      if (!Source(ins.src[1], i, &m, error)) return false;
      parts[i] = "dot((" + v + ")" + part + ", (" + m + ")" + part + ")";
    }
    *out = "vec4(" + parts[0] + ", " + parts[1] + ", " + parts[2] + ", " + parts[3] + ")";
    return true;
  }

  bool Instruction(const SShaderInstruction& ins, std::string* line, std::string* error) const {
    std::string s[3];
    for (int i = 0; i < ins.sourceCount; ++i) {
      if (!Source(ins.src[i], 0, &s[i], error)) return false;
    }
    std::string e;
    // The components the instruction produces; it narrows the write mask, so m4x3 with a full mask
    // writes only .xyz.
    uint8_t natural = 0xF;
    switch (ins.opcode) {
      case kOpNop: return true;
      case kOpMov: e = s[0]; break;
      case kOpAdd: e = s[0] + " + " + s[1]; break;
      case kOpSub: e = s[0] + " - " + s[1]; break;
      case kOpMul: e = s[0] + " * " + s[1]; break;
      case kOpMad: e = s[0] + " * " + s[1] + " + " + s[2]; break;
      case kOpDp3: e = "vec4(dot((" + s[0] + ").xyz, (" + s[1] + ").xyz))"; break;
      case kOpDp4: e = "vec4(dot(" + s[0] + ", " + s[1] + "))"; break;
      case kOpMin: e = "min(" + s[0] + ", " + s[1] + ")"; break;
      case kOpMax: e = "max(" + s[0] + ", " + s[1] + ")"; break;
      // lessThan yields a bvec4, which the vec4 constructor turns into 1.0 or 0.0 per component.
      case kOpSlt: e = "vec4(lessThan(" + s[0] + ", " + s[1] + "))"; break;
      case kOpSge: e = "vec4(greaterThanEqual(" + s[0] + ", " + s[1] + "))"; break;
      // The scalar instructions read the last component of the swizzled source, which is the
      // replicated one when a single component is named.
      case kOpRcp: e = "vec4(1.0 / (" + s[0] + ").w)"; break;
      // inversesqrt is undefined for negative input, hence abs.
      case kOpRsq: e = "vec4(inversesqrt(abs((" + s[0] + ").w)))"; break;
      case kOpExpp:
        // For w = 2.5 this gives 4.0, 0.5, about 5.657 and 1.0.
        e = "vec4(exp2(floor((" + s[0] + ").w)), fract((" + s[0] + ").w), exp2((" + s[0] +
            ").w), 1.0)";
        break;
      case kOpFrc: e = "fract(" + s[0] + ")"; break;
      case kOpLit:
        // x = 0.5, y = 0.5, w = 2 gives (1, 0.5, 0.25, 1); with x at or below 0 the middle two are
        // 0.
        e = "vec4(1.0, max((" + s[0] + ").x, 0.0), (" + s[0] + ").x > 0.0 ? pow(max((" + s[0] +
            ").y, 0.0), clamp((" + s[0] + ").w, -128.0, 128.0)) : 0.0, 1.0)";
        break;
      case kOpDst:
        // With d*d in y and z of the first source and 1/d in y and w of the second, the result is
        // (1, d, d*d, 1/d).
        e = "vec4(1.0, (" + s[0] + ").y * (" + s[1] + ").y, (" + s[0] + ").z, (" + s[1] + ").w)";
        break;
      case kOpM4x4: if (!Matrix(ins, 4, "", &e, error)) return false; break;
      case kOpM4x3: if (!Matrix(ins, 3, "", &e, error)) return false; natural = 7; break;
      case kOpM3x4: if (!Matrix(ins, 4, ".xyz", &e, error)) return false; break;
      case kOpM3x3: if (!Matrix(ins, 3, ".xyz", &e, error)) return false; natural = 7; break;
      default: return Fail(error, "an instruction without translation");
    }
    std::string dst;
    if (!Register(ins.dst, 0, &dst, error)) return false;
    uint8_t mask = ins.dst.mask & natural;
    std::string m;
    for (int i = 0; i < 4; ++i) {
      if (mask & (1 << i)) m += "xyzw"[i];
    }
    // An empty mask, as for m4x3 writing only .w, would leave a bare "." that GLSL rejects.
    // Otherwise the parentheses apply the mask to the whole expression: "r0.xy = (r1 + c[5]).xy;".
    if (m.empty()) return true;
    *line = "  " + dst + "." + m + " = (" + e + ")." + m + ";\n";
    return true;
  }

  // Held by reference, so the program must outlive the translator.
  const SVertexProgram& m_program;
  std::map<uint16_t, int> m_inputs;
  std::map<uint16_t, SShaderInstruction> m_defs;
};

}  // namespace

// `glsl` is assigned only on success; a failure leaves it untouched and puts the reason in
// `error`.
bool TranslateVertexShader(const SVertexProgram& program, std::string* glsl, std::string* error) {
  return CTranslator(program).Run(glsl, error);
}

}  // namespace zeld3d9
