// Version 1.1 vertex shaders: D3DX's assembler, and a draw through a tween-blending shader of
// the kind the engine's optional "vertexblending.vsh" holds.
#include <cstring>
#include <string>

#include "platform/d3d9/D3D9Testing.h"
#include "platform/d3dx/D3DX9.h"
#include "render/DeviceFixture.h"
#include "support/TestSupport.h"

namespace moru_test {
namespace {

// Streams 0 and 1: the two key frames' positions and normals; stream 2: texture coordinates.
// c0 = (0, 0, 1 - factor, factor), c1..c4 = transposed world x view x projection, c5 = colour.
const char kBlendingShader[] =
    "vs.1.1\n"
    "; tween blending of two key frames\n"
    "dcl_position v0\n"
    "dcl_normal v1\n"
    "dcl_position1 v2\n"
    "dcl_normal1 v3\n"
    "dcl_texcoord v4\n"
    "mul r0, v0, c0.z\n"
    "mad r0, v2, c0.w, r0   // second frame\n"
    "m4x4 oPos, r0, c1\n"
    "mov oD0, c5\n"
    "mov oT0, v4\n";

TEST(ShaderAssemblerTest, AssemblesTheBlendingShader) {
  ID3DXBuffer* shader = nullptr;
  ID3DXBuffer* errors = nullptr;
  ASSERT_EQ(D3DXAssembleShader(kBlendingShader, UINT(std::strlen(kBlendingShader)), nullptr,
                               nullptr, 0, &shader, &errors),
            D3D_OK);
  EXPECT_EQ(errors, nullptr);
  const DWORD* tokens = static_cast<const DWORD*>(shader->GetBufferPointer());
  size_t count = shader->GetBufferSize() / sizeof(DWORD);
  ASSERT_GT(count, 2u);
  EXPECT_EQ(tokens[0], D3DVS_VERSION(1, 1));
  EXPECT_EQ(tokens[count - 1], 0x0000FFFFu);
  // The low 16 bits of an instruction token are its opcode, and the mask drops the bits above
  // them.
  EXPECT_EQ(tokens[1] & 0xFFFF, 31u);  // dcl
  // Release returns the references left, so zero proves that the assembler handed over exactly
  // one.
  EXPECT_EQ(shader->Release(), 0u);
}

struct SBadShader {
  const char* text;
  // Searched for as a part of the reported text, so a row may leave out the line number.
  const char* message;
};

class ShaderAssemblerErrorTest : public ::testing::TestWithParam<SBadShader> {};

TEST_P(ShaderAssemblerErrorTest, ReportsTheLine) {
  ID3DXBuffer* shader = nullptr;
  ID3DXBuffer* errors = nullptr;
  const SBadShader& c = GetParam();
  EXPECT_EQ(D3DXAssembleShader(c.text, UINT(std::strlen(c.text)), nullptr, nullptr, 0, &shader,
                               &errors),
            D3DERR_INVALIDCALL);
  EXPECT_EQ(shader, nullptr);
  ASSERT_NE(errors, nullptr);
  std::string text(static_cast<const char*>(errors->GetBufferPointer()));
  EXPECT_NE(text.find(c.message), std::string::npos) << text;
  errors->Release();
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ShaderAssemblerErrorTest,
    ::testing::Values(SBadShader{"ps.1.1\nmov oPos, v0\n", "line 1: expected vs.1.0"},
                      SBadShader{"vs.1.1\ndcl_position v0\nfoo r0, v0\n",
                                 "line 3: unknown instruction 'foo'"},
                      SBadShader{"vs.1.1\nadd r0, v0\n", "line 2: add takes 3 operands"},
                      SBadShader{"vs.1.1\nmov r12, c0\n", "line 2: bad register 'r12'"},
                      SBadShader{"vs.1.1\nmov r0.yx, c0\n", "bad write mask"},
                      SBadShader{"vs.1.1\nmov r0, c[a0.x]\n", "bad register"}));

TEST(ShaderAssemblerTest, ReadsAFile) {
  CScratchDir dir("vsh");
  ASSERT_TRUE(WriteFile(dir / "vertexblending.vsh", kBlendingShader));
  ID3DXBuffer* shader = nullptr;
  EXPECT_EQ(D3DXAssembleShaderFromFileW(Wide(dir / "vertexblending.vsh").c_str(), nullptr,
                                        nullptr, 0, &shader, nullptr),
            D3D_OK);
  ASSERT_NE(shader, nullptr);
  shader->Release();
  // A file that can't be found has its own code, D3DERR_NOTFOUND, apart from the
  // D3DERR_INVALIDCALL that bad source text gives.
  EXPECT_EQ(D3DXAssembleShaderFromFileW(Wide(dir / "missing.vsh").c_str(), nullptr, nullptr, 0,
                                        &shader, nullptr),
            D3DERR_NOTFOUND);
}

TEST(D3DXMathTest, MultipliesInRowVectorOrderAndTransposes) {
  D3DXMATRIX scale, move, product, transposed;
  D3DXMatrixIdentity(&scale);
  D3DXMatrixIdentity(&move);
  scale._11 = 2;
  move._41 = 3;
  // Vectors are rows and multiply from the left, so the left matrix acts first: x = 1 becomes 1 *
  // 2 + 3 = 5 and the offset stays 3. In the swapped product below it becomes (1 + 3) * 2 = 8, and
  // the offset is scaled to 6.
  D3DXMatrixMultiply(&product, &scale, &move);  // scale first, then move
  EXPECT_EQ(product._11, 2);
  EXPECT_EQ(product._41, 3);
  D3DXMatrixMultiply(&product, &move, &scale);  // move first, then scale
  EXPECT_EQ(product._41, 6);
  // m4x4 takes the dot product of the position with each of four constant registers, so a register
  // must hold a column of the row-vector matrix. Transposing does that and carries the offset from
  // _41 to _14.
  D3DXMatrixTranspose(&transposed, &product);
  EXPECT_EQ(transposed._14, 6);
  EXPECT_EQ(transposed._41, 0);
}

class VertexShaderDrawTest : public CGLDeviceTest {};

// 24 bytes without padding; the normal's offset of 12 is repeated in the vertex declaration.
struct SFrameVertex {
  float x, y, z, nx, ny, nz;
};

TEST_F(VertexShaderDrawTest, DrawsTheBlendOfTwoKeyFrames) {
  ID3DXBuffer* code = nullptr;
  ASSERT_EQ(D3DXAssembleShader(kBlendingShader, UINT(std::strlen(kBlendingShader)), nullptr,
                               nullptr, 0, &code, nullptr),
            D3D_OK);
  IDirect3DVertexShader9* shader = nullptr;
  ASSERT_EQ(m_device->CreateVertexShader(static_cast<const DWORD*>(code->GetBufferPointer()),
                                         &shader),
            D3D_OK);
  // The created shader no longer needs the token buffer.
  code->Release();
  // Elements meet the shader's inputs by usage and usage index, not by stream or order: frame B's
  // position has index 1 and so feeds dcl_position1, register v2.
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
      {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
      {1, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 1},
      {1, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 1},
      {2, 0, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
      D3DDECL_END(),
  };
  IDirect3DVertexDeclaration9* declaration = MakeDeclaration(elements);
  ASSERT_NE(declaration, nullptr);
  // Frame A spans clip x -1..0, frame B 0..1; halfway between lies -0.5..0.5.
  const SFrameVertex frameA[4] = {{-1, 0.5f, 0.5f, 0, 0, -1}, {0, 0.5f, 0.5f, 0, 0, -1},
                                  {-1, -0.5f, 0.5f, 0, 0, -1}, {0, -0.5f, 0.5f, 0, 0, -1}};
  SFrameVertex frameB[4];
  std::memcpy(frameB, frameA, sizeof(frameA));
  for (SFrameVertex& v : frameB) v.x += 1;
  const float coordinates[8] = {0, 0, 1, 0, 0, 1, 1, 1};
  const void* sources[3] = {frameA, frameB, coordinates};
  const UINT sizes[3] = {sizeof(frameA), sizeof(frameB), sizeof(coordinates)};
  const UINT strides[3] = {sizeof(SFrameVertex), sizeof(SFrameVertex), 8};
  IDirect3DVertexBuffer9* buffers[3] = {};
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(m_device->CreateVertexBuffer(sizes[i], 0, 0, D3DPOOL_MANAGED, &buffers[i], nullptr),
              D3D_OK);
    void* data = nullptr;
    ASSERT_EQ(buffers[i]->Lock(0, 0, &data, 0), D3D_OK);
    std::memcpy(data, sources[i], sizes[i]);
    ASSERT_EQ(buffers[i]->Unlock(), D3D_OK);
  }
  const float factor = 0.5f;
  // FLOAT3 positions arrive with w = 1, so the blended w is 0.5 + 0.5 = 1 only because the two
  // weights add up to 1. c1 to c4 hold the identity, so the blended position is already in clip
  // space: the left edge is -1 * 0.5 + 0 * 0.5 = -0.5.
  const float constants[6][4] = {{0, 0, 1 - factor, factor}, {1, 0, 0, 0}, {0, 1, 0, 0},
                                 {0, 0, 1, 0},               {0, 0, 0, 1}, {1, 0.5f, 0, 1}};
  ASSERT_EQ(m_device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1, 0),
            D3D_OK);
  ASSERT_EQ(m_device->BeginScene(), D3D_OK);
  // The count is in registers of four floats, c0 to c5.
  ASSERT_EQ(m_device->SetVertexShaderConstantF(0, &constants[0][0], 6), D3D_OK);
  ASSERT_EQ(m_device->SetVertexShader(shader), D3D_OK);
  ASSERT_EQ(m_device->SetVertexDeclaration(declaration), D3D_OK);
  for (UINT i = 0; i < 3; ++i) {
    ASSERT_EQ(m_device->SetStreamSource(i, buffers[i], 0, strides[i]), D3D_OK);
  }
  ASSERT_EQ(m_device->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
  ASSERT_EQ(m_device->SetVertexShader(nullptr), D3D_OK);
  ASSERT_EQ(m_device->EndScene(), D3D_OK);
  SavePicture("d3d9_vertex_shader_blend");
  std::vector<uint32_t> pixels = ReadBack();
  ASSERT_FALSE(pixels.empty());
  // Clip x -0.5..0.5 is pixels 16..47, y 0.5..-0.5 rows 12..35.
  EXPECT_EQ(Pixel(pixels, 16, 12), 0xFF8000u);
  // Frame A alone would cover columns 0 to 31 and frame B alone 32 to 63, so only a real blend
  // lights both 16 and 47. The three probes below lie one pixel outside the quad's left, right and
  // top edges. The colour is c5, whose 0.5 becomes 0x80.
  EXPECT_EQ(Pixel(pixels, 47, 35), 0xFF8000u);
  EXPECT_EQ(Pixel(pixels, 15, 24), 0u);
  EXPECT_EQ(Pixel(pixels, 48, 24), 0u);
  EXPECT_EQ(Pixel(pixels, 32, 11), 0u);
  for (IDirect3DVertexBuffer9* buffer : buffers) buffer->Release();
  declaration->Release();
  shader->Release();
}

}  // namespace
}  // namespace moru_test
