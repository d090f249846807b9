// Drawing the model animation player: each render variant reaching the render system's draw of
// the same name with its arguments (compared call for call on the recording device), the
// shadow's move and its restored matrix, the tween in software (every position and normal) and
// on the device (the weight handed to the blending draw, the fallback when it fails), the
// settings and queries by name, and the same half-way tween drawn both ways on the OpenGL
// device (build/test-out/model_animation_tween_*.png).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "ModelAnimationFixture.h"
#include "SceneTestSupport.h"
#include "platform/d3d9/D3D9Testing.h"
#include "support/RenderSettingsFixture.h"

using scene_test::CSeenAnimation;
using scene_test::Mat4;
using scene_test::Near;
using scene_test::Vec3;
using zelcore::CMesh;
using zelcore::SRGBColor;
using zelgame::CGlobalModelAnimationManagerGetInstance;

namespace {

// Shared by the recording tests and the pixel test. It compares what the player sends to the
// device with the same draw made directly on the render system, so both lists must be made through
// CallsOf from the same starting state.
class ModelAnimationDrawingTest : public scene_test::CModelAnimationTest {
 protected:
  // The flag goes on to the base fixture. The pixel test passes false and opens its own OpenGL
  // device later.
  explicit ModelAnimationDrawingTest(bool recording = true) : CModelAnimationTest(recording) {}

  // "walk": the four frames of 0.07 s; "odd": frame f1 and a model of two sub-meshes, which
  // the blending draw refuses.
  void LoadAnimations(CSeenAnimation& player, bool textured = false) {
    const std::string frames = moru_test::Narrow(WriteFrames(textured));
    zelmodelfile::SModelFile odd;
    zelmodelfile::SModel two;
    two.name = "two";
    // Six vertices in three rows of two: x alternates 0 and 1, z goes 0, 0, 1, 1, 2, 2, and every
    // normal points up. That is enough for the two sub-meshes of one triangle each.
    for (int i = 0; i < 6; ++i) {
      zelmodelfile::SModelVertex v;
      v.x = float(i % 2), v.z = float(i / 2), v.ny = 1;
      two.vertices.push_back(v);
    }
    zelmodelfile::SModelSubMesh sub;
    sub.triangleCount = 1;
    two.subMeshes = {sub, sub};
    odd.models = {two};
    const std::string oddFile = moru_test::Narrow(WriteModel("odd.zelm", odd));
    // The two animations name their files in both permitted places: "walk" once for the whole
    // animation, "odd" on each frame, because its frames come from different files.
    std::string xml = "<Animations><Animation Name=\"walk\" FileModel=\"" + frames + "\">";
    for (int k = 0; k < 4; ++k) xml += "<Cadr NameModel=\"f" + std::to_string(k) + "\" MinTime=\"0.07\"/>";
    xml += "</Animation><Animation Name=\"odd\"><Cadr FileModel=\"" + frames +
           "\" NameModel=\"f1\" MinTime=\"0.07\"/><Cadr FileModel=\"" + oddFile +
           "\" NameModel=\"two\" MinTime=\"0.07\"/></Animation></Animations>";
    const std::wstring file = WriteAnimations("drawing.xml", xml);
    // The manager has to know the animations before the player can load them by name. A failed
    // ASSERT here leaves only this helper; the calling test goes on and fails at its own checks.
    ASSERT_EQ(CGlobalModelAnimationManagerGetInstance()->LoadAnimations(file.c_str()), 1);
    ASSERT_EQ(player.LoadAnimation(L"walk", 0x10001), 1);
    ASSERT_EQ(player.LoadAnimation(L"odd", 0x10001), 1);
    // Frame f3 is loaded a second time into a mesh outside the player, for the draw that CallsOf
    // makes before each recording.
    ASSERT_EQ(m_render->LoadMesh(moru_test::Wide(frames).c_str(), m_reset, L"f3", 0x10001), 0);
  }
  void TearDown() override {
    // Released before the base fixture is torn down. As a member it would otherwise hold its mesh
    // until the fixture object is destroyed, after TearDown.
    m_reset.Release(1);
    CModelAnimationTest::TearDown();
  }

  // A reference into the player's own instance, so changes made by the player are seen through it.
  // Neither the name nor the index is checked: LoadAnimations must have run and k must be a frame
  // of that animation.
  CMesh& Frame(CSeenAnimation& player, const wchar_t* name, int k) { return player.Instance(name)->Frames[size_t(k)].Mesh; }

  // The device calls of `draw`, made from a known state: the world moved away and another
  // model drawn in plain colour first.
  std::vector<std::string> CallsOf(const std::function<void()>& draw) {
    // The world matrix is moved to a place that no test uses, so a draw that forgets to set its
    // own matrix gives a different list of calls.
    const Mat4 away = Mat4::Translation(-9, -9, -9);
    m_render->SetTransform(zelcore::ZEL_TS_WORLD, &away);
    m_render->RenderColor(m_reset, SRGBColor(0.2f, 0.3f, 0.4f, 1.0f));
    // Cleared after the preparation, so that the list holds only what `draw` sent. Clearing
    // earlier would add the preparing draw to both sides.
    zeld3d9::ClearRecordedCalls(m_render->GetDevice());
    draw();
    std::vector<std::string> calls = *zeld3d9::RecordedCalls(m_render->GetDevice());
    return calls;
  }
  // The blending shader's weight constants as last set: (0, 0, 1 - w, w).
  std::vector<float> WeightConstant() {
    // Filled with -1, which is no valid weight, so a read that writes nothing can't look like a
    // result.
    float c[4] = {-1, -1, -1, -1};
    m_render->GetDevice()->GetVertexShaderConstantF(0, c, 1);
    return {c[0], c[1], c[2], c[3]};
  }
  void UseBlendingShader() {
    ASSERT_TRUE(moru_test::WriteFile(*m_data / "vertexblending.vsh", moru_test::kBlendingShader));
    // The render system is made anew after the shader file is written, and the assertion then
    // confirms the device path. Anything loaded through the earlier render system would be lost,
    // so call this before Settings and LoadAnimations.
    zelcore::GlobalRenderSystemDestroy();
    ASSERT_TRUE(InitRecording(1366, 900));
    ASSERT_TRUE(m_render->IsHardwareTweenBlending()) << Log();
  }
  void Settings() {
    // Loads the fixture's render settings into the current render system. It has to be repeated
    // whenever that is created again.
    const std::string settings = moru_test::WriteRenderSettingsFixture(m_data->Path());
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(settings).c_str(), true), 0);
  }

  CMesh m_reset;
};

TEST_F(ModelAnimationDrawingTest, EveryVariantReachesItsDrawWithItsArguments) {
  Settings();
  CSeenAnimation player;
  LoadAnimations(player);
  player.SetPosition3D(Vec3(1, 2, 3));
  // Frame 1 of "odd" has two sub-meshes: two triangle runs, where its frame 0 draws one.
  player.PlayCadr(L"odd", 1, true, false, 0.0f, nullptr, nullptr);
  ASSERT_EQ(m_render->BeginRender(), 1);
  // A copy, not a reference: the loop compares the player's matrix with it after each draw, and a
  // reference could follow a change and hide it.
  const Mat4 draw = player.GetDrawMatrix();
  Mat4 shadow = draw;
  // x and z move by the first two arguments of RenderShadow, 0.5 and 2, while y drops by 0.25,
  // which the caller does not pass. A draw matrix placed at (1, 2, 3) would put the shadow at
  // (1.5, 1.75, 5).
  shadow.m30 += 0.5f;
  shadow.m31 -= 0.25f;
  shadow.m32 += 2.0f;
  const SRGBColor red(1, 0, 0, 1);
  typedef zelcore::CBaseRenderSystem R;
  // One way of drawing, written twice: `player` calls the animation player, `direct` the render
  // system on a mesh. `shadow` tells which world matrix the direct draw needs.
  struct SVariant {
    const char* name;
    std::function<void(CSeenAnimation&)> player;
    std::function<void(R&, CMesh&)> direct;
    bool shadow;
  };
  const std::vector<SVariant> variants = {
      {"Render", [](CSeenAnimation& p) { p.Render(); }, [](R& r, CMesh& m) { r.RenderMesh(m, 0); }, false},
      {"RenderAsOverlay", [](CSeenAnimation& p) { p.RenderAsOverlay(0.3f); },
       [](R& r, CMesh& m) { r.RenderAsOverlay(m, 0.3f); }, false},
      {"RenderAsOverlay colour", [&](CSeenAnimation& p) { p.RenderAsOverlay(0.3f, red); },
       [&](R& r, CMesh& m) { r.RenderAsOverlay(m, 0.3f, red); }, false},
      {"RenderAsOverlayZ", [](CSeenAnimation& p) { p.RenderAsOverlayZ(0.6f); },
       [](R& r, CMesh& m) { r.RenderAsOverlayZ(m, 0.6f); }, false},
      {"RenderAsOverlayZ colour", [&](CSeenAnimation& p) { p.RenderAsOverlayZ(0.6f, red); },
       [&](R& r, CMesh& m) { r.RenderAsOverlayZ(m, 0.6f, red); }, false},
      {"RenderShadow", [](CSeenAnimation& p) { p.RenderShadow(0.5f, 2.0f, 0.7f); },
       [](R& r, CMesh& m) { r.RenderShadow(m, 0.7f); }, true},
      {"RenderShadow colour", [&](CSeenAnimation& p) { p.RenderShadow(0.5f, 2.0f, 0.7f, red); },
       [&](R& r, CMesh& m) { r.RenderShadow(m, 0.7f, red); }, true},
      {"RenderColor", [&](CSeenAnimation& p) { p.RenderColor(red); }, [&](R& r, CMesh& m) { r.RenderColor(m, red); },
       false},
      {"RenderColor alpha", [&](CSeenAnimation& p) { p.RenderColor(0.4f, red); },
       [&](R& r, CMesh& m) { r.RenderColor(m, 0.4f, red); }, false},
      {"RenderTruncateTexture", [](CSeenAnimation& p) { p.RenderTruncateTexture(); },
       [](R& r, CMesh& m) { r.RenderTruncateTexture(m); }, false},
      {"RenderTruncateDiffuse", [](CSeenAnimation& p) { p.RenderTruncateDiffuse(); },
       [](R& r, CMesh& m) { r.RenderTruncateDiffuse(m); }, false},
  };
  for (const SVariant& v : variants) {
    SCOPED_TRACE(v.name);
    const std::vector<std::string> mine = CallsOf([&] { v.player(player); });
    // The player sets the world matrix itself, so the direct draw has to do it here. The frame is
    // a parameter because the wrong frame is drawn as well, for comparison.
    auto direct = [&](int frame) {
      return CallsOf([&] {
        m_render->SetTransform(zelcore::ZEL_TS_WORLD, v.shadow ? &shadow : &draw);
        v.direct(*m_render, Frame(player, L"odd", frame));
      });
    };
    EXPECT_EQ(mine, direct(1));
    // Guards the comparison above: if both frames gave the same calls, equality would not prove
    // that the current frame was drawn.
    EXPECT_NE(mine, direct(0)) << "another frame";
    // Frame 1 has two sub-meshes of one triangle, hence two equal calls. Four would mean that the
    // mesh was drawn twice.
    EXPECT_EQ(std::count(mine.begin(), mine.end(), "DrawPrimitive(4, 0, 1)"), 2) << "drawn once";
    // Matters most for the shadow variants, which draw with a moved matrix: without the restoring,
    // each shadow would shift the next draw.
    EXPECT_EQ(player.GetDrawMatrix(), draw) << "the draw matrix is put back";
  }

  // Invisible: nothing drawn, and the shadow still puts the matrix back.
  player.SetVisible(0);
  const std::vector<std::string> none = CallsOf([&] {
    player.Render();
    player.RenderShadow(0.5f, 2.0f, 0.7f);
    player.RenderAsOverlay(1.0f);
  });
  // front() on an empty list would be invalid, but the message is only evaluated when the check
  // fails, and then the list has an entry.
  EXPECT_TRUE(none.empty()) << none.front();
  EXPECT_EQ(player.GetDrawMatrix(), draw);
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(ModelAnimationDrawingTest, SettingsAndQueriesByName) {
  CSeenAnimation player;
  LoadAnimations(player);
  // "Walk" differs from the loaded "walk" in case alone, so it must count as unknown too. Unknown
  // names get fixed answers, not an error.
  for (const wchar_t* name : {L"nothing", L"Walk"}) {
    SCOPED_TRACE(moru_test::Narrow(name));
    EXPECT_EQ(player.GetAlpha(name), 1.0f);
    EXPECT_EQ(player.GetRenderSettings(name), -1);
    EXPECT_EQ(player.GetTypeSmooth(name), 1u);
    EXPECT_FALSE(player.GetTextureClamp(name));
    Mat4 identity;
    identity.SetIdentity();
    EXPECT_EQ(player.GetTransformFirstMesh(name), identity);
    const zelmath::AABBox3<float> box = player.GetAABBox(name, 1);
    EXPECT_TRUE(Near(box.min, Vec3(0, 0, 0)) && Near(box.max, Vec3(0, 0, 0)));
    // Setters with an unknown name must do nothing. The alpha of "walk" is read further down and
    // is still 1.
    player.SetAlpha(name, 0.5f);
    player.SetRenderSettings(name, 3);
    player.SetTypeSmooth(name, 2);
  }
  // An unknown animation answers -1, which can't be taken for an animation without frames.
  EXPECT_EQ(player.GetCountCadr(L"nothing"), -1);

  // The first frame's settings; the setters reach every frame.
  player.SetRenderSettings(L"walk", 2);
  player.SetTextureClamp(L"walk", true);
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(Frame(player, L"walk", k).GetRenderSettings(0), 2) << k;
    EXPECT_TRUE(Frame(player, L"walk", k).GetTextureClamp(0)) << k;
  }
  EXPECT_EQ(player.GetRenderSettings(L"walk"), 2);
  EXPECT_TRUE(player.GetTextureClamp(L"walk"));
  // The switch reaches the smoothing of every loaded animation: 0 while drawing in 2D, 4 after it
  // is turned off. Neither is the 1 that an unknown name gets.
  player.SetRender2D(1);
  EXPECT_EQ(player.GetRender2D(), 1);
  EXPECT_EQ(player.GetTypeSmooth(L"walk"), 0u);
  EXPECT_EQ(player.GetTypeSmooth(L"odd"), 0u);
  player.SetRender2D(0);
  EXPECT_EQ(player.GetTypeSmooth(L"walk"), 4u);
  EXPECT_EQ(Frame(player, L"odd", 1).GetTypeSmooth(1), 4u);
  EXPECT_FLOAT_EQ(player.GetAlpha(L"walk"), 1.0f);

  // Boxes: the first frame's by name, the current frame's as the object's.
  player.SetPosition3D(Vec3(10, 0, 0));
  // With 0 the box is that of the geometry, with 1 it is moved by the position: x -7 to -5 becomes
  // 3 to 5 for a position of 10.
  const zelmath::AABBox3<float> first = player.GetAABBox(L"walk", 0);
  EXPECT_TRUE(Near(first.min, Vec3(-7, 0, -1)) && Near(first.max, Vec3(-5, 0, 1)));
  const zelmath::AABBox3<float> placed = player.GetAABBox(L"walk", 1);
  EXPECT_TRUE(Near(placed.min, Vec3(3, 0, -1)) && Near(placed.max, Vec3(5, 0, 1)));
  EXPECT_TRUE(Near(player.GetAABBox(0).max, Vec3(0, 0, 0))) << "no play: the geometry's zero box";
  player.PlayCadr(L"walk", 1, true, false, 0.0f, nullptr, nullptr);
  // Frame 1 is now playing, so the object's box is no longer zero. It differs from the box by
  // name, which stays with the first frame.
  const zelmath::AABBox3<float> current = player.GetAABBox(0);
  EXPECT_TRUE(Near(current.min, Vec3(-3.5f, 0, -1.5f)) && Near(current.max, Vec3(-0.5f, 0, 1.5f)));

  // The rectangle test on the current frame's world box x 6.5..9.5, z -1.5..1.5.
  struct SRect {
    // Left, top, right, bottom, with top the larger z. Edges count as inside: the box ends at 10 -
    // 0.5 = 9.5, so a left edge of 9.5 still hits and 9.51 misses.
    zelmath::Rect2<float> rect;
    int expected;
  };
  const std::vector<SRect> rects = {
      {zelmath::Rect2<float>(9.5f, 1, 20, -1), 1},       // touching the right edge
      {zelmath::Rect2<float>(9.51f, 1, 20, -1), 0},
      {zelmath::Rect2<float>(0, 5, 6.5f, 1.5f), 1},      // touching a corner
      {zelmath::Rect2<float>(7, -1.6f, 8, -3), 0},       // below
      {zelmath::Rect2<float>(0, 10, 20, -10), 1},        // around it
  };
  for (const SRect& r : rects) EXPECT_EQ(player.InRect(r.rect), r.expected) << r.rect.left << " " << r.rect.top;
  player.SetVisible(0);
  // Even the rectangle around the whole box misses while the object is invisible.
  EXPECT_EQ(player.InRect(rects.back().rect), 0);
  player.SetVisible(1);

  // The object's alpha: the first play's frames and its blend mesh.
  player.PlayBlend(L"walk", true, false, 0.0f, nullptr, nullptr);
  // The blend mesh has to exist here, or the alpha check on it would say nothing.
  ASSERT_FALSE(player.PlayList().front().BlendMesh.Empty());
  player.SetAlpha(0.4f);
  EXPECT_FLOAT_EQ(player.PlayList().front().BlendMesh.GetAlphaAll(), 0.4f);
  for (int k = 0; k < 4; ++k) EXPECT_FLOAT_EQ(Frame(player, L"walk", k).GetAlphaAll(), 0.4f) << k;
  // The alpha went to the frames of the play in front of the list; an animation that is loaded but
  // not part of it keeps 1.
  EXPECT_FLOAT_EQ(Frame(player, L"odd", 0).GetAlphaAll(), 1.0f);
  EXPECT_FLOAT_EQ(player.GetAlpha(), 1.0f) << "the first frame's material alpha";
}

TEST_F(ModelAnimationDrawingTest, TheSoftwareTweenWritesEveryPositionAndNormal) {
  // The blend mesh is only made when the device can't tween, so the whole test depends on this.
  ASSERT_FALSE(m_render->IsHardwareTweenBlending());
  CSeenAnimation player;
  LoadAnimations(player);
  player.PlayBlend(L"walk", true, false, 0.0f, nullptr, nullptr);
  // A reference to the mesh in the play list: each Update rewrites its vertices, so they are read
  // again after every step.
  CMesh& blend = player.PlayList().front().BlendMesh;
  ASSERT_FALSE(blend.Empty());
  EXPECT_EQ(player.GetTypeSmooth(L"odd"), 4u) << "a blend play smooths every animation";

  // Frame time 0 in frame 1: exactly frame 1.
  player.Update(0.07f, nullptr);
  ASSERT_EQ(player.GetTempAnimationCadr(), 1);
  EXPECT_EQ(player.PlayList().front().NextFrame, 2);
  // The weight is 0 here, so the values must be equal to the bit and no tolerance is given.
  EXPECT_EQ(Vertices(blend), Vertices(Frame(player, L"walk", 1)));
  // Half the frame: every position and normal half-way to frame 2.
  player.Update(0.035f, nullptr);
  // 0.035 of 0.07 s gives a weight of 0.5, so each value is the mean of the two frames.
  const std::vector<float> a = Vertices(Frame(player, L"walk", 1)), b = Vertices(Frame(player, L"walk", 2));
  const std::vector<float> mid = Vertices(blend);
  // Six floats a vertex, position then normal, so 36 are six vertices and index 5 is the z of the
  // first normal.
  ASSERT_EQ(mid.size(), 36u);
  for (size_t i = 0; i < mid.size(); ++i) EXPECT_NEAR(mid[i], (a[i] + b[i]) / 2, 1e-5f) << i;
  EXPECT_NEAR(mid[5], (scene_test::FrameNormalZ(1) + scene_test::FrameNormalZ(2)) / 2, 1e-6f);
  // If both frames were the same, a tween that never moved would pass the loop above.
  EXPECT_NE(a, b);
  // Only the vertices are tweened: the material colour is the one of the current frame.
  EXPECT_EQ(blend.GetD3DMaterial(0).Diffuse.g, Frame(player, L"walk", 1).GetD3DMaterial(0).Diffuse.g);

  // The drawn mesh is the blend mesh; the last frame of a once play is drawn untweened.
  ASSERT_EQ(m_render->BeginRender(), 1);
  std::vector<std::string> mine = CallsOf([&] { player.Render(); });
  std::vector<std::string> direct = CallsOf([&] {
    m_render->SetTransform(zelcore::ZEL_TS_WORLD, &player.GetDrawMatrix());
    m_render->RenderMesh(blend, 0);
  });
  EXPECT_EQ(mine, direct);
  // The play had run 0.105 s. These steps bring it to 0.245 s, which is 0.035 s into frame 3, as
  // that starts at 3 * 0.07 = 0.21 s.
  player.Update(0.035f + 0.07f, nullptr);
  player.Update(0.035f, nullptr);
  ASSERT_EQ(player.GetTempAnimationCadr(), 3);
  // -1 means that no frame follows. There is nothing to tween towards, so the draw has to take the
  // frame's own mesh and not the blend mesh.
  EXPECT_EQ(player.PlayList().front().NextFrame, -1);
  mine = CallsOf([&] { player.RenderAsOverlay(0.5f); });
  direct = CallsOf([&] {
    m_render->SetTransform(zelcore::ZEL_TS_WORLD, &player.GetDrawMatrix());
    m_render->RenderAsOverlay(Frame(player, L"walk", 3), 0.5f);
  });
  EXPECT_EQ(mine, direct);
  EXPECT_EQ(m_render->EndRender(), 1);
}

TEST_F(ModelAnimationDrawingTest, TheDeviceTweenTakesTheWeightAndFallsBackToTheFrame) {
  // This comes first because it replaces the render system; the settings and meshes below must
  // belong to the new one.
  UseBlendingShader();
  Settings();
  CSeenAnimation player;
  LoadAnimations(player);
  player.PlayBlend(L"walk", true, false, 0.0f, nullptr, nullptr);
  EXPECT_TRUE(player.PlayList().front().BlendMesh.Empty()) << "no software mesh on the device path";
  player.Update(0.07f, nullptr);
  // 0.0175 of 0.07 s is a quarter of frame 1, the weight 0.25 handed to the direct draw below.
  player.Update(0.0175f, nullptr);
  ASSERT_EQ(m_render->BeginRender(), 1);
  const std::vector<std::string> blended = CallsOf([&] {
    m_render->SetTransform(zelcore::ZEL_TS_WORLD, &player.GetDrawMatrix());
    m_render->RenderBlendingMesh(Frame(player, L"walk", 1), Frame(player, L"walk", 2), 0.25f);
  });
  for (const char* what : {"Render", "RenderAsOverlay"}) {
    SCOPED_TRACE(what);
    // "Render" has six letters, so what[6] is its terminating zero and picks Render; in
    // "RenderAsOverlay" it is the 'A'. The cast to void gives both branches of the conditional the
    // same type.
    const std::vector<std::string> mine =
        CallsOf([&] { what[6] ? player.RenderAsOverlay(0.3f) : (void)player.Render(); });
    EXPECT_EQ(mine, blended) << "the plain blend, whatever the variant";
    // Read straight after the player's draw, while its constants are still set: 1 - 0.25 = 0.75
    // for the current frame and 0.25 for the next.
    const std::vector<float> c = WeightConstant();
    EXPECT_NEAR(c[2], 0.75f, 1e-5f);
    EXPECT_NEAR(c[3], 0.25f, 1e-5f);
  }

  // Frames the blending draw refuses: the current frame in the variant.
  player.PlayBlend(L"odd", true, false, 0.0f, nullptr, nullptr);
  // The play stands at frame 0 with one sub-mesh and would blend towards frame 1 with two, which
  // is the mismatch that the draw refuses.
  ASSERT_EQ(player.PlayList().front().NextFrame, 1);
  const std::vector<std::string> mine = CallsOf([&] { player.RenderAsOverlay(0.3f); });
  const std::vector<std::string> overlay = CallsOf([&] {
    m_render->SetTransform(zelcore::ZEL_TS_WORLD, &player.GetDrawMatrix());
    m_render->RenderAsOverlay(Frame(player, L"odd", 0), 0.3f);
  });
  EXPECT_EQ(LogCount("CRenderSystemWinPC::RenderBlendingMesh. Invalid size sub mesh"), 1);
  // The refused blend may leave calls of its own before the fallback, so only the end of the list
  // is compared. The size check keeps the start of that range inside the vector.
  ASSERT_GE(mine.size(), overlay.size());
  EXPECT_EQ(std::vector<std::string>(mine.end() - long(overlay.size()), mine.end()), overlay);
  EXPECT_EQ(m_render->EndRender(), 1);
}

// Runs the same play on a real OpenGL device, once for each way of tweening, and compares the
// pictures.
class ModelAnimationPixelTest : public ModelAnimationDrawingTest {
 protected:
  ModelAnimationPixelTest() : ModelAnimationDrawingTest(false) {}

  // The walk at frame 1, half-way to frame 2, drawn on a fresh OpenGL device.
  std::vector<uint8_t> DrawHalfWay(const std::string& picture, bool hardware) {
    std::vector<uint8_t> pixels;
    // An empty result tells the caller that no OpenGL device could be opened.
    if (!InitOpenGL(128, 96)) return pixels;
    Settings();
    // Confirms that the intended path is in use; otherwise both pictures could come from the same
    // one and agree without proof.
    EXPECT_EQ(m_render->IsHardwareTweenBlending(), hardware) << Log();
    {
      // The player lives in a block of its own, so that it is gone before the animation manager is
      // destroyed below.
      CSeenAnimation player;
      LoadAnimations(player, true);
      LookDownOrthographic(32, 24, 0xFF000000u);
      player.PlayBlend(L"walk", true, false, 0.0f, nullptr, nullptr);
      player.Update(0.07f, nullptr);
      player.Update(0.035f, nullptr);
      EXPECT_EQ(m_render->Clear(), 1);
      EXPECT_EQ(m_render->BeginRender(), 1);
      EXPECT_EQ(player.Render(), 0);
      // The pixels are read before EndRender closes the frame.
      pixels = ReadBack();
      SavePicture(picture, pixels);
      EXPECT_EQ(m_render->EndRender(), 1);
    }
    // Without this the manager would keep the animations of this device, and the second picture
    // would not start from a fresh load.
    zelgame::GlobalModelAnimationManagerDestroy();
    return pixels;
  }
  // Closes the first device in the middle of the test. The qualified call runs only
  // CRenderSystemTest's TearDown; the overrides of the derived fixtures still run at the end of
  // the test.
  void CloseDevice() {
    zelcore::GlobalRenderSystemDestroy();
    m_render = nullptr;
    CRenderSystemTest::TearDown();
    CaptureLog();
  }
};

TEST_F(ModelAnimationPixelTest, TheHalfWayTweenLooksTheSameInSoftwareAndOnTheDevice) {
  // Software goes first because the blending shader file is not there yet. Once it is written, a
  // new render system takes the device path.
  const std::vector<uint8_t> software = DrawHalfWay("model_animation_tween_software", false);
  if (software.empty()) {
    MORU_REQUIRE_GL(128, 96);
  }
  CloseDevice();
  ASSERT_TRUE(moru_test::WriteFile(*m_data / "vertexblending.vsh", moru_test::kBlendingShader));
  const std::vector<uint8_t> device = DrawHalfWay("model_animation_tween_device", true);
  // The loop below indexes both pictures with one counter, so the sizes must agree first.
  ASSERT_EQ(device.size(), software.size());
  // Half-way between x -3.5..-0.5 (frame 1) and 0..4 (frame 2): x -1.75..1.75, z -1.75..1.75,
  // 4 pixels a unit around the centre (64, 48).
  EXPECT_EQ(Pixel(software, 64, 48), 0xFFFFFFu);
  // The left edge is at 64 - 1.75 * 4 = 57 and the right one at 64 + 7 = 71, so columns 57 to 70
  // are covered while 56 and 71 stay black. In the same way row 41 is covered and row 40 is not.
  EXPECT_EQ(Pixel(software, 57, 48), 0xFFFFFFu);
  EXPECT_EQ(Pixel(software, 56, 48), 0u);
  EXPECT_EQ(Pixel(software, 70, 48), 0xFFFFFFu);
  EXPECT_EQ(Pixel(software, 71, 48), 0u);
  EXPECT_EQ(Pixel(software, 64, 41), 0xFFFFFFu);
  EXPECT_EQ(Pixel(software, 64, 40), 0u);
  int differing = 0;
  // Compared byte by byte. A difference of up to 2 is allowed, as the two paths may round
  // differently.
  for (size_t i = 0; i < software.size(); ++i) differing += std::abs(int(software[i]) - int(device[i])) > 2;
  EXPECT_EQ(differing, 0);
}

}  // namespace
