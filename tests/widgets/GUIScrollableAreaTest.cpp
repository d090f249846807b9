// The scrollable area on the recording device: view and content from its spline, scrolling by a
// fraction, the edge models found by name, the children updated only with the cursor in the
// view, and descriptions without their spline.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIBackground.h"
#include "gui/MouseCursor.h"
#include "scene/SceneModelFixture.h"
#include "support/QuadModel.h"
#include "widgets/GUIScrollableArea.h"

namespace {

using zelgame::CGUIScrollableArea;

// A view from (-100, 50) to (100, -50) over a content 500 wide and 300 high.
class GUIScrollableAreaTest : public scene_test::CSceneModelTest {
 protected:
  void SetUp() override {
    CSceneModelTest::SetUp();
    zelmodelfile::SModelFile points;
    points.kind = zelmodelfile::MODEL_KIND_POINTS;
    zelmodelfile::SModel spline;
    spline.name = "Spline";
    spline.points = {{-100, 0, 50}, {100, 0, -50}, {400, 0, -250}};
    zelmodelfile::SModel small = spline;
    small.name = "Small";
    small.points = {{-100, 0, 50}, {100, 0, -50}, {50, 0, 0}};
    points.models = {spline, small};
    m_points = Narrow(WriteModel("area.zelp", points));
    zelmodelfile::SModelFile meshes;
    meshes.models = {moru_test::WorldQuadModel("Edge", "", -100, 50, 100, 40),
                     moru_test::WorldQuadModel("Panel", "", -20, 10, 20, -10)};
    m_meshes = Narrow(WriteModel("area.zelm", meshes));
  }
  void TearDown() override {
    m_area.reset();
    CSceneModelTest::TearDown();
  }
  static std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }
  HRESULT Load(const std::string& components, const char* spline = "Spline") {
    std::string xml = "<ScrollableArea><BaseProperty Default_FileName_Model=\"" + m_meshes +
                      "\"/><Component><Background Name=\"A\" LoadName=\"Panel\"/><Background Name=\"B\" "
                      "LoadName=\"Panel\"/></Component>";
    if (spline)
      xml += std::string("<Spline Name=\"PosSizeSpline\" FileName=\"") + m_points + "\" ModelName=\"" + spline + "\"/>";
    xml += components + "</ScrollableArea>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_area = std::make_unique<CGUIScrollableArea>();
    return m_area->Load(doc.RootElement(), 0x10001u);
  }
  std::string Edge(const char* name) const {
    return std::string("<Model Name=\"") + name + "\" FileName=\"" + m_meshes + "\" ModelName=\"Edge\"/>";
  }
  zelmath::Vec3<float> At(const wchar_t* child) const { return m_area->GetChild(child)->GetPosition3D(); }

  std::string m_points, m_meshes;
  std::unique_ptr<CGUIScrollableArea> m_area;
};

TEST_F(GUIScrollableAreaTest, ScrollingMovesTheChildrenByTheSurplus) {
  ASSERT_EQ(Load(Edge("AlphaTop") + Edge("AlphaBottom") + Edge("AlphaLeft") + Edge("AlphaRight")), 0) << Log();
  EXPECT_FALSE(m_area->IsAlphaModelMissing());
  EXPECT_FLOAT_EQ(m_area->GetClientWidth(), 200.0f);
  EXPECT_FLOAT_EQ(m_area->GetClientHeight(), 100.0f);
  EXPECT_FLOAT_EQ(m_area->GetContentRect().width, 500.0f);
  const struct {
    float x, z;
    float storedX, storedZ, offsetX, offsetZ;
  } cases[] = {
      {1.5f, 0.5f, 1.0f, 0.5f, 300.0f, 100.0f},
      {-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {0.25f, 1.0f, 0.25f, 1.0f, 75.0f, 200.0f},
  };
  for (const auto& c : cases) {
    m_area->SetScrollX(c.x);
    m_area->SetScrollZ(c.z);
    EXPECT_FLOAT_EQ(m_area->GetScrollX(), c.storedX);
    EXPECT_FLOAT_EQ(m_area->GetScrollZ(), c.storedZ);
    for (const wchar_t* child : {L"A", L"B"}) {
      EXPECT_FLOAT_EQ(At(child).x, -100.0f + c.offsetX);
      EXPECT_FLOAT_EQ(At(child).z, 50.0f + c.offsetZ);
    }
  }
  // Content no larger than the view: scrolling leaves the children on the origin.
  ASSERT_EQ(Load(Edge("AlphaTop"), "Small"), 0);
  m_area->SetScrollX(1.0f);
  m_area->SetScrollZ(1.0f);
  EXPECT_FLOAT_EQ(At(L"A").x, -100.0f);
  EXPECT_FLOAT_EQ(At(L"A").z, 50.0f);
}

TEST_F(GUIScrollableAreaTest, EdgeModelsAndMissingParts) {
  // Only the right edge: it loads, the missing ones are noted, and nothing says all are null.
  ASSERT_EQ(Load(Edge("AlphaRight")), 0);
  EXPECT_TRUE(m_area->IsAlphaModelMissing());
  EXPECT_NE(m_area->GetAlphaModel(3), nullptr);
  EXPECT_EQ(m_area->GetAlphaModel(0), nullptr);
  EXPECT_EQ(LogCount("All alpha model is NULL."), 0);
  // An edge named in another case is not found.
  ASSERT_EQ(Load("<Model Name=\"alpharight\" FileName=\"" + m_meshes + "\" ModelName=\"Edge\"/>"), 0);
  EXPECT_EQ(m_area->GetAlphaModel(3), nullptr);
  EXPECT_EQ(LogCount("All alpha model is NULL."), 1);
  // No spline: E_FAIL with its line, and an area that still draws and updates.
  EXPECT_EQ(Load(Edge("AlphaTop"), nullptr), E_FAIL);
  EXPECT_EQ(LogCount("Spline load."), 1);
  EXPECT_EQ(m_area->Render(), 0);
  EXPECT_EQ(m_area->Update(0.1f, nullptr), 0);
  m_area->SetScrollX(1.0f);
  // A spline of too few points: logged, the rectangles stay empty.
  ASSERT_EQ(Load("", "NoSuchModel"), 0);
  EXPECT_EQ(LogCount("GUIScrolleble initialization, Spline load."), 1);
  EXPECT_FLOAT_EQ(m_area->GetClientWidth(), 0.0f);
}

TEST_F(GUIScrollableAreaTest, ChildrenUpdateOnlyWithTheCursorInTheView) {
  ASSERT_EQ(Load(Edge("AlphaTop")), 0);
  zelgame::CMouseCursor cursor;
  m_area->SetEnable(1);
  const struct {
    float x, z;
    bool inside;
  } points[] = {{0, 0, true}, {100, -50, true}, {-100, 50, true}, {101, 0, false}, {0, 51, false}};
  int checked = 0;
  for (const auto& p : points) {
    cursor.SetPosition3D(zelmath::Vec3<float>(p.x, 0, p.z), 2);
    const zelmath::Vec3<float> at = cursor.GetPosition3D(2);
    // The cursor lands on whole pixels: only the points away from the border are exact.
    if (std::fabs(at.x - p.x) > 1 || std::fabs(at.z - p.z) > 1) continue;
    const bool inside = at.x >= -100 && at.x <= 100 && at.z >= -50 && at.z <= 50;
    m_area->GetChild(L"A")->SetActiv(7);
    m_area->Update(0.1f, &cursor);
    // The GUI update clears each child's active flag; outside the view it keeps what it had.
    EXPECT_EQ(m_area->GetChild(L"A")->GetActive() == 7, !inside) << p.x << ", " << p.z;
    ++checked;
  }
  EXPECT_GE(checked, 4);
}

}  // namespace
