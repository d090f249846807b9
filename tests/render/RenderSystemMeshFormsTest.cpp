// The render system's material binding and mesh draw forms on the recording device: which
// settings, modifiers, materials and textures each form binds, how often it draws, and what
// the forms do without their managers. Pictures of real meshes are in the mesh tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mesh/Material.h"
#include "mesh/Mesh.h"
#include "mesh/MeshTri.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/Light.h"
#include "render/RenderSettingsManagerWinPC.h"
#include "render/Texture.h"
#include "render/TextureManagerWinPC.h"
#include "RenderSystemFixture.h"
#include "support/RenderSettingsFixture.h"

using zelcore::CMesh;
using zelcore::SRGBColor;

namespace {

// One recorded BindRenderSettings call. The fields stand in the order of that method's arguments,
// so the braces in the override fill them by position; reordering them would silently swap alpha
// and clamp. The force argument is not kept.
struct SBind {
  int id;
  DWORD smooth;
  int alpha;
  int clamp;
};

// Records every bind and alpha modifier the render system asks for, then does it.
class CObservingSettings : public zelcore::CRenderSettingsManagerWinPC {
 public:
  // The call is written down before it is forwarded, so a bind that fails still counts, and the
  // base result goes back unchanged so that the render system acts as it would without the
  // observer.
  HRESULT BindRenderSettings(int id, DWORD typeSmooth, int alpha, int clamp, bool force) override {
    binds.push_back({id, typeSmooth, alpha, clamp});
    return CRenderSettingsManagerWinPC::BindRenderSettings(id, typeSmooth, alpha, clamp, force);
  }
  // Kept in a list of its own, because the tests tell apart a full set bind (binds) and a pass
  // that changes just the alpha modifier (alphas).
  void SetAlphaMaterial(int alpha) override {
    alphas.push_back(alpha);
    CRenderSettingsManagerWinPC::SetAlphaMaterial(alpha);
  }
  std::vector<SBind> binds;
  std::vector<int> alphas;
};

class CObservingTextures : public zelcore::CTextureManagerWinPC {
 public:
  HRESULT BindTexture(unsigned long stage, zelcore::CTexture& handle) override {
    // Stage and texture ID are packed into one number so a test can compare the whole sequence at
    // once: ID 7 on stage 1 becomes 1007. This is unambiguous as long as IDs stay below 1000.
    bound.push_back(int(stage) * 1000 + handle.GetID());
    return CTextureManagerWinPC::BindTexture(stage, handle);
  }
  HRESULT BindEmptyTexture(unsigned long stage) override {
    empties.push_back(int(stage));
    return CTextureManagerWinPC::BindEmptyTexture(stage);
  }
  std::vector<int> bound;
  std::vector<int> empties;
};

// Runs each test with observing managers in the render system's own slots and inside an open
// frame. m_settings and m_textures are second pointers to what sits in the slots; this fixture
// does not delete them.
class RenderSystemMeshFormsTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    ASSERT_TRUE(InitRecording(64, 48));
    // A reference to the system's pointer, not a copy of it: assigning through it below is what
    // installs the observer. The old manager is deleted first, since overwriting the slot would
    // lose it.
    zelcore::CBaseRenderSettingsManager*& settingsSlot = moru_test::RenderSettingsSlot(*m_render);
    delete settingsSlot;
    m_settings = new CObservingSettings();
    settingsSlot = m_settings;
    zelcore::CBaseTextureManager*& textureSlot = moru_test::TextureSlot(*m_render);
    delete textureSlot;
    m_textures = new CObservingTextures();
    textureSlot = m_textures;
    // Loaded after the swap, because sets read earlier would have gone into the manager that was
    // just deleted, and the IDs asked for below would not be found in the new one.
    const std::string file = moru_test::WriteRenderSettingsFixture(m_logDir->Path() + "/settings");
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(file).c_str(), true), 0);
    ASSERT_EQ(m_render->CreateMesh(m_quad, zelmath::Rect2<float>(-1, 1, 1, -1)), 0);
    // The quad gets a set of its own, so a test can see from the bound ID whether a form used the
    // mesh's set or put its own in place.
    m_quad.SetRenderSettings(0, m_render->GetRenderSettingsID(L"MT_RENDER_RECT"));
    // The device draws only inside a frame.
    ASSERT_EQ(m_render->BeginRender(), 1);
  }
  // googletest calls this even when an ASSERT in SetUp failed, hence the null check. The frame is
  // closed and the quad released before the base fixture takes its turn.
  void TearDown() override {
    if (m_render) m_render->EndRender();
    m_quad.Release(1);
    moru_test::CRenderSystemTest::TearDown();
  }
  int ID(const wchar_t* name) { return m_render->GetRenderSettingsID(name); }
  // Starts a fresh count. The observers' lists and the device's call log all grow until cleared,
  // so without this the calls of SetUp and of earlier steps would be counted in the next
  // expectation.
  void Forget() {
    m_settings->binds.clear();
    m_settings->alphas.clear();
    m_textures->bound.clear();
    m_textures->empties.clear();
    zeld3d9::ClearRecordedCalls(m_render->GetDevice());
  }

  CObservingSettings* m_settings = nullptr;
  CObservingTextures* m_textures = nullptr;
  CMesh m_quad;
};

void ExpectColour(const SRGBColor& c, float r, float g, float b, float a, const char* what) {
  SCOPED_TRACE(what);
  EXPECT_FLOAT_EQ(c.r, r);
  EXPECT_FLOAT_EQ(c.g, g);
  EXPECT_FLOAT_EQ(c.b, b);
  EXPECT_FLOAT_EQ(c.a, a);
}

}  // namespace

// After the material and the alpha factor, BindMaterial takes five switches: settings, textures,
// material, and then two for smoothing and clamping. Each block below turns some of them off and
// checks that just the matching calls disappear.
TEST_F(RenderSystemMeshFormsTest, BindMaterialScalesAlphaOnlyWhenItMakesTheMaterialTranslucent) {
  zelcore::CMaterial material;
  material.ColorMaterial.Diffuse = SRGBColor(0.2f, 0.4f, 0.6f, 1.0f);
  material.ColorMaterial.Ambient = SRGBColor(0.1f, 0.1f, 0.1f, 1.0f);
  material.RenderSettingsID = ID(L"MT_DIFFUSE_SOLID");
  material.TypeSmooth = 2;
  material.TextureClamp = 1;

  Forget();
  // Alpha 1.0 times the factor 0.5 gives 0.5 in both colours, while red, green and blue stay as
  // they are. The result is below 1, so the set is bound with its alpha argument at 1.
  EXPECT_EQ(m_render->BindMaterial(material, 0.5f, 1, 1, 1, 1, 1), 0);
  ExpectColour(m_render->GetCurrentMaterial().Diffuse, 0.2f, 0.4f, 0.6f, 0.5f, "diffuse scaled");
  ExpectColour(m_render->GetCurrentMaterial().Ambient, 0.1f, 0.1f, 0.1f, 0.5f, "ambient scaled");
  ASSERT_EQ(m_settings->binds.size(), 1u);
  EXPECT_EQ(m_settings->binds[0].id, material.RenderSettingsID);
  EXPECT_EQ(m_settings->binds[0].smooth, 2u);
  EXPECT_EQ(m_settings->binds[0].alpha, 1);
  EXPECT_EQ(m_settings->binds[0].clamp, 1);
  EXPECT_EQ(m_textures->empties, std::vector<int>{0}) << "a material without textures binds the empty one";

  Forget();
  EXPECT_EQ(m_render->BindMaterial(material, 1.0f, 1, 0, 1, 0, 0), 0);
  ExpectColour(m_render->GetCurrentMaterial().Diffuse, 0.2f, 0.4f, 0.6f, 1.0f, "sent unchanged");
  ASSERT_EQ(m_settings->binds.size(), 1u);
  EXPECT_EQ(m_settings->binds[0].alpha, 0);
  EXPECT_EQ(m_settings->binds[0].smooth, 0u) << "smoothing only with its switch";
  EXPECT_EQ(m_settings->binds[0].clamp, 0) << "clamp only with its switch";
  EXPECT_TRUE(m_textures->empties.empty()) << "textures only with their switch";

  // Without the settings switch the translucency goes to the alpha modifier alone; without the
  // material switch it is 0.
  Forget();
  // Now the material itself is translucent, so a factor of 1 is enough to give modifier 1. Both
  // calls run without a Forget between them, which is why one list holds {1, 0}.
  material.ColorMaterial.Diffuse.a = 0.5f;
  m_render->BindMaterial(material, 1.0f, 0, 0, 1, 0, 0);
  m_render->BindMaterial(material, 1.0f, 0, 0, 0, 0, 0);
  EXPECT_TRUE(m_settings->binds.empty());
  EXPECT_EQ(m_settings->alphas, (std::vector<int>{1, 0}));

  // Every texture of the list goes to its own slot, in order.
  Forget();
  zelcore::CTexture a, b;
  ASSERT_EQ(m_render->CreateTexture(a, 4, 4, zelcore::IMAGE_FORMAT_A8R8G8B8, nullptr, zelcore::D3D_USAGE_DEFAULT,
                                    false, false), 0);
  ASSERT_EQ(m_render->CreateTexture(b, 4, 4, zelcore::IMAGE_FORMAT_A8R8G8B8, nullptr, zelcore::D3D_USAGE_DEFAULT,
                                    false, false), 0);
  material.Textures = {a, b};
  m_render->BindMaterial(material, 1.0f, 0, 1, 0, 0, 0);
  EXPECT_EQ(m_textures->bound, (std::vector<int>{a.GetID(), 1000 + b.GetID()}));
  EXPECT_TRUE(m_textures->empties.empty());
  // The list holds copies of the handles a and b. Locals are destroyed in reverse order, so a and
  // b would go before the material; clearing the list drops the copies first.
  material.Textures.clear();
}

TEST_F(RenderSystemMeshFormsTest, MeshesDrawEachSubMeshCountRenderTimesWithOneBinding) {
  // One sub-mesh drawn three times must give three DrawPrimitive calls but a single bind: the
  // repeat count multiplies the draws and not the state changes.
  m_quad.SetCountRender(3);
  Forget();
  EXPECT_EQ(m_render->RenderMesh(m_quad, 0), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), 3);
  EXPECT_EQ(m_settings->binds.size(), 1u);

  // Geometry only: the buffers and the draws, nothing bound.
  Forget();
  EXPECT_EQ(m_render->RenderMesh(m_quad, 1), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), 3);
  EXPECT_TRUE(m_settings->binds.empty());
  EXPECT_TRUE(m_settings->alphas.empty());
  EXPECT_TRUE(m_textures->empties.empty());

  // Meshes are always drawn with the 3D view.
  m_render->Begin2DDraw(false);
  EXPECT_EQ(m_render->RenderMeshEx(m_quad, 1, 1, 1, 1, 1), 0);
  EXPECT_EQ(m_render->Get2DCounter(), 0);

  CMesh empty;
  // A mesh that was never created is an error here, unlike the triangle list without points
  // further down, which draws nothing and still returns 0.
  EXPECT_EQ(m_render->RenderMesh(empty, 0), E_FAIL);
  EXPECT_EQ(m_render->RenderMeshEx(empty, 1, 1, 1, 1, 1), E_FAIL);
}

TEST_F(RenderSystemMeshFormsTest, ColourOverlayShadowAndCutFormsBindTheirSetsAndMaterials) {
  m_quad.SetTypeSmooth(0, 2);
  m_quad.SetTextureClamp(0, 1);
  struct SCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the table capture nothing and so
    // convert to it. Each row can then call a form with its own arguments.
    HRESULT (*draw)(zelcore::CBaseRenderSystem&, CMesh&);
    const wchar_t* set;  // bound first by the form; null: none
    DWORD smooth;
    int clamp;
    int meshAlpha;  // the alpha modifier of the mesh pass (the quad's own colours have alpha 0)
  };
  // In the last column 0 fits a mesh pass with its material switch off, and 1 a pass that uses the
  // quad's colours, whose alpha 0 counts as translucent. The diffuse truncation comes twice,
  // around the texture one, to show that neither leaves something behind that changes the other's
  // set.
  const SCase cases[] = {
      {"shadow", [](zelcore::CBaseRenderSystem& r, CMesh& m) { return r.RenderShadow(m, 0.5f); },
       L"MT_TEXTURE_ALPHA_COLOR_MODULATE_SR_SMOOTH", 2, 1, 0},
      {"overlay", [](zelcore::CBaseRenderSystem& r, CMesh& m) { return r.RenderAsOverlay(m, 0.5f); },
       L"MT_TEXTURE_ALPHA_OVERLAY2_SR_SMOOTH", 2, 1, 0},
      {"overlay z", [](zelcore::CBaseRenderSystem& r, CMesh& m) { return r.RenderAsOverlayZ(m, 0.5f); },
       L"MT_TEXTURE_ALPHA_OVERLAY2_Z_SR_SMOOTH", 2, 1, 0},
      {"overlay ex, no smoothing or clamp",
       [](zelcore::CBaseRenderSystem& r, CMesh& m) { return r.RenderAsOverlayEx(m, 0.5f, 1, 1, 1, 0, 0); },
       L"MT_TEXTURE_ALPHA_OVERLAY2_SR_SMOOTH", 0, 0, 0},
      {"overlay ex, both", [](zelcore::CBaseRenderSystem& r, CMesh& m) { return r.RenderAsOverlayEx(m, 0.5f, 1, 1, 1, 1, 1); },
       L"MT_TEXTURE_ALPHA_OVERLAY2_SR_SMOOTH", 2, 1, 0},
      {"truncate diffuse", [](zelcore::CBaseRenderSystem& r, CMesh& m) { return r.RenderTruncateDiffuse(m); },
       L"MT_TRUNCATE_ALPHA", 2, 1, 1},
      {"truncate texture", [](zelcore::CBaseRenderSystem& r, CMesh& m) { return r.RenderTruncateTexture(m); },
       L"MT_TRUNCATE_ALPHA2", 2, 1, 1},
      {"truncate diffuse again", [](zelcore::CBaseRenderSystem& r, CMesh& m) { return r.RenderTruncateDiffuse(m); },
       L"MT_TRUNCATE_ALPHA", 2, 1, 1},
      {"colour", [](zelcore::CBaseRenderSystem& r, CMesh& m) { return r.RenderColor(m, 0.5f, SRGBColor(1, 0, 0, 1)); },
       nullptr, 0, 0, 0},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    Forget();
    EXPECT_EQ(c.draw(*m_render, m_quad), 0);
    EXPECT_EQ(CountCalls("DrawPrimitive"), 1);
    if (c.set) {
      // The form's set, then the mesh drawn without its own set and with the alpha modifier cleared.
      ASSERT_EQ(m_settings->binds.size(), 1u);
      EXPECT_EQ(m_settings->binds[0].id, ID(c.set));
      EXPECT_EQ(m_settings->binds[0].smooth, c.smooth);
      EXPECT_EQ(m_settings->binds[0].clamp, c.clamp);
      EXPECT_EQ(m_settings->binds[0].alpha, 0);
      EXPECT_EQ(m_settings->alphas, std::vector<int>{c.meshAlpha});
    } else {
      // The mesh's own set, with the colour's translucency.
      ASSERT_EQ(m_settings->binds.size(), 1u);
      EXPECT_EQ(m_settings->binds[0].id, ID(L"MT_RENDER_RECT"));
      EXPECT_EQ(m_settings->binds[0].alpha, 0) << "the material switch of the mesh pass is off";
    }
  }

  // The materials the forms leave: shadow black at the given alpha with an opaque specular,
  // overlays white; a colour without alpha is taken whole.
  m_render->RenderShadow(m_quad, 0.5f);
  ExpectColour(m_render->GetCurrentMaterial().Diffuse, 0, 0, 0, 0.5f, "shadow diffuse");
  ExpectColour(m_render->GetCurrentMaterial().Ambient, 0, 0, 0, 0.5f, "shadow ambient");
  m_render->RenderAsOverlay(m_quad, 0.25f);
  ExpectColour(m_render->GetCurrentMaterial().Diffuse, 1, 1, 1, 0.25f, "overlay diffuse");
  m_render->RenderColor(m_quad, SRGBColor(0, 1, 0, 0.75f));
  ExpectColour(m_render->GetCurrentMaterial().Ambient, 0, 1, 0, 0.75f, "plain colour");
  // Without the material switch a form leaves the material alone.
  m_render->RenderShadowEx(m_quad, 0.9f, 1, 1, 0, 1, 1);
  // Still the green of the RenderColor call above, with its alpha 0.75, and not the black at 0.9
  // that the shadow form would have set with its material switch on.
  ExpectColour(m_render->GetCurrentMaterial().Diffuse, 0, 1, 0, 0.75f, "untouched");
}

TEST_F(RenderSystemMeshFormsTest, TriangleListsDrawTheirRenderBufferAndNothingWithoutPoints) {
  zelcore::CMeshTri list;
  ASSERT_EQ(m_render->CreateMesh(list, zelmath::Rect2<float>(0, 0, 10, 10)), 0);
  Forget();
  EXPECT_EQ(m_render->RenderColor(list, SRGBColor(1, 1, 0, 1)), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), 1);
  ASSERT_EQ(m_settings->binds.size(), 1u);
  EXPECT_EQ(m_settings->binds[0].id, ID(L"MT_RENDER_RECT"));
  Forget();
  // The last argument 0 leaves out the settings bind, but the colour is still sent: its alpha 1
  // times 0.5 gives the 0.5 checked below.
  EXPECT_EQ(m_render->RenderColorEx(list, 0.5f, SRGBColor(1, 1, 0, 1), 0), 0);
  EXPECT_TRUE(m_settings->binds.empty());
  ExpectColour(m_render->GetCurrentMaterial().Diffuse, 1, 1, 0, 0.5f, "alpha material");

  // Points freed: nothing to draw, and that is not a failure.
  list.UnLoad(0x1);
  Forget();
  EXPECT_EQ(m_render->RenderMesh(list), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), 0);
  list.Release(1);
}

TEST_F(RenderSystemMeshFormsTest, ScreenshotsBecomeOpaqueTexturesOfTheBackBuffer) {
  zelcore::CTexture shot;
  // Both CreateScreenShot forms return 1 for success and 0 for failure, the reverse of the HRESULT
  // calls around them, where 0 is success.
  EXPECT_EQ(m_render->CreateScreenShot(shot), 1);
  EXPECT_EQ(shot.GetWidth(), 64);
  EXPECT_EQ(shot.GetHeight(), 48);
  EXPECT_EQ(shot.GetFormat(), zelcore::IMAGE_FORMAT_X8R8G8B8);
  // Only PNG and TGA files are written, so a shot to a JPEG file reports that it was not written.
  const std::string file = m_logDir->Path() + "/shot.jpg";
  EXPECT_EQ(m_render->CreateScreenShot(moru_test::Wide(file).c_str()), 0);
  EXPECT_FALSE(moru_test::FileExists(file));
  shot.Release(1);
}

TEST_F(RenderSystemMeshFormsTest, FormsWithoutTheirManagersFailAndSayWhich) {
  CMesh mesh;
  zelcore::CMeshTri list;
  zelcore::CLight light;
  zelcore::CTexture texture;
  // The render system keeps its own managers; take them out for the test and put them back.
  zelcore::CBaseMeshManager* meshes = m_render->GetMeshManager();
  zelcore::CBaseLightManager*& lightSlot = moru_test::LightSlot(*m_render);
  zelcore::CBaseLightManager* lights = lightSlot;
  zelcore::CBaseTextureManager*& textureSlot = moru_test::TextureSlot(*m_render);
  zelcore::CBaseTextureManager* textures = textureSlot;
  // From here to the end of the test the checks are EXPECT and not ASSERT: an ASSERT would return
  // early, skip the lines that put the managers back, and leave TearDown to work with null slots.
  moru_test::MeshSlot(*m_render) = nullptr;
  lightSlot = nullptr;
  textureSlot = nullptr;

  EXPECT_EQ(m_render->LoadMesh(L"a.zelm", mesh, 0, 1), E_FAIL);
  EXPECT_EQ(m_render->CreateMesh(list), E_FAIL);
  EXPECT_EQ(m_render->RenderMesh(mesh, 0), E_FAIL);
  EXPECT_EQ(m_render->RenderMeshEx(mesh, 1, 1, 1, 1, 1), E_FAIL);
  EXPECT_EQ(m_render->RenderShadow(mesh, 0.5f), E_FAIL);
  EXPECT_EQ(m_render->RenderTruncateTexture(mesh), E_FAIL);
  EXPECT_EQ(m_render->RenderColorEx(list, 0.5f, SRGBColor(1, 1, 1, 1), 1), E_FAIL);
  EXPECT_EQ(m_render->GetCountModel(L"a.zelm"), 0u);
  // The light calls return 0 even without a manager, so their result does not show the failure;
  // the two log lines counted below do.
  EXPECT_EQ(m_render->CreateLight(light), 0);
  EXPECT_EQ(m_render->DeleteLight(light), 0);
  EXPECT_EQ(m_render->LoadTexture(L"a.tga", texture, 0, zelcore::D3D_USAGE_DEFAULT), E_FAIL);
  EXPECT_EQ(m_render->SaveTexture(L"a.tga", texture, 0), E_FAIL);
  EXPECT_EQ(m_render->CreateScreenShot(texture), 0);
  EXPECT_EQ(LogCount("LoadMesh. Null mesh manager!!!"), 1);
  EXPECT_EQ(LogCount("CreateMesh. Null mesh manager!!!"), 1);
  // Exactly one line, although the shadow and truncate forms failed too: they do not pass through
  // RenderMesh's own check. The dot in the text keeps the RenderMeshEx line out of this count.
  EXPECT_EQ(LogCount("RenderMesh. Null mesh manager!!!"), 1);
  EXPECT_EQ(LogCount("RenderMeshEx. Null mesh manager!!!"), 1);
  EXPECT_EQ(LogCount("Null memory ligth manager"), 2);
  EXPECT_EQ(LogCount("CRenderSystemWinPC::CreateScreenShot: Create texture"), 1);

  moru_test::MeshSlot(*m_render) = meshes;
  lightSlot = lights;
  textureSlot = textures;
}
