// The exported-animation object: its state machine and clock, the pose it gives its model from
// two frames, when and how it draws, its vertex and texture animation on the recording device,
// and its load from a scene object's properties.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/EffectsFixture.h"
#include "effects/MaxAnim.h"
#include "effects/ObjectTypes.h"
#include "mesh/SubMesh.h"
#include "platform/d3d9/D3D9Testing.h"
#include "scene/StaticObject3D.h"

namespace {

using V3 = zelmath::Vec3<float>;

// Three frames a second apart (2 s long): the model moves 10 along x a second, turns to face
// +x and fades out.
const char kSlide[] =
    "kind anim\nrate 1\n"
    "frame 0 0 0   0 0 1  0 1 0  1 1 1  1    0 0\n"
    "frame 10 0 0  1 0 0  0 1 0  2 2 2  0.5  0 0\n"
    "frame 20 0 0  1 0 0  0 1 0  3 3 3  0    0 0\n";

// The vertices of a model's first sub-mesh as the device holds them (24 bytes each).
std::vector<uint8_t> ReadVertices(zelgame::CStaticObject3D& m) {
  // A missing sub-mesh, a missing vertex buffer or a failed lock gives an empty vector. The tests
  // check the size of their rest pose first, 6 x 24 = 144 bytes for the quad, so that two failed
  // reads can't pass as equal.
  std::vector<uint8_t> bytes;
  zelcore::CSubMesh sub;
  if (m.GetMesh().GetSubMesh(0, sub) < 0 || sub.VertexBuffers.empty()) return bytes;
  void* p = nullptr;
  if (sub.VertexBuffers[0].Lock(&p, 0) && p) {
    bytes.assign(static_cast<uint8_t*>(p), static_cast<uint8_t*>(p) + 24 * sub.CountVertexSub);
    sub.VertexBuffers[0].Unlock();
  }
  sub.Release();
  return bytes;
}

// The position is the first 12 bytes of a vertex; the other 12 hold the normal, which the tests
// compare as raw bytes. The caller keeps j below the vertex count.
V3 VertexAt(const std::vector<uint8_t>& b, size_t j) {
  float xyz[3];
  std::memcpy(xyz, b.data() + 24 * j, 12);
  return V3(xyz[0], xyz[1], xyz[2]);
}

// Five frames of the quad "Cornered"; its corner (20, 0, 0), written x z y, is keyed from
// frame 1 to frame 3, 40 along x.
const char kCornerKeys[] =
    "<MaxAnimation><Node name=\"Quad\"><Samples count=\"5\">"
    "<S v=\"0 0 0 0 0 1 0 1 0 0 0 0\"/><S v=\"0 0 0 0 0 1 0 1 0 0 0 0\"/><S v=\"0 0 0 0 0 1 0 1 0 0 0 0\"/>"
    "<S v=\"0 0 0 0 0 1 0 1 0 0 0 0\"/><S v=\"0 0 0 0 0 1 0 1 0 0 0 0\"/></Samples>"
    "<Controller name=\"Quad Vertex 3\"><Keys count=\"2\"><K t=\"160\" v=\"20.5 0 -0.5\"/>"
    "<K t=\"480\" v=\"60 0 0\"/></Keys></Controller></Node></MaxAnimation>";

// The two loaders cover the two ways in: MakeSlide loads a text animation and sets the model by
// hand, LoadCornerKeys lets one Load bring both the model and the keys. A failed ASSERT inside a
// helper leaves only that helper, and the test that called it goes on.
class MaxAnimTest : public effects_test::CEffectsTest {
 protected:
  // The slide on the quad "Cornered" (6 vertices, its model space 0 to 20).
  void MakeSlide(CMaxAnim& anim, const char* text = kSlide) {
    // The file name joins the two names given to LoadAnimation below. A second MakeSlide in the
    // same test overwrites this file, so an animation loaded earlier has to live on the frames it
    // already read.
    ASSERT_TRUE(WriteAnim("Slide.Quad.anim", text));
    const std::wstring file = MakeModel("float.zelm", effects_test::kFloatModelText);
    zelgame::CStaticObject3D model;
    ASSERT_EQ(model.LoadModel(file.c_str(), L"Cornered", 0x10009), 1) << Log();
    ASSERT_EQ(anim.LoadAnimation(L"Slide", L"Quad"), 1) << Log();
    // The model is a local that ends with this function, while the tests go on using GetModel(),
    // so they rely on the animation not holding on to this pointer.
    anim.SetModel(&model);
    ASSERT_NE(anim.GetModel(), nullptr);
  }
  // kCornerKeys on the quad "Cornered", loaded from a scene object's properties.
  void LoadCornerKeys(CMaxAnim& anim) {
    const std::wstring file = MakeModel("float.zelm", effects_test::kFloatModelText);
    ASSERT_TRUE(WriteData("Quad.xml", kCornerKeys));
    zelxml::TiXmlDocument document;
    document.Parse("<Properties NameModel=\"Cornered\"><Anim FileAnim=\"Quad.xml\" NameAnim=\"Quad\"/></Properties>");
    ASSERT_EQ(anim.Load(document.RootElement(), file.c_str(), 0), 0) << Log();
    ASSERT_TRUE(anim.AreVerticesAnimated());
  }
  // The recording keeps growing over a test, so the draws of one Render are the difference between
  // two counts.
  int Draws(CMaxAnim& anim) {
    const int before = CountCalls("DrawPrimitive");
    anim.Render();
    return CountCalls("DrawPrimitive") - before;
  }
  // The reference is to the device's live list, not a snapshot: calls recorded later show up in
  // it, and clearing the recording empties it.
  const std::vector<std::string>& Calls() const { return *zeld3d9::RecordedCalls(m_render->GetDevice()); }
  // The last recorded call that starts with `prefix` (empty when none).
  std::string Last(const std::string& prefix) const {
    const std::vector<std::string>& calls = Calls();
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      // rfind with position 0 can match only at the start of the string, which makes it a prefix
      // test.
      if (it->rfind(prefix, 0) == 0) return *it;
    }
    return std::string();
  }
};

// One row of the table: run acts on an animation freshly loaded with kSlide, and the other fields
// are what must hold afterwards.
struct SObjectCase {
  const char* name;
  std::function<void(CMaxAnim&)> run;
  // In the rows below, 2 follows Play, 4 follows PlayLoop, and 5 follows a Stop or the end of a
  // single play.
  int32_t state;
  float time;
  V3 position;
  float alpha;  // the model's
  int draws;    // DrawPrimitive calls of one Render afterwards
};

// On the slide, time t gives x = 10t and alpha = 1 - t/2, so the expected numbers follow from the
// clock alone: 0.5 s gives x 5 and alpha 0.75. A loop keeps the remainder by the 2 s duration, so
// 2.5 s becomes 0.5 s. The long frame, 2000001.5 s, is exact in a float, whose step is 0.125 at
// that size, and leaves exactly 1.5 s.
std::vector<SObjectCase> ObjectCases() {
  return {
      {"PlayPosesTheFirstFrameAtOnce", [](CMaxAnim& a) { a.Play(); }, 2, 0.0f, V3(0, 0, 0), 1.0f, 1},
      {"HalfwayBetweenFramesIsTheirAverage", [](CMaxAnim& a) { a.Play(); a.Update(0.5f, nullptr); }, 2, 0.5f,
       V3(5, 0, 0), 0.75f, 1},
      {"PlayOnceEndsAfterDurationOverSpeed",
       [](CMaxAnim& a) {
         // The clock advances by the frame time multiplied by the speed: 0.6 s brings it to 1.2
         // and another 0.4 s to 2.0, the full duration. The end then rewinds the time and the pose
         // to the first frame and stops the drawing.
         a.SetSpeed(2.0f);
         a.Play();
         a.Update(0.6f, nullptr);
         a.Update(0.4f, nullptr);
       },
       5, 0.0f, V3(0, 0, 0), 1.0f, 0},
      {"PlayLoopWrapsTheTime", [](CMaxAnim& a) { a.PlayLoop(); a.Update(2.5f, nullptr); }, 4, 0.5f, V3(5, 0, 0),
       0.75f, 1},
      {"ALongFrameWrapsByOneRemainder", [](CMaxAnim& a) { a.PlayLoop(); a.Update(2.0e6f + 1.5f, nullptr); }, 4, 1.5f,
       V3(15, 0, 0), 0.25f, 1},
      {"StopWithAlwaysVisibleShowsTheFirstFrame",
       [](CMaxAnim& a) {
         // With this flag Stop rewinds from 1.5 s to 0 and the model is still drawn; the next row
         // makes the same calls without the flag.
         a.SetAlwaysVisible(true);
         a.PlayLoop();
         a.Update(1.5f, nullptr);
         a.Stop();
       },
       5, 0.0f, V3(0, 0, 0), 1.0f, 1},
      {"StopWithoutAlwaysVisibleKeepsTheTimeAndHides",
       [](CMaxAnim& a) {
         a.PlayLoop();
         a.Update(1.5f, nullptr);
         a.Stop();
       },
       5, 1.5f, V3(15, 0, 0), 0.25f, 0},
      {"ANegativeSpeedIsIgnored",
       [](CMaxAnim& a) {
         // The refused value leaves the speed at 1, so one second still moves the clock forward to
         // 1.0.
         a.SetSpeed(-1.0f);
         a.Play();
         a.Update(1.0f, nullptr);
       },
       2, 1.0f, V3(10, 0, 0), 0.5f, 1},
      {"TheObjectsAlphaScalesTheFrames",
       [](CMaxAnim& a) {
         // The model gets the product of both alphas: 0.5 of the object x 0.5 of frame 1 = 0.25.
         a.SetAlpha(0.5f);
         a.Play();
         a.Update(1.0f, nullptr);
       },
       2, 1.0f, V3(10, 0, 0), 0.25f, 1},
  };
}

class MaxAnimObjectTest : public MaxAnimTest, public ::testing::WithParamInterface<SObjectCase> {};

// The state, time and pose are read before the closing Draws, so they show what the calls of the
// row did and not what a Render might add.
TEST_P(MaxAnimObjectTest, StateTimeAndPose) {
  const SObjectCase& c = GetParam();
  CMaxAnim anim;
  MakeSlide(anim);
  EXPECT_EQ(anim.GetState(), CMaxAnim::STATE_FINISHED);
  EXPECT_EQ(Draws(anim), 0) << "loaded and not played: nothing drawn";
  c.run(anim);
  EXPECT_EQ(anim.GetState(), c.state);
  EXPECT_NEAR(anim.GetTime(), c.time, 1e-4f);
  const V3 p = anim.GetModel()->GetPosition3D();
  EXPECT_NEAR(p.x, c.position.x, 1e-3f);
  EXPECT_NEAR(p.y, c.position.y, 1e-3f);
  EXPECT_NEAR(p.z, c.position.z, 1e-3f);
  EXPECT_NEAR(anim.GetModel()->GetAlpha(), c.alpha, 1e-5f);
  EXPECT_EQ(Draws(anim), c.draws);
  EXPECT_GE(anim.GetSpeed(), 0.0f);
}

// The row's name becomes part of the test's name, so it has to be unique and made of letters,
// digits or underscores only.
INSTANTIATE_TEST_SUITE_P(Object, MaxAnimObjectTest, ::testing::ValuesIn(ObjectCases()),
                         [](const ::testing::TestParamInfo<SObjectCase>& info) { return info.param.name; });

// At 1 s both animations stand exactly on frame 1, whose direction is +x. Rotate 0 withholds only
// that direction: position, scale and alpha must come out the same for both.
TEST_F(MaxAnimTest, RotateTurnsTheModelAndScaleFollowsTheFrames) {
  CMaxAnim turning, still;
  MakeSlide(turning);
  MakeSlide(still);
  zelxml::TiXmlDocument document;
  document.Parse("<Properties><Anim FileAnim=\"Slide\" NameAnim=\"Quad\" Rotate=\"0\"/></Properties>");
  // Rotate 0 from the properties; the model comes after the load.
  ASSERT_EQ(still.Load(document.RootElement(), L"", 0), 0) << Log();
  const std::wstring file = MakeModel("float.zelm", effects_test::kFloatModelText);
  zelgame::CStaticObject3D model;
  ASSERT_EQ(model.LoadModel(file.c_str(), L"Cornered", 0x10009), 1);
  still.SetModel(&model);
  for (CMaxAnim* a : {&turning, &still}) {
    a->Play();
    a->Update(1.0f, nullptr);
  }
  EXPECT_NEAR(turning.GetModel()->GetDirection3D().x, 1.0f, 1e-5f);
  EXPECT_NEAR(still.GetModel()->GetDirection3D().z, 1.0f, 1e-5f) << "Rotate 0 keeps the direction";
  EXPECT_NEAR(still.GetModel()->GetDirection3D().x, 0.0f, 1e-5f);
  for (CMaxAnim* a : {&turning, &still}) {
    EXPECT_NEAR(a->GetModel()->GetPosition3D().x, 10.0f, 1e-4f);
    EXPECT_NEAR(a->GetModel()->GetScaleX(), 2.0f, 1e-5f);
    EXPECT_NEAR(a->GetModel()->GetAlpha(), 0.5f, 1e-5f);
  }
}

// With rate 1 the time 1.9 lies between frame 1 and a frame 2 that does not exist. Blending
// towards it would read beyond the array, so the pose has to stay at x = 10.
TEST_F(MaxAnimTest, APoseNeverReadsPastTheLastFrame) {
  // Two frames lasting as long as three: the time runs past frame 1, which holds.
  CMaxAnim anim;
  MakeSlide(anim, "kind anim\nrate 1\nduration 2\n"
                  "frame 0 0 0  0 0 1  0 1 0  1 1 1  1  0 0\n"
                  "frame 10 0 0  0 0 1  0 1 0  1 1 1  1  0 0\n");
  anim.PlayLoop();
  anim.Update(1.9f, nullptr);
  EXPECT_NEAR(anim.GetModel()->GetPosition3D().x, 10.0f, 1e-4f);
  CMaxAnim single;
  // At 0.5 s there is no second frame to blend with, so x stays 7 instead of moving towards
  // whatever lies behind the only frame.
  MakeSlide(single, "kind anim\nrate 1\nduration 1\nframe 7 0 0  0 0 1  0 1 0  1 1 1  1  0 0\n");
  single.PlayLoop();
  single.Update(0.5f, nullptr);
  EXPECT_NEAR(single.GetModel()->GetPosition3D().x, 7.0f, 1e-4f) << "one frame poses alone";
  CMaxAnim still;
  // The remainder of a division by a zero duration would be NaN, which the exact comparison with 0
  // below would catch. The state stays a loop even though the time can't advance.
  MakeSlide(still, "kind anim\nrate 1\nduration 0\nframe 3 0 0  0 0 1  0 1 0  1 1 1  1  0 0\n");
  still.PlayLoop();
  still.Update(0.5f, nullptr);
  EXPECT_EQ(still.GetTime(), 0.0f) << "a loop of no duration stays at its start";
  EXPECT_EQ(still.GetState(), CMaxAnim::STATE_LOOP);
}

TEST_F(MaxAnimTest, AnOverlayAboveOneHundredthDrawsWithItsFactor) {
  // 0.01 lies on the limit and has to count as not above it, so the normal material shows with
  // alpha 0.5 x 0.5 = 0.25. With 0.02 the overlay gives 0.02 x 0.5 x 0.5 = 0.005. The comma that
  // ends each text pins the whole number, so 0.25 can't match 0.255.
  struct {
    float overlay;
    const char* material;
  } cases[] = {{0.01f, "SetMaterial(D 1 1 1 0.25,"}, {0.02f, "SetMaterial(D 1 1 1 0.005,"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.overlay);
    ASSERT_TRUE(WriteAnim("Slide.Quad.anim", kSlide));
    const std::wstring file = MakeModel("float.zelm", effects_test::kFloatModelText);
    zelxml::TiXmlDocument document;
    const std::string xml = "<Properties NameModel=\"Cornered\"><Anim FileAnim=\"Slide\" NameAnim=\"Quad\" OverlayAlpha=\"" +
                            std::to_string(c.overlay) + "\"/></Properties>";
    document.Parse(xml.c_str());
    CMaxAnim anim;
    ASSERT_EQ(anim.Load(document.RootElement(), file.c_str(), 0), 0) << Log();
    ASSERT_NE(anim.GetModel(), nullptr);
    anim.SetAlpha(0.5f);
    anim.Play();
    anim.Update(1.0f, nullptr);  // frame alpha 0.5
    // One draw in both cases: the overlay takes the place of the normal drawing and does not come
    // on top of it.
    EXPECT_EQ(Draws(anim), 1);
    // Normal drawing keeps the material's own colour with the model's alpha; the overlay's
    // material is white with 0.02 x alpha x frame alpha.
    EXPECT_EQ(Last("SetMaterial(").rfind(c.material, 0), 0u) << Last("SetMaterial(");
  }
}

TEST_F(MaxAnimTest, VertexKeysMoveEveryCopyOfTheKeyedCornerOnly) {
  const std::wstring file = MakeModel("float.zelm", effects_test::kFloatModelText);
  zelgame::CStaticObject3D model;
  ASSERT_EQ(model.LoadModel(file.c_str(), L"Cornered", 0x10009), 1) << Log();
  // The rest pose comes from a separately loaded model, before any animation exists, so no posing
  // can have touched it.
  const std::vector<uint8_t> rest = ReadVertices(model);
  ASSERT_EQ(rest.size(), 6u * 24u);
  const V3 corner(20, 0, 0);
  int copies = 0;
  // The comparison is exact, and each match adds 1. The loop further down picks the vertices that
  // should move in the same way.
  for (size_t j = 0; j < 6; ++j) copies += VertexAt(rest, j) == corner;
  ASSERT_EQ(copies, 2) << "the corner is in both triangles";

  CMaxAnim anim;
  LoadCornerKeys(anim);
  ASSERT_EQ(anim.GetFrames().size(), 5u);

  // The first key is (20.5, -0.5, 0) once its y and z are swapped back: half a unit off the
  // corner, yet it still drives it. At 30 frames a second, 2/30 s is frame 2, midway between the
  // keys at frames 1 and 3: x = (20.5 + 60) / 2 = 40.25 and y = (-0.5 + 0) / 2 = -0.25. Frames 0
  // and 4 lie outside the keys, and there the corner is back at its rest position instead of
  // holding the nearest key.
  struct {
    float time;
    V3 moved;
  } poses[] = {{0.0f, corner}, {2.0f / 30.0f, V3(40.25f, -0.25f, 0)}, {4.0f / 30.0f, corner}};
  for (const auto& pose : poses) {
    SCOPED_TRACE(pose.time);
    // PlayLoop has to restart the clock on each pass. Otherwise the third pose would be taken at
    // 2/30 + 4/30 s instead of 4/30 s.
    anim.PlayLoop();
    anim.Update(pose.time, nullptr);
    const std::vector<uint8_t> now = ReadVertices(*anim.GetModel());
    ASSERT_EQ(now.size(), rest.size());
    for (size_t j = 0; j < 6; ++j) {
      const V3 p = VertexAt(now, j);
      const V3 expected = VertexAt(rest, j) == corner ? pose.moved : VertexAt(rest, j);
      EXPECT_NEAR(p.x, expected.x, 1e-3f) << j;
      EXPECT_NEAR(p.y, expected.y, 1e-3f) << j;
      EXPECT_NEAR(p.z, expected.z, 1e-3f) << j;
      EXPECT_EQ(std::memcmp(now.data() + 24 * j + 12, rest.data() + 24 * j + 12, 12), 0) << "the normal stays";
    }
  }
}

// Instances of one load share its frames and its model's mesh, yet each keeps its own clock
// and pose; a later load of the source leaves the instances' frames as they were.
TEST_F(MaxAnimTest, InstancesShareTheLoadAndPlayOnTheirOwn) {
  CMaxAnim source;
  MakeSlide(source);
  // The speed is set before the instances are made, because they take it over at that moment.
  source.SetSpeed(2.0f);
  const std::unique_ptr<CMaxAnim> a = source.Instance(), b = source.Instance();
  ASSERT_TRUE(a && b);
  for (CMaxAnim* copy : {a.get(), b.get()}) {
    // Equal data pointers prove that the frames are shared, which equal contents would not. The
    // models are separate objects, since each holds its own pose, but carry the same mesh ID.
    EXPECT_EQ(copy->GetFrames().data(), source.GetFrames().data()) << "the frames are not copied";
    ASSERT_NE(copy->GetModel(), nullptr);
    EXPECT_NE(copy->GetModel(), source.GetModel());
    EXPECT_EQ(copy->GetModel()->GetMesh().ID_Mesh, source.GetModel()->GetMesh().ID_Mesh);
    EXPECT_EQ(copy->GetState(), CMaxAnim::STATE_FINISHED);
    EXPECT_FLOAT_EQ(copy->GetSpeed(), 2.0f);
    EXPECT_FLOAT_EQ(copy->GetDuration(), source.GetDuration());
  }
  a->Play();
  // The inherited speed 2 turns 0.25 s into 0.5 s on the clock, so x is 5, while b, just started,
  // stands at 0.
  a->Update(0.25f, nullptr);
  b->Play();
  EXPECT_NEAR(a->GetModel()->GetPosition3D().x, 5.0f, 1e-4f);
  EXPECT_NEAR(b->GetModel()->GetPosition3D().x, 0.0f, 1e-4f);
  EXPECT_EQ(source.GetState(), CMaxAnim::STATE_FINISHED);

  // The source now reads a file with a single frame. Its new load must put other frames in place
  // rather than rewrite the shared ones, or the three frames of a would change while it plays.
  ASSERT_TRUE(WriteAnim("Slide.Quad.anim", "kind anim\nrate 1\nframe 7 0 0  0 0 1  0 1 0  1 1 1  1  0 0\n"));
  ASSERT_EQ(source.LoadAnimation(L"Slide", L"Quad"), 1) << Log();
  ASSERT_EQ(source.GetFrames().size(), 1u);
  ASSERT_EQ(a->GetFrames().size(), 3u);
  EXPECT_EQ(a->GetFrames()[1].position, V3(10, 0, 0));
  // The source lets go of its load first, and only then does a move on: another 0.25 s at speed 2
  // brings its clock to 1.0 and x to 10.
  source.Release(0);
  a->Update(0.25f, nullptr);
  EXPECT_NEAR(a->GetModel()->GetPosition3D().x, 10.0f, 1e-4f) << "the instance outlives its source";
}

// Posed vertices go into the mesh's vertex buffers: an instance of a vertex animation poses
// buffers of its own and leaves its source's and the other instances' alone.
TEST_F(MaxAnimTest, VertexAnimatedInstancesPoseTheirOwnVertices) {
  CMaxAnim source;
  LoadCornerKeys(source);
  const std::vector<uint8_t> rest = ReadVertices(*source.GetModel());
  ASSERT_EQ(rest.size(), 6u * 24u);
  const std::unique_ptr<CMaxAnim> a = source.Instance(), b = source.Instance();
  ASSERT_TRUE(a && b && a->GetModel() && b->GetModel());
  // The mesh IDs must differ here, unlike for the instances of an animation without vertex data,
  // because a shared buffer would show the pose of whichever instance wrote last.
  EXPECT_NE(a->GetModel()->GetMesh().ID_Mesh, source.GetModel()->GetMesh().ID_Mesh);
  EXPECT_NE(a->GetModel()->GetMesh().ID_Mesh, b->GetModel()->GetMesh().ID_Mesh);
  // Before it plays, the instance's own buffer must already hold the source's vertices byte for
  // byte.
  ASSERT_EQ(ReadVertices(*a->GetModel()), rest);

  a->PlayLoop();
  a->Update(2.0f / 30.0f, nullptr);
  const std::vector<uint8_t> posed = ReadVertices(*a->GetModel());
  ASSERT_EQ(posed.size(), rest.size());
  int moved = 0;
  for (size_t j = 0; j < 6; ++j) {
    const V3 p = VertexAt(posed, j);
    // Counts the vertices at (40.25, -0.25, 0), the corner's place at frame 2. Two are expected,
    // one for each triangle that uses the corner.
    moved += std::fabs(p.x - 40.25f) < 1e-3f && std::fabs(p.y + 0.25f) < 1e-3f && std::fabs(p.z) < 1e-3f;
  }
  EXPECT_EQ(moved, 2) << "the instance's corner moved";
  EXPECT_EQ(ReadVertices(*b->GetModel()), rest);
  EXPECT_EQ(ReadVertices(*source.GetModel()), rest);
}

TEST_F(MaxAnimTest, VertexDataOfAnotherCountWritesNothingAndSaysSoOnce) {
  CMaxAnim anim;
  // Each frame brings 2 vertices while the quad has 6. AreVerticesAnimated still says true, since
  // it goes by the animation's data and not by the fit.
  MakeSlide(anim, "kind anim\nrate 1\n"
                  "frame 0 0 0  0 0 1  0 1 0  1 1 1  1  0 0\nvertex 9 9 9\nvertex 9 9 9\n"
                  "frame 0 0 0  0 0 1  0 1 0  1 1 1  1  0 0\nvertex 9 9 9\nvertex 9 9 9\n");
  ASSERT_TRUE(anim.AreVerticesAnimated());
  anim.PlayLoop();
  anim.Update(0.25f, nullptr);
  // The second update meets the same mismatch, so a message written on each update would be
  // counted twice.
  anim.Update(0.25f, nullptr);
  EXPECT_EQ(LogCount("does not fit the model"), 1) << Log();
}

TEST_F(MaxAnimTest, AMovingTextureSetsStageZerosMatrixAroundTheDraw) {
  CMaxAnim anim;
  MakeSlide(anim, "kind anim\nrate 1\ntexture 1\n"
                  "frame 0 0 0  0 0 1  0 1 0  1 1 1  1  0 0\n"
                  "frame 0 0 0  0 0 1  0 1 0  1 1 1  1  0.5 -1\n");
  ASSERT_TRUE(anim.IsTextureOffsetAnimated());
  anim.Play();
  anim.Update(0.5f, nullptr);
  // Clearing after the update leaves only the calls of the draw below, so the positions found in
  // the list give the order around that one draw.
  ASSERT_TRUE(zeld3d9::ClearRecordedCalls(m_render->GetDevice()));
  EXPECT_EQ(Draws(anim), 1);
  const std::vector<std::string>& calls = Calls();
  // Gives the index of the first match at or after from, or calls.size() when there is none. A
  // missing call therefore compares as later than everything else.
  auto find = [&](const std::string& text, size_t from) {
    for (size_t i = from; i < calls.size(); ++i) {
      if (calls[i].find(text) != std::string::npos) return i;
    }
    return calls.size();
  };
  const size_t enable = find("SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 2)", 0);
  // Halfway to the offset (0.5, -1) is (0.25, -0.5). Direct3D 9 takes the shift of two-component
  // texture coordinates from the third row, not the fourth.
  const size_t matrix = find("SetTransform(16, [1 0 0 0 | 0 1 0 0 | 0.25 -0.5 1 0 | 0 0 0 1])", 0);
  const size_t draw = find("DrawPrimitive", 0);
  const size_t disable = find("SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, 0)", 0);
  ASSERT_LT(draw, calls.size());
  EXPECT_LT(enable, draw);
  EXPECT_LT(matrix, draw);
  // A call that was not found would also pass this line, so the check below against calls.size()
  // is needed too. The search began at 0, so a disable ahead of the draw fails here.
  EXPECT_GT(disable, draw);
  EXPECT_LT(disable, calls.size());
  // The identity goes to the device with the next draw.
  anim.Stop();
  // A plain copy of the model, drawn without the animation, must not inherit the moved texture.
  // The search starts at the earlier draw and sees the new calls because calls refers to the live
  // list.
  zelgame::CStaticObject3D other = *anim.GetModel();
  other.Render();
  EXPECT_LT(find("SetTransform(16, [1 0 0 0 | 0 1 0 0 | 0 0 1 0 | 0 0 0 1])", draw), calls.size());
}

TEST_F(MaxAnimTest, LoadsFromASceneObjectsProperties) {
  ASSERT_TRUE(WriteAnim("Slide.Quad.anim", kSlide));
  const std::wstring file = MakeModel("float.zelm", effects_test::kFloatModelText);
  CSceneObjectTypes registry;
  RegisterSceneObjectTypes(&registry);
  // The model and the animation succeed or fail apart. A missing model still gives 0 and leaves no
  // model; an animation file that is absent or not named gives E_FAIL but keeps the model; no Anim
  // element at all is no error.
  struct {
    const char* xml;
    HRESULT result;
    bool model;
  } cases[] = {
      {"<Properties NameModel=\"Cornered\"><Anim FileAnim=\"Slide\" NameAnim=\"Quad\" Speed=\"2\"/></Properties>", 0,
       true},
      {"<Properties NameModel=\"Missing\"><Anim FileAnim=\"Slide\" NameAnim=\"Quad\"/></Properties>", 0, false},
      {"<Properties NameModel=\"Cornered\"/>", 0, true},
      {"<Properties NameModel=\"Cornered\"><Anim FileAnim=\"Nowhere\" NameAnim=\"Quad\"/></Properties>", E_FAIL, true},
      {"<Properties NameModel=\"Cornered\"><Anim NameAnim=\"Quad\"/></Properties>", E_FAIL, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.xml);
    // A new object for each case, so nothing from the previous load can carry over. The smart
    // pointer owns it, and anim only looks at it.
    std::unique_ptr<zelgame::CBaseObject> made(registry.CreateObject(L"MAX_ANIM"));
    CMaxAnim* anim = dynamic_cast<CMaxAnim*>(made.get());
    ASSERT_NE(anim, nullptr);
    zelxml::TiXmlDocument document;
    document.Parse(c.xml);
    EXPECT_EQ(anim->Load(document.RootElement(), file.c_str(), 0), c.result) << Log();
    EXPECT_EQ(anim->GetModel() != nullptr, c.model);
    if (anim->GetModel()) {
      EXPECT_EQ(anim->GetModel()->GetRender2D(), 0);
    }
  }
}

}  // namespace
