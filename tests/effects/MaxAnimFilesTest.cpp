// The exported animation's two files: the key file, whole and damaged field by field, with the
// description it falls back to; and the description's nodes, samples and parents.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "effects/EffectsFixture.h"
#include "effects/MaxAnim.h"
#include "scene/StaticObject3D.h"

namespace {

using V3 = zelmath::Vec3<float>;

// A key file of one frame, whose fields are cut in turn.
const char kOneFrame[] =
    "kind anim\n"
    "frame 1 2 3  0 0 1  0 1 0  1 1 1  0.5  0.25 0.75\n";

// The description the key file falls back to: two samples of Boat01.
const char kFallback[] =
    "<MaxAnimation><Node name=\"Boat01\"><Samples count=\"2\">"
    "<S v=\"0 0 0 0 0 1 0 1 0 0 0 0\"/><S v=\"0 0 0 0 0 1 0 1 0 5 0 0\"/>"
    "</Samples></Node></MaxAnimation>";

// One key file with what loading it must give. The result is 1 for a load that worked, from either
// file, and 0 for one that failed. The frame count tells the sources apart: the fallback
// description has two frames, the damaged key files only one.
struct SKeyFileCase {
  const char* name;
  std::string text;        // zelanim's text of the key file; empty: none
  bool fallback;           // the description exists
  int result;
  size_t frames;
  size_t vertices;         // a frame
  const char* line;        // a line the log must hold (empty: none of "Error reading")
};

// Keeps the first `bytes` bytes of the one-frame file. The cases count 20 bytes of header and then
// the frame's fields: Pos from 0, Dir from 12, Up from 24, Scale from 36, Alpha at 48, an ignored
// word at 52 and UV from 56 to 64. So 20 + 18 ends in the middle of Dir.
std::string Cut(int bytes) { return std::string(kOneFrame) + "truncate " + std::to_string(bytes) + "\n"; }

std::vector<SKeyFileCase> KeyFileCases() {
  // Three frames of four vertices each, so the two counts differ and cannot be mixed up unnoticed.
  std::string threeByFour = "kind anim\nrate 10\n";
  for (int f = 0; f < 3; ++f) {
    threeByFour += "frame " + std::to_string(f) + " 0 0  0 0 1  0 1 0  1 1 1  1  0 0\n";
    for (int v = 0; v < 4; ++v) threeByFour += "vertex " + std::to_string(v) + " 0 " + std::to_string(f) + "\n";
  }
  // A key file without frames is still a good one: it loads with result 1 and needs no
  // description. Damage of each kind makes the load turn to the description, and what was read
  // before the damage must be dropped: two frames are expected, not one or three. A cut right
  // after the frame's 64 bytes counts as damage too. Counts larger than the file can hold are
  // refused with a line in the log.
  return {
      {"ThreeFramesOfFourVertices", threeByFour, false, 1, 3, 4, ""},
      {"NoFrames", "kind anim\n", false, 1, 0, 0, ""},
      {"NegativeCount", std::string(kOneFrame) + "count -1\n", false, 0, 0, 0, "Frame count -1"},
      {"NegativeCountFallsBack", std::string(kOneFrame) + "count -1\n", true, 1, 2, 0, "Frame count -1"},
      {"CutInHeader", Cut(10), true, 1, 2, 0, ""},
      {"CutInPos", Cut(20 + 6), true, 1, 2, 0, "Error reading Skadr Pos from .anim file."},
      {"CutInDir", Cut(20 + 18), true, 1, 2, 0, "Error reading Skadr Dir from .anim file."},
      {"CutInUp", Cut(20 + 30), true, 1, 2, 0, "Error reading Skadr Up from .anim file."},
      {"CutInScale", Cut(20 + 42), true, 1, 2, 0, "Error reading Skadr Scale from .anim file."},
      {"CutInAlpha", Cut(20 + 50), true, 1, 2, 0, "Error reading Skadr Alpha from .anim file."},
      {"CutInIgnoredWord", Cut(20 + 54), true, 1, 2, 0, "Error reading Skadr Vertex poiner from .anim file."},
      {"CutInUV", Cut(20 + 62), true, 1, 2, 0, "Error reading Skadr UV from .anim file."},
      {"CutInUVWithoutFallback", Cut(20 + 62), false, 0, 0, 0, "Error reading Skadr UV from .anim file."},
      {"CutAfterTheFrames", Cut(20 + 64), true, 1, 2, 0, ""},
      {"CutInVertices", std::string(kOneFrame) + "vertex 1 2 3\nvertex 4 5 6\ntruncate 100\n", true, 1, 2, 0, ""},
      {"CountBeyondTheFile", std::string(kOneFrame) + "count 100000000\n", true, 1, 2, 0, "is more than"},
      {"VertexCountBeyondTheFile", std::string(kOneFrame) + "vertex 1 2 3\nvertexcount 2000000000\n", true, 1, 2, 0,
       "Vertex count 2000000000 is more than"},
      {"NegativeVertexCount", std::string(kOneFrame) + "vertex 1 2 3\nvertexcount -3\n", true, 1, 2, 0,
       "Vertex count -3"},
      {"FrameRateZero", std::string(kOneFrame) + "rate 0\n", true, 1, 2, 0, "Frame rate 0"},
      {"NegativeDuration", std::string(kOneFrame) + "duration -1\n", true, 1, 2, 0, "Duration"},
      {"NothingAtAll", "", false, 0, 0, 0, "Can not load the animation"},
  };
}

// The parameter comes through WithParamInterface because CEffectsTest is already a test fixture.
class MaxAnimKeyFileTest : public effects_test::CEffectsTest,
                          public ::testing::WithParamInterface<SKeyFileCase> {};

TEST_P(MaxAnimKeyFileTest, LoadsOrFallsBackWithItsLine) {
  const SKeyFileCase& c = GetParam();
  // Data/Scene/Port.xml with the node Boat01 reads Data/Scene/Port.Boat01.anim.
  if (!c.text.empty()) {
    ASSERT_TRUE(WriteAnim("Data/Scene/Port.Boat01.anim", c.text));
  }
  if (c.fallback) {
    ASSERT_TRUE(WriteData("Data/Scene/Port.xml", kFallback));
  }
  CMaxAnim anim;
  EXPECT_EQ(anim.LoadAnimation(L"Data/Scene/Port.xml", L"Boat01"), c.result) << Log();
  ASSERT_EQ(anim.GetFrames().size(), c.frames) << Log();
  // The vertex count must hold for each frame, not only for the first.
  for (const SMaxAnimFrame& frame : anim.GetFrames()) EXPECT_EQ(frame.vertices.size(), c.vertices);
  const std::string log = Log();
  if (*c.line) {
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
  } else {
    EXPECT_EQ(log.find("Error reading"), std::string::npos) << log;
  }
  // The fields before the cut one read whole.
  static const char* const kFields[] = {"Pos", "Dir", "Up", "Scale", "Alpha", "Vertex poiner", "UV"};
  // The fields are walked in file order up to the one named in the expected line, and none before
  // it may have been reported. For a cut in Scale this checks Pos, Dir and Up and then stops.
  // Cases whose line names no field check nothing here.
  const std::string cut = c.line;
  for (const char* field : kFields) {
    if (cut.find(std::string("Skadr ") + field) != std::string::npos) break;
    if (cut.find("Skadr") != std::string::npos) {
      EXPECT_EQ(log.find(std::string("Skadr ") + field + " "), std::string::npos) << field;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(KeyFiles, MaxAnimKeyFileTest, ::testing::ValuesIn(KeyFileCases()),
                         [](const ::testing::TestParamInfo<SKeyFileCase>& info) { return info.param.name; });

class MaxAnimFilesTest : public effects_test::CEffectsTest {};

TEST_F(MaxAnimFilesTest, AKeyFileReadsEveryFieldOfItsFrames) {
  // Each number of the first frame's vectors is different, so two fields or two axes read in the
  // wrong order would show. The duration is 0.5, though two frames at 25 a second would give 0.04,
  // so it must come from the file and not be worked out.
  ASSERT_TRUE(WriteAnim("CardsBlocker.A_DetalBlocker_03.anim",
                        "kind anim\nrate 25\nticks 80\ntexture 1\nduration 0.5\n"
                        "frame 1 2 3  4 5 6  7 8 9  10 11 12  0.5  0.25 -0.75\n"
                        "frame 0 0 0  0 0 1  0 1 0  1 1 1  1  0 0\n"));
  CMaxAnim anim;
  // The key file's name is the first argument, a dot, the node's name and .anim. The first
  // argument may lack an extension, as here; with Port.xml in the other tests the extension is
  // dropped.
  ASSERT_EQ(anim.LoadAnimation(L"CardsBlocker", L"A_DetalBlocker_03"), 1) << Log();
  ASSERT_EQ(anim.GetFrames().size(), 2u);
  const SMaxAnimFrame& f = anim.GetFrames()[0];
  // The vectors come through as written, unlike those in a description's samples, whose second and
  // third numbers trade places.
  EXPECT_EQ(f.position, V3(1, 2, 3));
  EXPECT_EQ(f.direction, V3(4, 5, 6));
  EXPECT_EQ(f.up, V3(7, 8, 9));
  EXPECT_EQ(f.scale, V3(10, 11, 12));
  EXPECT_FLOAT_EQ(f.alpha, 0.5f);
  EXPECT_FLOAT_EQ(f.u, 0.25f);
  EXPECT_FLOAT_EQ(f.v, -0.75f);
  EXPECT_EQ(anim.GetFrameRate(), 25);
  EXPECT_EQ(anim.GetTicksPerFrame(), 80);
  EXPECT_FLOAT_EQ(anim.GetDuration(), 0.5f);
  EXPECT_TRUE(anim.IsTextureOffsetAnimated());
  EXPECT_FALSE(anim.AreVerticesAnimated());
}

TEST_F(MaxAnimFilesTest, EmptyNamesAreRefusedWithTheirLine) {
  CMaxAnim anim;
  // Either name being empty is enough to refuse the load, and each attempt logs its own line.
  EXPECT_EQ(anim.LoadAnimation(L"", L"Boat01"), 0);
  EXPECT_EQ(anim.LoadAnimation(L"Data/Scene/Port.xml", L""), 0);
  EXPECT_EQ(LogCount("FileAnim or NameAnim in MaxAnim is empty"), 2) << Log();
}

TEST_F(MaxAnimFilesTest, AnEmptyKeyFileNeverPoses) {
  ASSERT_TRUE(WriteAnim("Still.Boat01.anim", "kind anim\n"));
  const std::wstring file = MakeModel("float.zelm", effects_test::kFloatModelText);
  // Declared before the animation that is given its address, so it is destroyed after it.
  zelgame::CStaticObject3D model;
  ASSERT_EQ(model.LoadModel(file.c_str(), L"Float", 0x10009), 1) << Log();
  CMaxAnim anim;
  ASSERT_EQ(anim.LoadAnimation(L"Still", L"Boat01"), 1) << Log();
  anim.SetModel(&model);
  // Read after SetModel, so that only a change made by playing can fail the comparison below.
  const V3 placed = anim.GetModel()->GetPosition3D();
  anim.PlayLoop();
  anim.Update(0.3f, nullptr);
  EXPECT_EQ(anim.GetModel()->GetPosition3D(), placed);
  EXPECT_FLOAT_EQ(anim.GetModel()->GetAlpha(), 1.0f);
}

// Descriptions: one case a document, asked for the node Boat01.
struct SDescriptionCase {
  const char* name;
  // Points into the static strings of DescriptionCases, which must outlive the cases.
  const char* xml;
  int result;
  size_t frames;
  // The time from the first frame to the last, so one step less than the frames: three at 30 a
  // second last 2/30.
  float duration;                // checked when frames > 0
  std::vector<float> alphas;     // the frames' alphas, when given
};

// The first sample holds 1 to 12, so the test of its transform can tell where each number went.
const char kSamples3[] =
    "<Samples count=\"3\"><S v=\"1 2 3 4 5 6 7 8 9 10 11 12\"/><S v=\"0 0 0 0 0 1 0 1 0 0 0 0\"/>"
    "<S v=\"0 0 0 0 0 1 0 1 0 0 0 0\"/></Samples>";

// The attributes follow the name directly, so a caller must start them with a space.
std::string Node(const std::string& attributes, const std::string& inside) {
  return "<Node name=\"Boat01\"" + attributes + ">" + inside + "</Node>";
}

// A visibility controller from 1 at frame 0 to `to` at frame 2, at 160 ticks a frame.
std::string Fade(const std::string& to) {
  return "<Controller name=\"Boat Visibility\"><Keys count=\"2\"><Key t=\"0\" v=\"1\"/><Key t=\"320\" v=\"" + to +
         "\"/></Keys></Controller>";
}

// The root is in lower case here and in mixed case in the key file tests' fallback. Both are read,
// while a node's name must match exactly.
std::string Doc(const std::string& body) { return "<maxanimation>" + body + "</maxanimation>"; }

std::vector<SDescriptionCase> DescriptionCases() {
  // The cases keep c_str() pointers into these strings, so the vector is static and must not
  // change once the cases are built. The table below picks documents by index: one added in the
  // middle shifts the rest.
  static std::vector<std::string> xml;
  xml = {
      Doc(Node("", kSamples3)),
      Doc("<SceneInfo frameRate=\"10\" ticksPerFrame=\"80\"/>" +
          Node("", std::string(kSamples3) +
                       "<Controller name=\"Visibility\"><Keys count=\"2\"><Key t=\"0\" v=\"1\"/>"
                       "<Key t=\"160\" v=\"0\"/></Keys></Controller>")),
      Doc(Node(" parentNode=\"Scene Root\"", kSamples3 + Fade("0")) + "<Node name=\"Scene Root\">" + Fade("0.5") + "</Node>"),
      Doc(Node(" parentNode=\"\"", kSamples3 + Fade("0"))),
      Doc(Node(" parentNode=\"P\"", kSamples3 + Fade("0")) + "<Node name=\"P\">" + Fade("0.5") + "</Node>"),
      Doc(Node(" parentNode=\"Dummy01\"", kSamples3 + Fade("0")) + "<Node name=\"Dummy01\">" + Fade("0.5") + "</Node>"),
      Doc("<Node name=\"boat01\">" + std::string(kSamples3) + "</Node>"),
      "<Other>" + Node("", kSamples3) + "</Other>",
      Doc("<Node>" + std::string(kSamples3) + "</Node>" + Node("", kSamples3)),
      Doc(Node("", "<Samples count=\"-1\"/>")),
      Doc(Node("", "<Samples count=\"1000001\"/>")),
      Doc("<SceneInfo frameRate=\"0\"/>" + Node("", kSamples3)),
      Doc(Node("", "<Samples count=\"2\"><S v=\"1 2 3 4 5 6 7 8 9 10 11\"/><S/>"
                   "<S v=\"0 0 0 0 0 1 0 1 0 7 0 0\"/><S v=\"0 0 0 0 0 1 0 1 0 8 0 0\"/>"
                   "<S v=\"0 0 0 0 0 1 0 1 0 9 0 0\"/></Samples>")),
  };
  // Without SceneInfo the rate is 30 and a frame is 160 ticks. With 80 ticks the key at 160 falls
  // on frame 2, giving 1, 0.5, 0. A parent that is not read leaves the node's own fade, 1, 0.5, 0;
  // a real parent replaces it with its fade to 0.5, so 1, 0.75, 0.5. In the last case the sample
  // of eleven numbers and the one without any are skipped, the next two fill the count of 2, and
  // the fifth is left out. A node that is not found loads with result 1 and no frames, whereas a
  // bad count or rate gives 0.
  return {
      {"CountThreeAtThirtyFrames", xml[0].c_str(), 1, 3, 2.0f / 30.0f, {1, 1, 1}},
      {"SceneInfoSetsRateAndTicks", xml[1].c_str(), 1, 3, 2.0f / 10.0f, {1, 0.5f, 0}},
      {"ParentSceneRootIsNotRead", xml[2].c_str(), 1, 3, 2.0f / 30.0f, {1, 0.5f, 0}},
      {"EmptyParentIsNotRead", xml[3].c_str(), 1, 3, 2.0f / 30.0f, {1, 0.5f, 0}},
      {"OneCharacterParentIsNotRead", xml[4].c_str(), 1, 3, 2.0f / 30.0f, {1, 0.5f, 0}},
      {"ARealParentsControllersReplaceTheNodes", xml[5].c_str(), 1, 3, 2.0f / 30.0f, {1, 0.75f, 0.5f}},
      {"NamesAreComparedExactly", xml[6].c_str(), 1, 0, 0, {}},
      {"NoRootLoadsNoFrames", xml[7].c_str(), 1, 0, 0, {}},
      {"NodesWithoutANameAreSkipped", xml[8].c_str(), 1, 3, 2.0f / 30.0f, {}},
      {"NegativeSamplesCountFails", xml[9].c_str(), 0, 0, 0, {}},
      {"HugeSamplesCountFails", xml[10].c_str(), 0, 0, 0, {}},
      {"FrameRateZeroFails", xml[11].c_str(), 0, 0, 0, {}},
      {"ShortAndExtraSamplesTakeNoFrame", xml[12].c_str(), 1, 2, 1.0f / 30.0f, {1, 1}},
  };
}

class MaxAnimDescriptionTest : public effects_test::CEffectsTest,
                               public ::testing::WithParamInterface<SDescriptionCase> {};

TEST_P(MaxAnimDescriptionTest, ReadsTheNode) {
  const SDescriptionCase& c = GetParam();
  // No key file is written, so the load has only the description to read.
  ASSERT_TRUE(WriteData("Data/Scene/Port.xml", c.xml));
  CMaxAnim anim;
  EXPECT_EQ(anim.LoadAnimation(L"Data/Scene/Port.xml", L"Boat01"), c.result) << Log();
  if (c.result == 0) {
    EXPECT_NE(Log().find("MaxAnim"), std::string::npos) << "a failure has its line";
  }
  ASSERT_EQ(anim.GetFrames().size(), c.frames) << Log();
  // Cases without frames give a duration of 0 only as a filler, so it is not compared.
  if (c.frames) {
    EXPECT_NEAR(anim.GetDuration(), c.duration, 1e-6f);
  }
  // An empty list of alphas checks nothing; the count has already been asserted, so the index
  // stays within the frames.
  for (size_t f = 0; f < c.alphas.size(); ++f) EXPECT_NEAR(anim.GetFrames()[f].alpha, c.alphas[f], 1e-6f) << f;
}

INSTANTIATE_TEST_SUITE_P(Descriptions, MaxAnimDescriptionTest, ::testing::ValuesIn(DescriptionCases()),
                         [](const ::testing::TestParamInfo<SDescriptionCase>& info) { return info.param.name; });

TEST_F(MaxAnimFilesTest, ASamplesTransformHasItsSecondAndThirdCoordinatesSwapped) {
  // The first sample's twelve numbers are four groups of three. The first group, 1 2 3, does not
  // become the scale, which stays 1. The others give direction, up and position, each with its
  // last two numbers swapped: 4 5 6 becomes (4, 6, 5).
  ASSERT_TRUE(WriteData("Port.xml", Doc(Node("", kSamples3))));
  CMaxAnim anim;
  ASSERT_EQ(anim.LoadAnimation(L"Port.xml", L"Boat01"), 1) << Log();
  const SMaxAnimFrame& f = anim.GetFrames().at(0);
  EXPECT_EQ(f.direction, V3(4, 6, 5));
  EXPECT_EQ(f.up, V3(7, 9, 8));
  EXPECT_EQ(f.position, V3(10, 12, 11));
  EXPECT_EQ(f.scale, V3(1, 1, 1));
  EXPECT_FLOAT_EQ(f.alpha, 1.0f);
  EXPECT_TRUE(f.vertices.empty());
}

}  // namespace
