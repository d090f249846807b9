// The moving texture, the moving mask and the stream on the recording device: the texture
// offset's speed, wrap and overlay passes with their texture transform; the mask's speed limit,
// rectangle and shared cursor; the stream's states by time, its layers' scroll and its draws.
#include <gtest/gtest.h>

#include <string>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "platform/d3d9/D3D9Testing.h"
#include "effects/MoveMask.h"
#include "effects/ROMoveTexture.h"
#include "effects/Struya.h"
#include "gui/MouseCursor.h"

namespace {

// One model with a single quad, so one pass over it makes one DrawPrimitive; the draw counts in
// these tests rest on that. The last row of the transform places it at (10, 0, 20).
const char kModels[] =
    "kind ZELM\n"
    "model Water\n"
    "transform 1 0 0 0  0 1 0 0  0 0 1 0  10 0 20 1\n"
    "submesh\n"
    "  quad 0 10 10 0 0\n";

// Takes the first element whatever its name, so the tests can write a short P. The document is
// gone on return, and the object can't go on using the element.
template <class T>
HRESULT LoadFrom(T& object, const std::string& properties, const std::wstring& path) {
  zelxml::TiXmlDocument document;
  document.Parse(properties.c_str());
  return object.Load(document.FirstChildElement(), path.c_str(), 0x10001);
}

// Answers with whatever the test puts in `at`, for any argument, so a mask can be led without a
// real pointer.
class CFixedCursor : public zelgame::CMouseCursor {
 public:
  zelmath::Vec3<float> GetPosition3D(int) override { return at; }
  zelmath::Vec3<float> at;
};

// The fixture supplies the Water model and a view of the device's recorded calls. A test takes
// CallCount before a Render and hands it to CallsFrom afterwards, so calls made by loading or by
// earlier draws aren't counted.
class SurfaceAnimsTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("water.zelm", kModels);
  }
  // The recorded calls from `from` on that start with `prefix`.
  std::vector<std::string> CallsFrom(size_t from, const std::string& prefix) {
    std::vector<std::string> out;
    const std::vector<std::string>* calls = zeld3d9::RecordedCalls(m_render->GetDevice());
    // A null list, when the device has no recording, gives an empty result; CallCount answers 0 in
    // that case.
    for (size_t i = from; calls && i < calls->size(); ++i) {
      if ((*calls)[i].compare(0, prefix.size(), prefix) == 0) out.push_back((*calls)[i]);
    }
    return out;
  }
  size_t CallCount() {
    const std::vector<std::string>* calls = zeld3d9::RecordedCalls(m_render->GetDevice());
    return calls ? calls->size() : 0;
  }
  std::wstring m_file;
};

TEST_F(SurfaceAnimsTest, TheMovingTextureScrollsWrapsAndDrawsThroughTheTextureTransform) {
  CROMoveTexture forward;
  ASSERT_EQ(LoadFrom(forward, "<P NameModel='Water' Vx='0.5'/>", m_file), 0);
  ASSERT_NE(forward.GetModel(), nullptr);
  // Three seconds at 0.5 come to 1.5, and passing 1 takes 1 off.
  for (int i = 0; i < 30; ++i) forward.Update(0.1f, nullptr);
  EXPECT_NEAR(forward.GetOffsetU(), 0.5f, 1e-4f) << "passed 1 once";

  CROMoveTexture backward;
  ASSERT_EQ(LoadFrom(backward, "<P NameModel='Water' Vx='-0.5' Vu='-0.4' Dy='0.25'/>", m_file), 0);
  EXPECT_FLOAT_EQ(backward.GetOffsetV(), 0.25f);
  for (int i = 0; i < 30; ++i) backward.Update(0.1f, nullptr);
  // Three seconds at -0.4 come to -1.2, and 1 is added. Had Vx been used, the result would be
  // -0.5.
  EXPECT_NEAR(backward.GetOffsetU(), -0.2f, 1e-4f) << "Vu wins; below -1 gains 1";

  CROMoveTexture overlay;
  ASSERT_EQ(LoadFrom(overlay, "<P NameModel='Water' Vx='0.5' Vy='0.25' AsOverlay='3' Alpha='0.5'/>", m_file), 0);
  overlay.Update(1.0f, nullptr);
  const size_t from = CallCount();
  overlay.Render();
  // Transform state 16 is the texture matrix of stage 0. One second of movement puts the offsets
  // 0.5 and 0.25 into it.
  const std::vector<std::string> transforms = CallsFrom(from, "SetTransform(16,");
  // The identity set back reaches the device with the next enabled texture transform.
  ASSERT_EQ(transforms.size(), 1u);
  EXPECT_NE(transforms[0].find("0.5 0.25"), std::string::npos) << transforms[0];
  EXPECT_EQ(CallsFrom(from, "DrawPrimitive").size(), 3u) << "three overlay passes";
  // Flag 2 turns on a transform of two coordinates and 0 turns it off. One of each means the three
  // passes share one setting, and later draws don't inherit it.
  EXPECT_EQ(CallsFrom(from, "SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 2)").size(), 1u);
  EXPECT_EQ(CallsFrom(from, "SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 0)").size(), 1u);

  CROMoveTexture once;
  ASSERT_EQ(LoadFrom(once, "<P NameModel='Water' Vx='0.5' Infinity='0' Play='1'/>", m_file), 0);
  EXPECT_EQ(once.GetPlay(), 1) << "Play is read after Infinity";
  // With Infinity at 0, Pause followed by UnPause leaves the texture standing: a second at 0.5
  // would otherwise show as an offset of 0.5.
  once.Pause();
  once.UnPause();
  once.Update(1.0f, nullptr);
  EXPECT_EQ(once.GetOffsetU(), 0.0f);
}

TEST_F(SurfaceAnimsTest, TheMaskFollowsTheCursorAtMost250UnitsASecondInsideItsRectangle) {
  CMoveMask mask;
  ASSERT_EQ(LoadFrom(mask, "<P NameModel='Water'/>", m_file), 0);
  ASSERT_NE(mask.GetModel(), nullptr);
  CFixedCursor cursor;
  cursor.at = zelmath::Vec3<float>(2000.0f, 0.0f, 0.0f);
  mask.Update(0.1f, &cursor);
  EXPECT_NEAR(mask.GetOffset().x, 25.0f, 1e-3f) << "250 units a second";
  // A null cursor keeps the last position as the target. Ten more steps of 25 would reach 275, but
  // the offset is held at 50.
  for (int i = 0; i < 10; ++i) mask.Update(0.1f, nullptr);
  EXPECT_FLOAT_EQ(mask.GetOffset().x, 50.0f) << "stops at MaxX, following the cursor last seen";
  EXPECT_NEAR(mask.GetModel()->GetPosition3D().x, mask.GetBase().x + 50.0f, 1e-3f);

  CMoveMask lowered, kept;
  ASSERT_EQ(LoadFrom(lowered, "<P NameModel='Water' IsReg='1'/>", m_file), 0);
  ASSERT_EQ(LoadFrom(kept, "<P NameModel='Water' IsReg='2'/>", m_file), 0);
  // IsReg 1 puts the base 50 units lower in z than IsReg 2.
  EXPECT_FLOAT_EQ(kept.GetBase().z - lowered.GetBase().z, 50.0f);
}

TEST_F(SurfaceAnimsTest, TheStreamGrowsHoldsShrinksAndDrawsEachLayer) {
  const std::string layers = "<Struya dv='0' Speed='0.5'/><Struya dv='0.5' Speed='0.1'/>";
  CStruya hidden;
  ASSERT_EQ(LoadFrom(hidden, "<P NameModel='Water' State='5'>" + layers + "</P>", m_file), 0);
  EXPECT_EQ(hidden.IsHidden(), 1);

  CStruya instant;
  ASSERT_EQ(LoadFrom(instant, "<P NameModel='Water' Time='1' State='0'>" + layers + "</P>", m_file), 0);
  EXPECT_EQ(instant.GetState(), CStruya::kGrowing);
  // Without TimeBegin and TimeScale a single update carries the stream from growing to holding, at
  // full width and fade.
  instant.Update(0.1f, nullptr);
  EXPECT_EQ(instant.GetState(), CStruya::kHolding);
  EXPECT_EQ(instant.GetWidthScale(), 1.0f);
  EXPECT_EQ(instant.GetFade(), 1.0f);
  for (int i = 0; i < 30; ++i) instant.Update(0.1f, nullptr);
  EXPECT_EQ(instant.GetState(), CStruya::kHolding) << "a stream shown at load holds until Stop";
  // Two layers: one draw each, through the layer's texture matrix.
  const size_t from = CallCount();
  instant.Render();
  EXPECT_EQ(CallsFrom(from, "DrawPrimitive").size(), 2u);
  EXPECT_EQ(CallsFrom(from, "SetTransform(16,").size(), 2u);
  // Stop lets the stream hold for Time, here 1 s, before it shrinks. Nine steps make 0.9 s, and
  // the last is 0.11 so that the sum is clearly past 1 despite rounding.
  instant.Stop(1);
  for (int i = 0; i < 9; ++i) instant.Update(0.1f, nullptr);
  EXPECT_EQ(instant.GetState(), CStruya::kHolding) << "Time more";
  instant.Update(0.11f, nullptr);
  EXPECT_EQ(instant.GetState(), CStruya::kShrinking);
  instant.Update(0.0f, nullptr);
  EXPECT_EQ(instant.GetState(), CStruya::kHidden) << "TimeEnd 0 hides at once";

  // The layer's offset: 0.5 a second from 0 gives -0.25 after 2.5 s (wrapped once at -1).
  CStruya scrolled;
  ASSERT_EQ(LoadFrom(scrolled, "<P NameModel='Water' State='2'>" + layers + "</P>", m_file), 0);
  for (int i = 0; i < 25; ++i) scrolled.Update(0.1f, nullptr);
  EXPECT_NEAR(scrolled.GetLayers()[0].offset, -0.25f, 1e-4f);
  // For two texture coordinates Direct3D takes the shift from the third row of the matrix, so the
  // layer scrolls along V.
  EXPECT_FLOAT_EQ(scrolled.GetLayers()[0].textureMatrix.m[2][1], scrolled.GetLayers()[0].offset);

  // Growing over 1 s and widening over 1 s, then shrinking over 1 s with a fade near the end.
  CStruya timed;
  ASSERT_EQ(LoadFrom(timed, "<P NameModel='Water' TimeBegin='1' TimeScale='1' TimeEnd='1' Time='0.5'/>", m_file), 0);
  timed.SetStreamState(0, CStruya::kGrowing, 0);
  // Growing starts at a length of 0.2 and adds the elapsed share of TimeBegin: after 0.5 s it is
  // 0.2 + 0.5 = 0.7.
  EXPECT_FLOAT_EQ(timed.GetLengthScale(), 0.2f);
  timed.Update(0.5f, nullptr);
  EXPECT_NEAR(timed.GetLengthScale(), 0.7f, 1e-5f);
  // A world matrix handed over after the update (as the scene does each frame) keeps the size.
  timed.SetWorldMatrix3D(zelmath::Mat4<float>());
  // The matrix handed over is the identity, so the diagonal shows the stream's own scales: length
  // along z, width along x.
  EXPECT_NEAR(timed.GetDrawMatrix().m[2][2], 0.7f, 1e-5f);
  EXPECT_NEAR(timed.GetDrawMatrix().m[0][0], 0.5f, 1e-5f);
  EXPECT_NEAR(timed.GetWidthScale(), 0.5f, 1e-5f) << "widens only after growing";
  // The length would now pass 1, which ends growing. The width then goes from 0.5 to 1 in the next
  // half second, and holding lasts the 0.5 s of Time.
  timed.Update(0.5f, nullptr);
  EXPECT_EQ(timed.GetState(), CStruya::kWidening);
  timed.Update(0.5f, nullptr);
  EXPECT_EQ(timed.GetState(), CStruya::kHolding);
  timed.Update(0.5f, nullptr);
  EXPECT_EQ(timed.GetState(), CStruya::kShrinking);
  // The same arguments as in the first call, but a shrinking stream keeps its scales: the width
  // stays at 1 and doesn't drop to the starting 0.5.
  timed.SetStreamState(0, CStruya::kGrowing, 0);
  EXPECT_EQ(timed.GetState(), CStruya::kGrowing) << "a shrinking stream turns back";
  EXPECT_EQ(timed.GetWidthScale(), 1.0f) << "without new scales";

  CStruya none;
  ASSERT_EQ(LoadFrom(none, "<P NameModel='Water' State='2'/>", m_file), 0);
  const size_t before = CallCount();
  none.Render();
  EXPECT_TRUE(CallsFrom(before, "DrawPrimitive").empty()) << "no layers, no draw";
}

TEST_F(SurfaceAnimsTest, TheStreamsLoadFailuresLogTheirLines) {
  CStruya stream;
  EXPECT_EQ(LoadFrom(stream, "<P/>", m_file), E_FAIL);
  // The two spaces belong to the logged text, and the search has to match them.
  EXPECT_EQ(LogCount("No find attribute  NameModel"), 1);
  // An absent attribute fails the load, but a name the file doesn't hold answers 0. The stream is
  // then hidden in spite of the State it asked for, so callers can't tell from the result that
  // there is no model.
  EXPECT_EQ(LoadFrom(stream, "<P NameModel='Nothing' State='2'/>", m_file), 0);
  EXPECT_EQ(LogCount("Load struya model."), 1);
  EXPECT_EQ(stream.IsHidden(), 1);
}

}  // namespace
