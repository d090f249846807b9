// The Direct3D 9 half of the render-settings manager: the settings file, the per-draw sending of
// the bound set and the device cache that keeps repeated states off the device.
#include "render/RenderSettingsManagerWinPC.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "core/DebugLog.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "core/xml/XmlName.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3D9Prepare.h"
#include "render/PreDrawInfo.h"
#include "render/RenderSystemWinPC.h"

namespace zelcore {

using zelxml::TiXmlElement;

namespace {

// Loads sets of depth, rasterizer, blend, sampler and texture-stage states from an XML file and
// puts the bound set on the device before a draw. Loading fills m_sets, where a set's index is its
// ID. PreDraw looks up m_boundID, adjusts copies of the set's records for the current switches and
// hands them to the SetTemp methods, which compare them with the m_cache records and send the
// differences. That works as long as the cache matches the device, so a device reset has to be
// followed by Reset.
const wchar_t* const kSource = L"..\\Core\\Source\\Render\\WinPC\\RenderSettingsManagerWinPC";
const int kStages = CRenderSettingsManagerWinPC::kDeviceStages;

// ---- Keywords of the settings file --------------------------------------------------------

struct SKeyword {
  // Matched without regard to case by FindKeyword.
  const char* text;
  // Ends up on the device through a plain cast to DWORD, so it has to be the Direct3D value of the
  // state it is read for.
  int32_t value;
};

struct SKeywordTable {
  // Not owned: the table points into one of the constant arrays below, which has to outlive it.
  const SKeyword* words;
  size_t count;
  int32_t other;  // the value of any text outside the table
};

template <size_t N>
constexpr SKeywordTable Table(const SKeyword (&words)[N], int32_t other) {
  // N is deduced from the array, so a keyword added to an array is counted without a second edit.
  return SKeywordTable{words, N, other};
}

const SKeyword kCompare[] = {{"LESS_EQUAL", 4}, {"ALWAYS", 8},  {"LESS", 2},      {"EQUAL", 3},
                             {"NEVER", 1},      {"GREATER", 5}, {"NOT_EQUAL", 6}, {"GREATER_EQUAL", 7}};
const SKeyword kCull[] = {{"FRONT", 3}, {"BACK", 2}};
const SKeyword kBlendFactor[] = {{"Zero", 1},          {"One", 2},           {"Src_Color", 3},
                                 {"Inv_Src_Color", 4}, {"Src_Alpha", 5},     {"Inv_Src_Alpha", 6},
                                 {"Dest_Alpha", 7},    {"Inv_Dest_Alpha", 8}, {"Dest_Color", 9},
                                 {"Inv_Dest_Color", 10}, {"Src_Alpha_Sat", 11}};
const SKeyword kBlendOp[] = {{"Add", 1}, {"Subtract", 2}, {"Rev_Subtract", 3}, {"Min", 4}, {"Max", 5}};
// SCREEN_RESOLUTION reads as the same value as LINEAR, so the two cannot be told apart after
// loading.
const SKeyword kFilter[] = {{"POINT", 1}, {"LINEAR", 2}, {"SCREEN_RESOLUTION", 2}};
const SKeyword kAddress[] = {{"Wrap", 1}, {"Clamp", 3}};
const SKeyword kTextureOp[] = {{"SelectArg1", 2}, {"Modulate", 4}, {"Add", 7}, {"Blend", 13}, {"Disable", 1}};
const SKeyword kTextureArg[] = {{"Texture", 2}, {"Diffuse", 0}, {"Current", 1}};
// One word is enough, since the table's fallback is 0: "true" gives 1, while "FALSE", "1" or a
// misspelling gives 0.
const SKeyword kTruth[] = {{"TRUE", 1}};
const SKeyword kShadeMode[] = {{"GOURAUD", 2}};
const SKeyword kFill[] = {{"SOLID", 3}};

const SKeywordTable kCompareTable = Table(kCompare, 4);
// The fallback serves as the third choice: a Cull text that is neither FRONT nor BACK, such as
// "NONE", gives 1, which is D3DCULL_NONE.
const SKeywordTable kCullTable = Table(kCull, 1);
const SKeywordTable kBlendFactorTable = Table(kBlendFactor, 1);
const SKeywordTable kBlendOpTable = Table(kBlendOp, 1);
const SKeywordTable kFilterTable = Table(kFilter, 1);
const SKeywordTable kAddressTable = Table(kAddress, 3);
const SKeywordTable kTextureOpTable = Table(kTextureOp, 2);
const SKeywordTable kTextureArgTable = Table(kTextureArg, 0);
const SKeywordTable kTruthTable = Table(kTruth, 0);

// Finds a keyword; false when the text is none of them.
bool FindKeyword(const SKeyword* words, size_t count, const char* text, int32_t& value) {
  // On a miss `value` is left as it was; ReadKeyword and ReadOnlyKnown build their different
  // fallbacks on that.
  for (size_t i = 0; i < count; ++i) {
    if (zelxml::CXmlName::EqualIgnoringCase(words[i].text, text)) {
      value = words[i].value;
      return true;
    }
  }
  return false;
}

// The value element `name` under `parent` when it has text content, else null.
const TiXmlElement* ValueElement(const TiXmlElement* parent, const wchar_t* name) {
  const TiXmlElement* child = parent ? parent->FirstChildElementUpper(name) : nullptr;
  // An element without text counts as absent, so the field keeps the value it had from the
  // defaults.
  return child && child->GetText() ? child : nullptr;
}

// Reads one keyword value into `field`; a present value outside the table takes its fallback.
// True when the element was there.
bool ReadKeyword(const TiXmlElement* parent, const wchar_t* name, const SKeywordTable& table,
                 int32_t& field) {
  const TiXmlElement* value = ValueElement(parent, name);
  if (!value) return false;
  // A present but unknown text replaces the inherited value with the table's fallback. With
  // "Sometimes" as Func the field becomes 4, whatever the defaults held.
  if (!FindKeyword(table.words, table.count, value->GetText(), field)) field = table.other;
  return true;
}

// A keyword that only changes the field when it is recognised (ShadeMode, Fill).
void ReadOnlyKnown(const TiXmlElement* parent, const wchar_t* name, const SKeyword& word,
                   int32_t& field) {
  // Passes a table of one word and ignores the result, so an unknown text leaves the inherited
  // mode standing instead of taking a fallback as ReadKeyword does.
  if (const TiXmlElement* value = ValueElement(parent, name)) FindKeyword(&word, 1, value->GetText(), field);
}

// ---- Device stages of the texture slots -----------------------------------------------------

// How many device stages a slot occupies; more than the device has cannot matter.
int Span(const int32_t* spans, int slot) {
  const int32_t span = spans[slot];
  // Spans of 0 and 1 both count as one stage, so an empty slot still takes up a stage. The upper
  // limit keeps the sums in DeviceStageOf small: 8 slots of at most kStages each.
  return span > 1 ? (span > kStages ? kStages : int(span)) : 1;
}

// Adds up the stages of the slots before `slot`. With spans {2, 0, 3}, slot 2 starts at 2 + 1 = 3.
// The result can lie beyond the last device stage, so callers check it against kStages.
int DeviceStageOf(const SPreDrawInfo& info, int slot) {
  int stage = 0;
  for (int i = 0; i < slot && i < SPreDrawInfo::kSlots; ++i) stage += Span(info.StageSpans, i);
  return stage;
}

// A highest-slot value as a slot number, -1 for none.
int SlotOf(int32_t highest) {
  if (highest < 0) return -1;
  // Limited to the last slot because the result bounds loops that index the span arrays, which
  // have kSlots entries.
  return highest >= SPreDrawInfo::kSlots ? SPreDrawInfo::kSlots - 1 : int(highest);
}

// Walks stage entries over the slots in use: entry i goes to the device stage of slot i, until
// the slots in use or the device stages run out.
template <class Entry, class Send>
void WalkStages(const std::vector<Entry>& entries, const SPreDrawInfo& info, int highest, Send send) {
  int stage = 0;
  for (size_t i = 0; i < entries.size(); ++i) {
    const int slot = int(i);
    // Entries are taken by position, so a set with more entries than slots in use sends just the
    // first ones. With `highest` at -1 nothing is sent.
    if (slot > highest || stage >= kStages) break;
    const int span = Span(info.StageSpans, slot);
    // The count passed on is 2 for any wider span. With spans {3, 1}, entry 0 goes to stage 0 with
    // count 2 and entry 1 goes to stage 3 with count 1.
    send(entries[i], DWORD(stage), span > 1 ? 2 : 1);
    stage += span;
  }
}

// ---- Cache helpers ----------------------------------------------------------------------------

DWORD Truth(int32_t value) { return value ? 1u : 0u; }

void RenderState(IDirect3DDevice9* device, bool all, int32_t& cached, int32_t value,
                 D3DRENDERSTATETYPE state, DWORD sent) {
  // The comparison uses the record's own value, while `sent` is its device form. They can differ:
  // a BlendOp of 0 is cached as 0 but sent as D3DBLENDOP_ADD.
  if (all || cached != value) device->SetRenderState(state, sent);
  cached = value;
}

// The stage states of a record, in sending order.
template <class Record, class State>
struct SStageField {
  // A pointer to member, so that one loop can compare, send and cache any record's fields.
  int32_t Record::*field;
  State state;
};

// Used both by SendStage and by PrepareDevice. A sampler field missing here would be neither sent
// nor cached nor prepared.
const SStageField<SSamplerRSInfoWinPC, D3DSAMPLERSTATETYPE> kSamplerFields[] = {
    {&SSamplerRSInfoWinPC::AddressU, D3DSAMP_ADDRESSU},   {&SSamplerRSInfoWinPC::AddressV, D3DSAMP_ADDRESSV},
    {&SSamplerRSInfoWinPC::MagFilter, D3DSAMP_MAGFILTER}, {&SSamplerRSInfoWinPC::MinFilter, D3DSAMP_MINFILTER},
    {&SSamplerRSInfoWinPC::MipFilter, D3DSAMP_MIPFILTER},
};

const SStageField<STextureRSInfoWinPC, D3DTEXTURESTAGESTATETYPE> kTextureFields[] = {
    {&STextureRSInfoWinPC::ColorOp, D3DTSS_COLOROP},
    {&STextureRSInfoWinPC::ColorArg1, D3DTSS_COLORARG1},
    {&STextureRSInfoWinPC::ColorArg2, D3DTSS_COLORARG2},
    {&STextureRSInfoWinPC::AlphaOp, D3DTSS_ALPHAOP},
    {&STextureRSInfoWinPC::AlphaArg1, D3DTSS_ALPHAARG1},
    {&STextureRSInfoWinPC::AlphaArg2, D3DTSS_ALPHAARG2},
    {&STextureRSInfoWinPC::TextureCoordIndex, D3DTSS_TEXCOORDINDEX},
};

// This overload and the next let SendStage serve both record kinds: the type of the state constant
// picks the device call.
void SendStageState(IDirect3DDevice9* device, DWORD stage, D3DSAMPLERSTATETYPE state, DWORD value) {
  device->SetSamplerState(stage, state, value);
}
void SendStageState(IDirect3DDevice9* device, DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
  device->SetTextureStageState(stage, state, value);
}

// Sends the fields of one stage record that the cache does not hold, then marks the cache valid.
template <class Record, class State, size_t N>
void SendStage(IDirect3DDevice9* device, const SStageField<Record, State> (&fields)[N], Record& cache,
               const Record& info, DWORD stage) {
  // Read once before the loop: a stage record that is not valid yet gets its whole list of fields
  // sent, because its values say nothing about the device.
  const bool all = !cache.Valid;
  for (const SStageField<Record, State>& f : fields) {
    if (all || cache.*f.field != info.*f.field) SendStageState(device, stage, f.state, DWORD(info.*f.field));
    cache.*f.field = info.*f.field;
  }
  // Stage is the number from the settings file, kept for the record; the device stage is the
  // `stage` argument, and the two may differ when an earlier slot spans several stages.
  cache.Stage = info.Stage;
  cache.Valid = 1;
}

// The per-stage sends touch only stages whose stage + count stays below the device's 8.
bool StageInRange(DWORD stage, int count) { return int64_t(stage) + count < kStages && stage < DWORD(kStages); }

}  // namespace

CRenderSettingsManagerWinPC::CRenderSettingsManagerWinPC() { ComputeUpscaled(); }

// The sets are cleared while the object still has this class's type; during the base destructor
// virtual calls no longer reach this class's overrides.
CRenderSettingsManagerWinPC::~CRenderSettingsManagerWinPC() { ClearMap(); }

void CRenderSettingsManagerWinPC::DeletePlatformRenderSettings(CBaseRenderSettings** slot) {
  if (!slot) return;
  // Deleting a null set is harmless, and nulling the caller's pointer afterwards makes a second
  // call on the same slot harmless too.
  delete *slot;
  *slot = nullptr;
}

// Unlike Reset, this keeps m_boundID and prepares nothing on the device. Success is 0 here but 1
// in Reset.
HRESULT CRenderSettingsManagerWinPC::ReInit() {
  ClearTempInfo();
  ComputeUpscaled();
  return 0;
}

// The cache is cleared before anything else is sent, since its records describe the device as it
// was before the reset. The loaded sets stay, and PrepareDevice hands them to the device again.
int CRenderSettingsManagerWinPC::Reset() {
  ClearTempInfo();
  ComputeUpscaled();
  PrepareDevice();
  // A reset device starts from its default states: the set bound before it is sent again at
  // its next bind, even when that bind names the same set.
  m_boundID = -1;
  return 1;
}

HRESULT CRenderSettingsManagerWinPC::Release() { return CBaseRenderSettingsManager::Release(); }

// Replaces the cache records with fresh ones. The loaded sets, the bound ID and the device itself
// are not touched.
void CRenderSettingsManagerWinPC::ClearTempInfo() {
  m_cacheDepth = SDepthRSInfoWinPC();
  m_cacheRasterizer = SRasterizerRSInfoWinPC();
  m_cacheBlend = SBlendRSInfoWinPC();
  for (SSamplerRSInfoWinPC& sampler : m_cacheSamplers) sampler = SSamplerRSInfoWinPC();
  for (STextureRSInfoWinPC& texture : m_cacheTextures) texture = STextureRSInfoWinPC();
}

const CRenderSettingsWinPC* CRenderSettingsManagerWinPC::GetRenderSettings(int id) const {
  // A cast of null gives null, so the caller gets null both when no set was found and when the set
  // is of another class.
  return dynamic_cast<const CRenderSettingsWinPC*>(FindSet(id));
}

// Both sides must be strictly larger than the 2D size. For a 2D size of 1024 x 768, a 1280 x 768
// mode gives 0 and 1280 x 960 gives 1. Without a render system the result is 0. AdjustedSampler
// reads it for smoothing type 8, so it is recomputed on ReInit and Reset.
void CRenderSettingsManagerWinPC::ComputeUpscaled() {
  CBaseRenderSystem* render = CGlobalRenderSystemGetInstance();
  m_upscaled = render && float(render->GetModeWidth()) > render->GetSize2DX() &&
                       float(render->GetModeHeight()) > render->GetSize2DY()
                   ? 1
                   : 0;
}

// Asked for on each use instead of stored, so no stale device pointer is held here. Callers have
// to expect null.
IDirect3DDevice9* CRenderSettingsManagerWinPC::Device() {
  CRenderSystemWinPC* render = CGlobalRenderSystemGetInstance2();
  return render ? render->GetDevice() : nullptr;
}

// ---- The settings file ------------------------------------------------------------------------

HRESULT CRenderSettingsManagerWinPC::LoadSettingsFromXml(const wchar_t* file, bool clear) {
  // Clearing comes before the file is opened, so a failed load with `clear` set leaves the earlier
  // sets gone. Without it, new sets are appended after the existing IDs.
  if (clear) ClearMap();
  zelxml::TiXmlDocument document;
  if (!file || !document.LoadFile(file)) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"LoadSettingsFromXml. Load render setings from xml file %ls",
                    file ? file : L"(null)");
  }
  TiXmlElement* root = document.FirstChildElementUpper(L"Render");
  if (!root) return ZEL_FAIL(E_FAIL, "", kSource, L"LoadSettingsFromXml. No find teg <Render>.");

  CRenderSettingsWinPC defaults;
  // Null defaults make LoadRS start from a zeroed record and skip the Name check. Without this
  // element the sets inherit from `defaults` as constructed.
  if (TiXmlElement* element = root->FirstChildElementUpper(L"MATERIAL_DEFAULT")) LoadRS(element, &defaults, nullptr);

  // Appends a set with the next ID; a name already known keeps finding the earlier set.
  auto add = [this](CRenderSettingsWinPC* set) {
    // The ID has to be the index the set is about to get, so it is taken before push_back.
    const int id = int(m_sets.size());
    // emplace does not overwrite, which is what keeps a repeated name on its first ID. The later
    // set is still stored and can be reached by its own ID.
    m_ids.emplace(set->GetName(), id);
    m_sets.push_back(set);
  };

  std::unique_ptr<CRenderSettingsWinPC> spare;  // left over from a Material without a Name
  for (TiXmlElement* element = root->FirstChildElementUpper(L"Material"); element;
       element = element->NextSiblingElementUpper(L"Material")) {
    if (!spare) spare.reset(new (std::nothrow) CRenderSettingsWinPC());
    if (!spare) {
      return ZEL_FAIL(E_FAIL, "", kSource, L"LoadSettingsFromXml. No memory for render settings in %ls", file);
    }
    // LoadRS gives up on a nameless Material before it adds any stage entry, so the spare carries
    // no leftover stages into the next element.
    if (!LoadRS(element, spare.get(), &defaults)) continue;
    // From here m_sets owns the set; the empty `spare` makes the next round allocate a new one.
    CRenderSettingsWinPC* set = spare.release();
    add(set);
    // Sets without smoothing get a smoothed copy with the next ID. A file with "Stone" unsmoothed
    // and then "Glass" smoothed gives Stone = 0, Stone_SR_SMOOTH = 1, Glass = 2.
    if (set->Rasterizer.RSSmooth != 0) continue;
    CRenderSettingsWinPC* twin = new (std::nothrow) CRenderSettingsWinPC(*set);
    if (!twin) return ZEL_FAIL(E_FAIL, "", kSource, L"LoadSettingsFromXml. No memory for render settings in %ls", file);
    twin->SetName(set->GetName() + L"_SR_SMOOTH");
    twin->Rasterizer.RSSmooth = 1;
    add(twin);
  }
  // While preparation is held, the load just leaves a note, so several files loaded in a row cost
  // one pass over the sets.
  if (m_preparationHeld)
    m_preparationPending = true;
  else
    PrepareDevice();
  return 0;
}

void CRenderSettingsManagerWinPC::HoldPreparation(bool hold) {
  m_preparationHeld = hold;
  // Ending the hold prepares the device only if a load asked for it meanwhile. The pending mark is
  // cleared first, so a second release does no work.
  if (hold || !m_preparationPending) return;
  m_preparationPending = false;
  PrepareDevice();
}

// Fills `target` from one element. With `defaults`, the three state records are inherited whole
// and a missing Name returns 0; without, the target starts from zero. Elements that are absent
// leave the inherited values alone.
int CRenderSettingsManagerWinPC::LoadRS(TiXmlElement* element, CRenderSettingsWinPC* target,
                                        CRenderSettingsWinPC* defaults) {
  if (!element || !target) return 0;
  if (defaults) {
    target->Depth = defaults->Depth;
    target->Rasterizer = defaults->Rasterizer;
    target->Blend = defaults->Blend;
    const wchar_t* name = element->AttributeUpper(L"Name");
    if (!name) return 0;
    target->SetName(name);
  } else {
    target->Zero();
  }

  if (const TiXmlElement* depth = element->FirstChildElementUpper(L"Depth")) {
    SDepthRSInfoWinPC& d = target->Depth;
    ReadKeyword(depth, L"Enable", kTruthTable, d.Enable);
    ReadKeyword(depth, L"Write", kTruthTable, d.Write);
    ReadKeyword(depth, L"Func", kCompareTable, d.Func);
  }
  if (const TiXmlElement* rasterizer = element->FirstChildElementUpper(L"Rasterezier")) {
    SRasterizerRSInfoWinPC& r = target->Rasterizer;
    ReadKeyword(rasterizer, L"Cull", kCullTable, r.Cull);
    ReadOnlyKnown(rasterizer, L"ShadeMode", kShadeMode[0], r.ShadeMode);
    ReadOnlyKnown(rasterizer, L"Fill", kFill[0], r.Fill);
    ReadKeyword(rasterizer, L"Lighting", kTruthTable, r.Lighting);
    ReadKeyword(rasterizer, L"ColorVertex", kTruthTable, r.ColorVertex);
    ReadKeyword(rasterizer, L"Fog", kTruthTable, r.Fog);
    ReadKeyword(rasterizer, L"RSSmooth", kTruthTable, r.RSSmooth);
  }
  if (const TiXmlElement* blend = element->FirstChildElementUpper(L"Blend")) {
    SBlendRSInfoWinPC& b = target->Blend;
    ReadKeyword(blend, L"Enable", kTruthTable, b.Enable);
    ReadKeyword(blend, L"BlendOp", kBlendOpTable, b.BlendOp);
    ReadKeyword(blend, L"SrcBlend", kBlendFactorTable, b.SrcBlend);
    ReadKeyword(blend, L"DestBlend", kBlendFactorTable, b.DestBlend);
    ReadKeyword(blend, L"AlphaTest", kTruthTable, b.AlphaTest);
    ReadKeyword(blend, L"AlphaTestFunc", kCompareTable, b.AlphaTestFunc);
    if (const TiXmlElement* mask = ValueElement(blend, L"AlphaTestMask")) b.AlphaTestMask = int32_t(mask->GetTextDword());
  }

  for (const TiXmlElement* stage = element->FirstChildElementUpper(L"Stage"); stage;
       stage = stage->NextSiblingElementUpper(L"Stage")) {
    // A stage without a readable Num is skipped, as the number is needed to find its defaults.
    uint32_t number = 0;
    if (stage->QueryDwordAttributeUpper(L"Num", &number) != zelxml::TIXML_SUCCESS) continue;
    SSamplerRSInfoWinPC sampler;
    STextureRSInfoWinPC texture;
    sampler.Stage = texture.Stage = int32_t(number);
    if (defaults) {
      // Stage defaults are inherited per stage named in the element. A stage found just in the
      // defaults is not added to the set.
      for (const SSamplerRSInfoWinPC& entry : defaults->Samplers) {
        if (entry.Stage == sampler.Stage) {
          sampler = entry;
          break;
        }
      }
      for (const STextureRSInfoWinPC& entry : defaults->Textures) {
        if (entry.Stage == texture.Stage) {
          texture = entry;
          break;
        }
      }
    }
    // Set after the defaults are copied, so the coordinate index follows Num instead of being
    // inherited: stage 2 uses coordinate set 2 unless the element below says otherwise.
    texture.TextureCoordIndex = int32_t(number);

    bool samplerTouched = false;
    // The |= form evaluates the read on its right each time. A short-circuiting || would stop
    // reading fields after the first one present.
    samplerTouched |= ReadKeyword(stage, L"MagFilter", kFilterTable, sampler.MagFilter);
    samplerTouched |= ReadKeyword(stage, L"MinFilter", kFilterTable, sampler.MinFilter);
    samplerTouched |= ReadKeyword(stage, L"AddressU", kAddressTable, sampler.AddressU);
    samplerTouched |= ReadKeyword(stage, L"AddressV", kAddressTable, sampler.AddressV);
    bool textureTouched = false;
    textureTouched |= ReadKeyword(stage, L"ColorOp", kTextureOpTable, texture.ColorOp);
    textureTouched |= ReadKeyword(stage, L"AlphaOp", kTextureOpTable, texture.AlphaOp);
    textureTouched |= ReadKeyword(stage, L"ColorArg1", kTextureArgTable, texture.ColorArg1);
    textureTouched |= ReadKeyword(stage, L"ColorArg2", kTextureArgTable, texture.ColorArg2);
    textureTouched |= ReadKeyword(stage, L"AlphaArg1", kTextureArgTable, texture.AlphaArg1);
    textureTouched |= ReadKeyword(stage, L"AlphaArg2", kTextureArgTable, texture.AlphaArg2);
    if (const TiXmlElement* index = ValueElement(stage, L"TextureCoordIndex")) {
      const int value = index->GetTextInt();
      texture.TextureCoordIndex = value < 0 ? 0 : value;
      textureTouched = true;
    }
    // Texture settings alone also add a sampler entry, so a textured stage has filters and
    // addressing to send. A stage with no recognised element adds nothing. Entries keep file
    // order, and WalkStages matches that order, not Num, to the texture slots.
    if (samplerTouched || textureTouched) target->Samplers.push_back(sampler);
    if (textureTouched) target->Textures.push_back(texture);
  }
  return 1;
}

// ---- Sending before a draw --------------------------------------------------------------------

SBlendRSInfoWinPC CRenderSettingsManagerWinPC::AdjustedBlend(const CRenderSettingsWinPC& set) const {
  // Works on a copy, so the loaded set keeps its file values. A translucent material turns on
  // ordinary alpha blending for a set that has none, and leaves the factors of a set that already
  // blends.
  SBlendRSInfoWinPC blend = set.Blend;
  if (m_alphaMaterial && !blend.Enable) {
    blend.Enable = 1;
    blend.SrcBlend = D3DBLEND_SRCALPHA;
    blend.DestBlend = D3DBLEND_INVSRCALPHA;
  }
  // The global switches come last so that they win: with blending switched off, even a translucent
  // material ends with Enable at 0.
  if (!m_blendEnable.Value) blend.Enable = 0;
  if (!m_alphaTestEnable.Value) blend.AlphaTest = 0;
  return blend;
}

// Brings the device up to date for one draw: switches off stages no longer used, sends the bound
// set or just the parts whose flags changed, then applies the one-shot coordinate overrides.
// `forced` makes the stages be walked again; the cache still holds back values the device already
// has.
void CRenderSettingsManagerWinPC::PreDraw(SPreDrawInfo& info, bool force) {
  const int highest = SlotOf(info.HighestSlot);
  const int previous = SlotOf(info.PrevHighestSlot);

  // Stages the previous draw used and this one does not are switched off.
  if (highest < previous) {
    // Starts at the first stage behind the slots in use. With highest slot 0 of span 1 and
    // previous highest 2, stages 1 and 2 are disabled.
    int stage = DeviceStageOf(info, highest + 1);
    for (int n = previous - highest; n > 0 && stage < kStages; --n, ++stage) {
      // What the arguments hold does not matter on a disabled stage: keep the cached ones.
      STextureRSInfoWinPC off = m_cacheTextures[stage];
      off.ColorOp = D3DTOP_DISABLE;
      off.AlphaOp = D3DTOP_DISABLE;
      off.TextureCoordIndex = stage;
      SetTempTextureState(off, DWORD(stage), 1);
    }
  }

  // With no set to send, the pending flags are dropped, so a later bind does not inherit changes
  // meant for an earlier one. This return comes after the unused stages have been switched off.
  CBaseRenderSettings* bound = m_boundID == -1 ? nullptr : FindSet(m_boundID);
  if (!bound) {
    m_boundID = -1;
    m_rebind = m_outsideChange = false;
    m_alphaMaterial = 0;
    m_typeSmoothChanged = m_alphaChanged = m_clampChanged = false;
    return;
  }
  const CRenderSettingsWinPC* set = dynamic_cast<const CRenderSettingsWinPC*>(bound);

  bool forced = force;
  if (m_rebind || force) {
    forced = true;
    m_rebind = m_outsideChange = m_alphaChanged = false;
    if (set) {
      // The switches change local copies. When a switch is turned back on, the set's own value is
      // still there for the next bind.
      SDepthRSInfoWinPC depth = set->Depth;
      if (!m_zEnable.Value) depth.Enable = 0;
      SetTempDepthState(depth);
      SRasterizerRSInfoWinPC rasterizer = set->Rasterizer;
      if (!m_cullEnable.Value) rasterizer.Cull = D3DCULL_NONE;
      SetTempRasterizerState(rasterizer);
      SBlendRSInfoWinPC blend = AdjustedBlend(*set);
      SetTempBlendState(blend);
      ++m_bindsThisFrame;
    }
  } else {
    // Translucency affects both the blend record and the alpha operation of the texture stages, so
    // the flag stays set until SendTextureStages has run below.
    if (m_alphaChanged && set) {
      SBlendRSInfoWinPC blend = AdjustedBlend(*set);
      SetTempBlendState(blend);
    }
    for (int slot = 0; slot <= highest; ++slot) {
      // A changed span moves the slots after it to other device stages. If slot 0 goes from 1 to
      // 2, slot 1 moves from stage 1 to stage 2 and both stage lists have to be walked again.
      if (Span(info.StageSpans, slot) != Span(info.PrevStageSpans, slot)) forced = true;
    }
    if (!forced && !m_typeSmoothChanged && !m_alphaChanged && !m_clampChanged) {
      // Overrides are sent even when nothing else changed, as they belong to this draw.
      SendCoordOverrides(info);
      return;
    }
  }

  if (set) {
    // Smoothing and clamping touch samplers alone, and translucency touches texture stages alone,
    // so each flag causes just its own walk.
    if (forced || m_typeSmoothChanged || m_clampChanged) SendSamplers(*set, info, highest);
    if (forced || m_alphaChanged) SendTextureStages(*set, info, highest);
  }
  m_typeSmoothChanged = m_alphaChanged = m_clampChanged = false;
  SendCoordOverrides(info);
}

void CRenderSettingsManagerWinPC::SendSamplers(const CRenderSettingsWinPC& set, const SPreDrawInfo& info,
                                               int highest) {
  WalkStages(set.Samplers, info, highest, [&](const SSamplerRSInfoWinPC& entry, DWORD stage, int count) {
    SSamplerRSInfoWinPC sampler = AdjustedSampler(set, entry);
    SetTempSamplerState(sampler, stage, count);
  });
}

// Applies the global smoothing type and clamping to a copy of the entry. PrepareDevice uses the
// same method, which keeps the prepared samplers in step with those sent by SendSamplers. The mip
// filter is left as loaded.
SSamplerRSInfoWinPC CRenderSettingsManagerWinPC::AdjustedSampler(const CRenderSettingsWinPC& set,
                                                                 const SSamplerRSInfoWinPC& entry) const {
  const bool smoothed = set.Rasterizer.RSSmooth != 0;
  SSamplerRSInfoWinPC sampler = entry;
  // Types 1 to 3 override the set whether or not it is smoothed. Type 8 and the default act just
  // on smoothed sets and leave the others with their file filters.
  switch (m_typeSmooth) {
      case 1:
        sampler.MinFilter = sampler.MagFilter = D3DTEXF_POINT;
        break;
      case 2:
      case 3:
        sampler.MinFilter = sampler.MagFilter = D3DTEXF_LINEAR;
        break;
      case 8:
        // Pixel art stays sharp unless the screen is larger than the design.
        if (smoothed) {
          sampler.MinFilter = D3DTEXF_LINEAR;
          sampler.MagFilter = m_upscaled ? D3DTEXF_LINEAR : D3DTEXF_POINT;
        }
        break;
      default:
        if (smoothed) sampler.MinFilter = sampler.MagFilter = D3DTEXF_LINEAR;
        break;
    }
  // Applied after the filters and regardless of the set, so clamping replaces a Wrap from the file
  // on both axes.
  if (m_clamp) sampler.AddressU = sampler.AddressV = D3DTADDRESS_CLAMP;
  return sampler;
}

void CRenderSettingsManagerWinPC::SendTextureStages(const CRenderSettingsWinPC& set, const SPreDrawInfo& info,
                                                    int highest) {
  WalkStages(set.Textures, info, highest, [&](const STextureRSInfoWinPC& entry, DWORD stage, int count) {
    STextureRSInfoWinPC texture = entry;
    // A translucent material multiplies the texture's alpha by its own.
    if (m_alphaMaterial && texture.AlphaOp == D3DTOP_SELECTARG1 && texture.AlphaArg1 != int32_t(D3DTA_DIFFUSE)) {
      texture.AlphaOp = D3DTOP_MODULATE;
      texture.AlphaArg2 = texture.AlphaArg1;
      texture.AlphaArg1 = int32_t(D3DTA_DIFFUSE);
    }
    SetTempTextureState(texture, stage, count);
  });
}

void CRenderSettingsManagerWinPC::SendCoordOverrides(const SPreDrawInfo& info) {
  if (m_coordOverrides.empty()) return;
  for (const auto& entry : m_coordOverrides) {
    const unsigned slot = entry.first;
    // The span array has kSlots entries, so a slot beyond it cannot be turned into a device stage.
    if (slot >= unsigned(SPreDrawInfo::kSlots)) continue;
    const int first = DeviceStageOf(info, int(slot));
    // A slot that spans several stages gets the override on its first two.
    const int stages = Span(info.StageSpans, int(slot)) > 1 ? 2 : 1;
    for (int stage = first; stage < first + stages && stage < kStages; ++stage) {
      // Starting from the cached record means that, on a valid stage, the coordinate index is the
      // one field that can differ and be sent.
      STextureRSInfoWinPC texture = m_cacheTextures[stage];
      texture.TextureCoordIndex = int32_t(entry.second);
      SetTempTextureState(texture, DWORD(stage), 1);
    }
  }
  m_coordOverrides.clear();
  // The set's own coordinate indices come back with the next bind.
  m_boundID = -1;
}

// Builds a list of the states for each loaded set and passes all lists to PrepareDrawStates in one
// call. It does not touch the cache. The render states repeat what the SetTemp methods send, so a
// state added there belongs here as well.
void CRenderSettingsManagerWinPC::PrepareDevice() const {
  IDirect3DDevice9* device = Device();
  if (!device || m_sets.empty()) return;
  std::vector<zeld3d9::SDrawStates> draws;
  for (const CBaseRenderSettings* base : m_sets) {
    const CRenderSettingsWinPC* set = dynamic_cast<const CRenderSettingsWinPC*>(base);
    if (!set) continue;
    // What a bind of the set sends, with the switches as they stand.
    zeld3d9::SDrawStates draw;
    auto render = [&draw](D3DRENDERSTATETYPE state, DWORD value) { draw.render.push_back({state, value}); };
    const SRasterizerRSInfoWinPC& r = set->Rasterizer;
    const SBlendRSInfoWinPC blend = AdjustedBlend(*set);
    render(D3DRS_ZENABLE, m_zEnable.Value ? Truth(set->Depth.Enable) : 0);
    render(D3DRS_ZWRITEENABLE, Truth(set->Depth.Write));
    // The stored values are cast directly here and for the other enum states, while yes-or-no
    // states go through Truth.
    render(D3DRS_ZFUNC, DWORD(set->Depth.Func));
    render(D3DRS_CULLMODE, m_cullEnable.Value ? DWORD(r.Cull) : DWORD(D3DCULL_NONE));
    render(D3DRS_LIGHTING, Truth(r.Lighting));
    render(D3DRS_FILLMODE, DWORD(r.Fill));
    render(D3DRS_SHADEMODE, DWORD(r.ShadeMode));
    render(D3DRS_FOGENABLE, DWORD(r.Fog));
    const DWORD source = r.ColorVertex ? D3DMCS_COLOR1 : D3DMCS_MATERIAL;
    render(D3DRS_COLORVERTEX, Truth(r.ColorVertex));
    render(D3DRS_DIFFUSEMATERIALSOURCE, source);
    render(D3DRS_AMBIENTMATERIALSOURCE, source);
    render(D3DRS_SPECULARMATERIALSOURCE, source);
    render(D3DRS_ALPHABLENDENABLE, Truth(blend.Enable));
    render(D3DRS_DESTBLEND, DWORD(blend.DestBlend));
    render(D3DRS_SRCBLEND, DWORD(blend.SrcBlend));
    // The same replacement of 0 as in SetTempBlendState, so the prepared state equals the one sent
    // later.
    render(D3DRS_BLENDOP, blend.BlendOp ? DWORD(blend.BlendOp) : DWORD(D3DBLENDOP_ADD));
    render(D3DRS_ALPHATESTENABLE, Truth(blend.AlphaTest));
    render(D3DRS_ALPHAFUNC, DWORD(blend.AlphaTestFunc));
    render(D3DRS_ALPHAREF, DWORD(blend.AlphaTestMask));
    // Entry i on stage i, as a draw with one stage a slot has it; a stage the set does not name
    // keeps what the device holds (the texture stages' own states).
    for (DWORD stage = 0; stage < set->Textures.size() && StageInRange(stage, 1); ++stage) {
      const STextureRSInfoWinPC& t = set->Textures[stage];
      for (const auto& f : kTextureFields) draw.stages.push_back({stage, f.state, DWORD(t.*f.field)});
    }
    for (DWORD i = 0; i < set->Samplers.size() && StageInRange(i, 1); ++i) {
      const SSamplerRSInfoWinPC sampler = AdjustedSampler(*set, set->Samplers[i]);
      for (const auto& f : kSamplerFields) draw.samplers.push_back({i, f.state, DWORD(sampler.*f.field)});
    }
    // The list is moved, not copied; nothing reads `draw` after this point in the round.
    draws.push_back(std::move(draw));
  }
  zeld3d9::PrepareDrawStates(device, draws);
}

// ---- The device cache -------------------------------------------------------------------------

void CRenderSettingsManagerWinPC::SetTempDepthState(SDepthRSInfoWinPC& info) {
  IDirect3DDevice9* device = Device();
  // Returning before the cache is touched matters: values recorded without a device would be held
  // back later as already sent.
  if (!device) return;
  SDepthRSInfoWinPC& cache = m_cacheDepth;
  const bool all = !cache.Valid;
  RenderState(device, all, cache.Enable, info.Enable, D3DRS_ZENABLE, Truth(info.Enable));
  RenderState(device, all, cache.Write, info.Write, D3DRS_ZWRITEENABLE, Truth(info.Write));
  RenderState(device, all, cache.Func, info.Func, D3DRS_ZFUNC, DWORD(info.Func));
  cache.Valid = 1;
}

void CRenderSettingsManagerWinPC::SetTempRasterizerState(SRasterizerRSInfoWinPC& info) {
  IDirect3DDevice9* device = Device();
  if (!device) return;
  SRasterizerRSInfoWinPC& cache = m_cacheRasterizer;
  const bool all = !cache.Valid;
  RenderState(device, all, cache.Cull, info.Cull, D3DRS_CULLMODE, DWORD(info.Cull));
  RenderState(device, all, cache.Lighting, info.Lighting, D3DRS_LIGHTING, Truth(info.Lighting));
  RenderState(device, all, cache.Fill, info.Fill, D3DRS_FILLMODE, DWORD(info.Fill));
  RenderState(device, all, cache.ShadeMode, info.ShadeMode, D3DRS_SHADEMODE, DWORD(info.ShadeMode));
  RenderState(device, all, cache.Fog, info.Fog, D3DRS_FOGENABLE, DWORD(info.Fog));
  // ColorVertex controls four device states, so they are compared and sent as a group. Non-zero
  // takes the diffuse, ambient and specular colours from the first vertex colour, zero takes them
  // from the material.
  if (all || cache.ColorVertex != info.ColorVertex) {
    const DWORD source = info.ColorVertex ? D3DMCS_COLOR1 : D3DMCS_MATERIAL;
    device->SetRenderState(D3DRS_COLORVERTEX, Truth(info.ColorVertex));
    device->SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, source);
    device->SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, source);
    device->SetRenderState(D3DRS_SPECULARMATERIALSOURCE, source);
  }
  cache.ColorVertex = info.ColorVertex;
  // Recorded but not sent, as smoothing reaches the device through the sampler filters chosen in
  // AdjustedSampler.
  cache.RSSmooth = info.RSSmooth;
  cache.Valid = 1;
}

void CRenderSettingsManagerWinPC::SetTempBlendState(SBlendRSInfoWinPC& info) {
  IDirect3DDevice9* device = Device();
  if (!device) return;
  SBlendRSInfoWinPC& cache = m_cacheBlend;
  const bool all = !cache.Valid;
  RenderState(device, all, cache.Enable, info.Enable, D3DRS_ALPHABLENDENABLE, Truth(info.Enable));
  RenderState(device, all, cache.DestBlend, info.DestBlend, D3DRS_DESTBLEND, DWORD(info.DestBlend));
  RenderState(device, all, cache.SrcBlend, info.SrcBlend, D3DRS_SRCBLEND, DWORD(info.SrcBlend));
  // 0 is no blend operation at all; the device's own default is the one meant.
  RenderState(device, all, cache.BlendOp, info.BlendOp, D3DRS_BLENDOP,
              info.BlendOp ? DWORD(info.BlendOp) : DWORD(D3DBLENDOP_ADD));
  RenderState(device, all, cache.AlphaTest, info.AlphaTest, D3DRS_ALPHATESTENABLE, Truth(info.AlphaTest));
  RenderState(device, all, cache.AlphaTestFunc, info.AlphaTestFunc, D3DRS_ALPHAFUNC, DWORD(info.AlphaTestFunc));
  RenderState(device, all, cache.AlphaTestMask, info.AlphaTestMask, D3DRS_ALPHAREF, DWORD(info.AlphaTestMask));
  cache.Valid = 1;
}

// Sends the record to the one stage given; `count` takes part in the range check. With 8 device
// stages, stage 6 passes with count 1 (7 < 8) and is refused with count 2 (8 is not below 8). The
// check also protects the index into the cache array.
void CRenderSettingsManagerWinPC::SetTempSamplerState(SSamplerRSInfoWinPC& info, DWORD stage, int count) {
  if (!StageInRange(stage, count)) return;
  IDirect3DDevice9* device = Device();
  if (!device) return;
  SendStage(device, kSamplerFields, m_cacheSamplers[stage], info, stage);
}

void CRenderSettingsManagerWinPC::SetTempTextureState(STextureRSInfoWinPC& info, DWORD stage, int count) {
  if (!StageInRange(stage, count)) return;
  IDirect3DDevice9* device = Device();
  if (!device) return;
  SendStage(device, kTextureFields, m_cacheTextures[stage], info, stage);
}

// Changes depth writing outside a bind. The value stays on the device until the depth record is
// next sent, which PreDraw does on a rebind or a forced draw; the stored value then tells
// SetTempDepthState whether the set's own Write has to be sent again.
void CRenderSettingsManagerWinPC::SetZWriteEnable(int enable) {
  IDirect3DDevice9* device = Device();
  if (!device) return;
  // The early return needs a valid record, because an invalid one may hold the same number without
  // the device having it.
  if (m_cacheDepth.Valid && m_cacheDepth.Write == enable) return;
  // Stored without making the record valid: an invalid record is sent whole next time anyway.
  m_cacheDepth.Write = enable;
  device->SetRenderState(D3DRS_ZWRITEENABLE, Truth(enable));
  m_outsideChange = true;
}

}  // namespace zelcore
