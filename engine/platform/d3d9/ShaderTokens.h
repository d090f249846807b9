// The token stream of a version 1.x vertex shader: what D3DX's assembler writes and
// CreateVertexShader reads. A stream starts with the version token 0xFFFE01xx, ends with
// 0x0000FFFF and holds one opcode token per instruction (opcode in bits 0-15, the number of
// parameter tokens in bits 24-27) followed by its parameters: destination (register number in
// bits 0-10, type in bits 28-30 and 11-12, write mask in bits 16-19) and sources (swizzle in
// bits 16-23, two bits per component, negation as modifier 1 in bits 24-27). dcl carries a usage
// token (usage bits 0-4, index bits 16-19) before its register; def carries four floats.
#pragma once

#include <string>
#include <vector>

#include "platform/os/WinTypes.h"

namespace zeld3d9 {

enum EShaderOpcode : uint16_t {
  kOpNop = 0, kOpMov = 1, kOpAdd = 2, kOpSub = 3, kOpMad = 4, kOpMul = 5, kOpRcp = 6, kOpRsq = 7,
  kOpDp3 = 8, kOpDp4 = 9, kOpMin = 10, kOpMax = 11, kOpSlt = 12, kOpSge = 13, kOpExp = 14,
  kOpLog = 15, kOpLit = 16, kOpDst = 17, kOpLrp = 18, kOpFrc = 19, kOpM4x4 = 20, kOpM4x3 = 21,
  kOpM3x4 = 22, kOpM3x3 = 23, kOpM3x2 = 24, kOpDcl = 31, kOpExpp = 78, kOpLogp = 79, kOpDef = 81,
  kOpComment = 0xFFFE, kOpEnd = 0xFFFF,
};

enum EShaderRegisterType : uint8_t {
  kRegTemp = 0, kRegInput = 1, kRegConst = 2, kRegAddress = 3, kRegRastOut = 4,
  kRegAttrOut = 5, kRegTexCrdOut = 6,
};

// oPos, oFog and oPts: the numbers of the rasteriser outputs.
enum { kRastPosition = 0, kRastFog = 1, kRastPointSize = 2 };

struct SOpcodeInfo {
  uint16_t opcode;
  const char* mnemonic;
  int sources;  // destination is always one register, except for def (written by the assembler)
};

// The instructions this layer assembles and runs; null for any other opcode or mnemonic.
const SOpcodeInfo* FindOpcode(uint16_t opcode);
const SOpcodeInfo* FindOpcode(const std::string& lowerMnemonic);

struct SShaderParam {
  uint8_t type = kRegTemp;
  uint16_t index = 0;
  uint8_t mask = 0xF;       // destination: bit 0 x ... bit 3 w
  uint8_t swizzle = 0xE4;   // source: .xyzw
  bool negate = false;
};

struct SShaderInstruction {
  uint16_t opcode = kOpNop;
  SShaderParam dst;
  SShaderParam src[3];
  int sourceCount = 0;
  float values[4] = {0, 0, 0, 0};  // def
  uint8_t usage = 0, usageIndex = 0;  // dcl
};

struct SVertexProgram {
  DWORD version = 0;
  std::vector<SShaderInstruction> code;
};

DWORD EncodeDestination(const SShaderParam& param);
DWORD EncodeSource(const SShaderParam& param);
// Appends one instruction's tokens.
void EncodeInstruction(const SShaderInstruction& instruction, std::vector<DWORD>* tokens);

// Reads a stream; false with a reason for a version other than vs 1.x, an unknown opcode or a
// stream without end. tokenCount gets the length including the end token.
bool DecodeVertexShader(const DWORD* tokens, SVertexProgram* out, size_t* tokenCount,
                        std::string* error);

}  // namespace zeld3d9
