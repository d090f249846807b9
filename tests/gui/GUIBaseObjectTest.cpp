// The GUI base object: loading of the common description, the per-frame dispatch of event words
// with focus and notification, commands, sounds and events, alpha down the tree, and structural
// changes asked for from inside an Update walk.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ScriptFunctions.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIBaseObject.h"
#include "scene/SceneModelFixture.h"
#include "sound/Sound.h"

namespace {

using zelgame::CBaseObject;
using zelgame::CGUIBaseObject;
using zelgame::CMouseCursor;

// The running test's record. It is null outside a test, which turns Note into a no-op.
std::vector<std::string>* gCalls = nullptr;

// An element whose "keyboard" hands in a scripted event word and that records its handlers.
class CProbe : public CGUIBaseObject {
 public:
  explicit CProbe(const wchar_t* name, CGUIBaseObject* parent = nullptr) : CGUIBaseObject(parent) { SetName(name); }
  // The event bits for the coming Updates. They stay until changed, so a second Update sees the
  // same events again.
  uint32_t word = 0;
  void Note(const char* what) {
    if (gCalls) gCalls->push_back(std::string(GetNameNarrow()) + "." + what);
  }
  // Each character is simply cut to a char, which suits the ASCII names used here; a null name
  // gives an empty string.
  std::string GetNameNarrow() const {
    std::string out;
    for (const wchar_t* p = GetName(); p && *p; ++p) out += char(*p);
    return out;
  }
  uint32_t HandleKeyboard() override { return word; }
  // Calls the anchoring from inside the class, with the element itself as the anchor and no
  // offset.
  void Anchor() {
    zelmath::Vec3<float> origin(0.0f, 0.0f, 0.0f);
    KorectOpornPoint(origin, this);
  }
  // Records changes only, and does so before the base call, after which GetFocus would already
  // give the new value.
  void SetFocusPr(int focus) override {
    if (focus != GetFocus()) Note(focus ? "focus" : "unfocus");
    CGUIBaseObject::SetFocusPr(focus);
  }
// Each handler is recorded under its own name and then passed to the base, whose commands, sounds
// and events are under test too. The order of the records is therefore the order of dispatch.
#define PROBE_HANDLER(name)                                              \
  void name(const CBaseObject* s, const CMouseCursor* c) override {     \
    Note(#name);                                                         \
    CGUIBaseObject::name(s, c);                                          \
  }
  PROBE_HANDLER(MouseMove)
  PROBE_HANDLER(MouseClick)
  PROBE_HANDLER(MouseUp)
  PROBE_HANDLER(MousePressed)
  PROBE_HANDLER(MousePressedTime)
  PROBE_HANDLER(MouseDBClick)
  PROBE_HANDLER(MouseClickNoClient)
  PROBE_HANDLER(NoFocus)
  PROBE_HANDLER(MouseClickDisable)
  PROBE_HANDLER(MouseRUp)
#undef PROBE_HANDLER
};

// Counts plays and makes no sound. The using declaration keeps the other Play overloads visible,
// which the override would hide.
class CCountingSound : public zelsound::CSound {
 public:
  using zelsound::CSound::Play;
  bool Play(float) override {
    ++plays;
    return true;
  }
  int plays = 0;
};

// Commands are plain functions without a context, so what they saw is kept in globals that SetUp
// resets.
const CBaseObject* gSender = nullptr;
int gCommandRuns = 0;
void ClickCommand(const CBaseObject* sender) {
  gSender = sender;
  ++gCommandRuns;
}

class GUIBaseObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gCalls = &m_calls;
    gSender = nullptr;
    gCommandRuns = 0;
  }
  // Destroying the script system drops the commands a test registered, so their names mean nothing
  // to the next test.
  void TearDown() override {
    gCalls = nullptr;
    zelgame::GlobalScriptSystemDestroy();
    zelcore::GlobalRenderSystemDestroy();  // asked for by the transform reading
  }
  // The returned element lives in m_doc and ends with the next call, so it has to be loaded before
  // anything else is parsed.
  zelxml::TiXmlElement* Parse(const std::string& xml) {
    m_doc.Clear();
    m_doc.Parse(xml.c_str());
    return m_doc.RootElement();
  }
  std::vector<std::string> m_calls;
  zelxml::TiXmlDocument m_doc;
};

// One Update of a parent with one child per row: the child's event word is handled first, and what
// it hands up is joined to the parent's own word. The calls are compared as a whole list, so a
// missing, extra or misplaced handler fails the row.
TEST_F(GUIBaseObjectTest, DispatchTable) {
  // parentEvent is the word the parent is left with after the walk, and parentClickSounds tells
  // whether it treated the click as its own.
  struct Case {
    const char* what;
    uint32_t childWord;
    int childNotify;
    uint32_t parentWord;
    int parentFocus;
    std::vector<std::string> calls;
    uint32_t parentEvent;
    int parentClickSounds;
  };
  // With notify 1 the child keeps its click: the parent gets 0x2 with the mark 0x1000000, calls no
  // MouseClick and plays nothing, yet still takes the focus. With notify 0 the bare 0x2 arrives
  // and the parent runs its own click and sound. Handlers follow a fixed order and not the bit
  // values: the right button's 0x1000 comes before the double click's 0x20. A click outside
  // removes the focus before its handlers run and leaves the event word at 0.
  const Case cases[] = {
      {"notify-1 child click", 0x2, 1, 0, 0, {"child.MouseClick", "child.focus", "parent.focus"}, 0x2 | 0x1000000, 0},
      {"notify-0 child click", 0x2, 0, 0, 0, {"child.MouseClick", "child.focus", "parent.MouseClick", "parent.focus"}, 0x2, 1},
      {"move before pressed", 0, 0, 0x1 | 0x4, 0, {"parent.MouseMove", "parent.MousePressed"}, 0x5, 0},
      {"up, right up, double click", 0, 0, 0x10 | 0x1000 | 0x20, 0,
       {"parent.MouseUp", "parent.MouseRUp", "parent.MouseDBClick", "parent.focus"}, 0x1030, 0},
      {"click outside while focused", 0, 0, 0x400, 1, {"parent.unfocus", "parent.MouseClickNoClient", "parent.NoFocus"}, 0, 0},
      {"child's local bits stay local", 0x100 | 0x800, 0, 0, 0, {}, 0, 0},
  };
  for (const Case& c : cases) {
    m_calls.clear();
    CProbe parent(L"parent");
    auto* child = new CProbe(L"child", &parent);
    parent.AddChild(child);
    // A new element starts with notify 0, so the other rows need no call.
    if (c.childNotify) child->Release(0);  // what every Load starts from: notify 1
    child->word = c.childWord;
    parent.word = c.parentWord;
    if (c.parentFocus) parent.SetFocus(1);
    auto* click = new CCountingSound();
    ASSERT_EQ(parent.SetSound(0x2, click), 1);
    // SetFocus above has already recorded "parent.focus"; only the calls of the Update itself are
    // to be compared.
    m_calls.clear();
    parent.Update(0.016f, nullptr);
    EXPECT_EQ(m_calls, c.calls) << c.what;
    EXPECT_EQ(parent.GetEvent(), c.parentEvent) << c.what;
    EXPECT_EQ(click->plays, c.parentClickSounds) << c.what;
  }
}

TEST_F(GUIBaseObjectTest, CommandsSoundsAndEvents) {
  CProbe element(L"e");
  // 0x40 is no event that can carry a command, so it is refused with 0; the accepted ones return
  // 1.
  EXPECT_EQ(element.SetCommand(0x40, L"x"), 0);
  EXPECT_EQ(element.SetCommand(0x400, L"outside"), 1);
  EXPECT_EQ(element.GetCommand(zelgame::GUI_ENTRY_MOUSE_CLICK_NO_CLIENT), L"outside");
  ASSERT_EQ(element.SetCommand(0x2, L"click"), 1);
  element.SetCommand(0x10, L"unregistered");
  // Registered only after SetCommand has stored the name, so the name must be looked up when the
  // event comes.
  zelgame::CGlobalScriptSystemGetInstance()->AddCommand(L"click", &ClickCommand);

  // Being static, the counter can be used by a lambda without captures. It outlives the test, so
  // it is reset by hand for repeated runs.
  static int raised;
  raised = 0;
  element.Event(zelgame::GUI_ENTRY_MOUSE_UP) += [](const CBaseObject*, const CMouseCursor*) { ++raised; };

  auto* up = new CCountingSound();
  // The sound is set under the right button's 0x1000 but shares its place with 0x10. Both bits are
  // in the word below, and it still plays once.
  ASSERT_EQ(element.SetSound(0x1000, up), 1);
  CCountingSound stray;
  // 0x4 has no sound. A refused sound stays with the caller, which is why this one can live on the
  // stack.
  EXPECT_EQ(element.SetSound(0x4, &stray), 0);

  element.word = 0x2 | 0x10 | 0x1000;
  element.Update(0.0f, nullptr);
  EXPECT_EQ(gCommandRuns, 1);
  EXPECT_EQ(gSender, &element);
  EXPECT_EQ(raised, 1);       // an unregistered command still raises its event
  EXPECT_EQ(up->plays, 1);    // on MouseUp; MouseRUp plays none
  EXPECT_EQ(element.GetFocus(), 1);

  element.SetEnable(0);
  element.word = 0x2;         // the keyboard hook is not asked when disabled
  element.Update(0.0f, nullptr);
  EXPECT_EQ(gCommandRuns, 1);
  EXPECT_EQ(element.GetEvent(), 0u);
  EXPECT_EQ(element.GetFocus(), 1);  // disabling keeps the focus
  // A disabled element ignores SetFocus in this direction too, so the focus cannot be taken away
  // until it is enabled again.
  element.SetFocus(0);
  EXPECT_EQ(element.GetFocus(), 1);
}

TEST_F(GUIBaseObjectTest, LoadingTable) {
  CProbe plain(L"p");
  // Without a BaseProperty the load still succeeds and sets enable, notify and alpha to 1.
  ASSERT_EQ(plain.Load(Parse("<Button Name=\"b\"/>"), 0), 0);
  EXPECT_EQ(plain.GetEnable(), 1);
  EXPECT_EQ(plain.GetNotify(), 1);
  EXPECT_FLOAT_EQ(plain.GetAlpha(), 1.0f);
  EXPECT_EQ(plain.GetFOVPropX(), 0u);  // kept: nothing read without BaseProperty
  EXPECT_EQ(plain.GetFOVPropZ(), 0u);

  struct Case {
    const char* attributes;
    uint32_t fovX, fovZ;
    int textRender;
  };
  // The words are matched in either case: left is 1, right 2, bottom 8 and top 0. The last row
  // shows that the two attributes count only as a pair: LEFT alone leaves 0 and 4, the values a
  // BaseProperty starts from. A TextRender3D of 5 is stored as 1.
  const Case cases[] = {
      {"FOVPropX=\"left\" FOVPropZ=\"BOTTOM\"", 1, 8, 0},
      {"FOVPropX=\"RIGHT\" FOVPropZ=\"TOP\" TextRender3D=\"5\"", 2, 0, 1},
      {"FOVPropX=\"LEFT\"", 0, 4, 0},
  };
  for (const Case& c : cases) {
    CProbe e(L"e");
    e.Load(Parse(std::string("<B><BaseProperty ") + c.attributes + "/></B>"), 0);
    EXPECT_EQ(e.GetFOVPropX(), c.fovX) << c.attributes;
    EXPECT_EQ(e.GetFOVPropZ(), c.fovZ) << c.attributes;
    EXPECT_EQ(e.GetTypeTextRender(0), c.textRender) << c.attributes;
  }
  CProbe e(L"e");
  // Set by code the value is stored as it is, unlike the 5 from a description, which became 1.
  e.SetTypeTextRender(-1);
  EXPECT_EQ(e.GetTypeTextRender(0), -1);

  CProbe loaded(L"l");
  // The click command is given twice in different case: tags match in either case and the later
  // one wins. EMouseUp without a NameFunc leaves its command empty, and the unknown tag Other does
  // not make the load fail.
  ASSERT_EQ(loaded.Load(Parse(R"(<B LoadName="L"><BaseProperty Enable="0" Notify="0" Default_Key_Text="menu">
      <Transform><Position x="3" y="2" z="1"/><Direction x="0" y="0" z="1"/></Transform>
      <Sounds><Click Name="click_sound" FileName="never.ogg"/></Sounds>
      <Event><EMouseClick NameFunc="first"/><emouseclick NameFunc="second"/><EMouseUp/><Other NameFunc="x"/></Event>
    </BaseProperty></B>)"), L"models", L"triggers", L"", 0), 0);
  EXPECT_EQ(loaded.GetLoadName(), L"L");
  EXPECT_EQ(loaded.GetEnable(), 0);
  EXPECT_EQ(loaded.GetNotify(), 0);
  EXPECT_EQ(std::wstring(loaded.GetDefaultKeyText()), L"menu");
  EXPECT_EQ(std::wstring(loaded.GetDefaultFileModel()), L"models");
  EXPECT_EQ(loaded.GetSoundName(0), L"click_sound");
  EXPECT_EQ(loaded.GetSound(0), nullptr);  // a name wins: no sound object
  EXPECT_EQ(loaded.GetCommand(zelgame::GUI_ENTRY_MOUSE_CLICK), L"second");
  EXPECT_EQ(loaded.GetCommand(zelgame::GUI_ENTRY_MOUSE_UP), L"");
  EXPECT_FLOAT_EQ(loaded.GetPosition3D().x, 3.0f);
  EXPECT_FLOAT_EQ(loaded.GetSavePos().z, 1.0f);

  CProbe cut(L"c");
  // Sound names are cut to 99 characters without an error. Index 1 is Up, as index 0 is Click.
  cut.Load(Parse("<B><BaseProperty><Sounds><Up Name=\"" + std::string(150, 'n') + "\"/></Sounds></BaseProperty></B>"), 0);
  EXPECT_EQ(cut.GetSoundName(1).size(), 99u);
  // The cast picks the overload, since a bare nullptr would fit more than one parameter type.
  EXPECT_EQ(cut.Load(static_cast<zelxml::TiXmlElement*>(nullptr), 0u), E_FAIL);
}

// The element's place from the transforms stored with models: which file is asked for which
// name, and what the description's own Position and Direction replace.
class GUIBaseObjectModelTest : public scene_test::CSceneModelTest {};

// Each model stands at a place of its own, so the position read back tells which file and which
// name the element took its transform from.
TEST_F(GUIBaseObjectModelTest, TransformFromTheModelFiles) {
  // A model at (x, 0, x) whose transform's third row is the direction (0, 0, 1), or (1, 0, 0)
  // for a name ending in "_T".
  const auto model = [](const std::string& name, float x, bool mesh) {
    zelmodelfile::SModel m = Triangles(name, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    // A mesh file holds plain vertices, so the triangle's corners are copied over and the triangle
    // lists emptied. The y of the points can be left out because it is 0 for all three.
    if (mesh) {
      for (const auto& p : m.points) {
        zelmodelfile::SModelVertex v;
        v.x = p.x;
        v.z = p.z;
        v.ny = 1;
        m.vertices.push_back(v);
      }
      m.points.clear();
      m.triangles.clear();
    }
    const bool pick = name.size() > 2 && name.compare(name.size() - 2, 2, "_T") == 0;
    // The third row is the direction and the fourth the position. Because x and z are equal, one
    // number per model is enough to check both.
    m.transform = {1, 0, 0, 0, 0, 1, 0, 0, pick ? 1.0f : 0.0f, 0, pick ? 0.0f : 1.0f, 0, x, 0, x, 1};
    return m;
  };
  // An empty list of trigger models still writes a file, so the rows differ in the names found and
  // not in whether a file exists.
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, float>> triggerModels, meshModels;
    const char* transform;
    float x;
    zelmath::Vec3<float> direction;
  };
  const zelmath::Vec3<float> across(1, 0, 0), ahead(0, 0, 1);  // ahead: also a new element's
  // In the first row L_T in the trigger file wins with 1 over the 2 and 3 of the L models. A name
  // given by ModelNameTransform turns the order round: the model file's 5 comes before the trigger
  // file's 6. Position alone replaces only the place, so the direction (1, 0, 0) of L_T stays;
  // with Direction as well nothing of the model is left.
  const Case cases[] = {
      {"trigger file, L_T first", {{"L_T", 1}, {"L", 2}}, {{"L", 3}}, "", 1, across},
      {"trigger file, then L", {{"L", 2}}, {{"L", 3}}, "", 2, ahead},
      {"model file only for L", {{"other", 9}}, {{"L_T", 4}, {"L", 3}}, "", 3, ahead},
      {"nothing of that name: left as it was", {{"other", 9}}, {{"L_T", 4}}, "", 0, ahead},
      {"only Position: the model's direction", {{"L_T", 1}}, {}, "<Position x=\"7\" z=\"7\"/>", 7, across},
      {"Position and Direction: no model", {{"L_T", 1}}, {}, "<Position x=\"7\" z=\"7\"/><Direction x=\"0\" y=\"1\"/>",
       7, zelmath::Vec3<float>(0, 1, 0)},
      {"named model, model file first", {{"N", 6}}, {{"N", 5}}, "<Transform ModelNameTransform=\"N\"/>", 5, ahead},
      {"named model, then the trigger file", {{"N", 6}}, {{"other", 9}}, "<Transform ModelNameTransform=\"N\"/>", 6,
       ahead},
  };
  // Numbered file names give each row its own pair of files, so nothing loaded for an earlier row
  // can answer for a later one.
  int file = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zelmodelfile::SModelFile triggers, meshes;
    triggers.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
    for (const auto& m : c.triggerModels) triggers.models.push_back(model(m.first, m.second, false));
    // The model file always holds a mesh that no row asks for. It stands at 9, so taking just any
    // model would show up as a 9.
    meshes.models.push_back(model("mesh_other", 9, true));
    for (const auto& m : c.meshModels) meshes.models.push_back(model(m.first, m.second, true));
    ++file;
    const std::wstring t = WriteModel("t" + std::to_string(file) + ".ZELT", triggers);
    const std::wstring m = WriteModel("m" + std::to_string(file) + ".ZELM", meshes);
    std::string transform = c.transform;
    // Rows that name a model bring their own Transform element, which must not be wrapped in a
    // second one.
    if (transform.rfind("<Transform", 0) != 0) transform = "<Transform>" + transform + "</Transform>";
    zelxml::TiXmlDocument doc;
    doc.Parse(("<B LoadName=\"L\"><BaseProperty>" + transform + "</BaseProperty></B>").c_str());
    CGUIBaseObject element;
    ASSERT_EQ(element.Load(doc.RootElement(), m.c_str(), t.c_str(), L"", 0), 0);
    EXPECT_FLOAT_EQ(element.GetPosition3D().x, c.x);
    EXPECT_FLOAT_EQ(element.GetPosition3D().z, c.x);
    const zelmath::Vec3<float> d = element.GetDirection3D();
    EXPECT_FLOAT_EQ(d.x, c.direction.x);
    EXPECT_FLOAT_EQ(d.y, c.direction.y);
    EXPECT_FLOAT_EQ(d.z, c.direction.z);
  }
}

TEST_F(GUIBaseObjectTest, AlphaVisibilityAndAnchoring) {
  CProbe root(L"root");
  auto* child = new CProbe(L"child", &root);
  auto* grandchild = new CProbe(L"grandchild", child);
  root.AddChild(child);
  child->AddChild(grandchild);
  // The second "child" is refused with 0 and the first stays in place, as the count and the lookup
  // below confirm.
  EXPECT_EQ(root.AddChild(new CProbe(L"child", &root)), 0);  // names are unique
  EXPECT_EQ(root.GetChildCount(), 1);
  EXPECT_EQ(root.GetChild(L"child"), child);
  // Unlike the tags of a description, child names are matched with their case.
  EXPECT_EQ(root.GetChild(L"Child"), nullptr);

  root.SetAlpha(0.8f);
  root.SetMaxAlpha(0.5f);
  // The root's 0.8 is scaled by its maximum of 0.5 to 0.4. The grandchild gets the same 0.4, so
  // the maximum is not applied again at each level.
  EXPECT_FLOAT_EQ(child->GetAlpha(), 0.4f);
  EXPECT_FLOAT_EQ(grandchild->GetAlpha(), 0.4f);
  root.SetVisible(0);
  EXPECT_EQ(grandchild->GetVisible(), 0);
  root.Update(0.0f, nullptr);  // invisible: the children are not updated
  grandchild->word = 0x2;
  root.Update(0.0f, nullptr);
  EXPECT_EQ(grandchild->GetEvent(), 0u);

  root.SetVisible(1);
  // Anchoring: the child's support point becomes the root's position, and the child follows
  // the root's temp matrix when the root moves.
  root.SetPosition3D(zelmath::Vec3<float>(10.0f, 0.0f, 5.0f));
  // The child stands 2 to the right of the root and 1 further in z. Moving the root from x 10 to
  // 20 must keep that offset, which puts the child's temp matrix at 22 and 6.
  child->SetPosition3D(zelmath::Vec3<float>(12.0f, 0.0f, 6.0f));
  root.Anchor();
  EXPECT_FLOAT_EQ(child->GetOpornPoint3D().x, 10.0f);
  EXPECT_FLOAT_EQ(child->GetOpornPoint3D().z, 5.0f);
  // Anchoring changes the support point and leaves the child's own position alone.
  EXPECT_FLOAT_EQ(child->GetPosition3D().x, 12.0f);
  root.SetPosition3D(zelmath::Vec3<float>(20.0f, 0.0f, 5.0f));
  // Row 3 of the matrix holds the position, with x in column 0 and z in column 2.
  EXPECT_FLOAT_EQ(child->GetTempMatrix3D()(3, 0), 22.0f);
  EXPECT_FLOAT_EQ(child->GetTempMatrix3D()(3, 2), 6.0f);
}

// The command removes the very child whose click is being handled. RunAfterUpdate puts that off
// until the walk is over, so no element disappears while its own handler is still running.
TEST_F(GUIBaseObjectTest, StructuralChangesWaitForTheWalk) {
  CProbe root(L"root");
  auto* child = new CProbe(L"child", &root);
  root.AddChild(child);
  // Static so that the lambdas need no capture: AddCommand takes a plain function, and the unary
  // plus turns the lambda into one.
  static CProbe* gRoot;
  gRoot = &root;
  zelgame::CGlobalScriptSystemGetInstance()->AddCommand(L"reload", +[](const CBaseObject*) {
    CGUIBaseObject::RunAfterUpdate([] {
      gRoot->Release(0);
      gRoot->AddChild(new CProbe(L"fresh", gRoot));
    });
  });
  child->SetCommand(0x2, L"reload");
  child->word = 0x2;
  root.Update(0.0f, nullptr);
  // The queued change has already run when Update returns, without waiting for another frame.
  ASSERT_EQ(root.GetChildCount(), 1);
  EXPECT_NE(root.GetChild(L"fresh"), nullptr);
  EXPECT_EQ(root.GetChild(L"child"), nullptr);
  // A second walk goes over the new tree, and the flag must be down again afterwards, or later
  // changes would be put off with no walk to end them.
  root.Update(0.0f, nullptr);
  EXPECT_FALSE(CGUIBaseObject::InsideUpdate());
}

}  // namespace
