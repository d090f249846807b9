// The mouse cursor and the mouse trigger in a real window: the pointer moved by injected
// events and by the cursor itself, the cursor drawn by OpenGL into the window and read back, and
// a trigger turning the pump's buttons into its events, commands and sound requests. Time comes
// from the fake clock. One at a time: they move the real pointer.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/DeviceBackLightWinPC.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "core/InputMouseWinPC.h"
#include "core/ScriptFunctions.h"
#include "core/WindowSystemWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "gui/GUIBaseObject.h"
#include "gui/GUIButton.h"
#include "gui/GUIForm.h"
#include "gui/GUIScrollingLabel.h"
#include "gui/GUISlayder.h"
#include "gui/TextManager.h"
#include "gui/MouseCursor.h"
#include "platform/os/CursorOs.h"
#include "platform/os/DisplayOs.h"
#include "platform/os/InputOs.h"
#include "platform/os/WindowOs.h"
#include "render/RenderSystemWinPC.h"
#include "scene/Camera.h"
#include "scene/TriggerMouse3D.h"
#include "sound/GameSoundSystem.h"
#include "sound/SoundSystemWinPC.h"
#include "support/PngWriter.h"
#include "support/RenderSettingsFixture.h"
#include "support/TestSupport.h"
#include "support/TgaWriter.h"
#include "support/WaveFile.h"
#include "engine-window/GameWindow.h"
#include "engine-window/RenderWindowFixture.h"
#include "ModelFileWriter.h"

using namespace zelcore;
using moru_test::SGameWindow;

namespace {

// Frame k of the strip is filled with kColours[k] (B in the low byte) inside a 1-pixel clear
// border, so that the drawn quad's edges are visible too.
const uint32_t kColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u};

class CursorWindowTest : public moru_test::CRenderWindowTest {
 protected:
  void TearDown() override {
    m_trigger.reset();
    m_cursor.reset();
    CRenderWindowTest::TearDown();
  }
  // The starter pack's font "Sans16" and render settings in the data folder, the data folders
  // of the interface, and an orthographic camera looking down on the X/Z plane over the whole
  // view with white ambient light: what GUI elements need to draw here.
  void PrepareInterface() {
    namespace fs = std::filesystem;
    const std::string root = m_data->Path();
    fs::create_directories(root + "/Data/Textures/Ui");
    fs::create_directories(root + "/Data/Fonts");
    for (const char* ext : {".tga", ".xml"})
      fs::copy_file(std::string(MORU_DATA_OUT) + "/Data/Fonts/sans16" + ext, root + "/Data/Fonts/sans16" + ext);
    // The pack's render settings: its text material is lit, so a caption takes its colour.
    fs::copy_file(std::string(MORU_DATA_OUT) + "/Data/XML/BaseSettings_WinPC.xml",
                  root + "/Data/XML/BaseSettings_WinPC.xml", fs::copy_options::overwrite_existing);
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0);
    zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
    files->SetRootDataPath(L"Data");
    files->InsertResourcesPath(L"Textures/", zelfile::RESOURCE_TEXTURE);
    ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001), S_OK);

    LookDownOrtho();
  }
  // A textured rectangle over the pixels (x0, y0) to (x1, y1) for a mesh file, its picture
  // Ui/NAME.tga in the data folder filled with `colour`.
  zelmodelfile::SModel QuadModel(const std::string& name, uint32_t colour, int x0, int y0, int x1, int y1) {
    EXPECT_TRUE(moru_test::WriteTgaFile(m_data->Path() + "/Data/Textures/Ui/" + name + ".tga", 8, 8,
                                        [colour](int, int) { return colour; }));
    return CRenderWindowTest::QuadModel(name, "Ui/" + name + ".tga", x0, y0, x1, y1);
  }
  // The elements drawn in order, saved as `picture` (none when empty); the back buffer.
  std::vector<uint8_t> DrawElements(std::initializer_list<zelgame::CGUIBaseObject*> elements,
                                    const std::string& picture) {
    return DrawAndRead(picture, [&] {
      for (zelgame::CGUIBaseObject* element : elements) EXPECT_EQ(element->Render(), 0);
    });
  }
  void LoadCursor() {
    const std::string strip = *m_data / "strip.tga";
    ASSERT_TRUE(moru_test::WriteTgaFile(strip, 128, 32, [](int x, int y) {
      const int fx = x % 32;
      return fx == 0 || fx == 31 || y == 0 || y == 31 ? 0u : kColours[x / 32];
    }));
    const std::string xml = "<Cursors><GameCursor Name=\"cur_def\"><Cursor><Texture Name=\"" + strip +
                            "\" CountCadr=\"4\"/><Point XOrientation=\"CENTER\" YOrientation=\"CENTER\"/>"
                            "<Animation DefTime=\"0.2\"><Reverse/><Loop/></Animation></Cursor></GameCursor></Cursors>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_cursor = std::make_unique<zelgame::CMouseCursor>();
    ASSERT_EQ(m_cursor->Load(doc.RootElement()), 0);
  }
  // The cursor drawn on black; the back buffer as B, G, R, X rows top first.
  std::vector<uint8_t> Draw(const std::string& picture) {
    return DrawAndRead(picture, [this] { EXPECT_EQ(m_cursor->Render(), 0); });
  }

  std::unique_ptr<zelgame::CMouseCursor> m_cursor;
  std::unique_ptr<zelgame::CTriggerMouse3D> m_trigger;
};

TEST_F(CursorWindowTest, TheCursorFollowsThePointerAndAnimatesItsFrames) {
  LoadCursor();
  // Loading put the real pointer at (1, 1).
  POINT p;
  ASSERT_TRUE(zelos::GetCursorPos(&p));
  EXPECT_EQ(p.x, Screen(1, 1).x);
  EXPECT_EQ(p.y, Screen(1, 1).y);
  ASSERT_TRUE(m_cursor->SetCursor(L"cur_def", 1));
  m_cursor->SetVisible(1);

  MoveMouse(100, 80);
  Frame();
  m_cursor->UpdatePosition();
  EXPECT_FLOAT_EQ(m_cursor->GetPosition2D(0).x, 100);
  EXPECT_FLOAT_EQ(m_cursor->GetPosition2D(0).y, 80);
  std::vector<uint8_t> pixels = Draw("cursor_frame0");
  // Frame 0 (red) centred on the pointer: 30 x 30 coloured inside the 32 x 32 quad.
  EXPECT_EQ(Pixel(pixels, 100, 80), Rgb(kColours[0]));
  EXPECT_EQ(Pixel(pixels, 86, 66), Rgb(kColours[0]));
  EXPECT_EQ(Pixel(pixels, 113, 93), Rgb(kColours[0]));
  EXPECT_EQ(Pixel(pixels, 100, 60), 0u);
  EXPECT_EQ(Pixel(pixels, 120, 80), 0u);

  // 0.2 s is not more than the step's time; a little more is.
  m_cursor->Update(0.2f);
  EXPECT_EQ(Pixel(Draw(""), 100, 80), Rgb(kColours[0]));
  m_cursor->Update(0.01f);
  EXPECT_EQ(Pixel(Draw("cursor_frame1"), 100, 80), Rgb(kColours[1]));

  // Outside the window nothing is drawn; back inside it is.
  const POINT outside = Screen(-50, -50);
  ASSERT_TRUE(zelos::SetCursorPos(outside.x, outside.y));
  Frame();
  m_cursor->UpdatePosition();
  EXPECT_EQ(m_cursor->IsWindow(), 0);
  EXPECT_EQ(Pixel(Draw(""), 100, 80), 0u);
  MoveMouse(200, 150);
  Frame();
  m_cursor->UpdatePosition();
  EXPECT_EQ(m_cursor->IsWindow(), 1);
  EXPECT_EQ(Pixel(Draw(""), 200, 150), Rgb(kColours[1]));
  m_cursor->SetVisible(0);
  EXPECT_EQ(Pixel(Draw(""), 200, 150), 0u);

  // The cursor moves the real pointer, to whole pixels.
  m_cursor->SetPosition2D(10.5f, 3.5f, 0);
  ASSERT_TRUE(zelos::GetCursorPos(&p));
  EXPECT_EQ(p.x, Screen(10, 3).x);
  EXPECT_EQ(p.y, Screen(10, 3).y);
  EXPECT_FLOAT_EQ(m_cursor->GetPosition2D(0).x, 10);
  EXPECT_FLOAT_EQ(m_cursor->GetPosition2D(0).y, 3);
}

// The pointer moved by the X server's test extension, as a tool or a remote desktop moves it
// (no raw device events): the cursor follows each motion, not only the next button event.
TEST_F(CursorWindowTest, APointerMovedThroughTheXServerIsFollowedWithoutAButton) {
  LoadCursor();
  ASSERT_TRUE(m_cursor->SetCursor(L"cur_def", 1));
  MoveMouse(40, 40);
  Frame();
  const struct {
    int x, y;
  } places[] = {{150, 120}, {60, 200}, {220, 90}};
  for (const auto& place : places) {
    SCOPED_TRACE(std::to_string(place.x) + ", " + std::to_string(place.y));
    const POINT target = Screen(place.x, place.y);
    ASSERT_EQ(std::system(("xdotool mousemove " + std::to_string(target.x) + " " + std::to_string(target.y)).c_str()), 0);
    POINT p{-1, -1};
    // The server's motion event comes through the pump.
    for (int i = 0; i < 100 && !(p.x == target.x && p.y == target.y); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      Frame();
      ASSERT_TRUE(zelos::GetCursorPos(&p));
    }
    EXPECT_EQ(p.x, target.x);
    EXPECT_EQ(p.y, target.y);
    m_cursor->UpdatePosition();
    EXPECT_FLOAT_EQ(m_cursor->GetPosition2D(0).x, float(place.x));
    EXPECT_FLOAT_EQ(m_cursor->GetPosition2D(0).y, float(place.y));
  }
}

const zelgame::CBaseObject* g_sender = nullptr;
int g_clicks = 0;
void OnClick(const zelgame::CBaseObject* sender) {
  g_sender = sender;
  ++g_clicks;
}

class TriggerWindowTest : public CursorWindowTest {
 protected:
  // A trigger over the pixels (100, 100) to (200, 200); pointer at (150, 150).
  void LoadTrigger() {
    const float left = m_render->Convert2DToX3D(100, 0), right = m_render->Convert2DToX3D(200, 0);
    const float top = m_render->Convert2DToZ3D(100, 0), bottom = m_render->Convert2DToZ3D(200, 0);
    const std::string xml = "<Trigger><Rect left=\"" + std::to_string(left) + "\" top=\"" + std::to_string(top) +
                            "\" right=\"" + std::to_string(right) + "\" bottom=\"" + std::to_string(bottom) +
                            "\"/><Sounds><Click Name=\"Click\"/></Sounds><Event><EMouseClick NameFunc=\"t_click\"/>"
                            "</Event></Trigger>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_trigger = std::make_unique<zelgame::CTriggerMouse3D>();
    ASSERT_EQ(m_trigger->Load(doc.RootElement(), 0u), 0);
    zelgame::CGlobalScriptSystemGetInstance()->AddCommand(L"t_click", &OnClick);
    g_clicks = 0;
    g_sender = nullptr;
    MoveMouse(150, 150);
    Frame();
  }
  uint32_t Step(double seconds = 0.1) {
    Frame(seconds);
    m_trigger->Update(float(seconds), nullptr);
    return m_trigger->GetEvent();
  }
};

TEST_F(TriggerWindowTest, AClickRunsTheCommandOnceAndQueuesItsSound) {
  setenv("ALSOFT_DRIVERS", "null", 1);  // no sound card needed
  ASSERT_TRUE(zel::SetCurrentDirectoryW(moru_test::Wide(MORU_DATA_OUT).c_str(), false));
  zelgame::CGameSoundSystem* sounds = zelgame::CGlobalGameSoundSystemGetInstance();
  ASSERT_EQ(sounds->Init(5, nullptr), 1);
  ASSERT_EQ(sounds->Load(L"DataUnpack/Sounds/Sounds.xml", nullptr), 1);
  LoadTrigger();
  const size_t queued = sounds->GetQueueSize();
  zelos::InjectMouseButton(0, true, 150, 150, 1);
  EXPECT_EQ(Step(), 0x1u | 0x2u);
  EXPECT_EQ(g_clicks, 1);
  EXPECT_EQ(g_sender, m_trigger.get());
  EXPECT_EQ(sounds->GetQueueSize(), queued + 1);
  zelos::InjectMouseButton(0, false, 150, 150, 1);
  EXPECT_EQ(Step(), 0x1u | 0x10u);
  EXPECT_EQ(g_clicks, 1);
  sounds->Release();
}

TEST_F(TriggerWindowTest, PressMoveOffAndReleaseDoubleClickHoldAndOutside) {
  LoadTrigger();
  // Press, move off, release: no up event.
  zelos::InjectMouseButton(0, true, 150, 150, 1);
  EXPECT_EQ(Step(), 0x1u | 0x2u);
  EXPECT_EQ(Step(), 0x1u | 0x4u);
  MoveMouse(250, 150);
  EXPECT_EQ(Step(), 0u);
  zelos::InjectMouseButton(0, false, 250, 150, 1);
  EXPECT_EQ(Step(), 0u);

  // A double click 0.2 s apart (the mouse takes a new press one update after a release).
  MoveMouse(150, 150);
  Step(1.0);
  zelos::InjectMouseButton(0, true, 150, 150, 1);
  EXPECT_EQ(Step(0.05), 0x1u | 0x2u);
  zelos::InjectMouseButton(0, false, 150, 150, 1);
  EXPECT_EQ(Step(0.05), 0x1u | 0x10u);
  Step(0.05);
  zelos::InjectMouseButton(0, true, 150, 150, 2);
  const uint32_t second = Step(0.05);
  EXPECT_TRUE(second & 0x20u) << std::hex << second;
  EXPECT_FALSE(second & 0x2u) << std::hex << second;
  zelos::InjectMouseButton(0, false, 150, 150, 2);
  Step(1.0);
  Step();

  // Held for 1.5 s in steps of 0.1 s: 0x4 after the first update, 0x8 from 1.0 s.
  zelos::InjectMouseButton(0, true, 150, 150, 1);
  EXPECT_EQ(Step(), 0x1u | 0x2u);
  for (int i = 2; i <= 15; ++i) {
    const uint32_t e = Step();
    EXPECT_TRUE(e & 0x4u) << i;
    EXPECT_EQ((e & 0x8u) != 0, i >= 11) << i << " " << std::hex << e;
  }
  zelos::InjectMouseButton(0, false, 150, 150, 1);
  EXPECT_EQ(Step() & 0x10u, 0x10u);
  Step();

  // A press outside: exactly 0x400.
  MoveMouse(20, 20);
  Step(1.0);
  zelos::InjectMouseButton(0, true, 20, 20, 1);
  EXPECT_EQ(Step(), 0x400u);
  zelos::InjectMouseButton(0, false, 20, 20, 1);
  Step();
  // The right button's release over the trigger.
  MoveMouse(150, 150);
  Step();
  zelos::InjectMouseButton(1, true, 150, 150, 1);
  Step();
  zelos::InjectMouseButton(1, false, 150, 150, 1);
  EXPECT_EQ(Step(), 0x1u | 0x1000u);
}

// A GUI element owning its trigger, read from its description, driven by its own Update.
class GUIElement : public zelgame::CGUIBaseObject {
 public:
  using zelgame::CGUIBaseObject::CGUIBaseObject;
  using zelgame::CGUIBaseObject::operator=;
  GUIElement(const GUIElement& other) : zelgame::CGUIBaseObject(other) {}
  int disabledClicks = 0;
  void MouseClickDisable(const zelgame::CBaseObject* s, const zelgame::CMouseCursor* c) override {
    ++disabledClicks;
    zelgame::CGUIBaseObject::MouseClickDisable(s, c);
  }
};

class GUITriggerWindowTest : public CursorWindowTest {
 protected:
  void TearDown() override {
    m_element.reset();
    CursorWindowTest::TearDown();
  }
  void LoadElement(const char* triggerTag) {
    const float left = m_render->Convert2DToX3D(100, 0), right = m_render->Convert2DToX3D(200, 0);
    const float top = m_render->Convert2DToZ3D(100, 0), bottom = m_render->Convert2DToZ3D(200, 0);
    const std::string xml = std::string("<Button Name=\"b\"><BaseProperty><Event><EMouseClick NameFunc=\"g_click\"/>"
                                        "</Event><") + triggerTag + "><Rect left=\"" + std::to_string(left) +
                            "\" top=\"" + std::to_string(top) + "\" right=\"" + std::to_string(right) + "\" bottom=\"" +
                            std::to_string(bottom) + "\"/></" + triggerTag + "></BaseProperty></Button>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_element = std::make_unique<GUIElement>();
    ASSERT_EQ(m_element->Load(doc.RootElement(), 0u), 0);
    zelgame::CGlobalScriptSystemGetInstance()->AddCommand(L"g_click", &OnClick);
    g_clicks = 0;
    g_sender = nullptr;
  }
  uint32_t Step(zelgame::CGUIBaseObject* element, double seconds = 0.1) {
    Frame(seconds);
    element->Update(float(seconds), nullptr);
    return element->GetEvent();
  }
  std::unique_ptr<GUIElement> m_element;
};

TEST_F(GUITriggerWindowTest, TheElementsTriggerGivesOverClickAndDisabledClick) {
  for (const char* tag : {"TriggerMouse3D", "TriggerMouse"}) {
    SCOPED_TRACE(tag);
    LoadElement(tag);
    ASSERT_NE(m_element->GetTrigger(), nullptr);
    MoveMouse(20, 20);
    Frame();
    Step(m_element.get(), 1.0);
    EXPECT_EQ(m_element->GetActive(), 0);
    MoveMouse(150, 150);
    EXPECT_EQ(Step(m_element.get()), 0x1u);
    EXPECT_EQ(m_element->GetActive(), 1);
    zelos::InjectMouseButton(0, true, 150, 150, 1);
    EXPECT_EQ(Step(m_element.get()), 0x1u | 0x2u);
    EXPECT_EQ(g_clicks, 1);
    EXPECT_EQ(g_sender, m_element.get());
    EXPECT_EQ(m_element->GetFocus(), 1);
    EXPECT_EQ(Step(m_element.get()), 0x1u | 0x4u);
    EXPECT_EQ(m_element->GetDown(), 1);
    zelos::InjectMouseButton(0, false, 150, 150, 1);
    EXPECT_EQ(Step(m_element.get()), 0x1u | 0x10u);
    Step(m_element.get(), 1.0);

    // Disabled: the click becomes 0x800, handled inside, and the command does not run.
    m_element->SetEnable(0);
    zelos::InjectMouseButton(0, true, 150, 150, 1);
    EXPECT_EQ(Step(m_element.get()), 0u);
    EXPECT_EQ(m_element->disabledClicks, 1);
    EXPECT_EQ(g_clicks, 1);
    zelos::InjectMouseButton(0, false, 150, 150, 1);
    Step(m_element.get(), 1.0);
    EXPECT_EQ(m_element->disabledClicks, 1);
  }
}

TEST_F(GUITriggerWindowTest, ACopyOwnsAClonedTriggerThatOutlivesTheSource) {
  LoadElement("TriggerMouse3D");
  auto copy = std::make_unique<GUIElement>(*m_element);
  ASSERT_NE(copy->GetTrigger(), nullptr);
  EXPECT_NE(copy->GetTrigger(), m_element->GetTrigger());
  m_element.reset();
  copy->UpdateTempMatrix();
  MoveMouse(150, 150);
  Step(copy.get(), 1.0);
  zelos::InjectMouseButton(0, true, 150, 150, 1);
  EXPECT_EQ(Step(copy.get()), 0x1u | 0x2u);
  EXPECT_EQ(g_sender, copy.get());
  zelos::InjectMouseButton(0, false, 150, 150, 1);
  Step(copy.get());
  EXPECT_EQ(copy->ReInit(), 0);
  copy->Release(0);
  EXPECT_EQ(copy->GetTrigger(), nullptr);
  EXPECT_STREQ(copy->GetFirstNameModel(), L"");
}

// A button from its description: state pictures L_def, L_sel and L_down in the model file, its
// pick volume L_T in a triangle file, a keyed caption with a colour for each state, a click
// command; driven by its own Update and drawn into the window.
// The test runs in a child of the test program whose OpenAL Soft records what it plays into a
// wave file (the back end is chosen once a process); the parent only reads that file.
class ButtonWindowTest : public CursorWindowTest {
 protected:
  static constexpr uint32_t kDef = 0xFF2040C0u, kSel = 0xFF20A040u, kDown = 0xFF602060u;
  static constexpr uint32_t kCaptionDef = 0xFFFF8080u, kCaptionActive = 0xFFFFFF00u, kCaptionDown = 0xFF00FFFFu;
  void SetUp() override {
    if (moru_test::InChild()) CursorWindowTest::SetUp();
    else REQUIRE_DISPLAY();
  }
  void TearDown() override {
    m_button.reset();
    zelgame::GlobalTextManagerDestroy();
    CursorWindowTest::TearDown();
  }
  // The button over the pixels (100, 100) to (220, 160).
  void LoadButton() {
    PrepareInterface();
    const std::string root = m_data->Path();
    zelmodelfile::SModelFile meshes;
    const std::pair<const char*, uint32_t> states[] = {{"L_def", kDef}, {"L_sel", kSel}, {"L_down", kDown}};
    for (const auto& state : states) meshes.models.push_back(QuadModel(state.first, state.second, 100, 100, 220, 160));
    zelmodelfile::SModelFile picks;
    picks.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
    picks.models.push_back(PickModel("L_T", 100, 100, 220, 160));
    std::string error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(meshes, root + "/Data/button.zelmodel", error)) << error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(picks, root + "/Data/button.ZELT", error)) << error;

    std::ofstream(root + "/Data/texts.xml")
        << R"(<texts><group><group Name="ui"><phrase Name="go" text="GO GO"/></group></group></texts>)";
    ASSERT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(L"Data/texts.xml"), 1);
    const std::string xml =
        "<Button LoadName=\"L\"><BaseProperty Default_FileName_Model=\"Data/button.zelmodel\""
        " Default_FileName_Trigger=\"Data/button.ZELT\"><Sounds><Click Name=\"Click\"/></Sounds><Event>"
        "<EMouseClick NameFunc=\"b_click\"/><EMouseClickDisable NameFunc=\"b_disabled\"/></Event>"
        "<TriggerMouse/></BaseProperty><Property><Font Name=\"Sans16\"/><Text KeyText=\"ui\" NameText=\"go\">"
        "<Default Color=\"" + std::to_string(kCaptionDef) + "\"/><Active Color=\"" + std::to_string(kCaptionActive) +
        "\"/><Down Color=\"" + std::to_string(kCaptionDown) + "\"/></Text></Property></Button>";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_button = std::make_unique<zelgame::CGUIButton>();
    ASSERT_EQ(m_button->Load(doc.RootElement(), 0x10001u), 0);
    zelgame::CGlobalScriptSystemGetInstance()->AddCommand(L"b_click", &OnClick);
    zelgame::CGlobalScriptSystemGetInstance()->AddCommand(L"b_disabled", &OnDisabledClick);
    g_clicks = 0;
    g_disabledClicks = 0;
    g_sender = nullptr;
  }
  // The game sound system on the starter pack's sound table, its update thread running.
  zelgame::CGameSoundSystem* StartSounds() {
    EXPECT_TRUE(zel::SetCurrentDirectoryW(moru_test::Wide(MORU_DATA_OUT).c_str(), false));
    zelgame::CGameSoundSystem* sounds = zelgame::CGlobalGameSoundSystemGetInstance();
    EXPECT_EQ(sounds->Init(5, nullptr), 1);
    EXPECT_FALSE(sounds->IsErrorInitSystem());
    EXPECT_EQ(sounds->Load(L"DataUnpack/Sounds/Sounds.xml", nullptr), 1);
    sounds->SetVolume(1, 1.0f);
    return sounds;
  }
  uint32_t Step(double seconds = 0.1) {
    Frame(seconds);
    m_button->Update(float(seconds), nullptr);
    return m_button->GetEvent();
  }
  static int g_disabledClicks;
  static void OnDisabledClick(const zelgame::CBaseObject* sender) {
    g_sender = sender;
    ++g_disabledClicks;
  }
  // The button drawn on black, saved as `picture`; how many pixels of the button's rectangle
  // have the picture's colour and how many the caption's.
  std::vector<uint8_t> DrawButton(const std::string& picture) { return DrawElements({m_button.get()}, picture); }
  static int Count(const std::vector<uint8_t>& pixels, uint32_t colour) {
    int n = 0;
    for (int y = 100; y < 160; ++y)
      for (int x = 100; x < 220; ++x) n += Pixel(pixels, x, y) == Rgb(colour);
    return n;
  }
  void ExpectDrawn(const std::string& picture, uint32_t back, uint32_t caption) {
    SCOPED_TRACE(picture);
    const std::vector<uint8_t> pixels = DrawButton(picture);
    EXPECT_EQ(Pixel(pixels, 103, 103), Rgb(back));
    EXPECT_EQ(Pixel(pixels, 216, 156), Rgb(back));
    EXPECT_EQ(Pixel(pixels, 96, 130), 0u);
    EXPECT_GT(Count(pixels, back), 4000);
    EXPECT_GT(Count(pixels, caption), 20);
    for (uint32_t other : {kCaptionDef, kCaptionActive, kCaptionDown})
      if (other != caption) {
        EXPECT_EQ(Count(pixels, other), 0) << std::hex << other;
      }
  }
  std::unique_ptr<zelgame::CGUIButton> m_button;
};

int ButtonWindowTest::g_disabledClicks = 0;

TEST_F(ButtonWindowTest, OverHeldClickedAndDisabledEachDrawTheirPictureAndCaption) {
  const std::string recording = moru_test::TestOutDir() + "/button_click.wav";
  if (!moru_test::InChild()) {
    if (IsSkipped()) return;
    std::remove(recording.c_str());
    moru_test::CScratchDir scratch("button_window_sound");
    const std::string conf = scratch / "alsoft.conf";
    ASSERT_TRUE(moru_test::WriteFile(conf, "[general]\ndrivers=wave\n[wave]\nfile=" + recording + "\n"));
    ASSERT_EQ(moru_test::RunThisTestInChild({"-ALSOFT_DRIVERS", "ALSOFT_CONF=" + conf}), 0);
    // The click was heard: the recording holds more than silence.
    moru_test::SWave wave;
    ASSERT_TRUE(moru_test::ReadWave(moru_test::ReadFile(recording), wave)) << recording;
    EXPECT_GT(moru_test::PeakOf(wave.mono), 0.05f);
    return;
  }
  LoadButton();
  zelgame::CGameSoundSystem* sounds = StartSounds();
  ASSERT_NE(m_button->GetModel(zelgame::TT_DOWN), nullptr);
  EXPECT_STREQ(m_button->GetText(), L"GO GO");
  MoveMouse(20, 20);
  Step(1.0);
  ExpectDrawn("button_default", kDef, kCaptionDef);

  MoveMouse(160, 130);
  EXPECT_EQ(Step(), 0x1u);
  ExpectDrawn("button_over", kSel, kCaptionActive);

  const size_t queued = sounds->GetQueueSize();
  zelos::InjectMouseButton(0, true, 160, 130, 1);
  EXPECT_EQ(Step(), 0x1u | 0x2u);
  EXPECT_EQ(g_clicks, 1);
  EXPECT_EQ(g_sender, m_button.get());
  // The named click sound was asked for and starts with the sound system's next update.
  EXPECT_EQ(sounds->GetQueueSize(), queued + 1);
  sounds->Update();
  EXPECT_EQ(sounds->IsState(L"Click"), zelsound::SOURCE_PLAYING);
  std::this_thread::sleep_for(std::chrono::milliseconds(400));  // recorded in real time
  EXPECT_EQ(Step(), 0x1u | 0x4u);
  ExpectDrawn("button_down", kDown, kCaptionDown);
  zelos::InjectMouseButton(0, false, 160, 130, 1);
  EXPECT_EQ(Step(), 0x1u | 0x10u);
  Step(1.0);
  EXPECT_EQ(g_clicks, 1);
  ExpectDrawn("button_released", kSel, kCaptionActive);

  // Disabled: only the disabled-click command runs, no click sound, and the normal picture and
  // caption although the pointer is over it.
  m_button->SetEnable(0);
  const size_t before = sounds->GetQueueSize();
  zelos::InjectMouseButton(0, true, 160, 130, 1);
  Step();
  Step();
  EXPECT_EQ(g_clicks, 1);
  EXPECT_EQ(g_disabledClicks, 1);
  EXPECT_EQ(sounds->GetQueueSize(), before);
  ExpectDrawn("button_disabled", kDef, kCaptionDef);
  zelos::InjectMouseButton(0, false, 160, 130, 1);
  Step(1.0);
  EXPECT_EQ(g_disabledClicks, 1);
}

// Buttons whose click commands reload or delete the form they sit in, clicked with the real
// pointer: a command raised inside the walk runs when the outermost Update returns, so no walk
// meets a freed button; the next frame has the new tree, or none.
class ButtonTreeWindowTest : public CursorWindowTest {
 protected:
  void TearDown() override {
    g_form.reset();
    CursorWindowTest::TearDown();
  }
  static void LoadForm() {
    ASSERT_EQ(g_form->Load(L"Data/tree.xml", 0x10009u), 0);
    g_form->Load(0x10001u);
  }
  static std::unique_ptr<zelgame::CGUIForm> g_form;
  static int g_loads;
};

std::unique_ptr<zelgame::CGUIForm> ButtonTreeWindowTest::g_form;
int ButtonTreeWindowTest::g_loads = 0;

TEST_F(ButtonTreeWindowTest, CommandsReloadingOrDeletingTheirOwnTreeActAfterTheWalk) {
  PrepareInterface();
  const std::string root = m_data->Path();
  const uint32_t kReload = 0xFF20A040u, kDelete = 0xFFC04020u;
  zelmodelfile::SModelFile meshes, picks;
  picks.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
  meshes.models = {QuadModel("R_def", kReload, 20, 20, 120, 60), QuadModel("D_def", kDelete, 140, 20, 240, 60)};
  picks.models = {PickModel("R_T", 20, 20, 120, 60), PickModel("D_T", 140, 20, 240, 60)};
  std::string error;
  ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(meshes, root + "/Data/tree.zelmodel", error)) << error;
  ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(picks, root + "/Data/tree.ZELT", error)) << error;
  auto button = [](const char* name, const char* load, const char* command) {
    return std::string("<Button Name=\"") + name + "\" LoadName=\"" + load + "\"><BaseProperty><TriggerMouse/><Event>"
           "<EMouseClick NameFunc=\"" + command + "\"/></Event></BaseProperty></Button>";
  };
  ASSERT_TRUE(moru_test::WriteFile(root + "/Data/tree.xml",
                                   "<Form Name=\"tree\"><BaseProperty Default_FileName_Model=\"Data/tree.zelmodel\""
                                   " Default_FileName_Trigger=\"Data/tree.ZELT\"/><Component>" +
                                       button("Reload", "R", "t_reload") + button("Delete", "D", "t_delete") +
                                       "</Component></Form>"));
  zelgame::CScriptFunctions* script = zelgame::CGlobalScriptSystemGetInstance();
  // The commands change the tree directly, as a game's commands do.
  script->AddCommand(L"t_reload", +[](const zelgame::CBaseObject*) {
    LoadForm();
    ++g_loads;
  });
  script->AddCommand(L"t_delete", +[](const zelgame::CBaseObject*) { g_form.reset(); });

  const struct {
    const wchar_t* button;
    int x;
    bool deletes;
  } cases[] = {{L"Reload", 70, false}, {L"Delete", 190, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.deletes ? "delete" : "reload"));
    g_form = std::make_unique<zelgame::CGUIForm>();
    LoadForm();
    g_loads = 0;
    zelgame::CGUIBaseObject* clicked = g_form->GetChild(c.button);
    ASSERT_NE(clicked, nullptr);
    // A mark on the clicked button that a fresh load does not carry (an address proves nothing:
    // the allocator may hand the freed one back).
    clicked->SetAlpha(0.5f);
    auto step = [this] {
      Frame(0.1);
      if (g_form) g_form->Update(0.1f, nullptr);
    };
    MoveMouse(c.x, 40);
    step();
    zelos::InjectMouseButton(0, true, c.x, 40, 1);
    step();
    EXPECT_FALSE(zelgame::CGUIBaseObject::InsideUpdate());
    if (c.deletes) {
      EXPECT_EQ(g_form, nullptr);
    } else {
      // A fresh pair of buttons, drawn the next frame.
      ASSERT_NE(g_form, nullptr);
      EXPECT_EQ(g_loads, 1);
      EXPECT_EQ(g_form->GetChildCount(), 2);
      ASSERT_NE(g_form->GetChild(c.button), nullptr);
      EXPECT_EQ(g_form->GetChild(c.button)->GetAlpha(), 1.0f) << "the clicked button is gone, a fresh one stands";
      const std::vector<uint8_t> pixels = DrawElements({g_form.get()}, "button_tree_reloaded");
      EXPECT_EQ(Pixel(pixels, 70, 40), Rgb(kReload));
      EXPECT_EQ(Pixel(pixels, 190, 40), Rgb(kDelete));
    }
    zelos::InjectMouseButton(0, false, c.x, 40, 1);
    step();
    step();
    EXPECT_EQ(g_loads, c.deletes ? 0 : 1);
  }
}


// A scrolling label dragged with the real pointer: the text over the pixels (60, 40) to
// (260, 120) in the pick volume S_T, its wide label's W_T reaching to x 300, a vertical slider
// right of it, and a button under the label, updated after it, that shows who got the release.
class ScrollingLabelWindowTest : public CursorWindowTest {
 protected:
  class CLabel : public zelgame::CGUIScrollingLabel {
   public:
    float Scroll() const { return m_scroll; }
    float Limit() const { return ScrollRange() + 1.0f; }
    bool ToTop() const { return m_toTop != 0; }
    const zelgame::CGUILabel* Wide() const { return m_wideLabel; }
    const zelgame::CGUISlayder* Slider() const { return m_slider; }
  };
  static constexpr uint32_t kTrack = 0xFF20A040u, kThumb = 0xFFFF4040u;
  void TearDown() override {
    m_label.reset();
    m_under.reset();
    CursorWindowTest::TearDown();
  }
  void LoadLabel() {
    PrepareInterface();
    LoadCursor();
    zelmodelfile::SModelFile picks;
    picks.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
    picks.models.push_back(PickModel("S_T", 60, 40, 260, 120));
    picks.models.push_back(PickModel("W_T", 60, 40, 300, 120));
    // The slider: a track right of the text; its thumb centred on the world's z = 0 (y 120), as
    // the slider moves it by the track's z (to the top at 0).
    picks.models.push_back(PickModel("SS_T", 270, 40, 280, 120));
    picks.models.push_back(PickModel("ST_T", 268, 112, 282, 128));
    zelmodelfile::SModelFile meshes;
    meshes.models.push_back(QuadModel("SS_def", kTrack, 270, 40, 280, 120));
    meshes.models.push_back(QuadModel("ST_def", kThumb, 268, 112, 282, 128));
    std::string error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(picks, m_data->Path() + "/Data/labels.ZELT", error)) << error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(meshes, m_data->Path() + "/Data/labels.zelmodel", error)) << error;
    m_doc.Parse("<ScrollingLabel LoadName=\"S\"><BaseProperty><TriggerMouse/></BaseProperty>"
                "<Font Name=\"Sans16\" MaxChar=\"400\"/>"
                "<Text fPerenos=\"1\" Color=\"4294967295\" HOrientation=\"RIGHT\"/><Additional>"
                "<Slayder LoadName=\"SS\"><BaseProperty><TriggerMouse/></BaseProperty>"
                "<Property PointMin=\"0\" PointMax=\"1\" OrientationX=\"0\"><Begunok LoadName=\"ST\">"
                "<BaseProperty><TriggerMouse/></BaseProperty></Begunok></Property></Slayder>"
                "<WideLabel LoadName=\"W\"/></Additional></ScrollingLabel>");
    m_label = std::make_unique<CLabel>();
    ASSERT_EQ(m_label->Load(m_doc.RootElement(), L"Data/labels.zelmodel", L"Data/labels.ZELT", L"", 0x10001u), 0);
    ASSERT_NE(m_label->Wide(), nullptr);
    ASSERT_NE(m_label->Slider(), nullptr);
    m_label->SetText(L"one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
                     L"fifteen sixteen seventeen eighteen nineteen twenty twenty-one twenty-two twenty-three");
    ASSERT_TRUE(m_label->IsScrollableLabel());
    m_under = std::make_unique<zelgame::CGUIButton>();
    zelxml::TiXmlDocument under;
    under.Parse(("<Button><BaseProperty><TriggerMouse>" + RectXml(100, 60, 200, 100) +
                 "</TriggerMouse></BaseProperty></Button>").c_str());
    ASSERT_EQ(m_under->Load(under.RootElement(), 0u), 0);
    m_cursor->SetVisible(0);
    // How many pixels a world unit is, up the screen.
    m_pixelsPerUnit = 1.0f / (m_render->Convert2DToZ3D(100, 0) - m_render->Convert2DToZ3D(101, 0));
  }
  // A "Rect" over the pixels (x0, y0) to (x1, y1) in world units.
  std::string RectXml(int x0, int y0, int x1, int y1) {
    return "<Rect left=\"" + std::to_string(m_render->Convert2DToX3D(float(x0), 0)) + "\" top=\"" +
           std::to_string(m_render->Convert2DToZ3D(float(y0), 0)) + "\" right=\"" +
           std::to_string(m_render->Convert2DToX3D(float(x1), 0)) + "\" bottom=\"" +
           std::to_string(m_render->Convert2DToZ3D(float(y1), 0)) + "\"/>";
  }
  // One frame: input, the cursor, the label, then the button under it. The button's word.
  uint32_t Step(double seconds = 0.05) {
    Frame(seconds);
    m_cursor->UpdatePosition();
    m_label->Update(float(seconds), m_cursor.get());
    m_under->Update(float(seconds), m_cursor.get());
    return m_under->GetEvent();
  }
  // Press at (150, y), move up by `units` world units in steps, release there: the button's
  // word in the frame of the release.
  uint32_t Drag(int y, float units) {
    MoveMouse(150, y);
    Step(1.0);
    zelos::InjectMouseButton(0, true, 150, y, 1);
    Step();
    const int to = y - int(std::lround(units * m_pixelsPerUnit));
    for (int step = 1; step <= 4; ++step) {
      MoveMouse(150, y + (to - y) * step / 4);
      Step();
    }
    zelos::InjectMouseButton(0, false, 150, to, 1);
    return Step();
  }
  // Lit pixels in the columns x0 to x1 (all rows).
  static int Lit(const std::vector<uint8_t>& pixels, int x0, int x1, int y0 = 0, int y1 = 240) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Pixel(pixels, x, y) != 0;
    return n;
  }
  zelxml::TiXmlDocument m_doc;
  std::unique_ptr<CLabel> m_label;
  std::unique_ptr<zelgame::CGUIButton> m_under;
  float m_pixelsPerUnit = 1.0f;
};

TEST_F(ScrollingLabelWindowTest, DragsScrollSpringBackAndSwallowTheirRelease) {
  LoadLabel();
  const std::vector<uint8_t> top = DrawElements({m_label.get()}, "scrolling_label_top");
  EXPECT_GT(Lit(top, 60, 260, 40, 120), 100);
  EXPECT_EQ(Lit(top, 0, 265, 0, 39) + Lit(top, 0, 265, 121, 240), 0);  // the text only inside the label
  // With the slider: its track, the thumb at the top.
  EXPECT_EQ(Pixel(top, 275, 90), Rgb(kTrack));
  EXPECT_EQ(Pixel(top, 275, 44), Rgb(kThumb));

  // A short drag scrolls but leaves the release to the button below.
  EXPECT_EQ(Drag(80, 3.0f) & 0x10u, 0x10u);
  EXPECT_NEAR(m_label->Scroll(), 3.0f, 1.0f);
  // A long one swallows it.
  const float before = m_label->Scroll();
  EXPECT_EQ(Drag(80, 12.0f) & 0x10u, 0u);
  EXPECT_NEAR(m_label->Scroll(), before + 12.0f, 1.0f);
  Step(1.0);
  const std::vector<uint8_t> scrolled = DrawElements({m_label.get()}, "scrolling_label_scrolled");
  EXPECT_NE(scrolled, top);
  EXPECT_EQ(Lit(scrolled, 0, 265, 0, 39) + Lit(scrolled, 0, 265, 121, 240), 0);

  // Past the top: back to 0 within 0.2 s of updates, the release's own update the first.
  Drag(60, -(m_label->Scroll() + 20.0f));
  EXPECT_LT(m_label->Scroll(), 0.0f);
  for (int i = 0; i < 2; ++i) Step();
  EXPECT_LT(m_label->Scroll(), 0.0f);
  Step();
  EXPECT_FLOAT_EQ(m_label->Scroll(), 0.0f);
  EXPECT_FLOAT_EQ(m_label->GetPercentScroll(), 0.0f);

  // Past the bottom: back to the spring limit within 0.2 s.
  m_label->SetPercentScroll(1.5f);
  EXPECT_FLOAT_EQ(m_label->GetPercentScroll(), 1.0f);
  Drag(100, 20.0f);
  EXPECT_GT(m_label->Scroll(), m_label->Limit());
  for (int i = 0; i < 2; ++i) Step();
  EXPECT_GT(m_label->Scroll(), m_label->Limit());
  Step();
  EXPECT_FLOAT_EQ(m_label->Scroll(), m_label->Limit());
  EXPECT_FLOAT_EQ(m_label->GetPercentScroll(), 1.0f);
  // The slider shows it: the thumb at the bottom of the track.
  const std::vector<uint8_t> bottom = DrawElements({m_label.get()}, "scrolling_label_bottom");
  EXPECT_FLOAT_EQ(m_label->Slider()->GetPoint(), 1.0f);
  EXPECT_EQ(Pixel(bottom, 275, 116), Rgb(kThumb));
  EXPECT_EQ(Pixel(bottom, 275, 44), Rgb(kTrack));

  // Back to the top in 0.4 s.
  m_label->ToTopText();
  for (int i = 0; i < 3; ++i) Step(0.1);
  EXPECT_GT(m_label->Scroll(), 0.0f);
  EXPECT_TRUE(m_label->ToTop());
  Step(0.1);
  EXPECT_FLOAT_EQ(m_label->Scroll(), 0.0f);
  EXPECT_FALSE(m_label->ToTop());

  // A text that fits is drawn by the wide label, in its own wider rectangle, and does not scroll.
  m_label->SetText(L"short");
  EXPECT_FALSE(m_label->IsScrollableLabel());
  const std::vector<uint8_t> fits = DrawElements({m_label.get()}, "scrolling_label_fits");
  EXPECT_GT(Lit(fits, 262, 300), 20);
  EXPECT_EQ(Pixel(fits, 275, 90), 0u);  // without the slider
  EXPECT_EQ(Drag(80, 12.0f) & 0x10u, 0x10u);
  EXPECT_FLOAT_EQ(m_label->Scroll(), 0.0f);
}

}  // namespace
