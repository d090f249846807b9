// The form hint on the recording device: the nine parts scaled and moved around the hint's
// rectangle, the draw order, and frames with parts missing.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIDefaults.h"
#include "gui/GUIFormHint.h"
#include "platform/d3d9/D3D9Testing.h"
#include "scene/SceneModelFixture.h"
#include "scene/StaticObject3D.h"
#include "support/QuadModel.h"

namespace {

using zelgame::CGUIFormHint;

// The fixture's frame around a centre 100 by 60 on the origin: 10-unit corners, edges as long
// as the centre's sides, each part at its place.
class GUIFormHintTest : public scene_test::CSceneModelTest {
 protected:
  void SetUp() override {
    CSceneModelTest::SetUp();
    zelmodelfile::SModelFile file;
    struct {
      const char* name;
      float x, z, w, h;
    } parts[] = {{"N_TL", -55, 35, 10, 10}, {"N_TC", 0, 35, 100, 10}, {"N_TR", 55, 35, 10, 10},
                 {"N_CL", -55, 0, 10, 60},  {"N_CC", 0, 0, 100, 60},   {"N_CR", 55, 0, 10, 60},
                 {"N_BL", -55, -35, 10, 10}, {"N_BC", 0, -35, 100, 10}, {"N_BR", 55, -35, 10, 10}};
    for (const auto& p : parts)
      file.models.push_back(
          moru_test::WorldQuadModel(p.name, "", p.x - p.w / 2, p.z + p.h / 2, p.x + p.w / 2, p.z - p.h / 2));
    m_models = WriteModel("hint.zelm", file);
  }
  void TearDown() override {
    m_hint.reset();
    if (m_render) {
      m_render->Set2DOrthoInfo(1366.0f, 900.0f);
      zelgame::CalculateInterfaceKoef();
    }
    CSceneModelTest::TearDown();
  }
  HRESULT Load(const std::string& attributes) {
    const std::string models(m_models.begin(), m_models.end());
    const std::string xml = "<FormHint><BaseProperty Default_FileName_Model=\"" + models +
                            "\"/><Property><Ramka " + attributes + "/></Property></FormHint>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_hint = std::make_unique<CGUIFormHint>();
    return m_hint->Load(doc.RootElement(), 0x10001u);
  }
  static std::string All() {
    return "N_TL=\"N_TL\" N_TC=\"N_TC\" N_TR=\"N_TR\" N_CL=\"N_CL\" N_CC=\"N_CC\" N_CR=\"N_CR\" N_BL=\"N_BL\" "
           "N_BC=\"N_BC\" N_BR=\"N_BR\"";
  }
  zelgame::CStaticObject3D* Part(int i) const { return m_hint->GetPart(i); }
  std::vector<std::string> Calls(const std::string& prefix) const {
    std::vector<std::string> out;
    if (const std::vector<std::string>* calls = zeld3d9::RecordedCalls(m_render->GetDevice()))
      for (const std::string& c : *calls)
        if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
  void ClearCalls() { zeld3d9::ClearRecordedCalls(m_render->GetDevice()); }

  std::wstring m_models;
  std::unique_ptr<CGUIFormHint> m_hint;
};

TEST_F(GUIFormHintTest, PartsScaleAndMoveAroundTheRectangle) {
  ASSERT_EQ(Load(All()), 0) << Log();
  EXPECT_FLOAT_EQ(m_hint->GetCentreRect().width, 100.0f);
  const struct {
    const char* what;
    float w, h;
    float sx, sz;    // the top edge's X scale, the left edge's Z scale
    float dx, dz;    // the right column's X offset, the top row's Z offset, before the move
  } cases[] = {
      {"2 wider than the centre: 1.04, the columns 1 apart", 102, 60, 1.04f, 1.0f, 1, 0},
      {"as wide as the centre: scale 1, columns 1 out", 100, 60, 1.0f, 1.0f, 0, 0},
      {"narrower by 2: nothing moves", 98, 58, 1.0f, 1.0f, 0, 0},
      {"wider and taller", 300, 120, 302.0f / 100, 122.0f / 60, 100, 30},
  };
  for (const auto& c : cases) {
    m_hint->SetRect(zelmath::Rect2<float>(0, 0, c.w, c.h));
    m_hint->SetPosition3D(zelmath::Vec3<float>(0, 0, 0));
    m_hint->Visible(true);
    EXPECT_NEAR(Part(CGUIFormHint::TC)->GetScale().x, c.sx, 1e-5) << c.what;
    EXPECT_NEAR(Part(CGUIFormHint::CC)->GetScale().x, c.sx, 1e-5) << c.what;
    EXPECT_NEAR(Part(CGUIFormHint::CL)->GetScale().z, c.sz, 1e-5) << c.what;
    EXPECT_FLOAT_EQ(Part(CGUIFormHint::TL)->GetScale().x, 1.0f) << c.what;
    // Each part ends at (offset + w / 2, 0, offset - h / 2): the hint's top-left corner at the
    // position.
    const zelmath::Vec3<float> right = Part(CGUIFormHint::CR)->GetPosition3D();
    const zelmath::Vec3<float> left = Part(CGUIFormHint::CL)->GetPosition3D();
    const zelmath::Vec3<float> top = Part(CGUIFormHint::TC)->GetPosition3D();
    EXPECT_NEAR(right.x - c.w / 2, c.dx, 1e-4) << c.what;
    EXPECT_NEAR(left.x - c.w / 2, -c.dx, 1e-4) << c.what;
    EXPECT_NEAR(top.z + c.h / 2, c.dz, 1e-4) << c.what;
  }
  // The same world layout at interface scale 1.5: the sizes are world units.
  const zelmath::Vec3<float> before = Part(CGUIFormHint::BR)->GetPosition3D();
  m_render->Set2DOrthoInfo(1366.0f / 1.5f, 900.0f / 1.5f);
  zelgame::CalculateInterfaceKoef();
  ASSERT_EQ(Load(All()), 0);
  EXPECT_FLOAT_EQ(m_hint->GetCentreRect().width, 100.0f);
  m_hint->SetRect(zelmath::Rect2<float>(0, 0, 300, 120));
  m_hint->Visible(true);
  EXPECT_EQ(Part(CGUIFormHint::BR)->GetPosition3D(), before);
}

TEST_F(GUIFormHintTest, DrawsCentreFirstCornersLastAndNothingWhileHidden) {
  ASSERT_EQ(Load(All()), 0);
  m_hint->SetRect(zelmath::Rect2<float>(0, 0, 200, 80));
  ClearCalls();
  m_hint->Visible(false);
  EXPECT_EQ(m_hint->Render(), 0);
  EXPECT_TRUE(Calls("DrawPrimitive").empty());
  m_hint->Visible(true);
  // Drawn in the order centre, side edges, top and bottom edges, corners.
  ClearCalls();
  EXPECT_EQ(m_hint->Render(), 0);
  EXPECT_EQ(Calls("DrawPrimitive").size(), 9u);
  // The scales in each draw's world matrix tell the parts apart: the centre both, the side edges
  // Z, the top and bottom edges X, the corners none.
  const std::vector<std::string> worlds = Calls("SetTransform(256");
  ASSERT_EQ(worlds.size(), 9u);
  const char* kinds[9] = {"XZ", "Z", "Z", "X", "X", "", "", "", ""};
  for (size_t i = 0; i < 9; ++i) {
    float m[16];
    ASSERT_EQ(std::sscanf(worlds[i].c_str(), "SetTransform(256, [%f %f %f %f | %f %f %f %f | %f %f %f %f | %f %f %f %f",
                          &m[0], &m[1], &m[2], &m[3], &m[4], &m[5], &m[6], &m[7], &m[8], &m[9], &m[10], &m[11],
                          &m[12], &m[13], &m[14], &m[15]),
              16);
    std::string kind;
    if (m[0] != 1.0f) kind += "X";
    if (m[10] != 1.0f) kind += "Z";
    EXPECT_EQ(kind, kinds[i]) << i << ": " << worlds[i];
  }
  // A frame without its corners lays out and draws the rest.
  ASSERT_EQ(Load("N_TC=\"N_TC\" N_CL=\"N_CL\" N_CC=\"N_CC\" N_CR=\"N_CR\" N_BC=\"N_BC\""), 0) << Log();
  m_hint->SetRect(zelmath::Rect2<float>(0, 0, 200, 80));
  m_hint->Visible(true);
  ClearCalls();
  EXPECT_EQ(m_hint->Render(), 0);
  EXPECT_EQ(Calls("DrawPrimitive").size(), 5u);
}

TEST_F(GUIFormHintTest, WithoutItsCentreTheFrameSaysSoAndOnlyStoresTheFlag) {
  const int before = LogCount("N_CC");
  ASSERT_EQ(Load("N_TL=\"N_TL\" N_TC=\"N_TC\""), 0);
  EXPECT_EQ(LogCount("N_CC"), before + 1) << Log();
  m_hint->SetRect(zelmath::Rect2<float>(0, 0, 200, 80));
  const zelmath::Vec3<float> at = Part(CGUIFormHint::TL)->GetPosition3D();
  m_hint->Visible(true);
  EXPECT_TRUE(m_hint->IsShown());
  EXPECT_EQ(Part(CGUIFormHint::TL)->GetPosition3D(), at);
  EXPECT_EQ(m_hint->Render(), 0);
  // No "Ramka": the load fails with its line; no "Property": nothing to lay out, success.
  EXPECT_EQ(LogCount("No find teg <Ramka>"), 0);
  const std::string models(m_models.begin(), m_models.end());
  zelxml::TiXmlDocument doc;
  doc.Parse(("<FormHint><BaseProperty Default_FileName_Model=\"" + models + "\"/><Property/></FormHint>").c_str());
  CGUIFormHint bare;
  EXPECT_EQ(bare.Load(doc.RootElement(), 0x10001u), E_FAIL);
  EXPECT_EQ(LogCount("No find teg <Ramka>"), 1);
}

}  // namespace
