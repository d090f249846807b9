// A form file with every tag of the base factory, loaded and drawn by OpenGL into the real
// window and read back (build/test-out/form_every_tag.png): the controls' pictures and texts
// where their descriptions put them, the three labels of "label", "LABEL" and "Label", the
// first of two buttons of one name drawn and the second not, the memo that fails to load
// logged and absent.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "gui/GUICheckBox.h"
#include "gui/GUIForm.h"
#include "gui/GUILabel.h"
#include "render/RenderSystemWinPC.h"
#include "scene/Camera.h"
#include "support/TestSupport.h"
#include "support/TgaWriter.h"
#include "engine-window/RenderWindowFixture.h"
#include "ModelFileWriter.h"

using namespace zelcore;

namespace {

const int kW = 320, kH = 240;

// Each control's picture: its model name, its colour and its pixel rectangle.
struct SPicture {
  const char* model;
  uint32_t colour;
  int left, top, right, bottom;
};
const SPicture kPictures[] = {
    {"back_def", 0xFF203060u, 10, 10, 310, 230}, {"ok_def", 0xFF20A040u, 30, 170, 130, 215},
    {"dup_def", 0xFFFF00FFu, 150, 20, 300, 60},  {"edit_def", 0xFF808080u, 30, 110, 150, 150},
    {"box_def", 0xFFE0E0E0u, 180, 175, 210, 205}, {"tick_def", 0xFFE02020u, 186, 181, 204, 199},
    {"track_def", 0xFF404040u, 170, 112, 290, 120}, {"thumb_def", 0xFFFF8000u, 170, 106, 180, 126},
    {"list_def", 0xFF306030u, 170, 135, 290, 160},
};
const uint32_t kText = 0xFFFFFF00u;

class GUIFormWindowTest : public moru_test::CRenderWindowTest {
 protected:
  void SetUp() override {
    CRenderWindowTest::SetUp();
    if (HasFatalFailure() || IsSkipped()) return;
    namespace fs = std::filesystem;
    const std::string root = m_data->Path();
    fs::create_directories(root + "/Data/Fonts");
    fs::create_directories(root + "/Data/Textures/Ui");
    // The pack's font and render settings: its text material is lit, so a text takes its colour.
    for (const char* file : {"Fonts/sans16.tga", "Fonts/sans16.xml", "XML/BaseSettings_WinPC.xml"})
      fs::copy_file(std::string(MORU_DATA_OUT) + "/Data/" + file, root + "/Data/" + file,
                    fs::copy_options::overwrite_existing);
    zelcore::InitDebugSystem("", moru_test::Wide(root).c_str(), L"log.html");
    zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
    files->SetRootDataPath(L"Data");
    files->InsertResourcesPath(L"Textures/", zelfile::RESOURCE_TEXTURE);
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0);
    ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001), S_OK);

    // An orthographic camera looking down on the X/Z plane over the whole view, white ambient.
    LookDownOrtho();
  }
  void TearDown() override {
    CRenderWindowTest::TearDown();
    zelcore::StopAllDebugLogs();
  }
  float X(int px) const { return m_render->Convert2DToX3D(float(px), 0); }
  float Z(int py) const { return m_render->Convert2DToZ3D(float(py), 0); }
  // A "Rect" child in world units over the pixels given.
  std::string Rect(int left, int top, int right, int bottom) const {
    return "<Rect left=\"" + std::to_string(X(left)) + "\" top=\"" + std::to_string(Z(top)) + "\" right=\"" +
           std::to_string(X(right)) + "\" bottom=\"" + std::to_string(Z(bottom)) + "\"/>";
  }
  void WriteModels() {
    zelmodelfile::SModelFile meshes;
    for (const SPicture& p : kPictures) {
      const uint32_t colour = p.colour;
      ASSERT_TRUE(moru_test::WriteTgaFile(m_data->Path() + "/Data/Textures/Ui/" + p.model + ".tga", 4, 4,
                                          [colour](int, int) { return colour; }));
      meshes.models.push_back(QuadModel(p.model, std::string("Ui/") + p.model + ".tga", p.left, p.top, p.right, p.bottom));
    }
    std::string error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(meshes, m_data->Path() + "/Data/form.zelmodel", error)) << error;
  }
  std::string Label(const char* tag, const char* name, const char* text, int left, int top) const {
    return std::string("<") + tag + " Name=\"" + name + "\"><Font Name=\"Sans16\"/><Text Value=\"" + text +
           "\" Color=\"" + std::to_string(kText) + "\" HOrientation=\"LEFT\">" + Rect(left, top, left + 60, top + 20) +
           "</Text></" + tag + ">";
  }
  std::string FormFile() const {
    auto caption = [this](int left, int top, int right, int bottom) {
      return "<Property><Font Name=\"Sans16\"/><Text Value=\"OK\"><Default Color=\"" + std::to_string(kText) + "\">" +
             Rect(left, top, right, bottom) + "</Default></Text></Property>";
    };
    return "<?xml version=\"1.0\"?>\n<Form Name=\"every_tag\"><BaseProperty Default_FileName_Model=\"Data/form.zelmodel\"/>"
           "<Component>"
           "<Background Name=\"Back\" LoadName=\"back\"/>" +
           Label("label", "L1", "ab", 20, 20) + Label("LABEL", "L2", "cd", 20, 45) + Label("Label", "L3", "ef", 20, 70) +
           "<Button Name=\"Ok\" LoadName=\"ok\">" + caption(30, 170, 130, 215) + "</Button>"
           "<Button Name=\"Ok\" LoadName=\"dup\">" + caption(150, 20, 300, 60) + "</Button>"
           "<EditBox Name=\"Edit\" LoadName=\"edit\"/>"
           "<Slayder Name=\"Volume\" LoadName=\"track\"><Property Point=\"0\" PointMin=\"0\" PointMax=\"1\">"
           "<Begunok LoadName=\"thumb\"/></Property></Slayder>"
           "<ListBox Name=\"List\" LoadName=\"list\"/>"
           "<ScrollingLabel Name=\"Story\"><Font Name=\"Sans16\"/><Text Value=\"scroll\" Color=\"" +
           std::to_string(kText) + "\" HOrientation=\"LEFT\">" + Rect(160, 65, 300, 90) +
           "</Text><Additional><WideLabel/></Additional></ScrollingLabel>"
           "<EditMemo Name=\"Notes\" LoadName=\"edit\"><Property><Font Name=\"NoSuchFont\"/></Property></EditMemo>"
           "<CheckBox Name=\"Sound\" LoadName=\"box\"><Property><Check LoadName=\"tick\"/>"
           "<Title><Font Name=\"Sans16\"/><Text Value=\"ON\" Color=\"" + std::to_string(kText) + "\" HOrientation=\"LEFT\">" +
           Rect(215, 180, 300, 200) + "</Text></Title></Property></CheckBox>"
           "</Component></Form>\n";
  }
  static int Count(const std::vector<uint8_t>& p, uint32_t colour, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Pixel(p, x, y) == (colour & 0xFFFFFFu);
    return n;
  }
  // Pixels of the text's yellow, edges blended into what lies under them included.
  static int CountText(const std::vector<uint8_t>& p, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) {
        const uint32_t c = Pixel(p, x, y);
        n += (c >> 16 & 0xFF) > 200 && (c >> 8 & 0xFF) > 200 && (c & 0xFF) < 120;
      }
    return n;
  }
  std::string Log() const { return moru_test::ReadFile(*m_data / "log.html"); }

};

TEST_F(GUIFormWindowTest, AFormWithEveryBaseTagDrawsItsControlsInDocumentOrder) {
  WriteModels();
  ASSERT_TRUE(moru_test::WriteFile(m_data->Path() + "/Data/form.xml", FormFile()));
  zelgame::CGUIForm form;
  ASSERT_EQ(form.Load(L"Data/form.xml", 0x10009u), 0) << Log();
  form.Load(0x10001u);

  std::vector<std::wstring> names;
  for (zelgame::CGUIBaseObject* c = form.IterateChild(nullptr); c; c = form.IterateChild(c)) names.push_back(c->GetName());
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Back", L"L1", L"L2", L"L3", L"Ok", L"Edit", L"Volume", L"List",
                                               L"Story", L"Sound"}));
  const std::string log = Log();
  EXPECT_NE(log.find("No add for map child object. Object name = Ok"), std::string::npos) << log;
  EXPECT_NE(log.find("Load element edit memo name = EditMemo."), std::string::npos) << log;
  auto* box = dynamic_cast<zelgame::CGUICheckBox*>(form.GetChild(L"Sound"));
  ASSERT_NE(box, nullptr);
  box->SetCheck(1);

  const std::vector<uint8_t> pixels = DrawAndRead("form_every_tag", [&form] { EXPECT_EQ(form.Render(), 0); });
  // Later controls draw over earlier ones: the back is under everything.
  for (const SPicture& p : kPictures) {
    if (std::string(p.model) == "dup_def") continue;
    SCOPED_TRACE(p.model);
    EXPECT_EQ(Pixel(pixels, p.right - 3, p.bottom - 3), p.colour & 0xFFFFFFu);
  }
  EXPECT_EQ(Pixel(pixels, 5, 5), 0u);
  EXPECT_EQ(Pixel(pixels, 195, 190), 0xE02020u);
  // The dropped button's picture is nowhere; its place shows the back.
  EXPECT_EQ(Count(pixels, 0xFFFF00FFu, 0, 0, kW, kH), 0);
  EXPECT_EQ(Pixel(pixels, 250, 40), 0x203060u);
  EXPECT_EQ(CountText(pixels, 150, 20, 300, 60), 0);
  // Each label's text in its own rectangle, the button's caption and the box's title.
  const int texts[][4] = {{20, 20, 80, 40},    {20, 45, 80, 65},     {20, 70, 80, 90},
                          {30, 170, 130, 215}, {215, 180, 300, 200}, {160, 65, 300, 90}};
  for (const auto& t : texts) {
    SCOPED_TRACE(t[1]);
    EXPECT_GT(CountText(pixels, t[0], t[1], t[2], t[3]), 10);
  }
}

}  // namespace
