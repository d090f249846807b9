// The swaying tree on the recording device: branches from a model file with pivots, their draw
// order by height, the gust timing, a reversed gust, a root held by its spring, a push, a move of
// the whole tree, a child that does not load, and the names for the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/Derevo.h"

namespace {

// A trunk with its pivot at (0, 5, 0), two branches on it at depths 9 and 5 (the same as the
// trunk's), and a twig on the first.
const char kTree[] =
    "kind ZELM\n"
    "model Trunk\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  0 5 0 1\nsubmesh\n  quad -2 20 2 0 0\n"
    "model Left\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  -5 9 10 1\nsubmesh\n  quad -4 2 0 -2 0\n"
    "model Right\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  5 5 12 1\nsubmesh\n  quad 0 2 4 -2 0\n"
    "model Twig\ntransform 1 0 0 0  0 1 0 0  0 0 1 0  -8 1 14 1\nsubmesh\n  quad -1 1 0 -1 0\n";

class DerevoTest : public effects_test::CEffectsTest {
 protected:
  void SetUp() override {
    effects_test::CEffectsTest::SetUp();
    m_file = MakeModel("tree.zelm", kTree);
  }
  HRESULT LoadFrom(CDerevo& tree, const std::string& wind, const std::string& rootAttributes = "",
                   const std::string& extraChild = "") {
    zelxml::TiXmlDocument document;
    document.Parse(("<P KoefSopr='0.1'>" + wind + "<Korni><Koren NameModel='Trunk' " + rootAttributes +
                    "><Child NameModel='Left' KoefUprugosti='0.2'><Child NameModel='Twig'/></Child>"
                    "<Child NameModel='Right' KoefUprugosti='0.2'/>" + extraChild + "</Koren></Korni></P>")
                       .c_str());
    return tree.Load(document.FirstChildElement(), m_file.c_str(), 0x10001);
  }
  std::wstring m_file;
};

const char kGusts[] =
    "<Veter MinSila='2' MaxSila='2' MinTimeSila='1' MaxTimeSila='1' MinDTime='3' MaxDTime='3'><Dir x='1'/></Veter>";

TEST_F(DerevoTest, BranchesDrawByHeightWithTiesInPreOrder) {
  CDerevo tree;
  ASSERT_EQ(LoadFrom(tree, kGusts), 0) << Log();
  ASSERT_EQ(tree.GetRoots().size(), 1u);
  std::wstring order;
  for (const SDerevoBranch* branch : tree.GetDrawList()) order += branch->name + L" ";
  // Heights: Twig 1, Trunk 5, Right 5, Left 9; Trunk before Right, met first.
  EXPECT_EQ(order, L"Twig Trunk Right Left ");
  zel_string names[2];
  EXPECT_EQ(tree.GetModelsNames(names, 2), 2);
  EXPECT_STREQ(names[0].str, L"Trunk");
  EXPECT_STREQ(names[1].str, L"Left");
  EXPECT_FLOAT_EQ(tree.GetAlpha(), 1.0f);
  const zelmath::Mat4<float> none = tree.GetBranchMatrix(L"Nobody");
  EXPECT_EQ(none.m[3][0], 0.0f);
  EXPECT_EQ(none.m[0][0], 1.0f);
}

TEST_F(DerevoTest, GustsStartAtOnceBlowAHalfSineAndComeBackAfterTheirSpacing) {
  moru_test::CScriptedRandom random({0});
  CDerevo tree;
  ASSERT_EQ(LoadFrom(tree, kGusts), 0);
  std::vector<float> forces;
  std::vector<float> elapsed;
  for (int frame = 1; frame <= 8; ++frame) {
    tree.Update(0.5f, nullptr);
    forces.push_back(tree.GetWindForce());
    elapsed.push_back(tree.GetGustElapsed());
  }
  EXPECT_EQ(forces[0], 0.0f) << "frame 1 starts the gust";
  EXPECT_EQ(elapsed[0], 0.0f);
  EXPECT_NEAR(forces[1], 2.0f, 1e-5f) << "frame 2: 2 sin(pi / 2)";
  EXPECT_EQ(forces[2], 0.0f) << "frame 3: over";
  EXPECT_FLOAT_EQ(elapsed[6], 3.0f) << "frame 7: equal, no new gust";
  EXPECT_EQ(elapsed[7], 0.0f) << "frame 8: the next gust";

  moru_test::CScriptedRandom reversed({0});
  CDerevo against;
  ASSERT_EQ(LoadFrom(against,
                     "<Veter MinSila='2' MaxSila='2' MinTimeSila='1' MaxTimeSila='1' MinDTime='3' MaxDTime='3'"
                     " ValueReverse='1'><Dir x='1'/></Veter>"),
            0);
  against.Update(0.5f, nullptr);
  EXPECT_FLOAT_EQ(against.GetGustForce(), -2.0f);
}

TEST_F(DerevoTest, SpringsPushesAndMoves) {
  // A root held fully by its spring stays at rest in any wind.
  moru_test::CScriptedRandom random({0});
  CDerevo held;
  ASSERT_EQ(LoadFrom(held, kGusts, "KoefUprugosti='1'"), 0);
  for (int i = 0; i < 20; ++i) held.Update(0.5f, nullptr);
  EXPECT_EQ(held.GetRoots()[0].branch.speed, 0.0f);
  EXPECT_NE(held.GetRoots()[0].branch.children[0].speed, 0.0f) << "the softer branches move";

  // A push of 2 s at force 4 weighs 2 after 1 s, then ends.
  CDerevo pushed;
  ASSERT_EQ(LoadFrom(pushed, "", "KoefUprugosti='0'"), 0);
  pushed.PushBranch(L"Trunk", zelmath::Vec3<float>(1, 0, 0), 4.0f, 2.0f);
  pushed.Update(1.0f, nullptr);
  const float speed = pushed.GetRoots()[0].branch.speed;
  // dSpeed = Fx (the push: -(Xw . dir) k sizeZ, with k = 2 and the trunk's size 0.01 along Z, its
  // quad lying in X and Y), less the damping of the start speed 0.
  EXPECT_NEAR(speed, -1.0f * 2.0f * 0.01f, 1e-6f);
  pushed.Update(1.5f, nullptr);
  EXPECT_EQ(pushed.GetRoots()[0].branch.pushForce, 0.0f);

  // Moving the tree moves the branches' matrices, not their speeds.
  const float before = pushed.GetRoots()[0].branch.speed;
  const float x = pushed.GetRoots()[0].branch.renderMatrix.m[3][0];
  pushed.SetPosition3D(zelmath::Vec3<float>(100, 0, 0));
  EXPECT_NEAR(pushed.GetRoots()[0].branch.renderMatrix.m[3][0], x + 100.0f, 1e-3f);
  EXPECT_EQ(pushed.GetRoots()[0].branch.speed, before);
}

TEST_F(DerevoTest, AChildThatDoesNotLoadDropsItsSubtree) {
  CDerevo tree;
  ASSERT_EQ(LoadFrom(tree, "", "", "<Child NameModel='Missing'><Child NameModel='Twig'/></Child>"), 0);
  EXPECT_EQ(LogCount("LoadDerevo. Load model file"), 1);
  EXPECT_EQ(tree.GetRoots()[0].branch.children.size(), 2u);
  EXPECT_EQ(tree.GetDrawList().size(), 4u);
  zelxml::TiXmlDocument document;
  document.Parse("<P><Korni><Koren/></Korni></P>");
  CDerevo empty;
  EXPECT_EQ(empty.Load(document.FirstChildElement(), m_file.c_str(), 0x10001), 0);
  EXPECT_EQ(LogCount("No find attribute  NameModel"), 1);
  EXPECT_TRUE(empty.GetRoots().empty());
}

}  // namespace
