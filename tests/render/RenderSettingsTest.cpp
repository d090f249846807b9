// Render settings: sets read from XML files found through the file system (IDs, smoothed twins,
// inheritance from the default set, keywords), and what the manager sends to a recording device
// before a draw (the state cache, the global switches, the per-draw modifiers, stage placement
// and its limit, disabled stages, texture-coordinate overrides).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/FileSystemWinPC.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/PreDrawInfo.h"
#include "render/RenderSettingsManagerWinPC.h"
#include "render/RenderSystemFixture.h"
#include "support/RenderSettingsFixture.h"

using moru_test::Wide;
using zelcore::CBaseRenderSettingsManager;
using zelcore::CRenderSettingsManagerWinPC;
using zelcore::CRenderSettingsWinPC;
// Loads render settings from small XML files, binds them and compares the calls that a draw sends
// to a recording device. A test usually goes through Load, which writes and parses a file, and
// Bind, which picks a set by ID, runs a draw and returns the calls logged during it. The manager's
// state cache carries over from draw to draw until ClearTempInfo empties it, so the order of binds
// and draws decides what is sent. The shared m_info says which texture slots a draw uses. The last
// tests use a manager before its device exists and draw on a real OpenGL device.
typedef std::vector<std::string> Calls;

namespace {

// Counts the calls that contain the text anywhere, each call once. A prefix such as
// "SetTextureStageState(0, " needs its comma and space, which end the stage number.
int Count(const Calls& calls, const std::string& part) {
  int n = 0;
  for (const std::string& call : calls) n += call.find(part) != std::string::npos;
  return n;
}

// Compares whole lines, value included, and ignores where in the log the call stands; tests that
// care about order compare whole lists instead.
bool Has(const Calls& calls, const std::string& call) {
  for (const std::string& c : calls)
    if (c == call) return true;
  return false;
}

std::string Lines(const Calls& calls) {
  std::string out;
  for (const std::string& call : calls) out += "  " + call + "\n";
  return out;
}

}  // namespace

// Gives each test its own scratch directory as the root of the global file system and, unless
// WithDevice() says no, a recording device of 1366 x 768 with its settings manager.
class RenderSettingsTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    m_data = std::make_unique<moru_test::CScratchDir>(
        std::string("render_settings_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Drops a file system left by an earlier test, with the roots it was given, before the
    // instance is asked for again.
    zelfile::GlobalFileSystemDestroy();
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    ASSERT_NE(fs, nullptr);
    fs->SetRootAppPath(Wide(m_data->Path()).c_str());
    fs->SetRootDataPath(L"Data");
    // Slot 0 is in use now and was in the previous draw. Set before the early return, so the
    // fixture without a device gets it too.
    m_info.HighestSlot = 0;
    m_info.PrevHighestSlot = 0;
    if (!WithDevice()) return;
    ASSERT_TRUE(InitRecording(1366, 768));
    m_settings = dynamic_cast<CRenderSettingsManagerWinPC*>(m_render->GetRenderSettingsManager());
    ASSERT_NE(m_settings, nullptr);
    m_info.HighestSlot = 0;
    m_info.PrevHighestSlot = 0;
  }
  virtual bool WithDevice() const { return true; }
  // The base class cleans up first, while the file system and the directory behind it still exist.
  void TearDown() override {
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
    m_data.reset();
  }

  // Writes `xml` as Data/XML/<name> and loads it by its resource name, as the game does.
  HRESULT Load(const std::string& name, const std::string& xml, bool clear = false) {
    EXPECT_TRUE(moru_test::MakeDirs(*m_data / "Data/XML"));
    EXPECT_TRUE(moru_test::WriteFile(*m_data / ("Data/XML/" + name), xml));
    return m_render->LoadRenderSettingsFromXml(Wide("Data/XML/" + name).c_str(), clear);
  }
  // Finds a set by name for reading. A missing name is recorded as a failure and a default set
  // comes back, so callers can read fields without a null check.
  const CRenderSettingsWinPC& Set(const wchar_t* name) {
    static const CRenderSettingsWinPC none;
    // Asks first whether the name exists, because GetRenderSettingsID logs a line for an unknown
    // name.
    const int id = m_settings->IsExistRenderSettings(name) ? m_settings->GetRenderSettingsID(name) : -1;
    const CRenderSettingsWinPC* set = m_settings->GetRenderSettings(id);
    if (!set) ADD_FAILURE() << "no set " << moru_test::Narrow(name);
    return set ? *set : none;
  }
  int ID(const wchar_t* name) { return m_render->GetRenderSettingsID(name); }

  // What reached the device since the last look.
  Calls Sent() {
    // The pointer leads to the live log, so the calls are copied before the log is cleared. A
    // missing log counts as no calls.
    const Calls* calls = zeld3d9::RecordedCalls(m_render->GetDevice());
    Calls out = calls ? *calls : Calls();
    zeld3d9::ClearRecordedCalls(m_render->GetDevice());
    return out;
  }
  Calls Draw() {
    // Throws away what was logged before, so the result holds only what PreDraw sends.
    Sent();
    m_settings->PreDraw(m_info, false);
    return Sent();
  }
  Calls Bind(int id, DWORD smooth = 0, int alpha = 0, int clamp = 0) {
    // Calls sent by the bind itself would go unseen here: Draw() clears the log first and returns
    // only the calls of the draw.
    EXPECT_EQ(m_render->BindRenderSettings(id, smooth, alpha, clamp, false), 0) << id;
    return Draw();
  }
  DWORD Sampler(DWORD stage, D3DSAMPLERSTATETYPE type) {
    DWORD value = 0xDEAD;
    EXPECT_EQ(m_render->GetDevice()->GetSamplerState(stage, type, &value), D3D_OK);
    return value;
  }

  std::unique_ptr<moru_test::CScratchDir> m_data;
  CRenderSettingsManagerWinPC* m_settings = nullptr;
  // Texture slots for the next draw. The tests change HighestSlot and the spans between draws and
  // set the Prev fields by hand, since those describe the draw before.
  zelcore::SPreDrawInfo m_info;
};

// ---- Loading ------------------------------------------------------------------------------

TEST_F(RenderSettingsTest, IdsAreDenseInLoadOrderWithSmoothedTwins) {
  // IDs follow file order, and a named set that is not smoothed takes a second ID for its twin: A
  // has 0 and 1, B has 2 and 3. S is smoothed already, so it takes 4 alone, and the second A gets
  // 5 and 6. The text tRuE also shows that this keyword ignores case.
  ASSERT_EQ(Load("first.xml",
                 "<Render>\n"
                 "  <MATERIAL_DEFAULT><Depth><Enable>TRUE</Enable></Depth></MATERIAL_DEFAULT>\n"
                 "  <Material Name=\"A\"><Stage Num=\"0\"><MinFilter>POINT</MinFilter></Stage></Material>\n"
                 "  <Material><Depth><Enable>FALSE</Enable></Depth></Material>\n"
                 "  <Material Name=\"B\"/>\n"
                 "  <Material Name=\"S\"><Rasterezier><RSSmooth>tRuE</RSSmooth></Rasterezier></Material>\n"
                 "  <Material Name=\"A\"><Rasterezier><Lighting>FALSE</Lighting></Rasterezier></Material>\n"
                 "</Render>\n"),
            0);
  const struct {
    const wchar_t* name;
    int id;
  } ids[] = {{L"A", 0}, {L"A_SR_SMOOTH", 1}, {L"B", 2}, {L"B_SR_SMOOTH", 3}, {L"S", 4}};
  for (const auto& expected : ids) EXPECT_EQ(ID(expected.name), expected.id) << moru_test::Narrow(expected.name);
  EXPECT_FALSE(m_render->IsExistRenderSettings(L"S_SR_SMOOTH"));
  EXPECT_FALSE(m_render->IsExistRenderSettings(L"a"));  // names are exact
  EXPECT_FALSE(m_render->IsExistRenderSettings(L"MATERIAL_DEFAULT"));

  // The unnamed Material took no ID; the later "A" is reachable by its ID only.
  wchar_t name[64] = {};
  ASSERT_EQ(m_render->GetNameRenderSettings(5, name), 0);
  EXPECT_EQ(std::wstring(name), L"A");
  ASSERT_EQ(m_render->GetNameRenderSettings(6, name), 0);
  EXPECT_EQ(std::wstring(name), L"A_SR_SMOOTH");
  // The later A has its own record and does not overwrite the first: lighting is off in 5 and
  // still on in 0.
  EXPECT_EQ(m_settings->GetRenderSettings(5)->Rasterizer.Lighting, 0);
  EXPECT_EQ(m_settings->GetRenderSettings(0)->Rasterizer.Lighting, 1);
  EXPECT_EQ(m_settings->GetRenderSettings(7), nullptr);

  // A twin is the whole set, smoothed.
  const CRenderSettingsWinPC& a = *m_settings->GetRenderSettings(0);
  const CRenderSettingsWinPC& twin = *m_settings->GetRenderSettings(1);
  EXPECT_EQ(a.Rasterizer.RSSmooth, 0);
  EXPECT_EQ(twin.Rasterizer.RSSmooth, 1);
  EXPECT_EQ(twin.Depth.Enable, 1);
  ASSERT_EQ(twin.Samplers.size(), 1u);
  EXPECT_EQ(twin.Samplers[0].MinFilter, 1);
  EXPECT_EQ(m_settings->GetRenderSettings(4)->Rasterizer.RSSmooth, 1);

  // A second file goes on after the first; with clear it starts again at 0.
  const std::string second = "<Render><Material Name=\"C\"/></Render>";
  ASSERT_EQ(Load("second.xml", second), 0);
  EXPECT_EQ(ID(L"C"), 7);
  EXPECT_EQ(ID(L"C_SR_SMOOTH"), 8);
  EXPECT_EQ(ID(L"A"), 0);
  ASSERT_EQ(Load("second.xml", second, true), 0);
  EXPECT_EQ(ID(L"C"), 0);
  EXPECT_EQ(ID(L"C_SR_SMOOTH"), 1);
  EXPECT_FALSE(m_render->IsExistRenderSettings(L"A"));
  EXPECT_EQ(m_settings->GetRenderSettings(2), nullptr);
}

TEST_F(RenderSettingsTest, MaterialsInheritTheDefaultSetAndItsStages) {
  // M is written with element and attribute names in another letter case, and they still count. A
  // stage needs a numeric Num and a known element: the one without a number, the one with x and
  // the one holding only Unknown leave no entry.
  ASSERT_EQ(Load("inherit.xml",
                 "<Render>\n"
                 "  <MATERIAL_DEFAULT>\n"
                 "    <Depth><Enable>TRUE</Enable><Func>LESS</Func></Depth>\n"
                 "    <Rasterezier><Lighting>FALSE</Lighting></Rasterezier>\n"
                 "    <Blend><SrcBlend>One</SrcBlend></Blend>\n"
                 "    <Stage Num=\"1\"><MinFilter>POINT</MinFilter><ColorOp>Add</ColorOp>"
                 "<TextureCoordIndex>5</TextureCoordIndex></Stage>\n"
                 "  </MATERIAL_DEFAULT>\n"
                 "  <MATERIAL_DEFAULT><Depth><Func>NEVER</Func></Depth></MATERIAL_DEFAULT>\n"
                 "  <material name=\"M\">\n"
                 "    <depth><write>false</write><Func></Func></depth>\n"
                 "    <RASTEREZIER><ShadeMode>FLAT</ShadeMode><Fill>WIREFRAME</Fill><Fog>TRUE</Fog></RASTEREZIER>\n"
                 "    <Blend><AlphaTestMask>0x80</AlphaTestMask></Blend>\n"
                 "    <Stage Num=\"1\"><MagFilter>POINT</MagFilter></Stage>\n"
                 "    <Stage Num=\"1\"><AlphaOp>Modulate</AlphaOp></Stage>\n"
                 "    <Stage><ColorOp>Add</ColorOp></Stage>\n"
                 "    <Stage Num=\"x\"><ColorOp>Add</ColorOp></Stage>\n"
                 "    <Stage Num=\"3\"><Unknown>1</Unknown></Stage>\n"
                 "    <Stage Num=\"2\"><TextureCoordIndex>-3</TextureCoordIndex></Stage>\n"
                 "  </material>\n"
                 "  <Material Name=\"N\"><Blend><AlphaTestMask>200</AlphaTestMask></Blend></Material>\n"
                 "</Render>\n"),
            0);
  const CRenderSettingsWinPC& m = Set(L"M");
  EXPECT_EQ(m.Depth.Enable, 1);  // inherited
  EXPECT_EQ(m.Depth.Write, 0);
  EXPECT_EQ(m.Depth.Func, 2);  // an empty element keeps the inherited value; the second default is ignored
  EXPECT_EQ(m.Rasterizer.Lighting, 0);
  EXPECT_EQ(m.Rasterizer.ShadeMode, 2);
  EXPECT_EQ(m.Rasterizer.Fill, 3);
  EXPECT_EQ(m.Rasterizer.Fog, 1);
  EXPECT_EQ(m.Rasterizer.Cull, 2);  // the record's default
  EXPECT_EQ(m.Blend.SrcBlend, 2);
  EXPECT_EQ(m.Blend.AlphaTestMask, 128);

  // Stage entries, in file order: a sampler-only stage adds no texture-stage entry; one number
  // twice gives two entries; both start from the default's entry of that number.
  ASSERT_EQ(m.Samplers.size(), 3u);
  // The first Stage element names only MagFilter: POINT comes from it, and MinFilter from the
  // default's stage 1. The second names only AlphaOp but still gets a sampler entry, with
  // MagFilter left at LINEAR (2). The default set has no stage 2, so the filter there is the
  // record's own LINEAR.
  EXPECT_EQ(m.Samplers[0].Stage, 1);
  EXPECT_EQ(m.Samplers[0].MinFilter, 1);
  EXPECT_EQ(m.Samplers[0].MagFilter, 1);
  EXPECT_EQ(m.Samplers[1].Stage, 1);
  EXPECT_EQ(m.Samplers[1].MinFilter, 1);
  EXPECT_EQ(m.Samplers[1].MagFilter, 2);
  EXPECT_EQ(m.Samplers[2].Stage, 2);
  EXPECT_EQ(m.Samplers[2].MinFilter, 2);
  ASSERT_EQ(m.Textures.size(), 2u);
  EXPECT_EQ(m.Textures[0].Stage, 1);
  EXPECT_EQ(m.Textures[0].ColorOp, 7);
  EXPECT_EQ(m.Textures[0].AlphaOp, 4);
  EXPECT_EQ(m.Textures[0].TextureCoordIndex, 1);  // the stage number, not the inherited 5
  EXPECT_EQ(m.Textures[1].Stage, 2);
  // The negative index -3 comes out as 0 and not as the stage number 2.
  EXPECT_EQ(m.Textures[1].TextureCoordIndex, 0);

  // A Material with no Stage elements has no stage entries: the default's are not copied.
  const CRenderSettingsWinPC& n = Set(L"N");
  EXPECT_EQ(n.Blend.AlphaTestMask, 200);
  EXPECT_EQ(n.Depth.Enable, 1);
  EXPECT_TRUE(n.Samplers.empty());
  EXPECT_TRUE(n.Textures.empty());
}

namespace {

typedef int32_t (*FieldOf)(const CRenderSettingsWinPC&);
// Returns a default record when the set has no sampler entry, so a wrong parse shows as a wrong
// value and not as an access outside the vector. The static keeps the returned reference valid.
const zelcore::SSamplerRSInfoWinPC& Sampler0(const CRenderSettingsWinPC& s) {
  static const zelcore::SSamplerRSInfoWinPC none;
  return s.Samplers.empty() ? none : s.Samplers[0];
}
const zelcore::STextureRSInfoWinPC& Texture0(const CRenderSettingsWinPC& s) {
  static const zelcore::STextureRSInfoWinPC none;
  return s.Textures.empty() ? none : s.Textures[0];
}
#define FIELD(expr) [](const CRenderSettingsWinPC& s) -> int32_t { return expr; }

// One row becomes one set with a single element: the text goes into the element inside its block,
// and field reads back what the loader made of it.
struct SKeywordCase {
  const char* block;    // "Depth", "Rasterezier", "Blend" or "Stage"
  const char* element;
  const char* text;
  // The number passed on to Direct3D for the keyword, or the element's fallback when the text is
  // not one it knows.
  int32_t expected;
  FieldOf field;
};

// Rows with unknown text show that the fallback belongs to the element and can differ from the
// value of an element left out. AlphaTestFunc ALLWAYS gives 4, while set P below names none and
// sends 7; MinFilter ANISOTROPIC gives 1 where P sends 2. For the switches the text true counts,
// in any letter case: 1 and yes give 0.
const SKeywordCase kKeywords[] = {
    {"Depth", "Func", "NEVER", 1, FIELD(s.Depth.Func)},
    {"Depth", "Func", "LESS", 2, FIELD(s.Depth.Func)},
    {"Depth", "Func", "EQUAL", 3, FIELD(s.Depth.Func)},
    {"Depth", "Func", "LESS_EQUAL", 4, FIELD(s.Depth.Func)},
    {"Depth", "Func", "GREATER", 5, FIELD(s.Depth.Func)},
    {"Depth", "Func", "NOT_EQUAL", 6, FIELD(s.Depth.Func)},
    {"Depth", "Func", "GREATER_EQUAL", 7, FIELD(s.Depth.Func)},
    {"Depth", "Func", "always", 8, FIELD(s.Depth.Func)},
    {"Depth", "Func", "LESSEQUAL", 4, FIELD(s.Depth.Func)},
    {"Blend", "AlphaTestFunc", "never", 1, FIELD(s.Blend.AlphaTestFunc)},
    {"Blend", "AlphaTestFunc", "ALLWAYS", 4, FIELD(s.Blend.AlphaTestFunc)},
    {"Rasterezier", "Cull", "FRONT", 3, FIELD(s.Rasterizer.Cull)},
    {"Rasterezier", "Cull", "back", 2, FIELD(s.Rasterizer.Cull)},
    {"Rasterezier", "Cull", "NONE", 1, FIELD(s.Rasterizer.Cull)},
    {"Rasterezier", "Cull", "CCW", 1, FIELD(s.Rasterizer.Cull)},
    {"Blend", "SrcBlend", "Zero", 1, FIELD(s.Blend.SrcBlend)},
    {"Blend", "SrcBlend", "One", 2, FIELD(s.Blend.SrcBlend)},
    {"Blend", "SrcBlend", "Src_Color", 3, FIELD(s.Blend.SrcBlend)},
    {"Blend", "SrcBlend", "Inv_Src_Color", 4, FIELD(s.Blend.SrcBlend)},
    {"Blend", "SrcBlend", "SRC_ALPHA", 5, FIELD(s.Blend.SrcBlend)},
    {"Blend", "SrcBlend", "Inv_Src_Alpha", 6, FIELD(s.Blend.SrcBlend)},
    {"Blend", "SrcBlend", "Dest_Alpha", 7, FIELD(s.Blend.SrcBlend)},
    {"Blend", "SrcBlend", "Inv_Dest_Alpha", 8, FIELD(s.Blend.SrcBlend)},
    {"Blend", "DestBlend", "Dest_Color", 9, FIELD(s.Blend.DestBlend)},
    {"Blend", "DestBlend", "Inv_Dest_Color", 10, FIELD(s.Blend.DestBlend)},
    {"Blend", "DestBlend", "Src_Alpha_Sat", 11, FIELD(s.Blend.DestBlend)},
    {"Blend", "DestBlend", "SrcAlpha", 1, FIELD(s.Blend.DestBlend)},
    {"Blend", "BlendOp", "Add", 1, FIELD(s.Blend.BlendOp)},
    {"Blend", "BlendOp", "Subtract", 2, FIELD(s.Blend.BlendOp)},
    {"Blend", "BlendOp", "rev_subtract", 3, FIELD(s.Blend.BlendOp)},
    {"Blend", "BlendOp", "Min", 4, FIELD(s.Blend.BlendOp)},
    {"Blend", "BlendOp", "Max", 5, FIELD(s.Blend.BlendOp)},
    {"Blend", "BlendOp", "Multiply", 1, FIELD(s.Blend.BlendOp)},
    {"Blend", "AlphaTestMask", "0x80", 128, FIELD(s.Blend.AlphaTestMask)},
    {"Blend", "AlphaTestMask", "255", 255, FIELD(s.Blend.AlphaTestMask)},
    {"Stage", "MagFilter", "POINT", 1, FIELD(Sampler0(s).MagFilter)},
    {"Stage", "MagFilter", "LINEAR", 2, FIELD(Sampler0(s).MagFilter)},
    {"Stage", "MinFilter", "screen_resolution", 2, FIELD(Sampler0(s).MinFilter)},
    {"Stage", "MinFilter", "ANISOTROPIC", 1, FIELD(Sampler0(s).MinFilter)},
    {"Stage", "AddressU", "Wrap", 1, FIELD(Sampler0(s).AddressU)},
    {"Stage", "AddressU", "Clamp", 3, FIELD(Sampler0(s).AddressU)},
    {"Stage", "AddressV", "Mirror", 3, FIELD(Sampler0(s).AddressV)},
    {"Stage", "ColorOp", "SelectArg1", 2, FIELD(Texture0(s).ColorOp)},
    {"Stage", "ColorOp", "modulate", 4, FIELD(Texture0(s).ColorOp)},
    {"Stage", "ColorOp", "Add", 7, FIELD(Texture0(s).ColorOp)},
    {"Stage", "AlphaOp", "Blend", 13, FIELD(Texture0(s).AlphaOp)},
    {"Stage", "AlphaOp", "Disable", 1, FIELD(Texture0(s).AlphaOp)},
    {"Stage", "AlphaOp", "Subtract", 2, FIELD(Texture0(s).AlphaOp)},
    {"Stage", "ColorArg1", "Diffuse", 0, FIELD(Texture0(s).ColorArg1)},
    {"Stage", "ColorArg2", "Texture", 2, FIELD(Texture0(s).ColorArg2)},
    {"Stage", "AlphaArg1", "Current", 1, FIELD(Texture0(s).AlphaArg1)},
    {"Stage", "AlphaArg2", "Specular", 0, FIELD(Texture0(s).AlphaArg2)},
    {"Stage", "TextureCoordIndex", "-3", 0, FIELD(Texture0(s).TextureCoordIndex)},
    {"Stage", "TextureCoordIndex", "3", 3, FIELD(Texture0(s).TextureCoordIndex)},
    {"Depth", "Enable", "TRUE", 1, FIELD(s.Depth.Enable)},
    {"Depth", "Enable", "1", 0, FIELD(s.Depth.Enable)},
    {"Depth", "Write", "yes", 0, FIELD(s.Depth.Write)},
    {"Rasterezier", "Lighting", "False", 0, FIELD(s.Rasterizer.Lighting)},
    {"Rasterezier", "ColorVertex", "true", 1, FIELD(s.Rasterizer.ColorVertex)},
    {"Rasterezier", "Fog", "TRUE", 1, FIELD(s.Rasterizer.Fog)},
    {"Blend", "Enable", "True", 1, FIELD(s.Blend.Enable)},
    {"Blend", "AlphaTest", "TRUE", 1, FIELD(s.Blend.AlphaTest)},
};
#undef FIELD

}  // namespace

TEST_F(RenderSettingsTest, KeywordsGiveTheirDeviceValuesAndOtherTextItsFallback) {
  // All rows share one file, each as a set named by its row number, so every keyword passes
  // through the same load.
  std::string xml = "<Render>\n";
  for (size_t i = 0; i < sizeof(kKeywords) / sizeof(kKeywords[0]); ++i) {
    const SKeywordCase& c = kKeywords[i];
    const std::string value = std::string("<") + c.element + ">" + c.text + "</" + c.element + ">";
    // Stage is the one block that needs a number; the single entry it makes is the one Sampler0
    // and Texture0 read.
    const std::string block = std::string(c.block) == "Stage"
                                  ? "<Stage Num=\"0\">" + value + "</Stage>"
                                  : std::string("<") + c.block + ">" + value + "</" + c.block + ">";
    xml += "<Material Name=\"K" + std::to_string(i) + "\">" + block + "</Material>\n";
  }
  xml += "</Render>\n";
  ASSERT_EQ(Load("keywords.xml", xml), 0);
  for (size_t i = 0; i < sizeof(kKeywords) / sizeof(kKeywords[0]); ++i) {
    const SKeywordCase& c = kKeywords[i];
    SCOPED_TRACE(std::string(c.element) + " = \"" + c.text + "\"");
    // Looked up by name, because the twins take IDs too: row 3 has ID 6.
    EXPECT_EQ(c.field(Set(Wide("K" + std::to_string(i)).c_str())), c.expected);
  }
}

TEST_F(RenderSettingsTest, TheRenderTestsFileHasTheSetsTheRenderSystemNames) {
  const std::string path = moru_test::WriteRenderSettingsFixture(*m_data / "Data/XML");
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
  for (const wchar_t* name :
       {L"MT_TEXTURE_ALPHA_OVERLAY2_SR_SMOOTH", L"MT_TEXTURE_ALPHA_OVERLAY2_Z_SR_SMOOTH",
        L"MT_TEXTURE_ALPHA_COLOR_MODULATE_SR_SMOOTH", L"MT_TRUNCATE_ALPHA2", L"MT_TRUNCATE_ALPHA", L"MT_RENDER_RECT"})
    EXPECT_TRUE(m_render->IsExistRenderSettings(name)) << moru_test::Narrow(name);
  const CRenderSettingsWinPC& rect = Set(L"MT_RENDER_RECT");
  EXPECT_EQ(rect.Rasterizer.Lighting, 1);
  // Source alpha (5) over inverse source alpha (6), with no depth test, lays the rectangle
  // translucently over what is there. ColorArg1 0 takes the colour from the diffuse value instead
  // of a texture.
  EXPECT_EQ(rect.Blend.Enable, 1);
  EXPECT_EQ(rect.Blend.SrcBlend, 5);
  EXPECT_EQ(rect.Blend.DestBlend, 6);
  EXPECT_EQ(rect.Depth.Enable, 0);
  ASSERT_EQ(rect.Textures.size(), 1u);
  EXPECT_EQ(rect.Textures[0].ColorArg1, 0);
  EXPECT_EQ(Set(L"MT_TRUNCATE_ALPHA").Blend.AlphaTestMask, 128);
}

TEST_F(RenderSettingsTest, FailuresAreLoggedAndKeepWhatWasLoaded) {
  ASSERT_EQ(Load("good.xml", "<Render><Material Name=\"A\"/></Render>"), 0);
  // Each row fails in another way: the file is absent, breaks off inside a set, is empty, or has
  // another root element.
  const struct {
    const char* file;
    const char* content;  // null: no such file
    const char* logged;
  } cases[] = {
      {"missing.xml", nullptr, "LoadSettingsFromXml. Load render setings from xml file Data/XML/missing.xml"},
      {"damaged.xml", "<Render><Material Name=\"B\">", "LoadSettingsFromXml. Load render setings from xml file"},
      {"empty.xml", "", "LoadSettingsFromXml. Load render setings from xml file"},
      {"noroot.xml", "<Settings><Material Name=\"B\"/></Settings>", "LoadSettingsFromXml. No find teg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The damaged and the empty file are logged with the same text, so the count is compared with
    // the one before and not with 1.
    const int before = LogCount(c.logged);
    const HRESULT result = c.content ? Load(c.file, c.content)
                                     : m_render->LoadRenderSettingsFromXml(Wide(std::string("Data/XML/") + c.file).c_str(), false);
    EXPECT_EQ(result, E_FAIL);
    EXPECT_EQ(LogCount(c.logged), before + 1) << Log();
    EXPECT_EQ(ID(L"A"), 0);
    EXPECT_EQ(ID(L"A_SR_SMOOTH"), 1);
    // The damaged file holds B before it breaks off, and nothing of it may be taken over.
    EXPECT_FALSE(m_render->IsExistRenderSettings(L"B"));
  }

  EXPECT_EQ(ID(L"Nope"), -1);
  EXPECT_EQ(LogCount("CBaseRenderSettingsManager::GetRenderSettingsID. Not find render settings = Nope"), 1);

  // A failed bind leaves the earlier binding in force: nothing new is sent.
  EXPECT_FALSE(Bind(0).empty());
  // A and its twin hold IDs 0 and 1, so both -1 and 2 are invalid. The first bad bind also asks
  // for alpha, clamping and a forced send, and the empty draw shows that none of this was kept.
  EXPECT_EQ(m_render->BindRenderSettings(-1, 0, 1, 1, true), E_FAIL);
  EXPECT_EQ(m_render->BindRenderSettings(2, 0, 0, 0, false), E_FAIL);
  EXPECT_EQ(LogCount("BindRenderSettings.. Invalid ID render settings. ID = -1"), 1) << Log();
  EXPECT_EQ(LogCount("BindRenderSettings.. Invalid ID render settings. ID = 2"), 1);
  EXPECT_TRUE(Draw().empty());

  // Sentinel text: a failing call must leave the caller's buffer alone. A null buffer fails even
  // with the valid ID 0.
  wchar_t name[16] = {L'x', 0};
  EXPECT_EQ(m_render->GetNameRenderSettings(7, name), E_FAIL);
  EXPECT_EQ(LogCount("GetNameRenderSetting. Invalid ID render settings. ID = 7"), 1);
  EXPECT_EQ(std::wstring(name), L"x");
  EXPECT_EQ(m_render->GetNameRenderSettings(0, nullptr), E_FAIL);
}

// ---- Sending to the device ----------------------------------------------------------------

namespace {

// P names one stage operation; Q adds a depth function, so it differs from P in one state. ON
// enables depth, culling, blending and the alpha test, the four states with a global switch, and
// has no stages.
const char kPlain[] =
    "<Render>\n"
    "  <Material Name=\"P\"><Stage Num=\"0\"><ColorOp>Modulate</ColorOp></Stage></Material>\n"
    "  <Material Name=\"Q\"><Depth><Func>LESS</Func></Depth>"
    "<Stage Num=\"0\"><ColorOp>Modulate</ColorOp></Stage></Material>\n"
    "  <Material Name=\"ON\">\n"
    "    <Depth><Enable>TRUE</Enable></Depth><Rasterezier><Cull>BACK</Cull></Rasterezier>\n"
    "    <Blend><Enable>TRUE</Enable><AlphaTest>TRUE</AlphaTest></Blend>\n"
    "  </Material>\n"
    "</Render>\n";

// Every state of set P on a device that has had nothing from the manager yet.
const Calls kPlainInFull = {
    "SetRenderState(D3DRS_ZENABLE, 0)",
    "SetRenderState(D3DRS_ZWRITEENABLE, 1)",
    "SetRenderState(D3DRS_ZFUNC, 8)",
    "SetRenderState(D3DRS_CULLMODE, 1)",  // the global culling switch starts off
    "SetRenderState(D3DRS_LIGHTING, 1)",
    "SetRenderState(D3DRS_FILLMODE, 3)",
    "SetRenderState(D3DRS_SHADEMODE, 2)",
    "SetRenderState(D3DRS_FOGENABLE, 0)",
    "SetRenderState(D3DRS_COLORVERTEX, 0)",
    "SetRenderState(D3DRS_DIFFUSEMATERIALSOURCE, 0)",
    "SetRenderState(D3DRS_AMBIENTMATERIALSOURCE, 0)",
    "SetRenderState(D3DRS_SPECULARMATERIALSOURCE, 0)",
    "SetRenderState(D3DRS_ALPHABLENDENABLE, 0)",
    "SetRenderState(D3DRS_DESTBLEND, 6)",
    "SetRenderState(D3DRS_SRCBLEND, 5)",
    "SetRenderState(D3DRS_BLENDOP, 1)",  // no BlendOp named: the device's add
    "SetRenderState(D3DRS_ALPHATESTENABLE, 0)",
    "SetRenderState(D3DRS_ALPHAFUNC, 7)",
    "SetRenderState(D3DRS_ALPHAREF, 1)",
    "SetSamplerState(0, D3DSAMP_ADDRESSU, 1)",
    "SetSamplerState(0, D3DSAMP_ADDRESSV, 1)",
    "SetSamplerState(0, D3DSAMP_MAGFILTER, 2)",
    "SetSamplerState(0, D3DSAMP_MINFILTER, 2)",
    "SetSamplerState(0, D3DSAMP_MIPFILTER, 1)",
    "SetTextureStageState(0, D3DTSS_COLOROP, 4)",
    "SetTextureStageState(0, D3DTSS_COLORARG1, 2)",
    "SetTextureStageState(0, D3DTSS_COLORARG2, 0)",
    "SetTextureStageState(0, D3DTSS_ALPHAOP, 2)",
    "SetTextureStageState(0, D3DTSS_ALPHAARG1, 2)",
    "SetTextureStageState(0, D3DTSS_ALPHAARG2, 0)",
    "SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0)",
};

}  // namespace

TEST_F(RenderSettingsTest, ABoundSetIsSentOnceAndADepthWriteChangeIsRepaired) {
  ASSERT_EQ(Load("plain.xml", kPlain), 0);
  const int p = ID(L"P");
  // The whole list must match in order. The message draws again only when the comparison fails, so
  // a passing test is not disturbed by it.
  EXPECT_EQ(Bind(p), kPlainInFull) << Lines(Draw());
  EXPECT_TRUE(Bind(p).empty());
  EXPECT_TRUE(Draw().empty());

  // This setter writes to the device at once, without a draw, and the value is remembered: the
  // second call sends nothing. The next bind of P then finds depth write differing and sends that
  // one state, though P was bound already.
  m_render->GetRenderSettingsManager()->SetZWriteEnable(0);
  EXPECT_EQ(Sent(), Calls{"SetRenderState(D3DRS_ZWRITEENABLE, 0)"});
  m_render->GetRenderSettingsManager()->SetZWriteEnable(0);
  EXPECT_TRUE(Sent().empty());
  EXPECT_EQ(Bind(p), Calls{"SetRenderState(D3DRS_ZWRITEENABLE, 1)"});
  EXPECT_TRUE(Bind(p).empty());

  // Another set sends only where it differs; a forced bind goes through the cache as well.
  EXPECT_EQ(Bind(ID(L"Q")), Calls{"SetRenderState(D3DRS_ZFUNC, 2)"});
  // Counts as a full send although the cache holds everything back. The four are P at first, P
  // after the depth write change, Q, and Q forced; repeated binds of an unchanged set add none.
  EXPECT_EQ(m_render->BindRenderSettings(ID(L"Q"), 0, 0, 0, true), 0);
  EXPECT_TRUE(Draw().empty());
  // Full sends this frame: P twice, Q twice.
  EXPECT_EQ(m_render->GetCountBindRenderSettingsForFrame(), 4);
  m_settings->ClearCountBindRenderSettingsForFrame();
  EXPECT_EQ(m_render->GetCountBindRenderSettingsForFrame(), 0);

  // A new frame forgets what the device holds: the next set goes out whole.
  m_settings->ClearTempInfo();
  const Calls full = Bind(p);
  EXPECT_EQ(full, kPlainInFull) << Lines(full);
}

TEST_F(RenderSettingsTest, GlobalSwitchesOverrideEverySetAndPopInOrder) {
  ASSERT_EQ(Load("plain.xml", kPlain), 0);
  typedef void (CBaseRenderSettingsManager::*Setter)(int, bool);
  typedef int (CBaseRenderSettingsManager::*Getter)();
  const struct {
    const char* name;
    Setter set;
    Getter get;
    Getter pop;
    // Culling alone starts off, so ON sends D3DCULL_NONE (1) for it at first and its own BACK (2)
    // once the switch is on.
    int start;
    const char* atStart;  // what set ON sends with the switch as it starts
    const char* flipped;  // and with the switch flipped
  } switches[] = {
      {"depth", &CBaseRenderSettingsManager::SetGlobalZEnable, &CBaseRenderSettingsManager::GetGlobalZEnable,
       &CBaseRenderSettingsManager::PopGlobalZEnable, 1, "SetRenderState(D3DRS_ZENABLE, 1)",
       "SetRenderState(D3DRS_ZENABLE, 0)"},
      {"culling", &CBaseRenderSettingsManager::SetGlobalCullModeEnable,
       &CBaseRenderSettingsManager::GetGlobalCullModeEnable, &CBaseRenderSettingsManager::PopGlobalCullModeEnable, 0,
       "SetRenderState(D3DRS_CULLMODE, 1)", "SetRenderState(D3DRS_CULLMODE, 2)"},
      {"blending", &CBaseRenderSettingsManager::SetGlobalBlendEnable,
       &CBaseRenderSettingsManager::GetGlobalBlendEnable, &CBaseRenderSettingsManager::PopGlobalBlendEnable, 1,
       "SetRenderState(D3DRS_ALPHABLENDENABLE, 1)", "SetRenderState(D3DRS_ALPHABLENDENABLE, 0)"},
      {"alpha test", &CBaseRenderSettingsManager::SetGlobalAlphaTestEnable,
       &CBaseRenderSettingsManager::GetGlobalAlphaTestEnable, &CBaseRenderSettingsManager::PopGlobalAlphaTestEnable,
       1, "SetRenderState(D3DRS_ALPHATESTENABLE, 1)", "SetRenderState(D3DRS_ALPHATESTENABLE, 0)"},
  };
  CBaseRenderSettingsManager& manager = *m_settings;
  for (const auto& s : switches) {
    SCOPED_TRACE(s.name);
    // With the cache emptied, ON goes out in full, so the state appears even if the device already
    // holds that value.
    m_settings->ClearTempInfo();
    EXPECT_EQ((manager.*s.get)(), s.start);
    EXPECT_EQ(m_render->BindRenderSettings(ID(L"ON"), 0, 0, 0, true), 0);
    EXPECT_TRUE(Has(Draw(), s.atStart));
    const int flipped = s.start ? 0 : 1;
    (manager.*s.set)(flipped, true);
    EXPECT_EQ((manager.*s.get)(), flipped);
    EXPECT_EQ(Draw(), Calls{s.flipped});  // no bind needed: the set goes out again
    (manager.*s.set)(s.start, true);
    EXPECT_EQ(Draw(), Calls{s.atStart});
    // Both sets pushed the value they replaced. For depth, going 1, 0, 1 leaves 1 and 0 on the
    // stack: the first pop brings back 0, the second 1. A third finds nothing, returns 0 and
    // leaves the value alone.
    EXPECT_EQ((manager.*s.pop)(), 1);
    EXPECT_EQ((manager.*s.get)(), flipped);
    EXPECT_EQ(Draw(), Calls{s.flipped});
    EXPECT_EQ((manager.*s.pop)(), 1);
    EXPECT_EQ((manager.*s.get)(), s.start);
    EXPECT_EQ(Draw(), Calls{s.atStart});
    EXPECT_EQ((manager.*s.pop)(), 0);
    EXPECT_EQ((manager.*s.get)(), s.start);
    // Without push, the stack stays empty and the value stays.
    (manager.*s.set)(flipped, false);
    EXPECT_EQ((manager.*s.pop)(), 0);
    EXPECT_EQ((manager.*s.get)(), flipped);
    (manager.*s.set)(s.start, false);
    Draw();
  }
}

TEST_F(RenderSettingsTest, ATranslucentMaterialTurnsBlendingOnAndModulatesTextureAlpha) {
  ASSERT_EQ(Load("alpha.xml",
                 "<Render><Material Name=\"T\">"
                 "<Blend><SrcBlend>One</SrcBlend><DestBlend>One</DestBlend></Blend>"
                 "<Stage Num=\"0\"><AlphaOp>SelectArg1</AlphaOp><AlphaArg1>Texture</AlphaArg1></Stage>"
                 "</Material></Render>"),
            0);
  const int t = ID(L"T");
  Bind(t);
  // Only the blend record and the texture stages go out again.
  const Calls translucent = {
      "SetRenderState(D3DRS_ALPHABLENDENABLE, 1)", "SetRenderState(D3DRS_DESTBLEND, 6)",
      "SetRenderState(D3DRS_SRCBLEND, 5)",         "SetTextureStageState(0, D3DTSS_ALPHAOP, 4)",
      "SetTextureStageState(0, D3DTSS_ALPHAARG1, 0)", "SetTextureStageState(0, D3DTSS_ALPHAARG2, 2)",
  };
  // Source alpha (5) and inverse source alpha (6) replace the set's own factors, and the alpha
  // becomes diffuse (0) times texture (2) by modulation (4).
  EXPECT_EQ(Bind(t, 0, 1), translucent);
  EXPECT_TRUE(Bind(t, 0, 1).empty());
  // Takes effect without a new bind: the next draw goes back to the set's One (2) factors and its
  // SelectArg1 on the texture.
  m_render->SetAlphaMaterial(0);
  const Calls opaque = {
      "SetRenderState(D3DRS_ALPHABLENDENABLE, 0)",    "SetRenderState(D3DRS_DESTBLEND, 2)",
      "SetRenderState(D3DRS_SRCBLEND, 2)",            "SetTextureStageState(0, D3DTSS_ALPHAOP, 2)",
      "SetTextureStageState(0, D3DTSS_ALPHAARG1, 2)", "SetTextureStageState(0, D3DTSS_ALPHAARG2, 0)",
  };
  EXPECT_EQ(Draw(), opaque);
  // Global blending off wins over the material.
  m_render->SetGlobalBlendEnable(0, true);
  const Calls off = Bind(t, 0, 1);
  // The factors still follow the material; only the enable stays off, so nothing blends until the
  // switch is popped.
  EXPECT_TRUE(Has(off, "SetRenderState(D3DRS_SRCBLEND, 5)")) << Lines(off);
  EXPECT_FALSE(Has(off, "SetRenderState(D3DRS_ALPHABLENDENABLE, 1)")) << Lines(off);
  EXPECT_EQ(m_render->PopGlobalBlendEnable(), 1);
}

TEST_F(RenderSettingsTest, TypeSmoothAndClampChooseTheSamplerStates) {
  // The two sets differ only in RSSmooth and both ask for POINT, so a LINEAR (2) result comes from
  // smoothing and not from the set's filters.
  ASSERT_EQ(Load("smooth.xml",
                 "<Render>\n"
                 "  <Material Name=\"SHARP\"><Stage Num=\"0\"><MinFilter>POINT</MinFilter><MagFilter>POINT</MagFilter>"
                 "</Stage></Material>\n"
                 "  <Material Name=\"SOFT\"><Rasterezier><RSSmooth>TRUE</RSSmooth></Rasterezier>"
                 "<Stage Num=\"0\"><MinFilter>POINT</MinFilter><MagFilter>POINT</MagFilter></Stage></Material>\n"
                 "</Render>\n"),
            0);
  const struct {
    const wchar_t* set;
    // Type 0 follows the set's RSSmooth: 1, 1 for SHARP and 2, 2 for SOFT. Type 1 gives POINT even
    // on SOFT, while 2 and 3 give LINEAR even on SHARP. With type 8 a smoothed set has LINEAR as
    // MinFilter and gets it as MagFilter only when upscaled; SHARP stays at POINT. The twin of
    // SHARP behaves like SOFT.
    DWORD typeSmooth;
    bool upscaled;
    DWORD min, mag;
  } cases[] = {
      {L"SHARP", 0, false, 1, 1}, {L"SHARP", 1, false, 1, 1}, {L"SHARP", 2, false, 2, 2},
      {L"SHARP", 3, false, 2, 2}, {L"SHARP", 5, false, 1, 1}, {L"SHARP", 8, true, 1, 1},
      {L"SOFT", 0, false, 2, 2},  {L"SOFT", 1, false, 1, 1},  {L"SOFT", 4, false, 2, 2},
      {L"SOFT", 7, false, 2, 2},  {L"SOFT", 9, false, 2, 2},  {L"SOFT", 8, false, 2, 1},
      {L"SOFT", 8, true, 2, 2},   {L"SHARP_SR_SMOOTH", 8, false, 2, 1},
      {L"SHARP_SR_SMOOTH", 0, false, 2, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << moru_test::Narrow(c.set) << " type smooth " << c.typeSmooth
                                    << (c.upscaled ? " upscaled" : ""));
    // A 1366 x 768 mode over a 2D size of 1366 x 900 is not larger both ways.
    if (c.upscaled)
      m_render->Set2DSizeInfo(1024.0f, 700.0f);
    else
      m_render->Set2DSizeInfo(1366.0f, 900.0f);
    // The flag is read after Reset with the new 2D size. 1366 x 768 is larger both ways than 1024
    // x 700, which gives 1; against 1366 x 900 neither side is larger, which gives 0.
    EXPECT_EQ(m_settings->Reset(), 1);
    EXPECT_EQ(m_settings->GetUpscaled(), c.upscaled ? 1 : 0);
    EXPECT_EQ(m_render->BindRenderSettings(ID(c.set), c.typeSmooth, 0, 0, true), 0);
    Draw();
    // Read from the device and not from the log, because a filter that did not change is not sent
    // again.
    EXPECT_EQ(Sampler(0, D3DSAMP_MINFILTER), c.min);
    EXPECT_EQ(Sampler(0, D3DSAMP_MAGFILTER), c.mag);
  }

  // A change of type smooth alone resends the samplers only.
  Bind(ID(L"SOFT"), 0);
  EXPECT_EQ(Bind(ID(L"SOFT"), 1), (Calls{"SetSamplerState(0, D3DSAMP_MAGFILTER, 1)",
                                         "SetSamplerState(0, D3DSAMP_MINFILTER, 1)"}));
  // Clamping alone moves both address modes from wrap (1) to clamp (3).
  EXPECT_EQ(Bind(ID(L"SOFT"), 1, 0, 1), (Calls{"SetSamplerState(0, D3DSAMP_ADDRESSU, 3)",
                                               "SetSamplerState(0, D3DSAMP_ADDRESSV, 3)"}));
}

TEST_F(RenderSettingsTest, StageEntriesGoToTheStagesTheirTexturesOccupyBelowStageSeven) {
  std::string xml = "<Render><Material Name=\"EIGHT\">";
  // MinFilter 1 and ColorOp 4 serve as marks: the loop below finds in the log which device stages
  // received an entry.
  for (int i = 0; i < 8; ++i)
    xml += "<Stage Num=\"" + std::to_string(i) + "\"><MinFilter>POINT</MinFilter><ColorOp>Modulate</ColorOp></Stage>";
  xml += "</Material></Render>";
  ASSERT_EQ(Load("stages.xml", xml), 0);
  const int eight = ID(L"EIGHT");

  const struct {
    // How many device stages the texture of each slot takes up. A slot starts after the spans of
    // the slots before it, so 2, 1, 1 puts slots 0, 1, 2 at stages 0, 2, 3.
    std::vector<int> spans;
    int highest;
    // A slot gets its entry only while its start plus its span stays below 8: slot 6 at 6 + 1
    // passes, slot 7 at 7 + 1 does not, nor does a two-stage texture starting at 6.
    std::vector<int> stages;  // device stages that get the entries, in order
  } cases[] = {
      {{1, 1, 1, 1, 1, 1, 1, 1}, 7, {0, 1, 2, 3, 4, 5, 6}},  // stage 7 is never set
      {{2, 1, 1}, 2, {0, 2, 3}},        // a two-stage texture: its entry goes to the first stage only
      {{1, 2, 1}, 1, {0, 1}},
      {{2, 2, 2, 2}, 3, {0, 2, 4}},     // 6 + 2 reaches the limit
      {{1, 1, 1, 1}, 0, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "highest slot " << c.highest << ", first span " << c.spans[0]);
    m_info = zelcore::SPreDrawInfo();
    for (size_t i = 0; i < c.spans.size(); ++i) m_info.StageSpans[i] = m_info.PrevStageSpans[i] = c.spans[i];
    m_info.HighestSlot = m_info.PrevHighestSlot = c.highest;
    // Without this, entries already sent for the last case would be missing from the log.
    m_settings->ClearTempInfo();
    EXPECT_EQ(m_render->BindRenderSettings(eight, 0, 0, 0, true), 0);
    const Calls calls = Draw();
    std::vector<int> samplers, textures;
    for (int stage = 0; stage < 8; ++stage) {
      const std::string at = "(" + std::to_string(stage) + ", ";
      if (Has(calls, "SetSamplerState" + at + "D3DSAMP_MINFILTER, 1)")) samplers.push_back(stage);
      if (Has(calls, "SetTextureStageState" + at + "D3DTSS_COLOROP, 4)")) textures.push_back(stage);
    }
    EXPECT_EQ(samplers, c.stages) << Lines(calls);
    EXPECT_EQ(textures, c.stages);
  }

  // A texture that changes its span moves the entries without a new bind.
  m_info = zelcore::SPreDrawInfo();
  m_info.HighestSlot = m_info.PrevHighestSlot = 1;
  Bind(eight);
  m_info.StageSpans[0] = 2;
  const Calls moved = Draw();
  EXPECT_TRUE(Has(moved, "SetSamplerState(2, D3DSAMP_MINFILTER, 1)")) << Lines(moved);
  EXPECT_TRUE(Has(moved, "SetTextureStageState(2, D3DTSS_COLOROP, 4)"));
}

TEST_F(RenderSettingsTest, StagesLeftOverFromThePreviousDrawAreDisabled) {
  ASSERT_EQ(Load("plain.xml", kPlain), 0);
  m_info.HighestSlot = m_info.PrevHighestSlot = 2;
  Bind(ID(L"P"));
  // The previous draw still counts as having used slots 0 to 2, so stages 1 and 2 have to go off:
  // operation 1 is D3DTOP_DISABLE, and the coordinate index returns to the stage's own number.
  m_info.HighestSlot = 0;
  const Calls calls = Draw();
  for (int stage : {1, 2}) {
    const std::string at = "SetTextureStageState(" + std::to_string(stage) + ", ";
    EXPECT_TRUE(Has(calls, at + "D3DTSS_COLOROP, 1)")) << Lines(calls);
    EXPECT_TRUE(Has(calls, at + "D3DTSS_ALPHAOP, 1)"));
    EXPECT_TRUE(Has(calls, at + "D3DTSS_TEXCOORDINDEX, " + std::to_string(stage) + ")"));
  }
  EXPECT_EQ(Count(calls, "SetTextureStageState(0, "), 0);
  EXPECT_EQ(Count(calls, "SetTextureStageState(3, "), 0);
  // Nothing in use after one slot: stage 0 goes off too.
  m_info.PrevHighestSlot = 0;
  // Here -1 stands for no slot in use; with PrevHighestSlot at 0, stage 0 is the only one left to
  // turn off.
  m_info.HighestSlot = -1;
  const Calls none = Draw();
  EXPECT_TRUE(Has(none, "SetTextureStageState(0, D3DTSS_COLOROP, 1)")) << Lines(none);
  EXPECT_EQ(Count(none, "SetTextureStageState(1, "), 0);
}

TEST_F(RenderSettingsTest, ACoordinateOverrideReachesOneStageUntilTheNextBind) {
  ASSERT_EQ(Load("coords.xml",
                 "<Render><Material Name=\"CO\">"
                 "<Stage Num=\"0\"><ColorOp>Modulate</ColorOp></Stage><Stage Num=\"1\"><ColorOp>Modulate</ColorOp></Stage>"
                 "</Material></Render>"),
            0);
  const int co = ID(L"CO");
  m_info.HighestSlot = m_info.PrevHighestSlot = 1;
  Bind(co);
  m_render->SetTextureCoordIndex(1, 0);
  EXPECT_EQ(Draw(), Calls{"SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 0)"});
  // With no set bound an override waits, and the next bind drops it.
  m_render->SetTextureCoordIndex(0, 3);
  EXPECT_TRUE(Draw().empty());
  // Dropping the overrides gives stage 1 its own index back. The waiting 3 for stage 0 never
  // reached the device, so nothing is sent for it.
  EXPECT_EQ(Bind(co), Calls{"SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 1)"});

  // A slot after a two-stage texture starts at stage 2; a two-stage slot gets both stages.
  m_info.StageSpans[0] = m_info.PrevStageSpans[0] = 2;
  Bind(co);
  // The first argument names a slot, not a stage: slot 1 starts at stage 2, behind the two stages
  // of slot 0.
  m_render->SetTextureCoordIndex(1, 7);
  m_render->SetTextureCoordIndex(0, 5);
  m_render->SetTextureCoordIndex(9, 0);  // no such slot
  const Calls calls = Draw();
  EXPECT_TRUE(Has(calls, "SetTextureStageState(2, D3DTSS_TEXCOORDINDEX, 7)")) << Lines(calls);
  EXPECT_TRUE(Has(calls, "SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 5)"));
  EXPECT_TRUE(Has(calls, "SetTextureStageState(1, D3DTSS_TEXCOORDINDEX, 5)"));
  // One line for slot 1 and two for slot 0; the override for slot 9 adds none.
  EXPECT_EQ(Count(calls, "D3DTSS_TEXCOORDINDEX"), 3);
}

TEST_F(RenderSettingsTest, ReloadingWithClearForgetsTheBoundSet) {
  // A, its twin, B and its twin take 0 to 3, so the 1 bound next is A_SR_SMOOTH.
  ASSERT_EQ(Load("first.xml", "<Render><Material Name=\"A\"/><Material Name=\"B\"/></Render>"), 0);
  Bind(1);
  ASSERT_EQ(Load("second.xml",
                 "<Render><Material Name=\"C\"><Depth><Func>GREATER</Func></Depth></Material></Render>", true),
            0);
  // The reload with clear dropped the bound set, so a draw has nothing to send, even though ID 1
  // exists again.
  EXPECT_TRUE(Draw().empty());
  // ID 1 now names another set: binding it sends that set.
  EXPECT_TRUE(Has(Bind(1), "SetRenderState(D3DRS_ZFUNC, 5)"));
  ASSERT_EQ(Load("first.xml", "<Render><Material Name=\"A\"/></Render>", true), 0);
  Bind(0);
  // A root without sets is a good load, unlike an empty file, and with clear it leaves the manager
  // empty.
  ASSERT_EQ(Load("empty.xml", "<Render/>", true), 0);
  EXPECT_TRUE(Draw().empty());
}

TEST_F(RenderSettingsTest, VertexBlendValuesAreKeptWithinRange) {
  CBaseRenderSettingsManager& manager = *m_settings;
  // Factors are held within 0 to 1. NaN has a case of its own, since its comparisons are false and
  // it could slip past a plain range check; it gives 0.
  const struct {
    float in, out;
  } factors[] = {{-1.0f, 0.0f}, {0.25f, 0.25f}, {1.0f, 1.0f}, {2.5f, 1.0f},
                 {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
  for (const auto& f : factors) {
    manager.SetVertexBlendFactor(f.in);
    EXPECT_EQ(manager.GetVertexBlendFactor(), f.out) << f.in;
  }
  manager.SetEnableVertexBlend(1);
  EXPECT_EQ(manager.GetEnableVertexBlend(), 1);
}

// Before the device exists a manager sends nothing and keeps its cache as it was, so the first
// draw on the device sends the whole set.
class RenderSettingsNoDeviceTest : public RenderSettingsTest {
 protected:
  // SetUp then stops once the file system is ready: m_settings stays null, and InitRecording is
  // left to the test.
  bool WithDevice() const override { return false; }
};

TEST_F(RenderSettingsNoDeviceTest, NothingIsSentOrCachedWithoutADevice) {
  // The render system makes its Direct3D object when it is created.
  zeld3d9::SelectBackEnd(zeld3d9::EBackEnd::Recording);
  ASSERT_NE(zelcore::CGlobalRenderSystemGetInstance2(), nullptr);
  ASSERT_EQ(zelcore::CGlobalRenderSystemGetInstance2()->GetDevice(), nullptr);
  // A manager of the test's own, so the same cache lives on from before the device to after it.
  CRenderSettingsManagerWinPC manager;
  ASSERT_EQ(moru_test::WriteFile(*m_data / "plain.xml", kPlain), true);
  ASSERT_EQ(manager.LoadSettingsFromXml(Wide(*m_data / "plain.xml").c_str(), true), 0);
  ASSERT_EQ(manager.BindRenderSettings(0, 0, 0, 0, false), 0);
  manager.PreDraw(m_info, false);
  manager.SetZWriteEnable(0);
  manager.PreDraw(m_info, true);

  ASSERT_TRUE(InitRecording(64, 48)) << Log();
  m_render = zelcore::CGlobalRenderSystemGetInstance2();
  Sent();
  ASSERT_EQ(manager.BindRenderSettings(0, 0, 0, 0, true), 0);
  manager.PreDraw(m_info, false);
  // If one of the calls made without a device had marked a state as sent, its line would be
  // missing here.
  EXPECT_EQ(Sent(), kPlainInFull);
}

// The render tests' settings file on a real device: the debug rectangle with "MT_RENDER_RECT"
// is the material's red at 0.4 over the black clear colour.
class RenderSettingsGLTest : public moru_test::CRenderSystemTest {};

TEST_F(RenderSettingsGLTest, TheRenderRectSetDrawsATranslucentRectangle) {
  MORU_REQUIRE_GL(160, 120);
  moru_test::CScratchDir dir("render_settings_gl");
  const std::string path = moru_test::WriteRenderSettingsFixture(dir.Path());
  ASSERT_FALSE(path.empty());
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(Wide(path).c_str(), true), 0);
  m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
  m_render->SetColorClear(0xFF000000u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  // The corners are 40, 30 and 120, 90, so 80, 60 is the centre, and 130, 100 lies just outside
  // the lower right corner.
  EXPECT_EQ(m_render->RenderRect(0, 0, zelmath::Rect2<float>(40, 30, 120, 90), 1, 1), 1);
  const std::vector<uint8_t> pixels = ReadBack();
  const uint32_t inside = Pixel(pixels, 80, 60);
  // 0.4 x 255 = 102; the margin of 2 leaves room for rounding.
  EXPECT_NEAR(int((inside >> 16) & 0xFF), 102, 2) << std::hex << inside;
  EXPECT_EQ(inside & 0xFFFF, 0u) << std::hex << inside;
  EXPECT_EQ(Pixel(pixels, 10, 10), 0u);
  EXPECT_EQ(Pixel(pixels, 130, 100), 0u);
  if (HasFailure()) SavePicture("render_settings_rect", pixels);
  EXPECT_EQ(m_render->EndRender(), 1);
}
