// The message box's layout on the recording device: the frame tiled to whole steps around its
// content, the placements, the button row and the check box, the vertices written for the nine
// parts (read back from the frame's buffer) with their tiled texture coordinates and the
// overlaps at an interface scale above 1; then the result word and the bad descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIButton.h"
#include "gui/GUICheckBox.h"
#include "gui/GUIDefaults.h"
#include "gui/GUIMessageBox.h"
#include "scene/SceneModelFixture.h"
#include "support/QuadModel.h"
#include "support/TgaWriter.h"

namespace {

using zelgame::CGUIMessageBox;
typedef zelmath::Rect2<float> Rect;

// The fixture's frame: 10-unit corners, 30 by 10 edge tiles across, 10 by 30 down, a centre
// 100 wide and 60 high.
class GUIMessageBoxTest : public scene_test::CSceneModelTest {
 protected:
  void SetUp() override {
    CSceneModelTest::SetUp();
    zelmodelfile::SModelFile file;
    struct {
      const char* name;
      float w, h;
    } parts[] = {{"N_TL", 10, 10}, {"N_TC", 30, 10}, {"N_TR", 10, 10}, {"N_CL", 10, 30}, {"N_CC", 100, 60},
                 {"N_CR", 10, 30}, {"N_BL", 10, 10}, {"N_BC", 30, 10}, {"N_BR", 10, 10}};
    // Textured, so that the parts carry texture coordinates.
    ASSERT_TRUE(moru_test::WriteTgaFile(m_data->Path() + "/part.tga", 4, 4,
                                        [](int, int) { return 0xFF8080C0u; }));
    for (const auto& p : parts)
      file.models.push_back(moru_test::WorldQuadModel(p.name, "part.tga", -p.w / 2, p.h / 2, p.w / 2, -p.h / 2));
    m_models = WriteModel("frame.zelm", file);
  }
  void TearDown() override {
    m_box.reset();
    SetScale(1.0f);
    CSceneModelTest::TearDown();
  }
  void SetScale(float kw) {
    if (!m_render) return;
    m_render->Set2DOrthoInfo(1366.0f / kw, 900.0f / kw);
    zelgame::CalculateInterfaceKoef();
  }
  static std::string Button(const char* name, float width, const char* extra = "") {
    const std::string w = std::to_string(width / 2);
    return std::string("<Button Name=\"") + name + "\" " + extra + "><BaseProperty><TriggerMouse><Rect left=\"-" + w +
           "\" top=\"10\" right=\"" + w + "\" bottom=\"-10\"/></TriggerMouse></BaseProperty></Button>";
  }
  // A box of the fixture's frame with the given "Tit" and "Interval" attributes and elements.
  HRESULT Load(const std::string& tit, const std::string& interval, const std::string& elements,
               bool frame = true) {
    const std::string models(m_models.begin(), m_models.end());
    std::string property = "<Property>";
    if (frame)
      property += "<Ramka N_TL=\"N_TL\" N_TC=\"N_TC\" N_TR=\"N_TR\" N_CL=\"N_CL\" N_CC=\"N_CC\" N_CR=\"N_CR\" "
                  "N_BL=\"N_BL\" N_BC=\"N_BC\" N_BR=\"N_BR\"/>";
    property += "<Tit " + tit + "/><Interval " + interval + "/>" + elements + "</Property>";
    const std::string xml =
        "<MessageBox><BaseProperty Default_FileName_Model=\"" + models + "\"/>" + property + "</MessageBox>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_box = std::make_unique<CGUIMessageBox>();
    return m_box->Load(doc.RootElement(), 0x10001u);
  }
  // Vertex v of part p: x, y, z, u, v.
  const float* Vertex(int part, int v) const {
    return m_box->GetVertices() + (part * CGUIMessageBox::kVerticesPerPart + v) * CGUIMessageBox::kFloatsPerVertex;
  }
  float ButtonX(const wchar_t* name) const {
    return dynamic_cast<zelgame::CGUIButton*>(m_box->GetChild(name))->GetPosition3D().x;
  }

  std::wstring m_models;
  std::unique_ptr<CGUIMessageBox> m_box;
};

TEST_F(GUIMessageBoxTest, TheFrameGrowsInWholeTilesAroundItsContent) {
  const struct {
    const char* what;
    float content;  // one row button this wide, no margins
    float frameWidth;
    int tiles;
  } cases[] = {
      {"content 130 takes 5 tiles of 30", 130, 150, 5},
      {"content 80 takes 3 tiles", 80, 90, 3},
      {"content 90 is exactly 3 tiles", 90, 90, 3},
      {"a narrow content keeps the centre's 90", 20, 90, 3},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(Load("N_TC=\"30\" N_CL=\"30\" N_CC=\"30\"", "", Button("A", c.content)), 0) << c.what << Log();
    // The centre model is 100 wide: tiled by 30 it counts as 90, 60 high as 60.
    EXPECT_FLOAT_EQ(m_box->GetCentreWidth(), 90.0f) << c.what;
    EXPECT_FLOAT_EQ(m_box->GetCentreHeight(), 60.0f) << c.what;
    m_box->SetButtonProperty(L"A", L"", L"");
    ASSERT_EQ(m_box->VisibleBox(1, 4), 1);
    EXPECT_FLOAT_EQ(m_box->GetFrameRect().width, c.frameWidth) << c.what;
    EXPECT_EQ(m_box->GetTilesAcross(), c.tiles) << c.what;
    EXPECT_EQ(m_box->GetTilesDown(), 2) << c.what;
    EXPECT_EQ(m_box->GetResult(), zelgame::MSGBOX_OPENED);
  }
  // Without "Property" the box loads and lays out a frame of the centre's size: nothing.
  const std::string models(m_models.begin(), m_models.end());
  zelxml::TiXmlDocument doc;
  doc.Parse(("<MessageBox><BaseProperty Default_FileName_Model=\"" + models + "\"/></MessageBox>").c_str());
  CGUIMessageBox bare;
  ASSERT_EQ(bare.Load(doc.RootElement(), 0x10001u), 0);
  bare.VisibleBox(1, 4);
  EXPECT_FLOAT_EQ(bare.GetFrameRect().width, 0.0f);
  EXPECT_FLOAT_EQ(bare.GetFrameRect().height, 0.0f);
}

TEST_F(GUIMessageBoxTest, PlacementsRowAndCheckBoxLieInsideTheFrame) {
  const std::string check =
      "<CheckBox Name=\"C\"><BaseProperty><TriggerMouse><Rect left=\"-10\" top=\"10\" right=\"10\" "
      "bottom=\"-10\"/></TriggerMouse></BaseProperty></CheckBox>";
  ASSERT_EQ(Load("", "ButtonX=\"5\" ButtonCenter=\"20\" ButtonBottom=\"8\" CheckX=\"7\" CheckBottom=\"4\"",
                 Button("A", 60) + Button("B", 60) + Button("C3", 60) + check),
            0)
      << Log();
  // Placements: (1, 4) centred on the origin, (2, 8) left of and above it.
  m_box->SetButtonProperty(L"A", L"", L"");
  m_box->VisibleBox(1, 4);
  Rect f = m_box->GetFrameRect();
  EXPECT_FLOAT_EQ(f.left, -f.right);
  EXPECT_FLOAT_EQ(f.top, -f.bottom);
  m_box->VisibleBox(2, 8);
  f = m_box->GetFrameRect();
  EXPECT_FLOAT_EQ(f.right, -10.0f);  // the frame's right corner column ends at the origin
  EXPECT_FLOAT_EQ(f.bottom, 10.0f);
  m_box->VisibleBox(0, 0);
  f = m_box->GetFrameRect();
  EXPECT_FLOAT_EQ(f.left, 10.0f);
  EXPECT_FLOAT_EQ(f.top, -10.0f);

  // Rows of one, two and three buttons: centred on the frame, ButtonCenter apart, inside it.
  const struct {
    const wchar_t *a, *b, *c;
    float centres[3];
  } rows[] = {
      {L"A", L"", L"", {0, 0, 0}},
      {L"A", L"B", L"", {40, -40, 0}},
      {L"A", L"B", L"C3", {80, 0, -80}},
  };
  const wchar_t* names[3] = {L"A", L"B", L"C3"};
  for (const auto& r : rows) {
    m_box->SetButtonProperty(r.a, r.b, r.c);
    m_box->VisibleBox(0, 0);
    f = m_box->GetFrameRect();
    const float cx = (f.left + f.right) / 2;
    for (int i = 0; i < 3; ++i) {
      auto* button = dynamic_cast<zelgame::CGUIButton*>(m_box->GetChild(names[i]));
      const bool shown = (i == 0) || (i == 1 && *r.b) || (i == 2 && *r.c);
      EXPECT_EQ(button->GetVisible(), shown ? 1 : 0);
      if (!shown) continue;
      EXPECT_FLOAT_EQ(ButtonX(names[i]) - cx, r.centres[i]) << i;
      EXPECT_GE(ButtonX(names[i]) - 30, f.left);
      EXPECT_LE(ButtonX(names[i]) + 30, f.right);
    }
  }
  // The check box: at cx - Wc / 2 + CheckX when asked for, hidden otherwise.
  zelgame::CGUICheckBox* box = m_box->GetCheckBox();
  ASSERT_NE(box, nullptr);
  m_box->SetCheckProperty(1, L"Again");
  m_box->SetButtonProperty(L"A", L"", L"");
  m_box->VisibleBox(1, 4);
  EXPECT_EQ(box->GetVisible(), 1);
  // Content width 60 (the widest of the button and the check box's 20 + 7).
  EXPECT_FLOAT_EQ(box->GetPosition3D().x, -30.0f + 7.0f);
  m_box->SetCheckProperty(0, L"");
  EXPECT_EQ(box->GetVisible(), 0);
}

TEST_F(GUIMessageBoxTest, TheRowStepsByTheWidthOfTheButtonItLeaves) {
  ASSERT_EQ(Load("", "ButtonX=\"5\" ButtonCenter=\"20\"", Button("A", 60) + Button("B", 100)), 0) << Log();
  // Each next button's left edge lies ButtonCenter + the width of the one before it to the left
  // of that one's left edge: 20 + 60 after A, 20 + 100 after B.
  const struct {
    const wchar_t *first, *second;
    float firstHalf, secondHalf, step;
  } rows[] = {{L"A", L"B", 30, 50, 80}, {L"B", L"A", 50, 30, 120}};
  for (const auto& r : rows) {
    m_box->SetButtonProperty(r.first, r.second, L"");
    m_box->VisibleBox(1, 4);
    const float firstLeft = ButtonX(r.first) - r.firstHalf, secondLeft = ButtonX(r.second) - r.secondHalf;
    EXPECT_FLOAT_EQ(firstLeft - secondLeft, r.step) << r.first;
    // The row's span is centred on the frame.
    const Rect f = m_box->GetFrameRect();
    EXPECT_FLOAT_EQ(std::min(firstLeft, secondLeft) + std::max(ButtonX(r.first) + r.firstHalf, ButtonX(r.second) + r.secondHalf),
                    f.left + f.right) << r.first;
  }
}

TEST_F(GUIMessageBoxTest, FixedButtonsScaleWithTheFrameAndTwoOfANameUseTheLater) {
  ASSERT_EQ(Load("", "",
                 "<Button Name=\"X\" Transform=\"1\"><BaseProperty><Transform><Position x=\"20\" y=\"0\" z=\"10\"/>"
                 "</Transform></BaseProperty></Button>" +
                     Button("D", 200) + Button("D", 40)),
            0)
      << Log();
  ASSERT_EQ(m_box->GetButtons().size(), 3u);
  EXPECT_EQ(m_box->GetButtons()[0].fixed, 1);
  // Two buttons of one name: the later answers for it; the frame is 100 wide (the centre).
  m_box->SetButtonProperty(L"X", L"D", L"");
  m_box->VisibleBox(1, 4);
  EXPECT_FLOAT_EQ(m_box->GetFrameRect().width, 100.0f);
  EXPECT_EQ(m_box->GetButtons()[1].button->GetVisible(), 0);
  EXPECT_EQ(m_box->GetButtons()[2].button->GetVisible(), 1);
  // The fixed one at x * sx + cx, cy - z * sy: the frame is the centre's size, so sx = sy = 1.
  const zelmath::Vec3<float> at = m_box->GetButtons()[0].button->GetPosition3D();
  EXPECT_FLOAT_EQ(at.x, 20.0f);
  EXPECT_FLOAT_EQ(at.z, -10.0f);
}

TEST_F(GUIMessageBoxTest, VerticesTileTheEdgesAndOverlapAboveScaleOne) {
  ASSERT_EQ(Load("N_TC=\"30\" N_CL=\"30\" N_CC=\"30\"", "", Button("A", 130)), 0) << Log();
  m_box->SetButtonProperty(L"A", L"", L"");
  for (float kw : {1.0f, 1.5f}) {
    SetScale(kw);
    m_box->VisibleBox(1, 4);
    const Rect f = m_box->GetFrameRect();
    ASSERT_FLOAT_EQ(f.width, 150.0f);
    const float p = kw > 1 ? 2.0f : 0.0f;
    // The top-left corner: its outer edges p beyond the corner's size, its inner edges at the
    // frame (moved 2 towards the centre above scale 1).
    const float* tl = Vertex(CGUIMessageBox::TL, 0);
    const float* br = Vertex(CGUIMessageBox::TL, 4);
    EXPECT_FLOAT_EQ(tl[0], -75.0f - 10.0f - p) << kw;
    EXPECT_FLOAT_EQ(tl[2], f.top + 10.0f + p) << kw;
    EXPECT_FLOAT_EQ(br[0], -75.0f + p) << kw;
    EXPECT_FLOAT_EQ(br[2], f.top - p) << kw;
    // The centre grows by 2 on every side above scale 1.
    EXPECT_FLOAT_EQ(Vertex(CGUIMessageBox::CC, 0)[0], -75.0f - p) << kw;
    EXPECT_FLOAT_EQ(Vertex(CGUIMessageBox::CC, 4)[0], 75.0f + p) << kw;
    // Tiled parts: u from 0 to the tiles across (5), v from 0 to the tiles down (2), then one
    // texel inwards; the corners keep their own coordinates, one texel inwards.
    const float texel = 1.0f / 10.0f;
    EXPECT_FLOAT_EQ(Vertex(CGUIMessageBox::TC, 0)[3], 0.0f + texel);
    EXPECT_FLOAT_EQ(Vertex(CGUIMessageBox::TC, 2)[3], 5.0f - texel);
    EXPECT_FLOAT_EQ(Vertex(CGUIMessageBox::CC, 0)[4], 0.0f + texel);
    EXPECT_FLOAT_EQ(Vertex(CGUIMessageBox::CC, 1)[4], 2.0f - texel);
    EXPECT_FLOAT_EQ(Vertex(CGUIMessageBox::TL, 0)[3], 0.0f + texel);
    EXPECT_FLOAT_EQ(Vertex(CGUIMessageBox::TL, 2)[3], 1.0f - texel);
    // The bottom-centre does not tile across without its own step.
    EXPECT_FLOAT_EQ(Vertex(CGUIMessageBox::BC, 2)[3], 1.0f - texel);
  }
}

TEST_F(GUIMessageBoxTest, ResultWordAndCheckWithoutAPointer) {
  ASSERT_EQ(Load("", "", Button("Ok", 60)), 0);
  // No button names: 1 for ever until closed.
  m_box->VisibleBox(1, 4);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(m_box->UpdateBox(0.1f, nullptr), 1u);
  EXPECT_EQ(m_box->SetCheck(1), 0);  // no check box
  m_box->CloseBox();
  EXPECT_EQ(m_box->UpdateBox(0.1f, nullptr), 0u);
  EXPECT_EQ(m_box->GetVisibleBox(), 0);
  EXPECT_TRUE(m_box->GetRectRender(2, 0).width == 0.0f);
}

TEST_F(GUIMessageBoxTest, BadDescriptionsSayWhatIsWrong) {
  const struct {
    const char* what;
    std::string elements;
    bool frame;
    HRESULT result;
    const char* line;
  } cases[] = {
      {"no Ramka", "", false, E_FAIL, "No find teg <Ramka>"},
      {"a failing title font", "<FontTitle Name=\"NoSuchFont\"/>", true, E_FAIL, "Init title font."},
      {"a failing text font goes on", "<FontText Name=\"NoSuchFont\"/>", true, 0, "Init text font."},
      {"a failing button is dropped", "<Button Name=\"B\"><Property><Font><Default Name=\"NoSuchFont\"/></Font></Property></Button>",
       true, 0, "Load Button MessageBox"},
  };
  for (const auto& c : cases) {
    const int before = LogCount(c.line);
    EXPECT_EQ(Load("", "", c.elements, c.frame), c.result) << c.what;
    EXPECT_EQ(LogCount(c.line), before + 1) << c.what << Log();
  }
  // Half the parts, one of four vertices: the frame lays out with what loaded.
  zelmodelfile::SModelFile file;
  file.models.push_back(moru_test::WorldQuadModel("N_CC", "part.tga", -50, 30, 50, -30));
  zelmodelfile::SModel four = moru_test::WorldQuadModel("N_TL", "part.tga", -5, 5, 5, -5);
  four.vertices.resize(4);
  four.subMeshes[0].triangleCount = 1;
  file.models.push_back(four);
  m_models = WriteModel("half.zelm", file);
  ASSERT_EQ(Load("", "", Button("A", 40)), 0) << Log();
  m_box->SetButtonProperty(L"A", L"", L"");
  m_box->VisibleBox(1, 4);
  EXPECT_FLOAT_EQ(m_box->GetFrameRect().width, 100.0f);
  EXPECT_FLOAT_EQ(Vertex(CGUIMessageBox::TL, 0)[3], 0.0f + 1.0f / 10.0f);
}

}  // namespace
