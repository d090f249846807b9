// The assembler of version 1.x vertex shader text: a version line (vs.1.0, vs.1.1 or vs_1_1),
// then one instruction a line: dcl_<usage>[index] vN, def cN, x, y, z, w, and the instructions
// of ShaderTokens.h with a destination (r, oPos, oFog, oD, oT with an optional write mask) and
// sources (r, v, c, c[n], with an optional minus and swizzle). Comments start with ';' or '//'.
#include "platform/d3dx/D3DX9.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/os/Utf8.h"
#include "platform/os/FileOs.h"
#include "platform/d3d9/D3D9StateTable.h"
#include "platform/d3d9/ShaderTokens.h"

using namespace zeld3d9;

namespace {

// Copies the bytes it is given and starts with one reference, which belongs to whoever created it.
// It deletes itself at zero, so it must be made with new.
class CBuffer final : public ID3DXBuffer {
 public:
  CBuffer(const void* data, size_t size)
      : m_bytes(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size) {}
  ULONG AddRef() override { return ++m_refs; }
  ULONG Release() override {
    // Tests the value the decrement returned; reading m_refs again could see another thread's
    // change.
    ULONG left = --m_refs;
    if (left == 0) delete this;
    return left;
  }
  void* GetBufferPointer() override { return m_bytes.data(); }
  DWORD GetBufferSize() override { return DWORD(m_bytes.size()); }

 private:
  std::vector<BYTE> m_bytes;
  std::atomic<ULONG> m_refs{1};
};

struct SUsageName {
  const char* name;
  BYTE usage;
};

// Matched against lower-cased text with its index digits cut off, so a name added here must be
// lower case and free of digits.
const SUsageName kUsages[] = {
    {"position", D3DDECLUSAGE_POSITION}, {"blendweight", D3DDECLUSAGE_BLENDWEIGHT},
    {"normal", D3DDECLUSAGE_NORMAL},     {"texcoord", D3DDECLUSAGE_TEXCOORD},
    {"color", D3DDECLUSAGE_COLOR},       {"positiont", D3DDECLUSAGE_POSITIONT},
};

std::string Lower(std::string s) {
  // tolower is undefined for negative values other than EOF, hence the cast for bytes above 127.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string Trim(const std::string& s) {
  // The carriage return is in the set so that text with CRLF line ends assembles, as Run splits at
  // the newline only.
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

std::vector<std::string> SplitOperands(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  // Runs one step past the end to close the last operand. Empty operands are kept: "r0,,r1" gives
  // three entries, so the mistake still shows up in later checks.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == ',') {
      out.push_back(Trim(s.substr(start, i - start)));
      start = i + 1;
    }
  }
  return out;
}

// Run walks the lines, Line turns one into an SShaderInstruction through Usage and Register, and
// EncodeInstruction appends its tokens. The first failing line ends the run. Errors collect in
// m_errors and are not cleared by Run, so an object serves one run.
class CAssembler {
 public:
  bool Run(const std::string& text, std::vector<DWORD>* tokens) {
    size_t at = 0;
    int lineNumber = 0;
    bool haveVersion = false;
    // Since at becomes end + 1, a last line without a newline is still read and leaves at one past
    // size(), which ends the loop.
    while (at <= text.size()) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(at, end - at);
      at = end + 1;
      ++lineNumber;
      m_line = lineNumber;
      // npos is the largest size_t, so min gives the earlier of the two comment marks, or npos
      // when there is neither.
      size_t comment = std::min(line.find(';'), line.find("//"));
      if (comment != std::string::npos) line = line.substr(0, comment);
      line = Trim(line);
      if (line.empty()) continue;
      if (!haveVersion) {
        std::string v = Lower(line);
        if (v == "vs.1.1" || v == "vs_1_1") {
          // The low half holds the version, major then minor byte: 0x0101 for 1.1, 0x0100 for 1.0.
          // It must be the first token of the stream.
          tokens->push_back(0xFFFE0101u);
        } else if (v == "vs.1.0" || v == "vs_1_0") {
          tokens->push_back(0xFFFE0100u);
        } else {
          return Error("expected vs.1.0 or vs.1.1, found '" + line + "'");
        }
        haveVersion = true;
        continue;
      }
      if (!Line(line, tokens)) return false;
    }
    if (!haveVersion) return Error("no version line");
    // The end token that closes a Direct3D 9 shader token stream.
    tokens->push_back(0x0000FFFFu);
    return true;
  }

  const std::string& Errors() const { return m_errors; }

 private:
  // Returns false always, so callers can report and fail in one statement.
  bool Error(const std::string& message) {
    m_errors += "line " + std::to_string(m_line) + ": " + message + "\n";
    return false;
  }

  // Expects a trimmed line that is not empty and has no comment. Tokens are appended only once the
  // whole line has been accepted.
  bool Line(const std::string& line, std::vector<DWORD>* tokens) {
    size_t space = line.find_first_of(" \t");
    std::string mnemonic = Lower(line.substr(0, space));
    std::vector<std::string> operands =
        space == std::string::npos ? std::vector<std::string>() : SplitOperands(line.substr(space));
    SShaderInstruction ins;
    // "dcl_texcoord3 v5" gives usage texcoord, usage index 3 and destination v5.
    if (mnemonic.compare(0, 4, "dcl_") == 0) {
      ins.opcode = kOpDcl;
      if (!Usage(mnemonic.substr(4), &ins) || operands.size() != 1) {
        return Error("bad declaration '" + line + "'");
      }
      // A malformed register leaves two messages for the line, Register's own and this one.
      if (!Register(operands[0], &ins.dst, true) || ins.dst.type != kRegInput) {
        return Error("a declaration needs an input register v#");
      }
      EncodeInstruction(ins, tokens);
      return true;
    }
    if (mnemonic == "def") {
      ins.opcode = kOpDef;
      if (operands.size() != 5 || !Register(operands[0], &ins.dst, true) ||
          ins.dst.type != kRegConst) {
        return Error("def needs c# and four numbers");
      }
      for (int i = 0; i < 4; ++i) {
        char* end = nullptr;
        ins.values[i] = std::strtof(operands[1 + i].c_str(), &end);
        // An unmoved end means no number was found; a leftover character refuses text such as
        // "1.0f".
        if (end == operands[1 + i].c_str() || *end) return Error("bad number " + operands[1 + i]);
      }
      EncodeInstruction(ins, tokens);
      return true;
    }
    const SOpcodeInfo* info = FindOpcode(mnemonic);
    // Both have operand forms of their own, handled above, and must not reach the general path.
    if (!info || info->opcode == kOpDcl || info->opcode == kOpDef) {
      return Error("unknown instruction '" + mnemonic + "'");
    }
    ins.opcode = info->opcode;
    // Leaves before the operand count check, which expects a destination.
    if (info->opcode == kOpNop) {
      EncodeInstruction(ins, tokens);
      return true;
    }
    // The extra one is the destination: an opcode with two sources takes three operands.
    if (operands.size() != size_t(1 + info->sources)) {
      return Error(std::string(info->mnemonic) + " takes " + std::to_string(1 + info->sources) +
                   " operands");
    }
    // Register has already recorded the message, so failure is just passed on.
    if (!Register(operands[0], &ins.dst, true)) return false;
    ins.sourceCount = info->sources;
    for (int i = 0; i < info->sources; ++i) {
      if (!Register(operands[1 + i], &ins.src[i], false)) return false;
    }
    EncodeInstruction(ins, tokens);
    return true;
  }

  bool Usage(const std::string& text, SShaderInstruction* ins) {
    size_t digits = text.find_first_of("0123456789");
    std::string name = text.substr(0, digits);
    // No digits means index 0, so "texcoord" and "texcoord0" are the same usage.
    int index = digits == std::string::npos ? 0 : std::atoi(text.c_str() + digits);
    for (const SUsageName& u : kUsages) {
      if (name == u.name && index < 16) {
        ins->usage = u.usage;
        ins->usageIndex = BYTE(index);
        return true;
      }
    }
    return false;
  }

  // One operand: register, then a write mask (destination) or swizzle (source).
  bool Register(const std::string& operand, SShaderParam* p, bool destination) {
    // Register names, masks and swizzles are matched in lower case; messages quote the operand as
    // written.
    std::string s = Lower(operand);
    if (!destination && !s.empty() && s[0] == '-') {
      p->negate = true;
      // Trimmed again so that "- r0" reads like "-r0".
      s = Trim(s.substr(1));
    }
    std::string suffix;
    size_t dot = s.find('.');
    if (dot != std::string::npos) {
      suffix = s.substr(dot + 1);
      s = s.substr(0, dot);
    }
    std::string name = s;
    int index = 0, limit = 0;
    // Reads the index from the given position, plain or in brackets: "c12" and "c[12]" both give
    // 12. Only digits are let through, so a sign, an empty index or an expression such as "a0.x"
    // fails.
    auto number = [&](size_t from) {
      std::string n = s.substr(from);
      if (!n.empty() && n[0] == '[' && n.back() == ']') n = n.substr(1, n.size() - 2);
      if (n.empty() || n.find_first_not_of("0123456789") != std::string::npos) return false;
      index = std::atoi(n.c_str());
      return true;
    };
    bool ok = true;
    // These two outputs have no number in their name, so the index is fixed here instead of read
    // by the lambda.
    if (s == "opos") {
      p->type = kRegRastOut, index = kRastPosition, limit = 1;
    } else if (s == "ofog") {
      p->type = kRegRastOut, index = kRastFog, limit = 2;
    } else if (s.compare(0, 2, "od") == 0) {
      p->type = kRegAttrOut, limit = 2, ok = number(2);
    } else if (s.compare(0, 2, "ot") == 0) {
      // An empty operand is not a special case: s[0] of an empty string is the null character,
      // which matches no letter and ends as a bad register.
      p->type = kRegTexCrdOut, limit = 8, ok = number(2);
    } else if (s[0] == 'r') {
      p->type = kRegTemp, limit = 12, ok = number(1);
    } else if (s[0] == 'v') {
      p->type = kRegInput, limit = 16, ok = number(1);
    } else if (s[0] == 'c') {
      p->type = kRegConst, limit = 256, ok = number(1);
    } else if (s[0] == 'a') {
      return Error("the address register is not supported: '" + operand + "'");
    } else {
      ok = false;
    }
    // limit is one past the highest index, so r11 passes and r12 fails.
    if (!ok || index >= limit) return Error("bad register '" + operand + "'");
    // Input and constant registers are written whole, as dcl and def do. The dot is looked for in
    // operand because s has lost its suffix by now.
    if (destination && (p->type == kRegInput || p->type == kRegConst) &&
        operand.find('.') != std::string::npos) {
      return Error("bad destination '" + operand + "'");
    }
    if (!destination && (p->type == kRegRastOut || p->type == kRegAttrOut ||
                         p->type == kRegTexCrdOut)) {
      return Error("an output used as a source: '" + operand + "'");
    }
    p->index = uint16_t(index);
    // Without a suffix the mask or swizzle keeps the value SShaderParam starts with.
    if (suffix.empty()) return true;
    if (suffix.size() > 4 || suffix.find_first_not_of("xyzw") != std::string::npos) {
      return Error("bad component selection '" + operand + "'");
    }
    if (destination) {
      // A write mask names components in order, each at most once.
      p->mask = 0;
      int last = -1;
      for (char c : suffix) {
        int bit = int(std::strchr("xyzw", c) - "xyzw");
        // Requiring rising positions catches both wrong order and repeats: "xz" passes with mask
        // 5, "zx" and "xx" fail.
        if (bit <= last) return Error("bad write mask '" + operand + "'");
        p->mask |= uint8_t(1 << bit);
        last = bit;
      }
      return true;
    }
    p->swizzle = 0;
    for (int i = 0; i < 4; ++i) {
      // A short swizzle repeats its last letter. Each component takes two bits, x lowest: ".xy"
      // reads as x, y, y, y and gives 0 + 4 + 16 + 64 = 84.
      char c = suffix[std::min<size_t>(i, suffix.size() - 1)];
      p->swizzle |= uint8_t((std::strchr("xyzw", c) - "xyzw") << (2 * i));
    }
    return true;
  }

  int m_line = 0;
  std::string m_errors;
};

bool Unsupported(const D3DXMACRO* defines, ID3DXInclude* include, DWORD flags) {
  if (!defines && !include && !flags) return false;
  WarnUnsupportedOnce("shader assembly with macros, an include handler or flags");
  return true;
}

}  // namespace

HRESULT D3DXAssembleShader(const char* source, UINT length, const D3DXMACRO* defines,
                           ID3DXInclude* include, DWORD flags, ID3DXBuffer** shader,
                           ID3DXBuffer** errors) {
  // Cleared before any check, so the caller finds null here whenever there are no messages.
  if (errors) *errors = nullptr;
  if (!source || !shader) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  if (Unsupported(defines, include, flags)) return D3DERR_INVALIDCALL;
  CAssembler assembler;
  std::vector<DWORD> tokens;
  // After a failure tokens may hold the lines before the bad one; they are dropped and *shader
  // stays null.
  if (!assembler.Run(std::string(source, length), &tokens)) {
    // The size counts the closing zero byte, so the buffer can be read as a C string.
    if (errors) {
      *errors = new CBuffer(assembler.Errors().c_str(), assembler.Errors().size() + 1);
    }
    return D3DERR_INVALIDCALL;
  }
  *shader = new CBuffer(tokens.data(), tokens.size() * sizeof(DWORD));
  return D3D_OK;
}

namespace {

// Reads a shader file found by the engine. Engine paths are lower case, so the file is opened
// through the os layer, which finds it under the spelling the disk uses.
HRESULT AssembleFile(const wchar_t* file, const D3DXMACRO* defines, ID3DXInclude* include,
                     DWORD flags, ID3DXBuffer** shader, ID3DXBuffer** errors) {
  // Repeats what D3DXAssembleShader does because the early returns below never reach it.
  if (errors) *errors = nullptr;
  if (!file || !shader) return D3DERR_INVALIDCALL;
  *shader = nullptr;
  // Binary mode leaves carriage returns in the text; Trim takes them off each line.
  std::FILE* f = zelos::OpenStream(file, "rb");
  if (!f) return D3DERR_NOTFOUND;
  std::string text;
  char chunk[4096];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof(chunk), f)) > 0) text.append(chunk, n);
  std::fclose(f);
  return D3DXAssembleShader(text.data(), UINT(text.size()), defines, include, flags, shader,
                            errors);
}

}  // namespace

HRESULT D3DXAssembleShaderFromFileA(const char* file, const D3DXMACRO* defines,
                                    ID3DXInclude* include, DWORD flags, ID3DXBuffer** shader,
                                    ID3DXBuffer** errors) {
  // Goes through AssembleFile so that a null name also clears *errors and gives
  // D3DERR_INVALIDCALL.
  if (!file) return AssembleFile(nullptr, defines, include, flags, shader, errors);
  // UTF-8 never has fewer bytes than the wide units it decodes to, so the byte length plus the
  // closing zero is enough.
  std::vector<wchar_t> path(std::strlen(file) + 1);
  zel::Utf8ToWide(file, path.data(), int(path.size()));
  return AssembleFile(path.data(), defines, include, flags, shader, errors);
}

HRESULT D3DXAssembleShaderFromFileW(const wchar_t* file, const D3DXMACRO* defines,
                                    ID3DXInclude* include, DWORD flags, ID3DXBuffer** shader,
                                    ID3DXBuffer** errors) {
  return AssembleFile(file, defines, include, flags, shader, errors);
}
