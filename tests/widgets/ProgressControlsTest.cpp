// The circular timer, the progress bars and the property viewer on the OpenGL render system,
// with models written by the model file library: the timer's slice geometry and its drawn
// circle read back, the bars' clamping, scaling and placing, the multi bars' segments, and the
// viewer's bindings, visibility and shared ownership.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/ScriptFunctions.h"
#include "core/xml/XmlDocument.h"
#include "gui/GUILabel.h"
#include "gui/MouseCursor.h"
#include "render/RenderSystemFixture.h"
#include "scene/BaseTriggerObject.h"
#include "support/QuadModel.h"
#include "support/RenderSettingsFixture.h"
#include "support/TestSupport.h"
#include "support/TgaWriter.h"
#include "widgets/GUIMultiProgressBar.h"
#include "widgets/GUIMultiProgressBarEx.h"
#include "widgets/GUIProgressBar.h"
#include "widgets/GUIProgressBarEx.h"
#include "widgets/GUIProgressTimer.h"
#include "widgets/GUIPropertyViewer.h"
#include "widgets/GUIRichTextBox.h"
#include "ModelFileWriter.h"

using namespace zelgame;

namespace {

constexpr uint32_t kLoadNow = 0x10001u;
// Colours are written 0xAARRGGBB. Comparisons with read-back pixels mask them with 0xFFFFFF, so
// the alpha byte plays no part in them.
constexpr uint32_t kGrey = 0xFF404040u, kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu;
constexpr float kPi = 3.14159265f;

// A flat model given by its centre and half sizes in the X/Z plane. Prepare turns it into corners:
// Piece_L with cx -5 and hw 5 spans x from -10 to 0.
struct SQuad {
  const char* name;
  const char* texture;
  float cx, cz, hw, hh;
};

// Fixture for tests that draw controls and read the pixels back. A drawing test first calls
// MORU_REQUIRE_GL and then Prepare, which needs the render system and the target's size; only
// after that are there model files for Load to find. The event routing test needs neither, because
// it builds its controls by hand.
class ProgressControlsTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    m_data = std::make_unique<moru_test::CScratchDir>(
        std::string("progress_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // The file system is a global instance, so it is destroyed before use: this test starts with a
    // new one, rooted in its own scratch directory and without paths another test has added.
    zelfile::GlobalFileSystemDestroy();
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    fs->SetRootAppPath(moru_test::Wide(m_data->Path()).c_str());
    fs->SetRootDataPath(L"Data");
    fs->InsertResourcesPath(L"Textures/", zelfile::RESOURCE_TEXTURE);
  }
  void TearDown() override {
    // The controls go first, so that their destructors run before the base fixture's teardown. The
    // global script system and file system are destroyed after both, and no command or path
    // carries over to the next test.
    m_objects.clear();
    CRenderSystemTest::TearDown();
    zelgame::GlobalScriptSystemDestroy();
    zelfile::GlobalFileSystemDestroy();
  }
  // The device, the render settings, a view of the X/Z plane in pixels around the screen's
  // centre (x right, z up), and the models: quads in Data/ui.ZELM, the timer's square in
  // Data/ui.ZELT, a spline in Data/ui.ZELP.
  void Prepare() {
    m_render->Set2DOrthoInfo(float(m_width), float(m_height));
    m_render->Set2DSizeInfo(float(m_width), float(m_height));
    m_render->SetSizeGraphicsInfo(float(m_width), float(m_height));
    m_render->CalculateInterfaceKoef();
    ASSERT_FALSE(moru_test::WriteRenderSettingsFixture(*m_data / "Data/XML").empty());
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
    // Higher world y is nearer, as under the game's camera looking down.
    const zelmath::Mat4<float> fromAbove(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
    // The view turns (x, y, z) into (x, z, -y), and the scaling maps half the screen to 1, so x =
    // 160 is the right edge of a 320 pixel target. Depth becomes 0.5 - 0.001 * y: the layers at y
    // 0 to 3 land between 0.5 and 0.497, apart from each other and well inside the range.
    zelmath::Mat4<float> projection = zelmath::Mat4<float>::Scaling(2.0f / m_width, 2.0f / m_height, 0.001f);
    projection.m[3][2] = 0.5f;
    m_render->SetTransform(zelcore::ZEL_TS_VIEW, &fromAbove);
    m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, &projection);
    // The tests compare pixels for exact colours, so the ambient light is full white and brings no
    // tint of its own.
    m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));

    std::filesystem::create_directories(*m_data / "Data/Textures/Ui");
    for (const auto& t : {std::pair<const char*, uint32_t>{"grey", kGrey}, {"red", kRed}, {"green", kGreen},
                          {"blue", kBlue}})
      ASSERT_TRUE(moru_test::WriteTgaFile(*m_data / ("Data/Textures/Ui/" + std::string(t.first) + ".tga"), 8, 8,
                                          [t](int, int) { return t.second; }));
    // The circle: an opaque green disc on a clear square.
    ASSERT_TRUE(moru_test::WriteTgaFile(*m_data / "circle.tga", 64, 64, [](int x, int y) {
      // The half added to x and y takes the texel's centre, which keeps the disc symmetric about
      // 32, 32 in the 64 texel square.
      const float dx = x + 0.5f - 32.0f, dy = y + 0.5f - 32.0f;
      return dx * dx + dy * dy <= 30.0f * 30.0f ? kGreen : 0x00000000u;
    }));
    // Piece_M, BarRed and BarGreen run from x 0 to 1, one unit wide with the left edge at the
    // origin. Their X scale is therefore their width in pixels, and they grow to the right only;
    // the multi bar test reads its widths this way.
    const SQuad quads[] = {
        {"Timer", "grey", 0, 0, 60, 60},          {"Back", "grey", 0, 0, 100, 10},
        {"Mask", "blue", 0, 0, 100, 10},          {"Fill1", "red", 0, 0, 100, 10},
        {"Fill2", "green", 0, 0, 100, 10},        {"Front", "grey", 0, 0, 2, 2},
        {"Piece_L", "grey", -5, 0, 5, 10},      {"Piece_M", "grey", 0.5f, 0, 0.5f, 10},
        {"Piece_R", "grey", 5, 0, 5, 10},         {"BarRed", "red", 0.5f, 0, 0.5f, 8},
        {"BarGreen", "green", 0.5f, 0, 0.5f, 8},
    };
    zelmodelfile::SModelFile meshes;
    for (const SQuad& q : quads) {
      // The corners are passed as left, top, right, bottom. Z points up, so the top is cz + hh and
      // the bottom is cz - hh.
      meshes.models.push_back(moru_test::WorldQuadModel(q.name, std::string("Ui/") + q.texture + ".tga", q.cx - q.hw,
                                                        q.cz + q.hh, q.cx + q.hw, q.cz - q.hh));
    }
    zelmodelfile::SModelFile picks;
    picks.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
    zelmodelfile::SModel square;
    square.name = "Timer_T";
    // The corners lie 50 from the centre on both axes; this is the h from which the slice test
    // computes its expected vertices. The background quad of the timer reaches 60, so a grey rim
    // of 10 pixels stays visible around the square.
    square.points = {{-50, 0, 50}, {50, 0, 50}, {50, 0, -50}, {-50, 0, -50}};
    square.triangles = {{0, 1, 2}, {0, 2, 3}};
    picks.models.push_back(square);
    zelmodelfile::SModelFile points;
    points.kind = zelmodelfile::MODEL_KIND_POINTS;
    zelmodelfile::SModel spline;
    spline.name = "Span";
    spline.points = {{-100, 0, 0}, {0, 0, 0}, {100, 0, 0}};
    points.models.push_back(spline);
    std::string error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(meshes, *m_data / "Data/ui.ZELM", error)) << error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(picks, *m_data / "Data/ui.ZELT", error)) << error;
    ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(points, *m_data / "Data/ui.ZELP", error)) << error;
  }
  // The control loaded from the description with the test's model files as its defaults.
  template <typename T>
  T* Load(const std::string& tag, const std::string& attributes, const std::string& inside, HRESULT expected = 0) {
    const std::string xml = "<" + tag + " " + attributes +
                            "><BaseProperty Default_FileName_Model=\"Data/ui.ZELM\""
                            " Default_FileName_Trigger=\"Data/ui.ZELT\"/>" + inside + "</" + tag + ">";
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    auto object = std::make_unique<T>();
    T* raw = object.get();
    // Calling through the base type picks the Load overload declared there, whatever overloads T
    // itself declares. The check is an EXPECT since a function that returns a value cannot use
    // ASSERT.
    EXPECT_EQ(static_cast<CGUIBaseObject*>(raw)->Load(doc.RootElement(), kLoadNow), expected) << Log();
    m_objects.push_back(std::move(object));
    return raw;
  }
  CGUIProgressTimer* LoadTimer() {
    // The disc's texture lies in the scratch directory itself and not under Data/Textures, so the
    // description names it by its whole path.
    return Load<CGUIProgressTimer>("ProgressTimer", "LoadName=\"Timer\"",
                                   "<Texture FileName=\"" + (*m_data / "circle.tga") + "\"/>");
  }
  // Draws one control alone on opaque black and returns the frame. The pixels are read between
  // Render and EndRender, while the frame is still open. An empty picture name skips saving the
  // image.
  std::vector<uint8_t> Draw(CGUIBaseObject& object, const std::string& picture) {
    m_render->SetColorClear(0xFF000000u);
    m_render->Clear();
    EXPECT_EQ(m_render->BeginRender(), 1);
    EXPECT_EQ(object.Render(), 0);
    std::vector<uint8_t> pixels = ReadBack();
    EXPECT_EQ(m_render->EndRender(), 1);
    if (!picture.empty()) SavePicture(picture, pixels);
    return pixels;
  }
  int CountColour(const std::vector<uint8_t>& pixels, uint32_t colour) {
    int n = 0;
    // The comparison yields 0 or 1, so the sum is the number of pixels that match exactly; a
    // blended edge pixel is not counted.
    for (int y = 0; y < m_height; ++y)
      for (int x = 0; x < m_width; ++x) n += Pixel(pixels, x, y) == (colour & 0xFFFFFFu);
    return n;
  }

  std::unique_ptr<moru_test::CScratchDir> m_data;
  // Owns each control that Load returns, in the order of loading. TimerLoadFailuresAreLogged
  // relies on that order when it takes element 0 as its first timer.
  std::vector<std::unique_ptr<CGUIBaseObject>> m_objects;
};

// ---- circular timer ----

TEST_F(ProgressControlsTest, TimerSlicesFollowThePercentage) {
  MORU_REQUIRE_GL(320, 240);
  Prepare();
  CGUIProgressTimer* timer = LoadTimer();
  ASSERT_NE(timer->GetBackground(), nullptr);
  const float h = 50.0f;
  // The template: slice 0 from twelve o'clock to the top-right corner, the centre last.
  EXPECT_FLOAT_EQ(timer->GetTemplateVertex(0)[0], 0.0f);
  EXPECT_FLOAT_EQ(timer->GetTemplateVertex(0)[2], h);
  EXPECT_FLOAT_EQ(timer->GetTemplateVertex(6)[0], h);
  // Each slice has three vertices, so vertex 6 opens slice 2, at three o'clock. That is the middle
  // of the square's right side, hence x = h, z = 0 and the texture coordinates 1 and 0.5.
  EXPECT_FLOAT_EQ(timer->GetTemplateVertex(6)[2], 0.0f);
  EXPECT_FLOAT_EQ(timer->GetTemplateVertex(6)[3], 1.0f);
  EXPECT_FLOAT_EQ(timer->GetTemplateVertex(6)[4], 0.5f);

  const float c18 = h * std::cos(18.0f * kPi / 180.0f), s18 = h * std::sin(18.0f * kPi / 180.0f);
  // The eight slices cover 45 degrees each. For 0.3 the angle is 108 degrees, inside slice 2 (90
  // to 135): drawing starts at vertex 2 * 3 = 6 with 8 - 2 = 6 triangles left, and vertex 6 turns
  // 18 degrees further, to about (47.6, -15.5). At 0.5 the angle is 180, exactly where slice 4
  // begins, so vertex 12 stays in place.
  struct {
    float percent;
    int first, triangles;
    int moved;  // -1: none
    float x, z;
  } cases[] = {
      {0.0f, 0, 8, -1, 0, 0},
      {0.5f, 12, 4, -1, 0, 0},
      {0.3f, 6, 6, 6, c18, -s18},
      {1.5f, 21, 1, 21, 0.0f, h * std::sqrt(2.0f)},
      {-1.0f, 0, 8, -1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.percent);
    // Setting the same value twice must give the same vertices. If the turn were applied to the
    // vertex already moved instead of the template, the second pass would turn it 18 degrees too
    // far. Going from case to case also shows that a vertex moved earlier returns to its place.
    for (int repeat = 0; repeat < 2; ++repeat) {
      timer->SetPercent(c.percent);
      EXPECT_EQ(timer->GetFirstVertex(), c.first);
      EXPECT_EQ(timer->GetTriangleCount(), c.triangles);
      for (int i = 0; i < CGUIProgressTimer::kVertices; ++i) {
        const float* v = timer->GetVertex(i);
        const float* t = timer->GetTemplateVertex(i);
        if (i == c.moved) {
          EXPECT_NEAR(v[0], c.x, 1e-3f);
          EXPECT_NEAR(v[2], c.z, 1e-3f);
        } else {
          EXPECT_FLOAT_EQ(v[0], t[0]) << i;
          EXPECT_FLOAT_EQ(v[2], t[2]) << i;
        }
        // Only the position moves; the first texture coordinate remains the template's, also for
        // the moved vertex.
        EXPECT_FLOAT_EQ(v[3], t[3]) << "texture coordinates stay";
      }
    }
  }
  // The last slice at 1 collapses onto the line x = 0.
  timer->SetPercent(1.0f);
  // Vertex 21 has been turned to twelve o'clock, where vertex 22 ends the circle. With the centre
  // also at x = 0 the triangle has no area, so a full timer shows no disc although one triangle is
  // still counted.
  EXPECT_NEAR(timer->GetVertex(21)[0], 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(timer->GetVertex(22)[0], 0.0f);
}

TEST_F(ProgressControlsTest, TimerDrawnAtThirtyPercentIsClearedClockwiseFromTwelveTo108Degrees) {
  MORU_REQUIRE_GL(320, 240);
  Prepare();
  CGUIProgressTimer* timer = LoadTimer();
  timer->SetPercent(0.3f);
  const std::vector<uint8_t> pixels = Draw(*timer, "progress_timer_30");
  EXPECT_EQ(LogCount("circle"), 0) << Log();
  // Samples on a circle of 30 pixels around the centre (160, 120), clockwise from twelve.
  auto at = [&](float degrees) {
    // Pixel rows grow downwards, so the cosine is subtracted: 0 degrees gives (160, 90) and 90
    // degrees gives (190, 120). Radius 30 lies well inside the disc, whose 30 of 64 texels become
    // about 47 pixels on the 100 pixel square.
    const float a = degrees * kPi / 180.0f;
    return Pixel(pixels, int(std::lround(160 + 30 * std::sin(a))), int(std::lround(120 - 30 * std::cos(a))));
  };
  // The border lies at 0.3 * 360 = 108 degrees. The nearest samples, 104 and 112, keep 4 degrees
  // away from it, about 2 pixels at this radius, so that rounding to whole pixels cannot put them
  // on the wrong side.
  for (float cleared : {5.0f, 45.0f, 90.0f, 104.0f}) EXPECT_EQ(at(cleared), kGrey & 0xFFFFFFu) << cleared;
  for (float drawn : {112.0f, 135.0f, 180.0f, 270.0f, 355.0f}) EXPECT_EQ(at(drawn), kGreen & 0xFFFFFFu) << drawn;
  // Outside the disc the grey background shows; past the background, black.
  EXPECT_EQ(Pixel(pixels, 160 + 55, 120 + 55), kGrey & 0xFFFFFFu);
  EXPECT_EQ(Pixel(pixels, 160 + 70, 120), 0u);
}

TEST_F(ProgressControlsTest, TimerLoadFailuresAreLogged) {
  MORU_REQUIRE_GL(320, 240);
  Prepare();
  // One description fails in three ways: no model or triangle has the name Nothing, and the
  // Foreground element names no model. Each message is expected once, so loading has to go on
  // after the first failure.
  Load<CGUIProgressTimer>("ProgressTimer", "LoadName=\"Nothing\"",
                          "<Foreground/><Texture FileName=\"" + (*m_data / "circle.tga") + "\"/>", E_FAIL);
  EXPECT_EQ(LogCount("ProgressTimer. Can't load background."), 1) << Log();
  EXPECT_EQ(LogCount("ProgressTimer. Triangle is not loaded. Nothing"), 1);
  EXPECT_EQ(LogCount("ProgressTimer. Foreground is not loaded."), 1);
  // Here the models and the triangles load and only the Texture element is absent. This timer must
  // still draw its grey background at the end of the test.
  CGUIProgressTimer* noTexture = Load<CGUIProgressTimer>("ProgressTimer", "LoadName=\"Timer\"", "", E_FAIL);
  EXPECT_EQ(LogCount("ProgressTimer. Load texture circle error."), 1);
  // Without geometry the timer draws only its models.
  CGUIProgressTimer* geometryless = m_objects.size() ? static_cast<CGUIProgressTimer*>(m_objects[0].get()) : nullptr;
  ASSERT_NE(geometryless, nullptr);
  geometryless->SetPercent(0.5f);
  EXPECT_EQ(CountColour(Draw(*geometryless, ""), kGreen), 0);
  EXPECT_GT(CountColour(Draw(*noTexture, ""), kGrey), 1000);
}

// ---- progress bars ----

const char kBar[] =
    "<Property Displacement=\"%D\" fScale=\"%S\"><ProgressBack LoadName=\"Back\"/><AlphaModel LoadName=\"Mask\"/>"
    "<FillingModel LoadName=\"Fill1\"/><FillingModel LoadName=\"Missing\"/><FillingModel LoadName=\"Fill2\"/>"
    "<ProgressForeground LoadName=\"Front\"/></Property>";

// Fills the two placeholders of kBar, each of which occurs once. kBar names a filling that no file
// holds between two that exist, so the loaded fillings must close up to indices 0 and 1.
std::string BarProperty(float displacement, bool scale) {
  std::string s = kBar;
  s.replace(s.find("%D"), 2, std::to_string(displacement));
  s.replace(s.find("%S"), 2, scale ? "1" : "0");
  return s;
}

TEST_F(ProgressControlsTest, ProgressBarsClampScaleAndPlaceTheirParts) {
  MORU_REQUIRE_GL(320, 240);
  Prepare();
  // The three bars cover the ways a mask can follow the progress: by its X scale, by a shift of up
  // to 40, and not at all, with neither scale nor displacement.
  CGUIProgressBar* scaled = Load<CGUIProgressBar>("ProgressBar", "", BarProperty(0, true));
  CGUIProgressBar* sliding = Load<CGUIProgressBar>("ProgressBar", "", BarProperty(40, false));
  CGUIProgressBar* still = Load<CGUIProgressBar>("ProgressBar", "", BarProperty(0, false));
  CGUIProgressBarEx* ex = Load<CGUIProgressBarEx>(
      "ProgressBarEx", "", "<Property><Background LoadName=\"Back\"/><Bar LoadName=\"Fill1\"/>"
                           "<Foreground LoadName=\"Front\"/></Property>");
  EXPECT_EQ(LogCount("No load modelfilling in GUIProgressBar."), 3) << "one missing filling each";
  ASSERT_EQ(scaled->GetFillingCount(), 2);
  ASSERT_NE(scaled->GetAlphaModel(), nullptr);
  ASSERT_NE(ex->GetBarModel(), nullptr);
  EXPECT_FLOAT_EQ(ex->GetProgress(), 1.0f);

  struct {
    float given, expected;
  } clamps[] = {{1.7f, 1.0f}, {-0.2f, 0.0f}, {0.25f, 0.25f}};
  for (const auto& c : clamps) {
    SCOPED_TRACE(c.given);
    scaled->SetProgress(c.given);
    sliding->SetProgress(c.given);
    ex->SetProgress(c.given);
    EXPECT_FLOAT_EQ(scaled->GetProgress(), c.expected);
    // In scale mode the mask covers the part not yet reached: progress 0.25 leaves it at 0.75, and
    // 1.7, clamped to 1, shrinks it to nothing. The bar of the Ex class works the other way round
    // and is scaled by the progress itself.
    EXPECT_FLOAT_EQ(scaled->GetAlphaModel()->GetScaleX(), 1.0f - c.expected);
    EXPECT_FLOAT_EQ(sliding->GetProgress(), c.expected);
    EXPECT_FLOAT_EQ(ex->GetProgress(), c.expected);
    EXPECT_FLOAT_EQ(ex->GetBarModel()->GetScaleX(), c.expected);
  }
  // Outside scale mode the mask stands at its loaded place plus displacement x progress, however
  // often it is set.
  const float home = sliding->GetAlphaModel()->GetPosition3D().x - 40 * 0.25f;
  sliding->SetProgress(0.5f);
  sliding->SetProgress(0.5f);
  EXPECT_FLOAT_EQ(sliding->GetAlphaModel()->GetPosition3D().x, home + 20.0f);
  EXPECT_FLOAT_EQ(sliding->GetAlphaModel()->GetScaleX(), 1.0f);
  still->SetProgress(0.7f);
  EXPECT_FLOAT_EQ(still->GetProgress(), 0.0f) << "displacement 0";

  // Depths: back 0, fillings 1 and 2 (the missing one takes no number), mask 2, foreground 3.
  EXPECT_FLOAT_EQ(scaled->GetBackModel()->GetPosition3D().y, 0.0f);
  EXPECT_FLOAT_EQ(scaled->GetFilling(0)->GetPosition3D().y, 1.0f);
  EXPECT_FLOAT_EQ(scaled->GetFilling(1)->GetPosition3D().y, 2.0f);
  EXPECT_FLOAT_EQ(scaled->GetAlphaModel()->GetPosition3D().y, 2.0f);
  EXPECT_FLOAT_EQ(scaled->GetForegroundModel()->GetPosition3D().y, 3.0f);

  // Full, the first filling shows whole; a filling index past the list draws none.
  scaled->SetProgress(1.0f);
  // At progress 1 the mask has X scale 0 and hides nothing, so the red of filling 0 is free to
  // show. Index 5 is past the two loaded fillings.
  EXPECT_GT(CountColour(Draw(*scaled, "progress_bar"), kRed), 500);
  scaled->SetCurrModelFilling(5);
  EXPECT_EQ(CountColour(Draw(*scaled, ""), kRed), 0);
}

TEST_F(ProgressControlsTest, MultiBarsTakeOnlyHeldSegmentsAndATotalOfZeroDrawsTheBackgroundOnly) {
  MORU_REQUIRE_GL(320, 240);
  Prepare();
  CGUIMultiProgressBar* multi = Load<CGUIMultiProgressBar>(
      "MultiProgressBar", "",
      "<Property><ProgressBack LoadName=\"Back\"/><FillingModel LoadName=\"Fill1\"/>"
      "<FillingModel LoadName=\"Fill2\"/><AplhaRight LoadName=\"Mask\"/><SplineAlhpa LoadName=\"Span\"/>"
      "<Style Name=\"seg\"><Color DefValue=\"0xFF112233\" SelValue=\"0xFF445566\"/></Style></Property>");
  ASSERT_EQ(multi->GetRecordCount(), 2);
  EXPECT_EQ(multi->GetRecord(1).label->GetDefStyle().name, L"seg");
  EXPECT_EQ(multi->GetRecord(1).label->GetDefStyle().defColor, 0xFF112233u);
  MultiProgress mp;
  mp.total = 10;
  // Entries are pairs of record index and value. Only records 0 and 1 exist, so the entries for -1
  // and 2 are dropped, and the order list keeps the sequence of the entries that remain: 1, then
  // 0.
  mp.entries[0] = {-1, 3};
  mp.entries[1] = {1, 4};
  mp.entries[2] = {2, 9};
  mp.entries[3] = {0, 2};
  multi->SetProgress(mp);
  EXPECT_EQ(multi->GetOrder(), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(multi->GetRecord(0).value, 2u);
  EXPECT_EQ(multi->GetRecord(1).value, 4u);
  const std::vector<uint8_t> drawn = Draw(*multi, "progress_multi");
  EXPECT_GT(CountColour(drawn, kRed) + CountColour(drawn, kGreen), 500);
  // The alpha-right mask covers what the segments leave: (10 - 6) / 10 under the last segment
  // of the order, (10 - 4) / 10 under the first, drawn last.
  EXPECT_FLOAT_EQ(multi->GetAlphaRightModel()->GetScaleX(), (10.0f - 4.0f) / 10.0f);
  mp.total = 0;
  multi->SetProgress(mp);
  const std::vector<uint8_t> empty = Draw(*multi, "");
  // Grey is counted as well, so with a total of 0 this class does not even show its grey Back
  // model. The Ex class below differs: there the background remains.
  EXPECT_EQ(CountColour(empty, kRed) + CountColour(empty, kGreen) + CountColour(empty, kGrey), 0);

  CGUIMultiProgressBarEx* ex = Load<CGUIMultiProgressBarEx>(
      "MultiProgressBar", "",
      "<Property><Background LoadName=\"Piece\"/><Bar LoadName=\"BarRed\"/><Bar LoadName=\"BarGreen\"/>"
      "<SplineMaxSize LoadName=\"Span\"/></Property>");
  EXPECT_FLOAT_EQ(ex->GetFullWidth(), 100.0f);
  // Only bars 0 and 1 are loaded, so the entries for 7 and -1 have no bar to set. The full width
  // of 100 comes from the Span spline.
  ex->SetProgress({{0, 0}, {1, 5}, {7, 5}, {-1, 5}}, 10, 1.0f);
  const std::vector<uint8_t> bars = Draw(*ex, "progress_multi_ex");
  // A segment of value 0 gets X scale 0.5 and does not move the next one.
  EXPECT_FLOAT_EQ(ex->GetBar(0)->GetScaleX(), 0.5f);
  // The share of the full width is 100 * 5 / 10 = 50, and the added 0.5 gives 50.5. The same 0.5
  // is all that the value 0 gets in bar 0.
  EXPECT_FLOAT_EQ(ex->GetBar(1)->GetScaleX(), 50.5f);
  EXPECT_FLOAT_EQ(ex->GetBar(1)->GetPosition3D().x, ex->GetBar(0)->GetPosition3D().x);
  EXPECT_GT(CountColour(bars, kGreen), 500);
  EXPECT_FLOAT_EQ(ex->GetPiece(1)->GetScaleX(), 100.0f);
  ex->SetProgress({{0, 4}, {1, 5}}, 0, 1.0f);
  const std::vector<uint8_t> background = Draw(*ex, "progress_multi_ex_total0");
  EXPECT_EQ(CountColour(background, kRed) + CountColour(background, kGreen), 0);
  EXPECT_GT(CountColour(background, kGrey), 1000);
  EXPECT_EQ(LogCount("CGUIMultiProgressBar"), 0) << Log();
}

// ---- property viewer ----

class CLabelProbe : public CGUILabel {
 public:
  // The count is static and so common to all probes; the test sets it to zero before the first
  // drawing it measures.
  static int renders;
  HRESULT Render() override {
    ++renders;
    return CGUILabel::Render();
  }
};
int CLabelProbe::renders = 0;

// Stands in the script system under the name OnPress. Any call is a failure, since the test only
// runs names that differ from it in case, or an empty one.
void Registered(const CBaseObject*) { FAIL() << "a name differing in letter case ran a command"; }

TEST_F(ProgressControlsTest, ViewsCopyValuesIntoTheirControls) {
  MORU_REQUIRE_GL(320, 240);
  Prepare();
  CGUILabel number, decimal, shown, label;
  int32_t answer = 42;
  float pi = 3.14159f, progress = 0.75f;
  uint8_t hide = 1;
  CGUIPropertyViewerVoid viewer;
  // AddView writes the value into its control at once, before any refresh. These views keep the
  // variable's address, so a later change of `answer` reaches the label with the next
  // RefreshValue.
  viewer.AddView(&answer, View::VT_INT, &number, true, false, true);
  viewer.AddView(&pi, View::VT_FLOAT, &decimal, true, false, true);
  viewer.AddView(&hide, View::VT_HIDDEN, &shown, true, false, true);
  viewer.AddView(&progress, View::VT_PROGRESS, &label, true, false, true);
  EXPECT_STREQ(number.GetText(), L"42");
  EXPECT_STREQ(decimal.GetText(), L"3.14");
  // VT_HIDDEN turns the flag round: the value 1 makes the control invisible.
  EXPECT_EQ(shown.GetVisible(), 0);
  EXPECT_STREQ(label.GetText(), L"") << "a progress view on a label changes nothing";
  answer = -7;
  viewer.RefreshValue();
  EXPECT_STREQ(number.GetText(), L"-7");

  // A copying view of a cloned label: its own label, which later changes of the source miss.
  CGUILabel source;
  source.SetText(L"source");
  int32_t value = 5;
  // This overload also takes the value's size. The view gets its own clone of the label and is not
  // refreshed, so the 5 written on adding stays when `value` becomes 9, and the source label keeps
  // its own text.
  View* copying = viewer.AddView(&value, int(sizeof(value)), View::VT_INT, &source, true, true);
  ASSERT_TRUE(copying->ObjectCloned());
  EXPECT_FALSE(copying->DoRefreshValue());
  ASSERT_NE(copying->m_object, &source);
  auto* clone = dynamic_cast<CGUILabel*>(copying->m_object);
  ASSERT_NE(clone, nullptr);
  EXPECT_STREQ(clone->GetText(), L"5");
  value = 9;
  viewer.Render();
  viewer.RefreshValue();
  EXPECT_STREQ(clone->GetText(), L"5");
  EXPECT_STREQ(source.GetText(), L"source");

  // Hidden, the viewer neither draws nor routes the mouse.
  CLabelProbe probe;
  float alpha = 1.0f;
  viewer.AddView(&alpha, View::VT_ALPHA, &probe, true, false, true);
  CLabelProbe::renders = 0;
  viewer.Render();
  EXPECT_EQ(CLabelProbe::renders, 1);
  viewer.SetVisible(0);
  EXPECT_EQ(viewer.GetVisible(), 0);
  viewer.Render();
  EXPECT_EQ(CLabelProbe::renders, 1);
  CMouseCursor cursor;
  answer = 100;
  EXPECT_EQ(viewer.Update(0.1f, &cursor), 0);
  viewer.SetVisible(1);
  viewer.Render();
  EXPECT_EQ(CLabelProbe::renders, 2);

  // The command call by name compares exactly.
  CGlobalScriptSystemGetInstance()->AddCommand(L"OnPress", &Registered);
  CGlobalScriptSystemGetInstance()->ExecuteCommand(L"onpress", &viewer);
  CGlobalScriptSystemGetInstance()->ExecuteCommand(L"ONPRESS", &viewer);
  CGlobalScriptSystemGetInstance()->ExecuteCommand(L"", &viewer);
}

// A trigger that reports a given event word, on a control that counts its handlers' calls.
class CWordTrigger : public CBaseTriggerObject {
 public:
  uint32_t word = 0;
  using CBaseTriggerObject::Load;
  using CBaseTriggerObject::LoadModel;
  HRESULT Load(TiXmlElement*, const wchar_t*, uint32_t) override { return 0; }
  HRESULT Load(TiXmlElement*, const wchar_t*, const wchar_t*, uint32_t) override { return 0; }
  int LoadModel(const wchar_t*, const wchar_t*, uint32_t) override { return 1; }
  int LoadModel(const wchar_t*, int, uint32_t) override { return 1; }
  uint32_t HandleMouse(zelmath::Vec3<float>&) override { return m_event = word; }
  int Pick2D(int, const zelmath::Vec2<float>&) override { return 0; }
  int Pick3D(const Vec3&, float&) override { return 0; }
  HRESULT RenderEx(int, int) override { return 0; }
  HRESULT Render() override { return 0; }
  HRESULT Update(float, CMouseCursor*) override { return 0; }
};

class CRoutedControl : public CGUIBaseObject {
 public:
  CWordTrigger trigger;
  const CBaseObject* sender = nullptr;
  int moves = 0, downs = 0, ups = 0, noFocus = 0;
  // The base declares a const getter that returns a pointer to a non-const trigger, so the cast is
  // needed to hand out a member from it.
  CBaseTriggerObject* GetTrigger() const override { return const_cast<CWordTrigger*>(&trigger); }
  void MouseMove(const CBaseObject* s, const CMouseCursor*) override {
    ++moves;
    sender = s;
  }
  void MouseDown(const CBaseObject*, const CMouseCursor*) override { ++downs; }
  void MouseUp(const CBaseObject*, const CMouseCursor*) override { ++ups; }
  void NoFocus(const CBaseObject*, const CMouseCursor*) override { ++noFocus; }
};

TEST_F(ProgressControlsTest, TheViewerRoutesTriggerEventsToTheControlsWhileVisible) {
  CRoutedControl control;
  uint8_t on = 1;
  CGUIPropertyViewerVoid viewer;
  View* view = viewer.AddView(&on, View::VT_VISIBLE, &control, true, false, true);
  viewer.SetPosition3D(zelmath::Vec3<float>(5, 0, 7));
  CMouseCursor cursor;
  // The four bits set together must bring one call of each of the four handlers in a single
  // update. Later steps use 0x1 alone, which calls MouseMove.
  control.trigger.word = 0x1 | 0x2 | 0x10 | 0x80;
  EXPECT_EQ(viewer.Update(0.1f, nullptr), 0);
  EXPECT_EQ(control.moves, 0) << "no cursor, no routing";
  viewer.Update(0.1f, &cursor);
  EXPECT_EQ(control.moves, 1);
  EXPECT_EQ(control.downs, 1);
  EXPECT_EQ(control.ups, 1);
  EXPECT_EQ(control.noFocus, 1);
  EXPECT_EQ(control.sender, &viewer);
  EXPECT_EQ(view->m_active, 1);
  EXPECT_FLOAT_EQ(control.GetPosition3D().x, 5.0f) << "moved to the viewer";
  // A word a child took, a transparent control, a hidden viewer: nothing is called.
  control.trigger.word = 0x1 | 0x1000000;
  viewer.Update(0.1f, &cursor);
  control.trigger.word = 0x1;
  viewer.SetAlpha(0.0f);
  viewer.Update(0.1f, &cursor);
  viewer.SetAlpha(1.0f);
  viewer.SetVisible(0);
  viewer.Update(0.1f, &cursor);
  EXPECT_EQ(control.moves, 1);
  // The word is still 0x1. The second move shows that it was the hidden state that stopped the
  // call, and that showing the viewer again is enough to resume routing.
  viewer.SetVisible(1);
  viewer.Update(0.1f, &cursor);
  EXPECT_EQ(control.moves, 2);
}

TEST_F(ProgressControlsTest, CopiesShareViewsAndModelsAndTheLastFreesThem) {
  MORU_REQUIRE_GL(320, 240);
  Prepare();
  CGUIProgressBar* bar = Load<CGUIProgressBar>("ProgressBar", "", BarProperty(0, true));
  // Both orders of destruction are run, because sharing must not depend on whether the original or
  // the copy goes first.
  for (bool copyFirst : {true, false}) {
    SCOPED_TRACE(copyFirst);
    // Progress bar: the copy holds the same mask; either one going leaves the other whole.
    auto original = std::make_unique<CGUIProgressBar>(*bar);
    auto copy = std::make_unique<CGUIProgressBar>(*original);
    ASSERT_EQ(copy->GetAlphaModel(), original->GetAlphaModel());
    if (copyFirst) copy.reset(); else original.reset();
    CGUIProgressBar* left = copyFirst ? original.get() : copy.get();
    // The survivor now uses the mask and fillings that both bars held. If the bar destroyed first
    // had deleted them, this call would work on freed memory.
    left->SetProgress(1.0f);
    EXPECT_FLOAT_EQ(left->GetAlphaModel()->GetScaleX(), 0.0f);
    EXPECT_GT(CountColour(Draw(*left, ""), kRed), 100);

    // Viewer: a cloned control held by the view is deleted once, by the last copy.
    CGUILabel target;
    int32_t value = 3;
    auto viewer = std::make_unique<CGUIPropertyViewerVoid>();
    viewer->AddView(&value, int(sizeof(value)), View::VT_INT, &target, true, true);
    auto viewerCopy = std::make_unique<CGUIPropertyViewerVoid>(*viewer);
    // The copy holds the same View object, not one of its own, so the cloned label inside it must
    // outlive the first viewer and be deleted with the second.
    ASSERT_EQ(viewerCopy->GetView(0), viewer->GetView(0));
    if (copyFirst) viewerCopy.reset(); else viewer.reset();
    CGUIPropertyViewerVoid* remaining = copyFirst ? viewer.get() : viewerCopy.get();
    auto* clone = dynamic_cast<CGUILabel*>(remaining->GetView(0)->m_object);
    ASSERT_NE(clone, nullptr);
    EXPECT_STREQ(clone->GetText(), L"3");
  }
  // The sanitizers' leak check at exit holds the rest: no view, copy or model left behind.
}

}  // namespace
