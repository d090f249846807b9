// Encoding and decoding of version 1.x vertex shader tokens.
#include "platform/d3d9/ShaderTokens.h"

#include <cstring>

namespace zeld3d9 {

namespace {

// Converts vertex shader instructions between SShaderInstruction and the DWORD stream, in both
// directions. FindOpcode searches the table below by number or by mnemonic, and a row's source
// count decides how many parameters DecodeVertexShader accepts. The encoders and the decoder share
// one bit layout, so a change on one side needs the matching change on the other. dcl and def
// stand here with 0 sources because their parameters are handled as special cases.
const SOpcodeInfo kOpcodes[] = {
    {kOpNop, "nop", 0},   {kOpMov, "mov", 1},   {kOpAdd, "add", 2},   {kOpSub, "sub", 2},
    {kOpMad, "mad", 3},   {kOpMul, "mul", 2},   {kOpRcp, "rcp", 1},   {kOpRsq, "rsq", 1},
    {kOpDp3, "dp3", 2},   {kOpDp4, "dp4", 2},   {kOpMin, "min", 2},   {kOpMax, "max", 2},
    {kOpSlt, "slt", 2},   {kOpSge, "sge", 2},   {kOpLit, "lit", 1},   {kOpDst, "dst", 2},
    {kOpFrc, "frc", 1},   {kOpM4x4, "m4x4", 2}, {kOpM4x3, "m4x3", 2}, {kOpM3x4, "m3x4", 2},
    {kOpM3x3, "m3x3", 2}, {kOpExpp, "expp", 1}, {kOpDcl, "dcl", 0},   {kOpDef, "def", 0},
};

// The five type bits are split: the low three go to bits 28-30, the upper two to bits 11-12. Type
// 6 gives 0x60000000, type 8 gives 0x800. TypeOf is the inverse.
DWORD TypeBits(uint8_t type) { return (DWORD(type & 7) << 28) | (DWORD((type >> 3) & 3) << 11); }
uint8_t TypeOf(DWORD token) { return uint8_t(((token >> 28) & 7) | (((token >> 11) & 3) << 3)); }

}  // namespace

const SOpcodeInfo* FindOpcode(uint16_t opcode) {
  for (const SOpcodeInfo& info : kOpcodes) {
    if (info.opcode == opcode) return &info;
  }
  return nullptr;
}

// The comparison is exact, so "MOV" finds nothing.
const SOpcodeInfo* FindOpcode(const std::string& lowerMnemonic) {
  for (const SOpcodeInfo& info : kOpcodes) {
    if (lowerMnemonic == info.mnemonic) return &info;
  }
  return nullptr;
}

DWORD EncodeDestination(const SShaderParam& param) {
  return 0x80000000u | TypeBits(param.type) | (param.index & 0x7FFu) | (DWORD(param.mask) << 16);
}

// A negated c5 with swizzle 0xE4 becomes 0xA1E40005.
DWORD EncodeSource(const SShaderParam& param) {
  return 0x80000000u | TypeBits(param.type) | (param.index & 0x7FFu) |
         (DWORD(param.swizzle) << 16) | (param.negate ? (1u << 24) : 0u);
}

void EncodeInstruction(const SShaderInstruction& ins, std::vector<DWORD>* tokens) {
  // Gathered first because the opcode token ahead of them holds their count: a mov starts with
  // 0x02000001.
  std::vector<DWORD> params;
  if (ins.opcode == kOpDcl) {
    params.push_back(0x80000000u | (ins.usage & 0x1Fu) | (DWORD(ins.usageIndex & 0xF) << 16));
    params.push_back(EncodeDestination(ins.dst));
  } else if (ins.opcode == kOpDef) {
    params.push_back(EncodeDestination(ins.dst));
    for (float v : ins.values) {
      DWORD bits;
      // Copies the bit pattern instead of converting the number: 1.0 is stored as 0x3F800000.
      std::memcpy(&bits, &v, sizeof(bits));
      params.push_back(bits);
    }
  } else {
    params.push_back(EncodeDestination(ins.dst));
    for (int i = 0; i < ins.sourceCount; ++i) params.push_back(EncodeSource(ins.src[i]));
  }
  tokens->push_back(DWORD(ins.opcode) | (DWORD(params.size()) << 24));
  tokens->insert(tokens->end(), params.begin(), params.end());
}

// After a failure `out` may already hold the version and the instructions read so far; tokenCount
// is written on success only.
bool DecodeVertexShader(const DWORD* tokens, SVertexProgram* out, size_t* tokenCount,
                        std::string* error) {
  if (!tokens) {
    *error = "no tokens";
    return false;
  }
  if ((tokens[0] & 0xFFFFFF00u) != 0xFFFE0100u) {
    *error = "not a version 1.x vertex shader";
    return false;
  }
  out->version = tokens[0];
  out->code.clear();
  // The stream comes without a length, so the search for the end token gives up here.
  const size_t kLimit = 1 << 16;
  size_t at = 1;
  while (at < kLimit) {
    DWORD token = tokens[at];
    uint16_t opcode = uint16_t(token & 0xFFFF);
    if (opcode == kOpEnd) {
      *tokenCount = at + 1;
      return true;
    }
    // Has to come before FindOpcode, whose table has no comment row. The length is in bits 16-30:
    // 0x0003FFFE skips 4 tokens, itself included.
    if (opcode == kOpComment) {
      at += 1 + ((token >> 16) & 0x7FFF);
      continue;
    }
    const SOpcodeInfo* info = FindOpcode(opcode);
    if (!info) {
      *error = "unsupported opcode " + std::to_string(opcode);
      return false;
    }
    size_t length = (token >> 24) & 0xF;
    const DWORD* p = tokens + at + 1;
    SShaderInstruction ins;
    ins.opcode = opcode;
    // Destination plus sources, so 4 for mad. The reads through p below rely on this count having
    // been checked.
    size_t expected = opcode == kOpDcl ? 2 : opcode == kOpDef ? 5 : size_t(1 + info->sources);
    if (length != expected) {
      *error = std::string("bad parameter count for ") + info->mnemonic;
      return false;
    }
    size_t d = 0;
    if (opcode == kOpDcl) {
      ins.usage = uint8_t(p[0] & 0x1F);
      ins.usageIndex = uint8_t((p[0] >> 16) & 0xF);
      d = 1;
    }
    ins.dst.type = TypeOf(p[d]);
    ins.dst.index = uint16_t(p[d] & 0x7FF);
    ins.dst.mask = uint8_t((p[d] >> 16) & 0xF);
    if (opcode == kOpDef) {
      std::memcpy(ins.values, p + 1, sizeof(ins.values));
    } else if (opcode != kOpDcl) {
      ins.sourceCount = info->sources;
      for (int i = 0; i < info->sources; ++i) {
        DWORD s = p[1 + i];
        if (s & (1u << 13)) {
          *error = "relative addressing is not supported";
          return false;
        }
        ins.src[i].type = TypeOf(s);
        ins.src[i].index = uint16_t(s & 0x7FF);
        ins.src[i].swizzle = uint8_t((s >> 16) & 0xFF);
        ins.src[i].negate = ((s >> 24) & 0xF) == 1;
      }
    }
    out->code.push_back(ins);
    at += 1 + length;
  }
  *error = "no end token";
  return false;
}

}  // namespace zeld3d9
