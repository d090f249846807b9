// The tree view with the real pointer and keys through the os layer's pump: clicks select, open
// and close rows, collapsing moves a child's selection, the arrow keys walk the shown rows, the
// content height follows the rows and a shrinking content scrolls back; a parent row's inner
// view shows its expand or collapse button and the buttons open and shut it, and an attached
// data view is placed, updated and drawn on its row. Rows are 20 high.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "ModelFileWriter.h"
#include "core/ScriptFunctions.h"
#include "core/xml/XmlDocument.h"
#include "gui/GUIButton.h"
#include "gui/MouseCursor.h"
#include "platform/os/InputOs.h"
#include "render/RenderSystemWinPC.h"
#include "widgets/GUIPropertyViewer.h"
#include "widgets/GUITreeView.h"
#include "widgets/TreeViewNode.h"
#include "engine-window/RenderWindowFixture.h"

namespace {

using zelgame::TreeViewNode;
typedef zelgame::CGUIBaseObject::Vec3 Vec3;

constexpr double kFrame = 1.0 / 60.0;

// The view from (-150, 100) to (150, 40): three rows show. Rows start at (-140, 90), 20 high;
// level 2 is indented by 20, level 3 by 40. Each row picks over 200 by 20 from its place.
class TreeViewWindowTest : public moru_test::CRenderWindowTest {
 protected:
  void SetUp() override {
    CRenderWindowTest::SetUp();
    if (HasFatalFailure()) return;
    zelmodelfile::SModelFile points;
    points.kind = zelmodelfile::MODEL_KIND_POINTS;
    zelmodelfile::SModel area, offsets;
    area.name = "Area";
    area.points = {{-150, 0, 100}, {150, 0, 40}, {150, 0, 40}};
    offsets.name = "Offsets";
    offsets.points = {{-140, 0, 90}, {-140, 0, 70}, {-120, 0, 50}, {-100, 0, 30}};
    points.models = {area, offsets};
    zelmodelfile::SModelFile picks;
    picks.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
    picks.models.push_back(PickModel("Row_T", 0, 0, 0, 0));
    zelmodelfile::SModel& row = picks.models.back();
    row.points = {{0, 0, 10}, {200, 0, 10}, {200, 0, -10}, {0, 0, -10}};
    // Parent rows with buttons pick from 40 on, so that the button before it is apart.
    picks.models.push_back(PickModel("Parent_T", 0, 0, 0, 0));
    picks.models.back().points = {{40, 0, 10}, {200, 0, 10}, {200, 0, -10}, {40, 0, -10}};
    std::string error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(points, *m_data / "tree.zelp", error)) << error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(picks, *m_data / "tree.ZELT", error)) << error;
  }
  void TearDown() override {
    m_view.reset();
    CRenderWindowTest::TearDown();
  }
  // `styles` Style elements of rows named "Row"; the offsets spline unless left out; the parent
  // rows' style as given.
  void Load(int styles = 3, bool offsets = true, const std::string& parentStyle = "<ParentStyle LoadName=\"Row\"/>") {
    std::string xml =
        "<TreeView><BaseProperty Default_FileName_Trigger=\"tree.ZELT\"/>"
        "<Spline Name=\"PosSizeSpline\" FileName=\"tree.zelp\" ModelName=\"Area\"/>";
    if (offsets) xml += "<Spline Name=\"OffsetsSpline\" FileName=\"tree.zelp\" ModelName=\"Offsets\"/>";
    xml += "<NodeStyles>";
    for (int i = 0; i < styles; ++i)
      xml += "<Style Level=\"" + std::to_string(i + 1) +
             "\"><ChildStyle LoadName=\"Row\"/>" + parentStyle + "</Style>";
    xml += "</NodeStyles></TreeView>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_view = std::make_unique<zelgame::CGUITreeView>();
    const HRESULT loaded = m_view->Load(doc.RootElement(), 0x10001u);
    EXPECT_EQ(loaded, offsets ? 0 : E_FAIL);
    // A: A1 (A1a), A2 (A2a); B; C.
    TreeViewNode* root = m_view->GetRootNode();
    ASSERT_NE(root, nullptr);
    m_nodes["A"] = root->AddChild();
    m_nodes["B"] = root->AddChild();
    m_nodes["C"] = root->AddChild();
    m_nodes["A1"] = m_nodes["A"]->AddChild();
    m_nodes["A2"] = m_nodes["A"]->AddChild();
    m_nodes["A1a"] = m_nodes["A1"]->AddChild();
    m_nodes["A2a"] = m_nodes["A2"]->AddChild();
    Away();
  }
  void Step() {
    Frame(kFrame);
    m_cursor.UpdatePosition();
    m_view->Update(float(kFrame), &m_cursor);
  }
  // The pointer at the world point (x, z), pressed and released there when asked.
  void Point(float x, float z, bool click = false) {
    const int px = int(std::lround(x + 160)), py = int(std::lround(120 - z));
    MoveMouse(px, py);
    Step();
    if (!click) return;
    zelos::InjectMouseButton(0, true, px, py, 1);
    Step();
    zelos::InjectMouseButton(0, false, px, py, 1);
    Step();
    // Long enough apart that the next press is no double click.
    for (int i = 0; i < 40; ++i) Step();
  }
  // The pointer outside the view: the rows keep the activity the keys give them.
  void Away() { Point(155, 70); }
  void Key(int key) {
    zelos::InjectKey(key, true);
    Step();
    zelos::InjectKey(key, false);
    Step();
  }
  std::string Name(const TreeViewNode* node) const {
    if (!node) return "none";
    if (node == m_view->GetRootNode()) return "root";
    for (const auto& entry : m_nodes)
      if (entry.second == node) return entry.first;
    return "?";
  }
  float ContentHeight() const { return m_view->GetContentRect().height; }

  std::unique_ptr<zelgame::CGUITreeView> m_view;
  std::map<std::string, TreeViewNode*> m_nodes;
  zelgame::CMouseCursor m_cursor;
};

TEST_F(TreeViewWindowTest, ClicksSelectOpenAndCloseAndTheContentFollows) {
  Load();
  EXPECT_FLOAT_EQ(m_view->GetRowHeight(), 20.0f);
  EXPECT_FLOAT_EQ(ContentHeight(), 60.0f);
  TreeViewNode* a = m_nodes["A"];
  const struct {
    const char* what;
    const char* selected;
    bool expanded;
    float content;
  } clicks[] = {
      {"a click selects the row", "A", false, 60.0f},
      {"a second click opens it", "A", true, 100.0f},
      {"a third closes it", "A", false, 60.0f},
  };
  for (const auto& c : clicks) {
    Point(-100, 90, true);
    EXPECT_EQ(Name(m_view->GetSelectedNode()), c.selected) << c.what;
    EXPECT_EQ(a->GetExpanded(), c.expanded) << c.what;
    EXPECT_FLOAT_EQ(ContentHeight(), c.content) << c.what;
  }
  // The pointer over a row makes it active; off the rows, no row is.
  Point(-100, 70);
  EXPECT_EQ(Name(m_view->GetActiveNode()), "B");
  Point(100, 70);
  EXPECT_EQ(Name(m_view->GetActiveNode()), "none");

  // Opened, B moves down two rows: a click at its old place hits A2.
  Point(-100, 90, true);
  ASSERT_TRUE(a->GetExpanded());
  EXPECT_FLOAT_EQ(m_nodes["B"]->GetWorldPosition().z, 30.0f);
  EXPECT_FLOAT_EQ(m_nodes["A2"]->GetWorldPosition().z, 50.0f);
  EXPECT_FLOAT_EQ(m_nodes["A2"]->GetWorldPosition().x, -140.0f);
  Point(-100, 50, true);
  EXPECT_EQ(Name(m_view->GetSelectedNode()), "A2");

  // Collapsing A moves its child's selection to A.
  Away();
  m_view->SetActivNode(a);
  Key(VK_LEFT);
  EXPECT_FALSE(a->GetExpanded());
  EXPECT_EQ(Name(m_view->GetSelectedNode()), "A");
  EXPECT_FALSE(m_nodes["A2"]->GetSelected());
  // A grandchild's selection stays where it is.
  m_view->SetSelectedNode(m_nodes["A1a"]);
  EXPECT_TRUE(a->GetExpanded()) << "selecting a row opens its ancestors";
  a->Collapse();
  EXPECT_EQ(Name(m_view->GetSelectedNode()), "A1a");
  EXPECT_TRUE(m_nodes["A1a"]->GetSelected());
  EXPECT_FALSE(a->GetSelected());
}

TEST_F(TreeViewWindowTest, ArrowKeysWalkTheShownRows) {
  Load();
  m_view->SetActivNode(m_nodes["A"]);
  m_nodes["A"]->Collapse();
  const struct {
    int key;
    const char* active;
    const char* what;
  } steps[] = {
      {VK_UP, "A", "Up on the first row stays"},
      {VK_LEFT, "root", "Left on a collapsed top-level row activates the root"},
      {VK_LEFT, "root", "a second Left does nothing"},
      {VK_DOWN, "A", "Down from the root goes to the first row"},
      {VK_RIGHT, "A", "Right opens a collapsed row"},
      {VK_RIGHT, "A1", "Right on an open row goes to its first child"},
      {VK_DOWN, "A2", "Down skips A1's hidden child"},
      {VK_DOWN, "B", "Down leaves the open row"},
      {VK_UP, "A2", "Up below an open sibling goes to its last shown row"},
      {VK_RETURN, "A2", "Return selects the active row"},
      {VK_LEFT, "A", "Left on a collapsed child goes to its parent"},
  };
  for (const auto& s : steps) {
    Key(s.key);
    EXPECT_EQ(Name(m_view->GetActiveNode()), s.active) << s.what;
  }
  EXPECT_EQ(Name(m_view->GetSelectedNode()), "A2");
  EXPECT_FLOAT_EQ(ContentHeight(), 100.0f);
}

TEST_F(TreeViewWindowTest, AShrinkingContentScrollsBackToTheTop) {
  Load();
  m_nodes["A"]->Expand();
  Step();
  ASSERT_FLOAT_EQ(ContentHeight(), 100.0f);
  m_view->SetScrollZ(1.0f);
  Step();
  EXPECT_FLOAT_EQ(m_view->GetScrollZ(), 1.0f);
  EXPECT_FLOAT_EQ(m_nodes["A"]->GetWorldPosition().z, 130.0f);
  m_nodes["A"]->Collapse();
  Step();
  EXPECT_FLOAT_EQ(ContentHeight(), 60.0f);
  EXPECT_FLOAT_EQ(m_view->GetScrollZ(), 0.0f);
  EXPECT_FLOAT_EQ(m_nodes["A"]->GetWorldPosition().z, 90.0f);
}

// A control that counts its draws and remembers where it was drawn.
class CCountingControl : public zelgame::CGUIBaseObject {
 public:
  CCountingControl() : zelgame::CGUIBaseObject(nullptr) {}
  HRESULT Render() override {
    ++renders;
    drawnAt = GetPosition3D();
    return 0;
  }
  int renders = 0;
  Vec3 drawnAt{0.0f, 0.0f, 0.0f};
};

TEST_F(TreeViewWindowTest, RowViewsShowTheButtonsAndTheAttachedData) {
  // Each parent row's buttons: 20 wide from the row's indented place, before its pick area.
  const std::string button = "<BaseProperty><TriggerMouse><Rect left=\"0\" top=\"10\" right=\"20\" bottom=\"-10\"/>"
                             "</TriggerMouse></BaseProperty>";
  Load(3, true,
       "<ParentStyle LoadName=\"Parent\"><Button Name=\"ExpandBtn\">" + button + "</Button><Button Name=\"CollapseBtn\">" +
           button + "</Button></ParentStyle>");
  TreeViewNode* a = m_nodes["A"];
  TreeViewNode* a1 = m_nodes["A1"];
  // The application's view of row B's data: the value becomes the control's alpha.
  float alpha = 0.25f;
  // The control is the application's; the data view, given to the row, is the row's.
  auto owned = std::make_unique<CCountingControl>();
  CCountingControl* control = owned.get();
  auto* data = new zelgame::CGUIPropertyViewerVoid(&alpha);
  data->AddView(&alpha, zelgame::View::ViewType(9), control, true, false, true);
  m_nodes["B"]->SetDataView(data);
  EXPECT_EQ(m_nodes["B"]->GetViewData(), &alpha);
  EXPECT_EQ(a->GetViewData(), nullptr);
  // Rows update while the pointer is inside the view: here it is off every row.
  Point(100, 50);

  // A parent row's inner view: bound to the row, the expand button shown while it is shut.
  ASSERT_NE(a->GetInnerView(), nullptr);
  EXPECT_EQ(a->GetInnerView()->GetOriginalData(), a);
  EXPECT_EQ(a->GetInnerView()->GetViewCount(), 2);
  EXPECT_EQ(m_nodes["B"]->GetInnerView(), nullptr) << "a leaf has no buttons";
  ASSERT_NE(a->GetShownButton(), nullptr);
  const zelgame::CGUIButton* expand = a->GetShownButton();
  EXPECT_EQ(expand->GetVisible(), 1);

  // The data view is placed and updated at its row, and drawn there.
  EXPECT_EQ(control->GetPosition3D(), m_nodes["B"]->GetWorldPosition());
  EXPECT_FLOAT_EQ(control->GetAlpha(), 0.25f);
  alpha = 0.75f;
  ASSERT_EQ(m_view->Render(), 0);
  EXPECT_EQ(control->renders, 1);
  EXPECT_EQ(control->drawnAt, Vec3(-140.0f, 0.0f, 70.0f));
  EXPECT_FLOAT_EQ(control->GetAlpha(), 0.75f) << "the value is read again for the draw";

  // The buttons switch the row, without selecting it.
  const struct {
    const char* what;
    bool expanded;
    float content;
  } clicks[] = {{"the expand button opens the row", true, 100.0f}, {"the collapse button shuts it", false, 60.0f}};
  for (const auto& k : clicks) {
    Point(-130, 90, true);
    EXPECT_EQ(a->GetExpanded(), k.expanded) << k.what;
    EXPECT_FLOAT_EQ(ContentHeight(), k.content) << k.what;
    EXPECT_EQ(m_view->GetSelectedNode(), nullptr) << k.what;
    // Only the button for the new state shows.
    ASSERT_NE(a->GetShownButton(), nullptr);
    EXPECT_EQ(a->GetShownButton()->GetVisible(), 1) << k.what;
    EXPECT_EQ(expand->GetVisible(), k.expanded ? 0 : 1) << k.what;
  }
  // Opened, B's data view moves down with its row; the level 2 row's button stands indented.
  a->Expand();
  Point(100, 50);
  EXPECT_EQ(control->GetPosition3D(), Vec3(-140.0f, 0.0f, 30.0f));
  ASSERT_EQ(m_view->Render(), 0);
  ASSERT_NE(a1->GetShownButton(), nullptr);
  EXPECT_EQ(a1->GetShownButton()->GetPosition3D(), Vec3(-120.0f, 0.0f, 70.0f));
  // A command from anything but a row's inner view does nothing.
  zelgame::CGlobalScriptSystemGetInstance()->ExecuteCommand(L"GUITreeViewCollapseBtnClick", control);
  EXPECT_TRUE(a->GetExpanded());
  m_view.reset();  // the rows and their views before the control they show
}

TEST_F(TreeViewWindowTest, RowsWithoutAStyleTakeNoClick) {
  const struct {
    const char* what;
    int styles;
    bool offsets;
  } cases[] = {{"no offsets spline", 3, false}, {"a row deeper than the styles", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_nodes.clear();
    Load(c.styles, c.offsets);
    Point(-100, 90, true);
    EXPECT_EQ(m_view->GetSelectedNode(), nullptr);
    EXPECT_EQ(m_nodes["A"]->GetStyle(), nullptr);
    EXPECT_EQ(m_view->Render(), 0);
  }
}

}  // namespace
