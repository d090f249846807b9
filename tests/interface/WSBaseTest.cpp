// The game window base on the recording device, over the starter pack's models: its flags, the
// form file it owns, the darkening model of the layers that have one, and the container and
// indicator tags its factory adds to the form's.
#include <gtest/gtest.h>

#include <string>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "interface/TestWindow.h"
#include "render/RenderSystemFixture.h"
#include "scene/StaticObject3D.h"
#include "widgets/GUIProgressBar.h"
#include "widgets/GUIProgressBarEx.h"
#include "widgets/GUIRichTextBox.h"
#include "widgets/GUIScrollView.h"
#include "widgets/GUIScrollableArea.h"

namespace {

using interface_test::CTestWindow;

class WSBaseTest : public moru_test::CRenderSystemTest {
 protected:
  // A failed ASSERT in here makes gtest skip the test body, so no test runs against a missing pack
  // or device. The log is captured first, since several of the tests count its lines.
  void SetUp() override {
    CaptureLog();
    ASSERT_TRUE(moru_test::UseStarterPack());
    ASSERT_TRUE(InitRecording(1366, 900)) << m_why;
  }
  // Windows are locals of the test bodies and are gone by now. The base tears down first, while
  // the file system still exists; the global file system goes last, so the next test does not
  // inherit it.
  void TearDown() override {
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }
  // A form file in the scratch folder; its wide path.
  std::wstring Form(const std::string& name, const std::string& component) {
    const std::string path = m_dir / name;
    // The component text is pasted in unchanged, so it has to be well-formed XML. The form names a
    // default model file, which is why a tag in these tests can give a LoadName without a file
    // name.
    moru_test::WriteFile(path, "<?xml version=\"1.0\"?>\n<Form Name=\"W\">\n  <BaseProperty "
                               "Default_FileName_Model=\"Start_screen.ZELM\"/>\n  <Component>\n" +
                                   component + "  </Component>\n</Form>\n");
    return moru_test::Wide(path);
  }

  moru_test::CScratchDir m_dir{"wsbase"};
};

// A char array and a string literal cannot be joined with +, so the callers wrap the other operand
// in std::string.
const char kDark[] = "    <ModelDark NameModel=\"Back\" FileName=\"Start_screen.ZELM\"/>\n";

TEST_F(WSBaseTest, AFreshWindowIsInvisibleDisabledOfLayerTwoAndInNoState) {
  Interface::CWSBase window;
  EXPECT_FALSE(window.GetVisible());
  EXPECT_FALSE(window.GetEnable());
  EXPECT_EQ(window.GetLayer(), 2);
  for (int32_t state : {-1, 0, 8, 9, 30, 33}) EXPECT_FALSE(window.IsShownInState(state)) << state;
  EXPECT_EQ(window.GetDarkModel(), nullptr);
  // The window's flags are its own: the engine object stays visible and the GUI base enabled.
  window.SetVisible(1);
  EXPECT_TRUE(window.GetVisible());
  // The qualified calls bypass the window's own getters of the same names and read the flags of
  // the two base classes.
  EXPECT_TRUE(window.CBaseObject::GetVisible());
  EXPECT_TRUE(window.CGUIBaseObject::GetEnable());
}

TEST_F(WSBaseTest, AMissingFormIsLoggedAndFailsYetTheWindowCanBeShown) {
  Interface::CWSBase window;
  EXPECT_EQ(window.Load(L"Data/Interface/NoSuchWindow.xml", 9), E_FAIL);
  EXPECT_EQ(LogCount("No load file xml Data/Interface/NoSuchWindow.xml."), 1) << Log();
  // A null path fails with the same code as a missing file. The cast gives the bare nullptr a type
  // for picking the overload.
  EXPECT_EQ(window.Load(static_cast<const wchar_t*>(nullptr), 9u), E_FAIL);
  window.Show(nullptr);
  EXPECT_TRUE(window.GetVisible());
  EXPECT_TRUE(window.GetEnable());
  window.Hide();
  EXPECT_FALSE(window.GetVisible());
  EXPECT_TRUE(window.GetEnable()) << "hiding keeps the input flag";
}

TEST_F(WSBaseTest, OnlyTheDarkeningLayersReadTheirModelAndItTakesSevenTenthsOfTheAlpha) {
  const std::wstring file = Form("dark.xml", kDark + std::string("    <Background Name=\"Logo\" LoadName=\"Logo\"/>\n"));
  // Layer 0 and the single-bit layers up to 256 load the same form, so the layer alone decides
  // whether the dark model is read.
  for (int32_t layer : {0, 1, 2, 4, 8, 16, 32, 64, 128, 256}) {
    SCOPED_TRACE("layer " + std::to_string(layer));
    CTestWindow window("w", layer, {0});
    ASSERT_EQ(window.Load(file.c_str(), 9), 0) << Log();
    const bool darkens = layer == 4 || layer == 16 || layer == 32 || layer == 128;
    ASSERT_EQ(window.GetDarkModel() != nullptr, darkens);
    EXPECT_NE(window.GetChild(L"Logo"), nullptr);
    EXPECT_EQ(window.GetChildCount(), 1) << "ModelDark is no control";
    // GetDarkModel is null for the other layers, and the checks below dereference it.
    if (!darkens) continue;
    window.SetAlpha(0.5f);
    // 0.5 * 0.7 = 0.35: the factor applies to the model only, and the window still reports the 0.5
    // it was given.
    EXPECT_FLOAT_EQ(window.GetDarkModel()->GetAlpha(), 0.35f);
    EXPECT_FLOAT_EQ(window.GetAlpha(), 0.5f);
    // Loading again leaves one model, not two.
    ASSERT_EQ(window.Load(file.c_str(), 9), 0);
    EXPECT_NE(window.GetDarkModel(), nullptr);
  }
}

TEST_F(WSBaseTest, AVisibleWindowDrawsItsDarkeningAndItsFormAnInvisibleOneNothing) {
  CTestWindow window("w", 4, {0});
  // The test window records its draws instead of drawing; the base's Render is the one here.
  Interface::CWSBase& base = window;
  ASSERT_EQ(window.Load(Form("draw.xml", kDark + std::string("    <Background Name=\"Logo\" LoadName=\"Logo\"/>\n"))
                            .c_str(),
                        9),
            0)
      << Log();
  const int before = CountCalls("DrawPrimitive");
  EXPECT_EQ(base.Interface::CWSBase::Render(), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), before);
  window.Interface::CWSBase::Show(nullptr);
  EXPECT_EQ(base.Interface::CWSBase::Render(), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive"), before + 2) << "the darkening model and the logo";
  // No cursor: nothing is updated.
  EXPECT_EQ(base.Interface::CWSBase::Update(0.1f, nullptr), 0);
}

TEST_F(WSBaseTest, WindowTagsAreWholeTagsIgnoringCase) {
  // ProgressBar is the start of ProgressBarEx, so both must be matched over their full length. One
  // letter short (ProgressBa) or a few too many (ProgressBarExtra) gives null, and a hit returns
  // the fixed spelling, whatever case the tag used.
  const struct {
    const char* tag;
    const char* match;
  } cases[] = {
      {"progressbar", "ProgressBar"},  {"ProgressBar", "ProgressBar"},   {"ProgressBarEx", "ProgressBarEx"},
      {"PROGRESSBAREX", "ProgressBarEx"}, {"ProgressBa", nullptr},       {"ProgressBarExtra", nullptr},
      {"scrollableArea", "ScrollableArea"}, {"treeview", "TreeView"},    {"RichTextBox", "RichTextBox"},
      {"SCROLLVIEW", "ScrollView"},    {"progresstimer", "ProgressTimer"}, {"form", "Form"},
      {"Button", nullptr},             {"", nullptr},
  };
  for (const auto& c : cases) {
    const char* got = Interface::CWSBase::MatchWindowTag(c.tag);
    // EXPECT_STREQ compares the text, not the addresses, and counts two null pointers as equal, so
    // the rows without a match need no separate check.
    EXPECT_STREQ(got, c.match) << c.tag;
  }
  EXPECT_EQ(Interface::CWSBase::MatchWindowTag(nullptr), nullptr);
}

TEST_F(WSBaseTest, ContainersThatCannotLoadAreLoggedAndDroppedANestedFormStays) {
  Interface::CWSBase window;
  const std::wstring file = Form("tags.xml",
                                 "    <ScrollableArea Name=\"area\"/>\n"
                                 "    <treeview Name=\"tree\"/>\n"
                                 "    <ScrollView Name=\"view\"/>\n"
                                 "    <Form Name=\"inner\"><BaseProperty/><Component/></Form>\n"
                                 "    <Unknown Name=\"nobody\"/>\n"
                                 "    <Background Name=\"Logo\" LoadName=\"Logo\"/>\n");
  // Failing children do not fail the form: Load answers 0 although three of its containers are
  // dropped.
  ASSERT_EQ(window.Load(file.c_str(), 9), 0) << Log();
  EXPECT_EQ(LogCount("Load element ScrollableArea name = ScrollableArea."), 1) << Log();
  // The name in the message is the tag as the form spells it, treeview, and not the Name
  // attribute, tree.
  EXPECT_EQ(LogCount("Load element TreeView name = treeview."), 1) << Log();
  EXPECT_EQ(LogCount("Load element CGUIScrollView name = ScrollView."), 1) << Log();
  EXPECT_EQ(window.GetChild(L"area"), nullptr);
  EXPECT_EQ(window.GetChild(L"tree"), nullptr);
  EXPECT_EQ(window.GetChild(L"view"), nullptr);
  EXPECT_EQ(window.GetChild(L"nobody"), nullptr);
  auto* inner = dynamic_cast<zelgame::CGUIForm*>(window.GetChild(L"inner"));
  ASSERT_NE(inner, nullptr);
  // A nested Form tag must not create another window, with a layer and states of its own.
  EXPECT_EQ(dynamic_cast<Interface::CWSBase*>(inner), nullptr) << "a plain form";
  EXPECT_EQ(inner->GetParentObject(), &window);
  EXPECT_NE(window.GetChild(L"Logo"), nullptr) << "the form's own tags come first";
  EXPECT_EQ(window.GetChildCount(), 2);
}

TEST_F(WSBaseTest, ContainersWithTheirSplineAndARichTextBoxLoadFromTheirTags) {
  Interface::CWSBase window;
  const std::string spline =
      "<Spline Name=\"PosSizeSpline\" FileName=\"Data/Models/Containers.ZELP\" ModelName=\"PosSizeSpline\"/>"
      "<Model Name=\"AlphaLeft\" FileName=\"Data/Models/Containers.ZELM\" ModelName=\"AlphaLeft\"/>";
  const std::wstring file = Form("containers.xml", "    <ScrollableArea Name=\"area\">" + spline +
                                                       "</ScrollableArea>\n    <ScrollView Name=\"view\">" + spline +
                                                       "</ScrollView>\n    <RichTextBox Name=\"rich\"/>\n");
  ASSERT_EQ(window.Load(file.c_str(), 9), 0) << Log();
  // The failure messages of the test before share this beginning, so one count of zero covers them
  // all.
  EXPECT_EQ(LogCount("Load element"), 0) << Log();
  auto* area = dynamic_cast<zelgame::CGUIScrollableArea*>(window.GetChild(L"area"));
  ASSERT_NE(area, nullptr);
  // The form states no width, so the 300 has to come from the container's loaded model files.
  EXPECT_FLOAT_EQ(area->GetClientWidth(), 300.0f);
  EXPECT_NE(dynamic_cast<zelgame::CGUIScrollView*>(window.GetChild(L"view")), nullptr);
  EXPECT_NE(dynamic_cast<zelgame::CGUIRichTextBox*>(window.GetChild(L"rich")), nullptr);
}

TEST_F(WSBaseTest, AProgressBarTagInAFormMakesAWorkingProgressBar) {
  Interface::CWSBase window;
  // The lower-case tag relies on the match that ignores case. The bar's own BaseProperty names
  // Widgets.ZELM, so its three parts are looked up there and not in the form's default file.
  const std::wstring file = Form("bar.xml",
                                 "    <progressbar Name=\"bar\">\n"
                                 "      <BaseProperty Default_FileName_Model=\"Data/Models/Widgets.ZELM\"/>\n"
                                 "      <Property fScale=\"1\" OrientationX=\"1\">\n"
                                 "        <ProgressBack LoadName=\"Progress_back\"/>\n"
                                 "        <FillingModel LoadName=\"Progress_fill\"/>\n"
                                 "        <AlphaModel LoadName=\"Progress_mask\"/>\n"
                                 "      </Property>\n"
                                 "    </progressbar>\n");
  ASSERT_EQ(window.Load(file.c_str(), 9), 0) << Log();
  auto* bar = dynamic_cast<zelgame::CGUIProgressBar*>(window.GetChild(L"bar"));
  ASSERT_NE(bar, nullptr) << Log();
  // The cast above would accept a derived class too; this one rules out that the longer tag's type
  // was made.
  EXPECT_EQ(dynamic_cast<zelgame::CGUIProgressBarEx*>(bar), nullptr);
  EXPECT_EQ(bar->GetParentObject(), &window);
  EXPECT_NE(bar->GetBackModel(), nullptr);
  EXPECT_EQ(bar->GetFillingCount(), 1);
  ASSERT_NE(bar->GetAlphaModel(), nullptr);
  bar->SetProgress(0.25f);
  EXPECT_FLOAT_EQ(bar->GetProgress(), 0.25f);
  EXPECT_EQ(LogCount("Load element ProgressBar"), 0) << Log();
}

TEST_F(WSBaseTest, ShowActivatesOnEveryOpening) {
  CTestWindow window("w", 1, {0});
  window.Show(nullptr);
  window.Hide();
  window.Show(nullptr);
  EXPECT_EQ(window.activations, 2);
  // Deactivate is the reverse of Hide: it takes the input flag and leaves the window visible.
  window.Deactivate();
  EXPECT_FALSE(window.GetEnable());
  EXPECT_TRUE(window.GetVisible());
  EXPECT_TRUE(window.RequestClose());
}

}  // namespace
