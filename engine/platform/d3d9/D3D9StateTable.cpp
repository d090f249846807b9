// The tables of supported states and the once-only warnings for what is outside them.
#include "platform/d3d9/D3D9StateTable.h"

#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "platform/os/LogHook.h"

namespace zeld3d9 {

namespace {

// Answers which Direct3D 9 states are known here, what they start at and which values they take,
// from three constant tables. Each row ties a state's id and name to its defaults and to one of
// the small predicates below, reached through the row's accepts pointer. Lookups go through Table,
// which turns a state kind into rows, a row count and a label. The warning functions build their
// text from the same names and pass it through one process-wide set.
bool AnyValue(DWORD) { return true; }
bool ZeroOrOne(DWORD v) { return v <= 1; }
bool OnlyZero(DWORD v) { return v == 0; }
bool CmpFunc(DWORD v) { return v >= D3DCMP_NEVER && v <= D3DCMP_ALWAYS; }
bool BlendFactor(DWORD v) { return v >= D3DBLEND_ZERO && v <= D3DBLEND_SRCALPHASAT; }
bool BlendOp(DWORD v) { return v >= D3DBLENDOP_ADD && v <= D3DBLENDOP_MAX; }
bool CullMode(DWORD v) { return v >= D3DCULL_NONE && v <= D3DCULL_CCW; }
bool FillMode(DWORD v) { return v >= D3DFILL_POINT && v <= D3DFILL_SOLID; }
bool ShadeMode(DWORD v) { return v == D3DSHADE_FLAT || v == D3DSHADE_GOURAUD; }
bool FogMode(DWORD v) { return v <= D3DFOG_LINEAR; }
bool MaterialSource(DWORD v) { return v <= D3DMCS_COLOR2; }
bool ColorWrite(DWORD v) { return v <= 0xF; }
bool TextureOp(DWORD v) { return v >= D3DTOP_DISABLE && v <= D3DTOP_BLENDCURRENTALPHA; }
// The low bits under D3DTA_SELECTMASK pick the source and the two modifier flags may be added; any
// other bit is refused. D3DTA_TEXTURE | D3DTA_COMPLEMENT passes both tests, while D3DTA_TEMP fails
// the first because it lies past D3DTA_SPECULAR.
bool TextureArg(DWORD v) {
  return (v & D3DTA_SELECTMASK) <= D3DTA_SPECULAR &&
         (v & ~(D3DTA_SELECTMASK | D3DTA_COMPLEMENT | D3DTA_ALPHAREPLICATE)) == 0;
}
// Takes a plain coordinate set number only. The D3DTSS_TCI_ generation modes sit in the upper 16
// bits, so a value carrying one is 0x10000 or more and is refused.
bool CoordIndex(DWORD v) { return v < 8; }
// D3DTTFF_PROJECTED is 256, so a count combined with it falls outside the range and is refused.
bool TransformFlags(DWORD v) { return v <= D3DTTFF_COUNT4; }
bool OnlyCurrent(DWORD v) { return v == D3DTA_CURRENT; }
bool Address(DWORD v) { return v >= D3DTADDRESS_WRAP && v <= D3DTADDRESS_CLAMP; }
bool MagMinFilter(DWORD v) { return v == D3DTEXF_POINT || v == D3DTEXF_LINEAR; }
bool MipFilter(DWORD v) { return v <= D3DTEXF_LINEAR; }

constexpr DWORD kOne = 0x3F800000u;  // 1.0f as stored in a DWORD state

// The fields follow the order of SStateInfo. #id turns the state's identifier into its name, and
// the default is given twice because these states have no separate value for stage 0.
#define ROW(id, def, accepts) {id, #id, def, def, accepts}

// A row with OnlyZero keeps a state known while refusing to switch it on: setting
// D3DRS_STENCILENABLE to 0 is accepted, 1 is not. FindState matches by id, so lookups do not
// depend on row order.
const SStateInfo kRenderStates[] = {
    ROW(D3DRS_ZENABLE, D3DZB_TRUE, ZeroOrOne),
    ROW(D3DRS_FILLMODE, D3DFILL_SOLID, FillMode),
    ROW(D3DRS_SHADEMODE, D3DSHADE_GOURAUD, ShadeMode),
    ROW(D3DRS_ZWRITEENABLE, TRUE, AnyValue),
    ROW(D3DRS_ALPHATESTENABLE, FALSE, AnyValue),
    ROW(D3DRS_LASTPIXEL, TRUE, AnyValue),
    ROW(D3DRS_SRCBLEND, D3DBLEND_ONE, BlendFactor),
    ROW(D3DRS_DESTBLEND, D3DBLEND_ZERO, BlendFactor),
    ROW(D3DRS_CULLMODE, D3DCULL_CCW, CullMode),
    ROW(D3DRS_ZFUNC, D3DCMP_LESSEQUAL, CmpFunc),
    ROW(D3DRS_ALPHAREF, 0, AnyValue),
    ROW(D3DRS_ALPHAFUNC, D3DCMP_ALWAYS, CmpFunc),
    ROW(D3DRS_DITHERENABLE, FALSE, AnyValue),
    ROW(D3DRS_ALPHABLENDENABLE, FALSE, AnyValue),
    ROW(D3DRS_FOGENABLE, FALSE, AnyValue),
    ROW(D3DRS_SPECULARENABLE, FALSE, AnyValue),
    ROW(D3DRS_FOGCOLOR, 0, AnyValue),
    ROW(D3DRS_FOGTABLEMODE, D3DFOG_NONE, FogMode),
    ROW(D3DRS_FOGSTART, 0, AnyValue),
    ROW(D3DRS_FOGEND, kOne, AnyValue),
    ROW(D3DRS_FOGDENSITY, kOne, AnyValue),
    ROW(D3DRS_RANGEFOGENABLE, FALSE, OnlyZero),
    ROW(D3DRS_STENCILENABLE, FALSE, OnlyZero),
    ROW(D3DRS_TEXTUREFACTOR, 0xFFFFFFFFu, AnyValue),
    ROW(D3DRS_CLIPPING, TRUE, AnyValue),
    ROW(D3DRS_LIGHTING, TRUE, AnyValue),
    ROW(D3DRS_AMBIENT, 0, AnyValue),
    ROW(D3DRS_FOGVERTEXMODE, D3DFOG_NONE, FogMode),
    ROW(D3DRS_COLORVERTEX, TRUE, AnyValue),
    ROW(D3DRS_LOCALVIEWER, TRUE, AnyValue),
    ROW(D3DRS_NORMALIZENORMALS, FALSE, AnyValue),
    ROW(D3DRS_DIFFUSEMATERIALSOURCE, D3DMCS_COLOR1, MaterialSource),
    ROW(D3DRS_SPECULARMATERIALSOURCE, D3DMCS_COLOR2, MaterialSource),
    ROW(D3DRS_AMBIENTMATERIALSOURCE, D3DMCS_MATERIAL, MaterialSource),
    ROW(D3DRS_EMISSIVEMATERIALSOURCE, D3DMCS_MATERIAL, MaterialSource),
    ROW(D3DRS_VERTEXBLEND, 0, OnlyZero),
    // No multisampled back buffer exists, so the state has nothing to act on, as in Direct3D.
    ROW(D3DRS_MULTISAMPLEANTIALIAS, TRUE, AnyValue),
    ROW(D3DRS_COLORWRITEENABLE, 0xF, ColorWrite),
    ROW(D3DRS_BLENDOP, D3DBLENDOP_ADD, BlendOp),
    ROW(D3DRS_SCISSORTESTENABLE, FALSE, OnlyZero),
};

#define STAGE_ROW(id, def, def0, accepts) {id, #id, def, def0, accepts}

const SStateInfo kStageStates[] = {
    STAGE_ROW(D3DTSS_COLOROP, D3DTOP_DISABLE, D3DTOP_MODULATE, TextureOp),
    STAGE_ROW(D3DTSS_COLORARG1, D3DTA_TEXTURE, D3DTA_TEXTURE, TextureArg),
    STAGE_ROW(D3DTSS_COLORARG2, D3DTA_CURRENT, D3DTA_CURRENT, TextureArg),
    STAGE_ROW(D3DTSS_ALPHAOP, D3DTOP_DISABLE, D3DTOP_SELECTARG1, TextureOp),
    STAGE_ROW(D3DTSS_ALPHAARG1, D3DTA_TEXTURE, D3DTA_TEXTURE, TextureArg),
    STAGE_ROW(D3DTSS_ALPHAARG2, D3DTA_CURRENT, D3DTA_CURRENT, TextureArg),
    // The default is the stage's own number (filled in by the device).
    STAGE_ROW(D3DTSS_TEXCOORDINDEX, 0, 0, CoordIndex),
    STAGE_ROW(D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE, D3DTTFF_DISABLE, TransformFlags),
    STAGE_ROW(D3DTSS_COLORARG0, D3DTA_CURRENT, D3DTA_CURRENT, TextureArg),
    STAGE_ROW(D3DTSS_ALPHAARG0, D3DTA_CURRENT, D3DTA_CURRENT, TextureArg),
    STAGE_ROW(D3DTSS_RESULTARG, D3DTA_CURRENT, D3DTA_CURRENT, OnlyCurrent),
};

const SStateInfo kSamplerStates[] = {
    ROW(D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP, Address),
    ROW(D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP, Address),
    ROW(D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP, Address),
    ROW(D3DSAMP_MAGFILTER, D3DTEXF_POINT, MagMinFilter),
    ROW(D3DSAMP_MINFILTER, D3DTEXF_POINT, MagMinFilter),
    ROW(D3DSAMP_MIPFILTER, D3DTEXF_NONE, MipFilter),
};

#undef ROW
#undef STAGE_ROW

struct STable {
  const SStateInfo* rows;
  int count;
  const char* kindName;
};

STable Table(EStateKind kind) {
  switch (kind) {
    case EStateKind::Render:
      return {kRenderStates, int(sizeof(kRenderStates) / sizeof(kRenderStates[0])), "render state"};
    case EStateKind::TextureStage:
      return {kStageStates, int(sizeof(kStageStates) / sizeof(kStageStates[0])),
              "texture-stage state"};
    case EStateKind::Sampler:
      // Sampler leaves the switch for the return below it, so every path through the function
      // returns a table.
      break;
  }
  return {kSamplerStates, int(sizeof(kSamplerStates) / sizeof(kSamplerStates[0])),
          "sampler state"};
}

}  // namespace

// The pointer leads into a constant table, so it stays valid for the whole process and is not to
// be freed.
const SStateInfo* FindState(EStateKind kind, DWORD id) {
  STable table = Table(kind);
  for (int i = 0; i < table.count; ++i) {
    if (table.rows[i].id == id) return &table.rows[i];
  }
  return nullptr;
}

int StateCount(EStateKind kind) { return Table(kind).count; }

// The index is not checked: it must be at least 0 and below StateCount for the same kind.
const SStateInfo& StateAt(EStateKind kind, int index) { return Table(kind).rows[index]; }

const char* StateName(EStateKind kind, DWORD id) {
  const SStateInfo* info = FindState(kind, id);
  if (info) return info->name;
  // One buffer per thread: the next unknown state named on this thread overwrites the text, so a
  // caller must use or copy it before then. Render state 999 gives "render state 999".
  thread_local char text[48];
  std::snprintf(text, sizeof(text), "%s %u", Table(kind).kindName, unsigned(id));
  return text;
}

void WarnUnsupportedOnce(const char* what) {
  static std::mutex mutex;
  static std::set<std::string> warned;
  {
    // The lock covers only the set and is released before logging. insert reports false in second
    // for a text already there, which ends the call. The set is never emptied, so a text stays
    // silenced until the process ends.
    std::lock_guard<std::mutex> lock(mutex);
    if (!warned.insert(what).second) return;
  }
  ZELOS_LOG_WARNING(L"..\\Platform\\D3D9", L"Direct3D 9 layer: %hs is not supported", what);
}

void WarnUnsupportedState(EStateKind kind, DWORD id, DWORD value, bool withValue) {
  char text[96];
  if (withValue) {
    // The value becomes part of the text and so of what counts as a repeat: D3DRS_FILLMODE with 7
    // and then 8 warns twice. Without the value, all uses of one state share a single warning.
    std::snprintf(text, sizeof(text), "%s value %u", StateName(kind, id), unsigned(value));
  } else {
    std::snprintf(text, sizeof(text), "%s", StateName(kind, id));
  }
  WarnUnsupportedOnce(text);
}

}  // namespace zeld3d9
