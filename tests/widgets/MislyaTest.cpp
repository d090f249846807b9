// The speech bubble: style loading and its failures, the frame's cells, texture coordinates
// and tail, text layout with wrapping, docking and rounding, the opening and closing move, and
// a bubble drawn on the OpenGL device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BubbleTextures.h"
#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "font/FontFixture.h"
#include "platform/d3d9/D3D9Testing.h"
#include "render/RenderSystemFixture.h"
#include "render/BaseVertexBufferManager.h"
#include "support/RenderSettingsFixture.h"
#include "support/TgaWriter.h"
#include "widgets/Mislya.h"

namespace {

using zelgame::CMislya;

// Textures loaded at once; bit 1 gives the font its vertex buffer.
constexpr uint32_t kLoadNow = 0x10001;

// The bubble's own state, for the checks.
class CMislyaProbe : public CMislya {
 public:
  using CMislya::m_buffer;
  using CMislya::m_font;
  using CMislya::m_innerRect;
  using CMislya::m_material;
  using CMislya::m_renderSettings;
  using CMislya::m_state;
  using CMislya::m_tailColumn;
  using CMislya::m_tailRow;
  using CMislya::m_text;
  using CMislya::m_textInfo;
  using CMislya::m_textRect;
  using CMislya::m_width;

  int TailCell() const { return m_tailColumn < 0 ? -1 : m_tailRow * 5 + m_tailColumn; }
  // Vertex v of cell c: x, y, z, u, v.
  const float* Vertex(int cell, int v) const { return m_vertices + (cell * kVerticesPerCell + v) * kFloatsPerVertex; }
  uint32_t TextAlpha() const { return m_textInfo.Color >> 24; }
};

// A frame of left 10, centre 20, right 12 wide and top (and bottom) 8, centre 16 high; margins
// 3 across, 5 on top and 2 below; every border a quarter of the 64 x 64 texture, each stretch
// part an eighth.
std::string Style(const std::string& frame, const std::string& tail, const std::string& font,
                  const std::string& extra = "") {
  return "<Mislya><Property RamkaTexture=\"" + frame + "\" MisliTexture=\"" + tail +
         "\" RamkaWidthLeft=\"10\" RamkaWidthCenter=\"20\" RamkaWidthRight=\"12\" RamkaHeightTop=\"8\""
         " RamkaHeightCenter=\"16\" T_du_left=\"0.25\" T_du_center=\"0.25\" T_du_right=\"0.25\" T_du=\"0.25\""
         " T_dv_top=\"0.25\" T_dv_center=\"0.25\" T_dv_bottom=\"0.25\" T_dv=\"0.25\" TextIntervalX=\"3\""
         " TextIntervalY=\"2\" TextIntervalTop=\"5\" " + extra + "><Font Name=\"" + font +
         "\" ScaleRaster=\"0\"/><Text Color=\"0xFFFFFFFF\" VOrientation=\"TOP\" HOrientation=\"LEFT\"/></Property></Mislya>";
}

class MislyaTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    m_data = std::make_unique<moru_test::CScratchDir>(
        std::string("mislya_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    zelfile::GlobalFileSystemDestroy();
    zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
    ASSERT_NE(fs, nullptr);
    fs->SetRootAppPath(moru_test::Wide(m_data->Path()).c_str());
    fs->SetRootDataPath(L"Data");
  }
  void TearDown() override {
    m_bubble.reset();
    CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
  }
  // After the device started: the render settings, the tool's font and two solid textures.
  void Prepare(uint32_t frameColour = 0xFF00FF00u, uint32_t tailColour = 0xFFFF0000u) {
    m_render->Set2DOrthoInfo(float(m_width), float(m_height));
    m_render->Set2DSizeInfo(float(m_width), float(m_height));
    m_render->SetSizeGraphicsInfo(float(m_width), float(m_height));
    m_render->CalculateInterfaceKoef();
    ASSERT_FALSE(moru_test::WriteRenderSettingsFixture(*m_data / "Data/XML").empty());
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
    const moru_test::SToolFont& tool = moru_test::ToolFont();
    ASSERT_FALSE(tool.xml.empty());
    ASSERT_EQ(m_render->AddResourceFont(moru_test::Wide(tool.tga).c_str(), moru_test::Wide(tool.xml).c_str(), L"en",
                                        1.0f, kLoadNow),
              S_OK)
        << Log();
    m_frame = Texture("frame.tga", frameColour);
    m_tail = Texture("tail.tga", tailColour);
  }
  std::string Texture(const std::string& name, uint32_t argb) {
    // The writer takes B in the low byte, as the file stores it.
    const uint32_t bgra = argb;
    EXPECT_TRUE(moru_test::WriteTgaFile(*m_data / name, 64, 64, [bgra](int, int) { return bgra; }));
    return *m_data / name;
  }
  HRESULT LoadBubble(const std::string& xml) {
    zelxml::TiXmlDocument doc;
    doc.Parse(xml.c_str());
    m_bubble = std::make_unique<CMislyaProbe>();
    return m_bubble->Load(doc.RootElement(), kLoadNow);
  }
  void LoadDefault() {
    ASSERT_EQ(LoadBubble(Style(m_frame, m_tail, moru_test::ToolFont().name)), 0) << Log();
  }
  // The text's size in the bubble's own font.
  float TextWidth(const std::wstring& text, float* height = nullptr) {
    float w = 0, h = 0;
    m_bubble->m_font.GetTextLength(0, 2, text.c_str(), w, h);
    if (height) *height = h;
    return w;
  }

  std::unique_ptr<moru_test::CScratchDir> m_data;
  std::unique_ptr<CMislyaProbe> m_bubble;
  std::string m_frame, m_tail;
};

// ---- loading ----

TEST_F(MislyaTest, StyleLoadsAndEveryFailureIsLoggedAndHidden) {
  ASSERT_TRUE(InitRecording(320, 240));
  Prepare();
  LoadDefault();
  EXPECT_FALSE(m_bubble->GetVisible());
  EXPECT_EQ(m_bubble->m_textInfo.Orientation, 0u);
  // The bubble set unless the style names its own, for each load anew.
  const int bubbleSet = m_render->GetRenderSettingsID(L"MT_MISLYA");
  ASSERT_GE(bubbleSet, 0);
  EXPECT_EQ(m_bubble->m_renderSettings, bubbleSet);
  zelxml::TiXmlDocument own;
  own.Parse(Style(m_frame, m_tail, moru_test::ToolFont().name, "RenderName=\"MT_RENDER_RECT\"").c_str());
  ASSERT_EQ(m_bubble->Load(own.RootElement(), kLoadNow), 0);
  EXPECT_EQ(m_bubble->m_renderSettings, m_render->GetRenderSettingsID(L"MT_RENDER_RECT"));
  zelxml::TiXmlDocument plain;
  plain.Parse(Style(m_frame, m_tail, moru_test::ToolFont().name).c_str());
  ASSERT_EQ(m_bubble->Load(plain.RootElement(), kLoadNow), 0);
  EXPECT_EQ(m_bubble->m_renderSettings, bubbleSet);

  EXPECT_EQ(m_bubble->Load(nullptr, 0), E_FAIL);
  EXPECT_EQ(LogCount("Null xml element."), 1);
  EXPECT_FALSE(m_bubble->GetVisible());

  EXPECT_EQ(LoadBubble(Style(m_frame, m_tail, "NoSuchFont")), E_FAIL);
  EXPECT_EQ(LogCount("Init text font."), 1);
  EXPECT_EQ(LoadBubble("<Mislya/>"), E_FAIL);  // no Property, so no font
  EXPECT_EQ(LogCount("Init text font."), 2);
  EXPECT_FALSE(m_bubble->GetVisible());
}

TEST_F(MislyaTest, AMissingDeclarationFailsTheLoad) {
  ASSERT_TRUE(InitRecording(320, 240));
  Prepare();
  // The manager's own clean-up of its declarations, reached through a member pointer.
  struct SAccess : zelcore::CBaseVertexBufferManager {
    using zelcore::CBaseVertexBufferManager::DeleteVertexDeclarations;
  };
  int (zelcore::CBaseVertexBufferManager::*drop)() = &SAccess::DeleteVertexDeclarations;
  (m_render->GetVertexBufferManager()->*drop)();
  ASSERT_LT(m_render->GetDeclarationID(L"XYZTex1"), 0);
  m_bubble = std::make_unique<CMislyaProbe>();
  m_bubble->StartMislya(0, 1, 1, 1, 1, 1, 1);
  zelxml::TiXmlDocument doc;
  doc.Parse(Style(m_frame, m_tail, moru_test::ToolFont().name).c_str());
  EXPECT_EQ(m_bubble->Load(doc.RootElement(), kLoadNow), E_FAIL);
  EXPECT_EQ(LogCount("No find declaration XYZTex1"), 1);
  EXPECT_FALSE(m_bubble->GetVisible());
}

// ---- the frame ----

struct SLayoutCase {
  const char* name;
  float w, h;
  uint32_t hFlags, vFlags;
  float expectW, expectH;  // the block after raising
  int tailCell;
  float innerLeft, innerTop;  // where the anchoring put the inner rectangle
  float u1End, u3Start;       // column 1's last and column 3's first texture coordinate
  float v1End, v3Start;       // the same down the rows
};
void PrintTo(const SLayoutCase& c, std::ostream* os) { *os << c.name; }

// Outer size for a block w x h: W = 10 + (3 + w + 3) + 12, H = 8 + (5 + h + 2) + 8.
const SLayoutCase kLayoutCases[] = {
    // Smaller than the centre piece: raised to 20 x 16; stretch parts of length 0 show nothing.
    {"SmallBlockWidensToTheCentrePiece", 5, 3, 0, 0, 20, 16, 0, 10, -8, 0.25f, 0.75f, 0.25f, 0.75f},
    {"CentreAnchorHasNoTail", 100, 50, 1, 4, 100, 50, -1, 10 - 128 / 2.0f, -8 + 73 / 2.0f, 0.375f, 0.625f, 0.375f,
     0.625f},
    {"RightBottomAnchorPutsTheTailInTheLastCell", 100, 50, 2, 8, 100, 50, 24, 10 - 128, -8 + 73, 0.375f, 0.625f,
     0.375f, 0.625f},
    {"CentreTopTailInTheMiddleOfTheTopRow", 100, 50, 1, 0, 100, 50, 2, 10 - 64, -8, 0.375f, 0.625f, 0.375f, 0.625f},
    // A stretch part of (28 - 20) / 2 = 4 against a reference of 64 * 0.25 / 2 = 8: a cut of
    // k = 0.25 * 4 / 8 / 2 = 0.0625 of the texture.
    {"ShortStretchShowsACutOfTheTexture", 28, 50, 0, 8, 28, 50, 20, 10, -8 + 73, 0.3125f, 0.6875f, 0.375f, 0.625f},
    // Down the rows: (20 - 16) / 2 = 2 against 8, a cut of 0.25 * 2 / 8 / 2 = 0.03125.
    {"ShortStretchDownTheRows", 100, 20, 0, 0, 100, 20, 0, 10, -8, 0.375f, 0.625f, 0.28125f, 0.71875f},
};

class MislyaLayoutTest : public MislyaTest, public ::testing::WithParamInterface<SLayoutCase> {};

TEST_P(MislyaLayoutTest, CellsEdgesAndTextureCoordinates) {
  const SLayoutCase& c = GetParam();
  ASSERT_TRUE(InitRecording(320, 240));
  Prepare();
  LoadDefault();
  float w = c.w, h = c.h;
  m_bubble->GenMislyaEx(w, h, c.hFlags, c.vFlags);
  EXPECT_FLOAT_EQ(w, c.expectW);
  EXPECT_FLOAT_EQ(h, c.expectH);
  EXPECT_EQ(m_bubble->TailCell(), c.tailCell);
  const zelmath::Rect2<float>& inner = m_bubble->m_innerRect;
  EXPECT_FLOAT_EQ(inner.left, c.innerLeft);
  EXPECT_FLOAT_EQ(inner.top, c.innerTop);
  EXPECT_FLOAT_EQ(inner.width, 3 + w + 3);
  EXPECT_FLOAT_EQ(inner.height, 5 + h + 2);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.left, inner.left + 3);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.top, inner.top - 5);
  EXPECT_FLOAT_EQ(m_bubble->GetWidth(2), 10 + inner.width + 12);
  EXPECT_FLOAT_EQ(m_bubble->GetHeight(1), 8 + inner.height + 8);
  EXPECT_FLOAT_EQ(m_bubble->GetWidth(7), 0);

  // Every cell: TL, BL, TR, BL, BR, TR, at depth 0; neighbours share their edges.
  for (int cell = 0; cell < CMislya::kCells; ++cell) {
    const float* tl = m_bubble->Vertex(cell, 0);
    const float* br = m_bubble->Vertex(cell, 4);
    const float* order[6] = {tl, m_bubble->Vertex(cell, 1), m_bubble->Vertex(cell, 2), m_bubble->Vertex(cell, 3), br,
                             m_bubble->Vertex(cell, 5)};
    const float xs[6] = {tl[0], tl[0], br[0], tl[0], br[0], br[0]};
    const float zs[6] = {tl[2], br[2], tl[2], br[2], br[2], tl[2]};
    for (int v = 0; v < 6; ++v) {
      EXPECT_FLOAT_EQ(order[v][0], xs[v]) << cell << "/" << v;
      EXPECT_FLOAT_EQ(order[v][1], 0) << cell << "/" << v;
      EXPECT_FLOAT_EQ(order[v][2], zs[v]) << cell << "/" << v;
    }
    if (cell % 5) {
      EXPECT_FLOAT_EQ(tl[0], m_bubble->Vertex(cell - 1, 4)[0]) << cell;
    }
    if (cell >= 5) {
      EXPECT_FLOAT_EQ(tl[2], m_bubble->Vertex(cell - 5, 4)[2]) << cell;
    }
  }
  // The outer corners are the bounding box's; the top-left corner sits on the anchor's side.
  const zelmath::AABBox3<float> box = m_bubble->GetAABBox(0);
  EXPECT_FLOAT_EQ(m_bubble->Vertex(0, 0)[0], box.min.x);
  EXPECT_FLOAT_EQ(m_bubble->Vertex(0, 0)[2], box.max.z);
  EXPECT_FLOAT_EQ(m_bubble->Vertex(24, 4)[0], box.max.x);
  EXPECT_FLOAT_EQ(m_bubble->Vertex(24, 4)[2], box.min.z);
  EXPECT_FLOAT_EQ(box.max.x - box.min.x, m_bubble->GetWidth(2));
  // Centre column: from the middle of the inner width, the centre piece wide.
  EXPECT_FLOAT_EQ(m_bubble->Vertex(2, 4)[0] - m_bubble->Vertex(2, 0)[0], 20);
  EXPECT_FLOAT_EQ(m_bubble->Vertex(10, 0)[2] - m_bubble->Vertex(10, 4)[2], 16);

  // Texture coordinates along the columns (row 0) and rows (column 0).
  const float u[5][2] = {{0, 0.25f}, {0.25f, c.u1End}, {0.375f, 0.625f}, {c.u3Start, 0.75f}, {0.75f, 1}};
  const float v[5][2] = {{0, 0.25f}, {0.25f, c.v1End}, {0.375f, 0.625f}, {c.v3Start, 0.75f}, {0.75f, 1}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(m_bubble->Vertex(i, 0)[3], u[i][0]) << "column " << i;
    EXPECT_FLOAT_EQ(m_bubble->Vertex(i, 4)[3], u[i][1]) << "column " << i;
    EXPECT_FLOAT_EQ(m_bubble->Vertex(i * 5, 0)[4], v[i][0]) << "row " << i;
    EXPECT_FLOAT_EQ(m_bubble->Vertex(i * 5, 4)[4], v[i][1]) << "row " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Frames, MislyaLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const ::testing::TestParamInfo<SLayoutCase>& info) { return info.param.name; });

TEST_F(MislyaTest, TheVertexBufferHoldsTheFrameAndTheTailCellIsDrawnWithTheTailTexture) {
  ASSERT_TRUE(InitRecording(320, 240));
  Prepare();
  LoadDefault();
  float w = 100, h = 50;
  m_bubble->GenMislyaEx(w, h, 2, 8);
  m_bubble->StartMislya(0, 1, 1, 1, 1, 1, 1);
  // The buffer it draws holds the frame just built.
  void* data = nullptr;
  ASSERT_TRUE(m_bubble->m_buffer.Lock(0, CMislya::kVertexBytes, &data, 0));
  EXPECT_EQ(std::memcmp(data, m_bubble->Vertex(0, 0), CMislya::kVertexBytes), 0);
  m_bubble->m_buffer.Unlock();
  const std::vector<std::string>* calls = zeld3d9::RecordedCalls(m_render->GetDevice());
  ASSERT_NE(calls, nullptr);
  const auto drawsFrom = [&](size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < calls->size(); ++i) {
      const std::string& call = (*calls)[i];
      if (call.rfind("DrawPrimitive(4", 0) == 0 || call.rfind("SetTexture(0", 0) == 0) out.push_back(call);
    }
    return out;
  };
  size_t mark = calls->size();
  EXPECT_EQ(m_bubble->Render(), 0);
  std::vector<std::string> seen = drawsFrom(mark);
  // The 24 cells before the tail, then the tail texture and the tail cell's two triangles.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "DrawPrimitive(4, 0, 48)"), seen.end());
  const auto tailDraw = std::find(seen.begin(), seen.end(), "DrawPrimitive(4, 144, 2)");
  ASSERT_NE(tailDraw, seen.end());
  ASSERT_NE(tailDraw, seen.begin());
  EXPECT_EQ(*(tailDraw - 1), "SetTexture(0, texture)");

  // Centre anchor: one run of all 25 cells.
  m_bubble->GenMislyaEx(w, h, 1, 4);
  mark = calls->size();
  EXPECT_EQ(m_bubble->Render(), 0);
  seen = drawsFrom(mark);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "DrawPrimitive(4, 0, 50)"), seen.end());

  // A tail in the middle of the top row: the cells around it in two runs.
  m_bubble->GenMislyaEx(w, h, 1, 0);
  mark = calls->size();
  EXPECT_EQ(m_bubble->Render(), 0);
  seen = drawsFrom(mark);
  EXPECT_NE(std::find(seen.begin(), seen.end(), "DrawPrimitive(4, 0, 4)"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "DrawPrimitive(4, 18, 44)"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "DrawPrimitive(4, 12, 2)"), seen.end());
}

TEST_F(MislyaTest, WithoutATailTextureTheTailCellKeepsTheFrameTexture) {
  ASSERT_TRUE(InitRecording(320, 240));
  Prepare();
  ASSERT_EQ(LoadBubble(Style(m_frame, "", moru_test::ToolFont().name)), 0) << Log();
  float w = 100, h = 50;
  m_bubble->GenMislyaEx(w, h, 2, 8);
  m_bubble->StartMislya(0, 1, 1, 1, 1, 1, 1);
  const std::vector<std::string>* calls = zeld3d9::RecordedCalls(m_render->GetDevice());
  ASSERT_NE(calls, nullptr);
  const size_t mark = calls->size();
  EXPECT_EQ(m_bubble->Render(), 0);
  std::vector<std::string> seen;
  for (size_t i = mark; i < calls->size(); ++i) {
    const std::string& call = (*calls)[i];
    if (call.rfind("DrawPrimitive(4", 0) == 0 || call.rfind("SetTexture(0", 0) == 0) seen.push_back(call);
  }
  const auto frameDraw = std::find(seen.begin(), seen.end(), "DrawPrimitive(4, 0, 48)");
  ASSERT_NE(frameDraw, seen.end());
  // Straight on to the tail cell: no texture change in between.
  ASSERT_NE(frameDraw + 1, seen.end());
  EXPECT_EQ(*(frameDraw + 1), "DrawPrimitive(4, 144, 2)");
  // Same texture coordinates as the frame's last cell would have.
  EXPECT_FLOAT_EQ(m_bubble->Vertex(24, 0)[3], 0.75f);
  EXPECT_FLOAT_EQ(m_bubble->Vertex(24, 4)[3], 1.0f);
}

// ---- text layout ----

TEST_F(MislyaTest, TextBlockFromTheMeasuredTextOrTheMaximumLength) {
  ASSERT_TRUE(InitRecording(320, 240));
  Prepare();
  LoadDefault();
  const std::wstring text = L"Where the lanterns fall";
  float th = 0;
  const float tw = TextWidth(text, &th);
  ASSERT_GT(tw, 40.0f);
  ASSERT_GT(th + 2, 16.0f);

  // Maximum length 0, no wrapping: the text's size plus 2 each way.
  m_bubble->GenMislya(2, text.c_str(), 0, 0, 0, L"", 0, 0);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.width, tw + 2);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.height, th + 2);
  EXPECT_EQ(m_bubble->m_text, text);

  // Maximum length 400, not docked: 400 wide whatever the text.
  m_bubble->GenMislya(2, L"a", 0, 0, 0, L"", 0, 400);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.width, 400);
  EXPECT_FLOAT_EQ(m_bubble->GetWidth(2), 10 + 3 + 400 + 3 + 12);

  // Size mode 0 is mode 2; other modes do nothing.
  m_bubble->GenMislya(0, text.c_str(), 0, 0, 0, L"", 0, 0);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.width, tw + 2);
  m_bubble->GenMislya(5, L"a", 0, 0, 0, L"", 0, 400);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.width, tw + 2);
}

TEST_F(MislyaTest, WrappingBreaksTheTextAtTheWidthAndReInitLaysItOutAgain) {
  ASSERT_TRUE(InitRecording(320, 240));
  Prepare();
  LoadDefault();
  const std::wstring text = L"one two three four five six seven";
  const float wrap = TextWidth(L"one two three") + 1;
  m_bubble->GenMislya(2, text.c_str(), 2, 8, 1, L"", wrap, 0);
  EXPECT_NE(m_bubble->m_text.find(L'\n'), std::wstring::npos);
  EXPECT_LE(m_bubble->m_textRect.width, wrap + 2);
  float oneLine = 0;
  TextWidth(L"one", &oneLine);
  EXPECT_GT(m_bubble->m_textRect.height, 2 * oneLine);
  EXPECT_EQ(m_bubble->TailCell(), 24);

  // Another text laid out by a caller's line breaking must not change what the bubble holds.
  const std::wstring laidOut = m_bubble->m_text;
  zelcore::CFont other;
  ASSERT_EQ(m_render->CreateFontW(other, moru_test::Wide(moru_test::ToolFont().name).c_str(), 1, 100, 0), S_OK);
  other.InsertPerenos(0, 2, L"something else entirely", 10.0f, 1, L"", 0, 0.0f, 1.0f);
  EXPECT_EQ(m_bubble->m_text, laidOut);
  other.Release(0);

  // After a device reset: the source text laid out again, anchored as the tail says.
  const float width = m_bubble->m_textRect.width, height = m_bubble->m_textRect.height;
  float w = 1, h = 1;
  m_bubble->GenMislyaEx(w, h, 0, 4);  // tail on the left edge
  EXPECT_EQ(m_bubble->TailCell(), 10);
  EXPECT_EQ(m_bubble->ReInit(), 0);
  EXPECT_EQ(m_bubble->TailCell(), 10);
  EXPECT_EQ(m_bubble->m_text, laidOut);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.width, width);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.height, height);
}

struct SRoundCase {
  float width;
  float stored;
};

TEST_F(MislyaTest, StoredWidthIsRoundedWithHalvesTowardZero) {
  ASSERT_TRUE(InitRecording(320, 240));
  Prepare();
  LoadDefault();
  const SRoundCase cases[] = {{2.5f, 2}, {2.6f, 3}, {-2.5f, -2}, {-2.6f, -3}, {7.4f, 7}};
  for (const SRoundCase& c : cases) {
    m_bubble->GenMislya(2, L"a", 0, 0, 0, L"", c.width, 400);
    EXPECT_FLOAT_EQ(m_bubble->m_width, c.stored) << c.width;
  }
}

TEST_F(MislyaTest, DockedWrapWidthAndLengthFollowTheScreen) {
  ASSERT_TRUE(InitRecording(320, 240));
  Prepare();
  LoadDefault();
  // A screen twice the design width: f = (2 - 1) / 2 + 1 = 1.5.
  m_render->SetSizeGraphicsInfo(2048, 1536);
  m_render->Set2DOrthoInfo(2048, 1536);
  m_bubble->SetDock(0x100, 1024, 768);
  m_bubble->GenMislya(2, L"a", 0, 0, 0, L"", 3, 400);
  EXPECT_FLOAT_EQ(m_bubble->m_width, 4);  // R(4.5)
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.width, 800);  // 2048 x 400 / 1024
  // The smaller of the two sizes counts.
  m_render->SetSizeGraphicsInfo(1024, 768);
  m_bubble->GenMislya(2, L"a", 0, 0, 0, L"", 3, 400);
  EXPECT_FLOAT_EQ(m_bubble->m_width, 3);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.width, 400);
  // No design width: nothing to scale against, the plain maximum length.
  m_bubble->SetDock(0x100, 0, 0);
  m_render->SetSizeGraphicsInfo(2048, 1536);
  m_bubble->GenMislya(2, L"a", 0, 0, 0, L"", 3, 400);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.width, 400);
}

TEST_F(MislyaTest, PixelSizesGoThroughTheInterfaceScale) {
  ASSERT_TRUE(InitRecording(640, 480));
  Prepare();
  m_render->Set2DOrthoInfo(320, 240);  // two pixels a unit
  m_render->CalculateInterfaceKoef();
  LoadDefault();
  m_bubble->GenMislya(1, L"a", 0, 0, 0, L"", 0, 600);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.width, 300);
  EXPECT_FLOAT_EQ(m_bubble->GetWidth(0), 2 * m_bubble->GetWidth(1));
  EXPECT_FLOAT_EQ(m_bubble->GetHeight(0), 2 * m_bubble->GetHeight(2));
}


// ---- opening and closing ----

TEST_F(MislyaTest, OpeningAppliesTheStartValuesAndLandsOnTheEndValues) {
  ASSERT_TRUE(InitRecording(320, 240));
  Prepare();
  LoadDefault();
  m_bubble->GenMislya(2, L"Hello", 1, 8, 0, L"", 0, 0);
  m_bubble->StartMislya(0.05f, 1, 1, 0.5f, 1, 0.5f, 0.5f);
  EXPECT_EQ(m_bubble->m_state, CMislya::STATE_OPENING);
  EXPECT_TRUE(m_bubble->IsMoveOpenMislya());
  EXPECT_TRUE(m_bubble->IsActiveMislya());
  EXPECT_TRUE(m_bubble->GetVisible());
  EXPECT_EQ(m_bubble->TextAlpha(), 127u);
  EXPECT_EQ(m_bubble->m_textInfo.ColorEffect >> 24, 127u);
  EXPECT_FLOAT_EQ(m_bubble->m_material.Diffuse.a, 0.5f);
  EXPECT_FLOAT_EQ(m_bubble->m_material.Ambient.a, 0.5f);

  EXPECT_EQ(m_bubble->Update(0.2f, nullptr), 0);
  EXPECT_TRUE(m_bubble->IsOpenMislya());
  EXPECT_EQ(m_bubble->TextAlpha(), 255u);
  EXPECT_FLOAT_EQ(m_bubble->m_material.Diffuse.a, 0.5f);
  EXPECT_FLOAT_EQ(m_bubble->GetScaleX(), 1.0f);

  // A scaled opening: half-way, then exactly the end values.
  m_bubble->StartMislya(0.2f, 0.4f, 1.2f, 0, 1, 0, 0.8f);
  EXPECT_FLOAT_EQ(m_bubble->GetScaleX(), 0.4f);
  EXPECT_FLOAT_EQ(m_bubble->GetScaleY(), 1.0f);
  EXPECT_FLOAT_EQ(m_bubble->GetScaleZ(), 0.4f);
  EXPECT_EQ(m_bubble->TextAlpha(), 0u);
  m_bubble->Update(0.1f, nullptr);
  EXPECT_NEAR(m_bubble->GetScaleX(), 0.8f, 1e-5f);
  EXPECT_NEAR(m_bubble->m_material.Diffuse.a, 0.4f, 1e-5f);
  EXPECT_EQ(m_bubble->TextAlpha(), 127u);
  m_bubble->Update(5.0f, nullptr);
  EXPECT_EQ(m_bubble->m_state, CMislya::STATE_OPEN);
  EXPECT_FLOAT_EQ(m_bubble->GetScaleX(), 1.2f);
  EXPECT_FLOAT_EQ(m_bubble->GetScaleZ(), 1.2f);
  EXPECT_FLOAT_EQ(m_bubble->m_material.Diffuse.a, 0.8f);
  EXPECT_EQ(m_bubble->TextAlpha(), 255u);
  // Open: updates change nothing.
  m_bubble->Update(1.0f, nullptr);
  EXPECT_FLOAT_EQ(m_bubble->GetScaleX(), 1.2f);
}

TEST_F(MislyaTest, ClosingEndsHiddenAndAZeroTimeKeepsTheBubbleDrawn) {
  ASSERT_TRUE(InitRecording(320, 240));
  Prepare();
  LoadDefault();
  m_bubble->GenMislya(2, L"Hello", 1, 8, 0, L"", 0, 0);
  m_bubble->StartMislya(0.05f, 1, 1, 0.5f, 1, 0.5f, 0.5f);
  m_bubble->Update(0.1f, nullptr);

  m_bubble->EndMislya(0.5f, 1, 0, 0);
  EXPECT_TRUE(m_bubble->IsMoveCloseMislya());
  // Closing starts from where the opening ended.
  EXPECT_EQ(m_bubble->TextAlpha(), 255u);
  EXPECT_FLOAT_EQ(m_bubble->m_material.Diffuse.a, 0.5f);
  m_bubble->Update(0.25f, nullptr);
  EXPECT_NEAR(m_bubble->m_material.Diffuse.a, 0.25f, 1e-5f);
  EXPECT_TRUE(m_bubble->GetVisible());
  m_bubble->Update(0.3f, nullptr);
  EXPECT_EQ(m_bubble->m_state, CMislya::STATE_CLOSED);
  EXPECT_FALSE(m_bubble->IsActiveMislya());
  EXPECT_FALSE(m_bubble->GetVisible());
  EXPECT_EQ(m_bubble->TextAlpha(), 0u);

  // A zero time: closed at once, values left alone, still drawn.
  m_bubble->StartMislya(0, 1, 1, 1, 1, 1, 1);
  EXPECT_TRUE(m_bubble->IsOpenMislya());
  EXPECT_EQ(m_bubble->TextAlpha(), 0u);  // nothing applied
  m_bubble->EndMislya(0, 1, 0, 0);
  EXPECT_EQ(m_bubble->m_state, CMislya::STATE_CLOSED);
  EXPECT_TRUE(m_bubble->GetVisible());
  const int draws = CountCalls("DrawPrimitive(4");
  EXPECT_EQ(m_bubble->Render(), 0);
  EXPECT_GT(CountCalls("DrawPrimitive(4"), draws);

  // Closed: re-anchoring does nothing.
  const int tail = m_bubble->TailCell();
  m_bubble->ReOrientationMislya(0, 0);
  EXPECT_EQ(m_bubble->TailCell(), tail);

  // Stop hides at once and makes everything transparent.
  m_bubble->StartMislya(0, 1, 1, 1, 1, 1, 1);
  m_bubble->Stop();
  EXPECT_FALSE(m_bubble->GetVisible());
  EXPECT_FLOAT_EQ(m_bubble->m_material.Diffuse.a, 0);
  const int after = CountCalls("DrawPrimitive(4");
  EXPECT_EQ(m_bubble->Render(), 0);
  EXPECT_EQ(CountCalls("DrawPrimitive(4"), after);
}

TEST_F(MislyaTest, AnActiveBubbleIsReAnchoredWhenTheFlagsChange) {
  ASSERT_TRUE(InitRecording(320, 240));
  Prepare();
  LoadDefault();
  m_bubble->GenMislya(2, L"Hello there", 2, 8, 0, L"", 0, 0);
  const float width = m_bubble->m_textRect.width;
  m_bubble->StartMislya(0.5f, 1, 1, 1, 1, 1, 1);
  m_bubble->ReOrientationMislya(0, 0);
  EXPECT_EQ(m_bubble->TailCell(), 0);
  EXPECT_FLOAT_EQ(m_bubble->m_textRect.width, width);
  EXPECT_FLOAT_EQ(m_bubble->m_innerRect.left, 10);
  // Alpha of text and frame together; negative opacities make the text transparent.
  m_bubble->SetAlpha(-1);
  EXPECT_EQ(m_bubble->TextAlpha(), 0u);
  m_bubble->SetAlpha(0.25f);
  EXPECT_EQ(m_bubble->TextAlpha(), 63u);
  EXPECT_FLOAT_EQ(m_bubble->m_material.Ambient.a, 0.25f);
}

// ---- drawn ----

TEST_F(MislyaTest, ABubbleAnchoredRightAndBottomIsDrawnWithItsTailAndHalfOpaqueFrame) {
  MORU_REQUIRE_GL(320, 240);
  // Frame green, tail red, over a blue clear.
  Prepare(0xFF00FF00u, 0xFFFF0000u);
  LoadDefault();
  // The world in pixels around the screen's centre, seen from above (x right, z up).
  const zelmath::Mat4<float> fromAbove(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
  const zelmath::Mat4<float> projection = zelmath::Mat4<float>::Scaling(2.0f / m_width, 2.0f / m_height, 1.0f);
  m_render->SetTransform(zelcore::ZEL_TS_VIEW, &fromAbove);
  m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, &projection);
  m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));

  m_bubble->GenMislya(2, L"Lanterns fall where the tide turns", 2, 8, 1, L"", 120, 0);
  // Anchored at world (100, 0, -60): the frame's bottom-right corner, 60 px right and 60 below
  // the centre, i.e. pixel (260, 180).
  m_bubble->SetPosition3D(zelmath::Vec3<float>(100, 0, -60));
  m_bubble->StartMislya(0.1f, 1, 1, 1, 1, 0.5f, 0.5f);
  m_bubble->Update(1.0f, nullptr);
  ASSERT_EQ(m_bubble->TailCell(), 24);

  m_render->SetColorClear(0xFF0000FFu);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(m_bubble->Render(), 0);
  const std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(m_render->EndRender(), 1);
  SavePicture("mislya_right_bottom", pixels);
  EXPECT_EQ(LogCount("Draw text."), 0) << Log();

  const auto channel = [](uint32_t bgr, int shift) { return int((bgr >> shift) & 0xFF); };
  // Cell 24 is the 12 x 8 corner left of and above (260, 180): the tail, half over blue.
  const uint32_t tail = Pixel(pixels, 260 - 6, 180 - 4);
  EXPECT_NEAR(channel(tail, 16), 128, 8) << std::hex << tail;  // red
  EXPECT_NEAR(channel(tail, 8), 0, 8) << std::hex << tail;
  EXPECT_NEAR(channel(tail, 0), 128, 8) << std::hex << tail;  // blue
  // The frame's top-left border cell: green half over blue.
  const float W = m_bubble->GetWidth(2), H = m_bubble->GetHeight(2);
  const int left = int(std::lround(260 - W)), top = int(std::lround(180 - H));
  const uint32_t frame = Pixel(pixels, left + 5, top + 4);
  EXPECT_NEAR(channel(frame, 16), 0, 8) << std::hex << frame;
  EXPECT_NEAR(channel(frame, 8), 128, 8) << std::hex << frame;
  EXPECT_NEAR(channel(frame, 0), 128, 8) << std::hex << frame;
  // Outside the bubble: the clear colour.
  EXPECT_EQ(Pixel(pixels, 270, 190), 0x0000FFu);
  EXPECT_EQ(Pixel(pixels, left - 4, top + 4), 0x0000FFu);
  // The text: bright ink inside the text rectangle, wrapped onto more than one line.
  EXPECT_NE(m_bubble->m_text.find(L'\n'), std::wstring::npos);
  int ink = 0;
  for (int y = top + 8; y < 180 - 8; ++y)
    for (int x = left + 10; x < 260 - 12; ++x) ink += channel(Pixel(pixels, x, y), 16) > 200;
  EXPECT_GT(ink, 40);
}

TEST_F(MislyaTest, TheStarterStyleDrawsItsToolMadeFrameWithTheTailBelowItsMiddle) {
  MORU_REQUIRE_GL(320, 240);
  m_render->Set2DOrthoInfo(float(m_width), float(m_height));
  m_render->CalculateInterfaceKoef();
  // The pack's render settings and style as the tree holds them, the textures made by the tool.
  const std::string data = moru_test::SourceDir() + "/data";
  ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(data + "/Data/XML/BaseSettings_WinPC.xml").c_str(), true),
            0)
      << Log();
  ASSERT_TRUE(moru_test::MakeDirs(*m_data / "Data/Textures"));
  std::string out, err;
  ASSERT_EQ(zelbubblegen::RunBubbleGen({"--out", *m_data / "Data/Textures"}, out, err), 0) << err;
  zelfile::CGlobalFileSystemGetInstance()->InsertResourcesPath(L"Textures/", zelfile::RESOURCE_TEXTURE);
  const moru_test::SToolFont& tool = moru_test::ToolFont();
  ASSERT_EQ(tool.name, "Sans16");  // the font the style names
  ASSERT_EQ(m_render->AddResourceFont(moru_test::Wide(tool.tga).c_str(), moru_test::Wide(tool.xml).c_str(), L"en",
                                      1.0f, kLoadNow),
            S_OK);
  zelxml::TiXmlDocument doc;
  ASSERT_TRUE(doc.LoadFile(data + "/Data/Interface/Mislya.xml"));
  m_bubble = std::make_unique<CMislyaProbe>();
  ASSERT_EQ(m_bubble->Load(doc.RootElement(), kLoadNow), 0) << Log();

  const zelmath::Mat4<float> fromAbove(1, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1);
  const zelmath::Mat4<float> projection = zelmath::Mat4<float>::Scaling(2.0f / m_width, 2.0f / m_height, 1.0f);
  m_render->SetTransform(zelcore::ZEL_TS_VIEW, &fromAbove);
  m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, &projection);
  m_render->SetGlobalAmbient(zelcore::SRGBColor(1, 1, 1, 1));
  // As the story panel lays out a subtitle: centred, anchored by its bottom.
  m_bubble->GenMislya(2, L"The tide brings the lanterns home", 1, 8, 1, L"", 180, 0);
  m_bubble->SetPosition3D(zelmath::Vec3<float>(0, 0, -40));  // bottom centre at pixel (160, 160)
  m_bubble->StartMislya(0, 1, 1, 1, 1, 1, 1);
  ASSERT_EQ(m_bubble->TailCell(), 22);

  m_render->SetColorClear(0xFF000000u);
  ASSERT_EQ(m_render->Clear(), 1);
  ASSERT_EQ(m_render->BeginRender(), 1);
  EXPECT_EQ(m_bubble->Render(), 0);
  const std::vector<uint8_t> pixels = ReadBack();
  EXPECT_EQ(m_render->EndRender(), 1);
  SavePicture("mislya_starter_style", pixels);
  EXPECT_EQ(LogCount("ERROR"), 0) << Log();

  // Bottom row, 16 high, from y 144 to 160. The tail cell's middle column shows the tail near
  // its tip; the corner cell right of it shows the frame's transparent corner there.
  const int y = 144 + 13;
  EXPECT_NE(Pixel(pixels, 160, y), 0u);
  const float W = m_bubble->GetWidth(2);
  EXPECT_EQ(Pixel(pixels, int(std::lround(160 + W / 2 - 3)), y), 0u);
  // The panel's inside: the parchment fill, and the text in the style's dark ink on it.
  const uint32_t fill = Pixel(pixels, 160, 144 - 4);
  EXPECT_GT(int(fill & 0xFF), 200) << std::hex << fill;
  const float H = m_bubble->GetHeight(2);
  int ink = 0;
  for (int py = int(160 - H) + 16; py < 144; ++py)
    for (int px = int(160 - W / 2) + 16; px < int(160 + W / 2) - 16; ++px) ink += (Pixel(pixels, px, py) >> 16) < 0x80;
  EXPECT_GT(ink, 40);
}

}  // namespace
