// The Direct3D 9 half of the vertex-buffer manager (first form: one device buffer per heap).
#include "render/VertexBufferManagerWinPC.h"

#include "core/DebugLog.h"
#include "platform/d3d9/D3D9.h"
#include "render/RenderSystemWinPC.h"

namespace zelcore {

static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\WinPC\\VertexBufferManagerWinPC";

namespace {

struct SDeclarationRow {
  const wchar_t* Name;
  D3DVERTEXELEMENT9 Elements[6];
};

constexpr BYTE F1 = D3DDECLTYPE_FLOAT1, F2 = D3DDECLTYPE_FLOAT2, F3 = D3DDECLTYPE_FLOAT3,
               CL = D3DDECLTYPE_D3DCOLOR;
constexpr BYTE POS = D3DDECLUSAGE_POSITION, NRM = D3DDECLUSAGE_NORMAL, TEX = D3DDECLUSAGE_TEXCOORD,
               COL = D3DDECLUSAGE_COLOR, BW = D3DDECLUSAGE_BLENDWEIGHT;
#define ZEL_E(stream, offset, type, usage, index) {stream, offset, type, 0, usage, index}
#define ZEL_END D3DDECL_END()

// The order fixes the IDs, which callers store.
const SDeclarationRow kDeclarations[] = {
    {L"XYZ", {ZEL_E(0, 0, F3, POS, 0), ZEL_END}},
    {L"XYZNormal", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_END}},
    {L"XYZNormalDiffuse", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(0, 24, CL, COL, 0), ZEL_END}},
    {L"XYZDiffuse", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, CL, COL, 0), ZEL_END}},
    {L"XYZTex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F2, TEX, 0), ZEL_END}},
    {L"XYZNormalTex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(0, 24, F2, TEX, 0), ZEL_END}},
    {L"XYZNormalTex2", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(0, 24, F2, TEX, 0), ZEL_E(0, 32, F2, TEX, 1), ZEL_END}},
    {L"XYZNormalDiffuseTex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(0, 24, CL, COL, 0), ZEL_E(0, 28, F2, TEX, 0), ZEL_END}},
    {L"XYZNormalDiffuseTex2", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(0, 24, CL, COL, 0), ZEL_E(0, 28, F2, TEX, 0), ZEL_E(0, 36, F2, TEX, 1), ZEL_END}},
    {L"XYZDiffuseTex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, CL, COL, 0), ZEL_E(0, 16, F2, TEX, 0), ZEL_END}},
    {L"XYZNormal_Diffuse", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(1, 0, CL, COL, 0), ZEL_END}},
    {L"XYZNormal_Tex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(1, 0, F2, TEX, 0), ZEL_END}},
    {L"XYZ_Tex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(1, 0, F2, TEX, 0), ZEL_END}},
    {L"XYZTex1_Diffuse", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F2, TEX, 0), ZEL_E(1, 0, CL, COL, 0), ZEL_END}},
    {L"XYZNormal_Tex2", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(1, 0, F2, TEX, 0), ZEL_E(2, 0, F2, TEX, 1), ZEL_END}},
    {L"XYZNormal_Diffuse_Tex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(1, 0, CL, COL, 0), ZEL_E(2, 0, F2, TEX, 0), ZEL_END}},
    {L"XYZNormal_Diffuse_Tex2", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(1, 0, CL, COL, 0), ZEL_E(2, 0, F2, TEX, 0), ZEL_E(3, 0, F2, TEX, 1), ZEL_END}},
    {L"XYZB1Normal", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F1, BW, 0), ZEL_E(0, 16, F3, NRM, 0), ZEL_END}},
    {L"XYZB1Normal_Tex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F1, BW, 0), ZEL_E(0, 16, F3, NRM, 0), ZEL_E(1, 0, F2, TEX, 0), ZEL_END}},
    {L"XYZB2Normal", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F2, BW, 0), ZEL_E(0, 20, F3, NRM, 0), ZEL_END}},
    {L"XYZB2Normal_Tex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F2, BW, 0), ZEL_E(0, 20, F3, NRM, 0), ZEL_E(1, 0, F2, TEX, 0), ZEL_END}},
    {L"XYZB3Normal", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, BW, 0), ZEL_E(0, 24, F3, NRM, 0), ZEL_END}},
    {L"XYZB3Normal_Tex1", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, BW, 0), ZEL_E(0, 24, F3, NRM, 0), ZEL_E(1, 0, F2, TEX, 0), ZEL_END}},
    {L"XYZNormal_Tex1_Blend", {ZEL_E(0, 0, F3, POS, 0), ZEL_E(0, 12, F3, NRM, 0), ZEL_E(1, 0, F3, POS, 1), ZEL_E(1, 12, F3, NRM, 1), ZEL_E(2, 0, F2, TEX, 0), ZEL_END}},
};

#undef ZEL_E
#undef ZEL_END

}  // namespace

IDirect3DDevice9* CVertexBufferManagerWinPC::Device() {
  CRenderSystemWinPC* render = CGlobalRenderSystemGetInstance2();
  return render ? render->GetDevice() : nullptr;
}

CVertexBufferManagerWinPC::CVertexBufferManagerWinPC() {
  if (!BuildVertexDeclarations())
    ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC. No build vertex declaration.");
}

CVertexBufferManagerWinPC::~CVertexBufferManagerWinPC() {
  DeleteVertexDeclarations();
  CBaseVertexBufferManager::Release();
}

int CVertexBufferManagerWinPC::BuildVertexDeclarations() {
  IDirect3DDevice9* device = Device();
  if (!device) {
    ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerDX::BuildVertexDeclarations. D3D Device null!");
    return 0;
  }
  for (const SDeclarationRow& row : kDeclarations) {
    IDirect3DVertexDeclaration9* declaration = nullptr;
    if (FAILED(device->CreateVertexDeclaration(row.Elements, &declaration)) || !declaration) {
      ZEL_LOG_ERROR("", kSource,
                    L"CVertexBufferManagerDX::BuildVertexDeclarations. Create vertex declaration %ls",
                    row.Name);
      continue;
    }
    AddDeclarationName(row.Name);
    m_declarations.push_back(declaration);
  }
  return 1;
}

int CVertexBufferManagerWinPC::DeleteVertexDeclarations() {
  for (IDirect3DVertexDeclaration9* declaration : m_declarations) declaration->Release();
  m_declarations.clear();
  ClearDeclarationNames();
  return 1;
}

HRESULT CVertexBufferManagerWinPC::ReInit() {
  if (!BuildVertexDeclarations())
    ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::ReInit. No build vertex declaration.");
  if (!Device()) {
    ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerWinPC::ReInit. D3D Device null!");
    return E_FAIL;
  }
  ClearTempInfo();
  return 0;
}

// Contents are not carried over a device re-creation yet: the device buffers are dropped with
// the old device, and the heaps are made again empty.
HRESULT CVertexBufferManagerWinPC::PreReInit() {
  DeleteVertexDeclarations();
  for (size_t heap = 0; heap < m_buffers.size(); ++heap) {
    if (m_buffers[heap]) {
      m_buffers[heap]->Release();
      m_buffers[heap] = nullptr;
    }
  }
  return 0;
}

void CVertexBufferManagerWinPC::ClearTempInfo() { CBaseVertexBufferManager::ClearTempInfo(); }

HRESULT CVertexBufferManagerWinPC::Release() {
  DeleteVertexDeclarations();
  return CBaseVertexBufferManager::Release();
}

int CVertexBufferManagerWinPC::Reset() {
  ClearTempInfo();
  return 1;
}

bool CVertexBufferManagerWinPC::CreatePlatformHeap(int heap) {
  IDirect3DDevice9* device = Device();
  if (!device) {
    ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerDX::CreatePlatformVertexBuffer. D3D Device null!");
    return false;
  }
  const SHeap& record = m_heaps[size_t(heap)];
  IDirect3DVertexBuffer9* buffer = nullptr;
  if (FAILED(device->CreateVertexBuffer(record.Capacity, 0, record.FVF, D3DPOOL_MANAGED, &buffer,
                                        nullptr)) ||
      !buffer) {
    ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerDX::CreatePlatformVertexBuffer. CreateVertexBuffer d3d!");
    return false;
  }
  if (m_buffers.size() <= size_t(heap)) m_buffers.resize(size_t(heap) + 1, nullptr);
  m_buffers[size_t(heap)] = buffer;
  return true;
}

bool CVertexBufferManagerWinPC::LockPlatformHeap(int heap, unsigned offset, unsigned size,
                                                 void** out) {
  IDirect3DVertexBuffer9* buffer = size_t(heap) < m_buffers.size() ? m_buffers[size_t(heap)] : nullptr;
  if (!buffer) {
    ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerDX::LockPlatformVertexBuffer. Invalid pBuffer.");
    return false;
  }
  if (FAILED(buffer->Lock(offset, size, out, 0))) {
    ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerDX::LockPlatformVertexBuffer. d3d Lock buffer!");
    return false;
  }
  return true;
}

bool CVertexBufferManagerWinPC::UnlockPlatformHeap(int heap) {
  IDirect3DVertexBuffer9* buffer = size_t(heap) < m_buffers.size() ? m_buffers[size_t(heap)] : nullptr;
  return buffer && SUCCEEDED(buffer->Unlock());
}

void CVertexBufferManagerWinPC::DeletePlatformHeap(int heap) {
  if (size_t(heap) >= m_buffers.size() || !m_buffers[size_t(heap)]) return;
  m_buffers[size_t(heap)]->Release();
  m_buffers[size_t(heap)] = nullptr;
}

void CVertexBufferManagerWinPC::PreDraw(SPreDrawInfo& info, bool force) {
  (void)info;
  if (!force && !m_streamsChanged) return;
  m_streamsChanged = false;
  IDirect3DDevice9* device = Device();
  if (!device) {
    ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerDX::PreDraw. D3D Device null!");
    return;
  }
  if (m_currentDeclaration < 0 || size_t(m_currentDeclaration) >= m_declarations.size()) {
    ZEL_LOG_INFO("", kSource, L"Invalid dynamic cast vertex declaration.");
    return;
  }
  if (force || m_declarationChanged) {
    if (FAILED(device->SetVertexDeclaration(m_declarations[size_t(m_currentDeclaration)]))) {
      ZEL_LOG_ERROR("", kSource, L"CVertexBufferManagerDX::PreDraw. Set vertex declaration %ls",
                    m_declarationNames[size_t(m_currentDeclaration)].c_str());
      return;
    }
  }
  for (unsigned stream = 0; stream < kStreams; ++stream) {
    SStream& bound = m_streams[stream];
    if (!bound.Changed) continue;
    bound.Changed = false;
    if (bound.Heap < 0 || bound.SubBuffer < 0) continue;
    const SHeap& record = m_heaps[size_t(bound.Heap)];
    IDirect3DVertexBuffer9* buffer = size_t(bound.Heap) < m_buffers.size() ? m_buffers[size_t(bound.Heap)] : nullptr;
    if (!buffer || FAILED(device->SetStreamSource(stream, buffer, bound.Offset, record.ElementSize)))
      ZEL_LOG_ERROR("", kSource,
                    L"CVertexBufferManagerDX::PreDraw. Set stream source. stream = %i ID = %i IDL = %i",
                    int(stream), bound.Heap, bound.SubBuffer);
  }
}

}  // namespace zelcore
