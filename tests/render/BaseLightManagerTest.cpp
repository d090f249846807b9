// Light manager tests: slot assignment and what reaches the device (recording back end), the
// handle's copy semantics, resending after a device reset, and a lit quad read back from the
// OpenGL back end.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Testing.h"
#include "render/Light.h"
#include "render/LightManagerWinPC.h"
#include "render/PreDrawInfo.h"
#include "render/RenderSystemFixture.h"

using zelcore::CLight;

// Each test creates lights through handles, changes them, and then looks at the calls that reach
// the recording device. m_lights is borrowed from the render system of the base fixture.
class LightManagerTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use m_lights
    // without checking it again.
    ASSERT_TRUE(InitRecording(64, 48));
    m_lights = m_render->GetLightManager();
    ASSERT_NE(m_lights, nullptr);
  }
  IDirect3DDevice9* Device() { return m_render->GetDevice(); }
  // Runs the light manager's draw preparation and returns the device calls it made.
  std::vector<std::string> Send(bool force = false) {
    // Clearing first limits the result to what this PreDraw sends. The list is returned by value,
    // so a later clear does not change what a test has kept.
    zeld3d9::ClearRecordedCalls(Device());
    zelcore::SPreDrawInfo info;
    m_lights->PreDraw(info, force);
    return *zeld3d9::RecordedCalls(Device());
  }

  zelcore::CBaseLightManager* m_lights = nullptr;
};

// The manager has two device slots here. Type 3 in the recorded text is the directional light, and
// each slot gets its parameters before it is switched on.
TEST_F(LightManagerTest, OfThreeEnabledLightsTheFirstTwoAreSentAndTheThirdWaits) {
  CLight a, b, c;
  for (CLight* light : {&a, &b, &c}) {
    ASSERT_EQ(m_lights->CreateLight(*light), 1);
    ASSERT_EQ(light->SetType(zelcore::D3D_LIGHT_DIRECTIONAL), 1);
    ASSERT_EQ(light->Enable(true), 1);
  }
  // Being enabled and having a slot are separate states: the third light reports enabled although
  // nothing is sent for it.
  EXPECT_TRUE(c.IsEnable());
  const std::vector<std::string> expect = {"SetLight(0, type 3)", "LightEnable(0, 1)", "SetLight(1, type 3)",
                                           "LightEnable(1, 1)"};
  EXPECT_EQ(Send(), expect);
  EXPECT_TRUE(Send().empty()) << "nothing changed, nothing sent";

  // Disabling the first frees slot 0; the third light does not move into it.
  ASSERT_EQ(a.Enable(false), 1);
  // Only the switch-off goes out. In the checks that follow, -1 stands for a slot without a light
  // and for a light without a slot.
  EXPECT_EQ(Send(), std::vector<std::string>{"LightEnable(0, 0)"});
  EXPECT_EQ(m_lights->GetSlotLight(0), -1);
  EXPECT_EQ(m_lights->GetLightInfo(c.GetID())->Slot, -1);
  EXPECT_TRUE(c.IsEnable());
}

TEST_F(LightManagerTest, ANewLightGoesOutAsAPointLightWithAttenuationOne) {
  CLight light;
  ASSERT_EQ(m_lights->CreateLight(light), 1);
  // The manager's record starts with an attenuation of 1 while the handle still shows 0, so a
  // getter on a new handle does not tell what the device will receive.
  EXPECT_EQ(light.GetAttenuation1(), 0.0f) << "the handle's copy is not touched by CreateLight";
  ASSERT_EQ(light.SetDiffuse(zelcore::SRGBColor(0.5f, 0.25f, 1.0f, 1.0f)), 1);
  ASSERT_EQ(light.SetDirection(zelmath::Vec3<float>(0, 0, 1)), 1);
  ASSERT_EQ(light.Enable(true), 1);
  Send();
  D3DLIGHT9 sent;
  ASSERT_EQ(Device()->GetLight(0, &sent), D3D_OK);
  EXPECT_EQ(sent.Type, D3DLIGHT_POINT);
  EXPECT_EQ(sent.Attenuation1, 1.0f);
  EXPECT_EQ(sent.Diffuse.g, 0.25f);
  EXPECT_EQ(sent.Direction.z, 1.0f);
  // After a setter, the handle's own copy holds the new value too, so the getter agrees with what
  // was sent.
  EXPECT_EQ(light.GetDiffuse().b, 1.0f);
}

TEST_F(LightManagerTest, AChangeToADisabledLightIsSentWhenItIsEnabled) {
  CLight light;
  ASSERT_EQ(m_lights->CreateLight(light), 1);
  ASSERT_EQ(light.SetRange(42.0f), 1);
  // The new range is stored in the manager's record at once, but a disabled light costs no device
  // calls. Enabling it later must bring the stored 42 along.
  EXPECT_TRUE(Send().empty());
  EXPECT_EQ(m_lights->GetLightInfo(light.GetID())->Light.Range, 42.0f);
  ASSERT_EQ(light.Enable(true), 1);
  Send();
  D3DLIGHT9 sent;
  ASSERT_EQ(Device()->GetLight(0, &sent), D3D_OK);
  EXPECT_EQ(sent.Range, 42.0f);
}

// After a reset the manager cannot count on what the device held before, so it writes both slots:
// the enabled light in slot 0 in full, and an explicit switch-off for slot 1, because the second
// light was created but not enabled.
TEST_F(LightManagerTest, AfterAResetEveryEnabledLightIsSentAgain) {
  CLight a, b;
  ASSERT_EQ(m_lights->CreateLight(a), 1);
  ASSERT_EQ(m_lights->CreateLight(b), 1);
  ASSERT_EQ(a.Enable(true), 1);
  Send();
  ASSERT_EQ(m_lights->Reset(), 1);
  const std::vector<std::string> expect = {"SetLight(0, type 1)", "LightEnable(0, 1)", "LightEnable(1, 0)"};
  EXPECT_EQ(Send(), expect);
}

TEST_F(LightManagerTest, ADeviceRecreationSendsTheEnabledLightsToTheNewDevice) {
  CLight light;
  ASSERT_EQ(m_lights->CreateLight(light), 1);
  ASSERT_EQ(light.SetType(zelcore::D3D_LIGHT_SPOT), 1);
  ASSERT_EQ(light.Enable(true), 1);
  Send();
  zelcore::SDevInitParams params;
  params.Width = 64;
  params.Height = 48;
  params.Format = 1095;
  // ReInit reports success with 0, unlike the light calls, which return 1. The handle is not
  // created again afterwards: the manager keeps the light and sends it as type 2, a spot light, to
  // the new device.
  ASSERT_EQ(m_render->ReInit(params), 0);
  const std::vector<std::string> expect = {"SetLight(0, type 2)", "LightEnable(0, 1)", "LightEnable(1, 0)"};
  EXPECT_EQ(Send(), expect);
}

TEST_F(LightManagerTest, CopiesAreEmptyAndAssignmentCopiesParametersIntoACreatedLight) {
  CLight source;
  ASSERT_EQ(m_lights->CreateLight(source), 1);
  ASSERT_EQ(source.SetRange(7.0f), 1);
  // A copied handle does not share the light. It starts without a manager, so two handles cannot
  // end up releasing the same ID, and enabling the copy returns 0.
  CLight copy(source);
  EXPECT_EQ(copy.GetManager(), nullptr);
  EXPECT_EQ(copy.Enable(true), 0);
  copy = source;  // an empty target stays empty
  EXPECT_EQ(copy.GetID(), -1);
  EXPECT_EQ(copy.Clone(source), E_FAIL);

  CLight target;
  ASSERT_EQ(m_lights->CreateLight(target), 1);
  // Assignment between two created lights moves the parameters and leaves the identity alone. The
  // target keeps its own ID, and the range of 7 reaches the manager's record as well as the
  // handle.
  target = source;
  EXPECT_NE(target.GetID(), source.GetID());
  EXPECT_EQ(target.GetRange(), 7.0f);
  EXPECT_EQ(m_lights->GetLightInfo(target.GetID())->Light.Range, 7.0f);
}

TEST_F(LightManagerTest, IDsAreReusedAndInvalidOnesAreLogged) {
  CLight a;
  ASSERT_EQ(m_lights->CreateLight(a), 1);
  const int id = a.GetID();
  ASSERT_EQ(a.Release(), 1);
  EXPECT_EQ(a.GetID(), -1);
  EXPECT_EQ(a.Release(), 0) << "an empty handle has no manager";
  CLight b;
  ASSERT_EQ(m_lights->CreateLight(b), 1);
  // The freed ID is handed out again, so an ID kept after Release may later name a different
  // light.
  EXPECT_EQ(b.GetID(), id);
  EXPECT_EQ(m_lights->GetLightCount(), 1);

  // A handle with an ID that the manager did not give out, made by setting the base class's
  // members directly. It drives the manager's ID check, which must log and return a failure value.
  struct CForged : CLight {
    explicit CForged(zelcore::CBaseLightManager* manager) {
      m_id = 99;
      m_manager = manager;
    }
    // This body runs before the base destructor, which therefore finds a handle without a manager
    // and does not pass ID 99 on.
    ~CForged() override { m_manager = nullptr; }
  } forged(m_lights);
  EXPECT_EQ(forged.SetAmbient(zelcore::SRGBColor()), 0);
  EXPECT_EQ(LogCount("SetAmbient. Invalid ID light. ID = 99"), 1);
  EXPECT_FALSE(forged.IsEnable());
  EXPECT_EQ(LogCount("IsEnableLight. Invalid ID light. ID = 99"), 1);
}

TEST_F(LightManagerTest, DisableAllLightsSwitchesTheSlotsOffAndKeepsLightsWithoutASlot) {
  CLight a, b, c;
  for (CLight* light : {&a, &b, &c}) {
    ASSERT_EQ(m_lights->CreateLight(*light), 1);
    ASSERT_EQ(light->Enable(true), 1);
  }
  Send();
  zeld3d9::ClearRecordedCalls(Device());
  // This call reaches the device directly, with no PreDraw in between, so the record is cleared
  // just before it. It works through the slots: the lights in slots 0 and 1 are disabled, while
  // the third has no slot and stays enabled.
  m_render->DisableAllLights();
  const std::vector<std::string> expect = {"LightEnable(0, 0)", "LightEnable(1, 0)"};
  EXPECT_EQ(*zeld3d9::RecordedCalls(Device()), expect);
  EXPECT_FALSE(a.IsEnable());
  EXPECT_TRUE(c.IsEnable());
}

// Global and material ambient at 0: a white quad facing a directional light squarely shows the
// light's diffuse times the material's.
class LightManagerGLTest : public moru_test::CRenderSystemTest {};

TEST_F(LightManagerGLTest, AWhiteQuadFacingADirectionalLightShowsDiffuseTimesMaterial) {
  MORU_REQUIRE_GL(64, 48);
  IDirect3DDevice9* device = m_render->GetDevice();
  CLight light;
  zelcore::CBaseLightManager* lights = m_render->GetLightManager();
  ASSERT_EQ(lights->CreateLight(light), 1);
  ASSERT_EQ(light.SetType(zelcore::D3D_LIGHT_DIRECTIONAL), 1);
  ASSERT_EQ(light.SetDiffuse(zelcore::SRGBColor(0.8f, 0.6f, 1.0f, 1.0f)), 1);
  ASSERT_EQ(light.SetDirection(zelmath::Vec3<float>(0, 0, 1)), 1);
  ASSERT_EQ(light.Enable(true), 1);

  m_render->SetColorClear(0xFF000000u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  D3DMATRIX identity = {};
  identity._11 = identity._22 = identity._33 = identity._44 = 1.0f;
  // With all three matrices at identity the vertex positions are already clip coordinates. The
  // quad from -0.5 to 0.5 covers x 16 to 48 and y 12 to 36 of the 64x48 target, so (32, 24) lies
  // inside and (2, 2) outside.
  for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION}) device->SetTransform(t, &identity);
  D3DMATERIAL9 material;
  material.Diffuse = {0.5f, 1.0f, 0.25f, 1.0f};
  ASSERT_EQ(device->SetMaterial(&material), D3D_OK);
  m_render->SetGlobalAmbient(zelcore::SRGBColor(0, 0, 0, 0));
  device->SetRenderState(D3DRS_LIGHTING, TRUE);
  device->SetRenderState(D3DRS_ZENABLE, FALSE);
  // Without culling the winding of the strip does not matter, and without a texture the colour
  // comes from lighting alone.
  device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  device->SetTexture(0, nullptr);
  zelcore::SPreDrawInfo info;
  // The draw below goes straight to the device, so the light has to be sent by hand, after its
  // last change and before the draw.
  lights->PreDraw(info, false);

  struct SVertex {
    float x, y, z, nx, ny, nz;
  };
  const D3DVERTEXELEMENT9 elements[] = {
      {0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
      {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
      D3DDECL_END(),
  };
  IDirect3DVertexDeclaration9* declaration = nullptr;
  ASSERT_EQ(device->CreateVertexDeclaration(elements, &declaration), D3D_OK);
  // The normals point along -z, against the light's +z direction. The cosine is therefore 1 and
  // the diffuse product arrives at full strength.
  const SVertex quad[4] = {{-0.5f, 0.5f, 0.5f, 0, 0, -1},
                           {0.5f, 0.5f, 0.5f, 0, 0, -1},
                           {-0.5f, -0.5f, 0.5f, 0, 0, -1},
                           {0.5f, -0.5f, 0.5f, 0, 0, -1}};
  ASSERT_EQ(device->SetVertexDeclaration(declaration), D3D_OK);
  ASSERT_EQ(device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(SVertex)), D3D_OK);
  declaration->Release();
  device->EndScene();

  const std::vector<uint8_t> pixels = ReadBack();
  const uint32_t centre = Pixel(pixels, 32, 24);
  // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
  const int r = int((centre >> 16) & 0xFF), g = int((centre >> 8) & 0xFF), b = int(centre & 0xFF);
  // 0.8 x 0.5, 0.6 x 1.0, 1.0 x 0.25 of 255, within 3 steps.
  const bool close = std::abs(r - 102) <= 3 && std::abs(g - 153) <= 3 && std::abs(b - 64) <= 3;
  EXPECT_TRUE(close) << "centre " << r << ", " << g << ", " << b;
  EXPECT_EQ(Pixel(pixels, 2, 2), 0u) << "outside the quad stays clear";
  // The picture is written only when the colour is off, to show what was drawn.
  if (!close) SavePicture("light_directional_quad", pixels);
}
