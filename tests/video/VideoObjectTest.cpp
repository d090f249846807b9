// The video scene object on the recording render system, in a data folder of its own with
// clips made by zelclip under Data/Video: its quad and texture coordinates, the full-screen
// quad, the still of an object held back by its priority, alpha, stop, unload and reload,
// resizing, and every failure with its result.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VideoFixture.h"
#include "core/DevicePerformance.h"
#include "core/FileSystemWinPC.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "ModelFileWriter.h"
#include "mesh/SubMesh.h"
#include "render/RenderSystemFixture.h"
#include "support/QuadModel.h"
#include "support/RenderSettingsFixture.h"
#include "support/TestSupport.h"
#include "video/VideoObject3D.h"
#include "video/VideoPlayer.h"

namespace {

using zelgame::CVideoObject3D;

// Each test loads one object from a small XML text and then checks it from outside: its vertex
// buffers, the pixels of its texture, the recorded draw calls, the log and the state of the global
// player. Time moves only through Frames(), so what a clip shows does not depend on the speed of
// the machine.
class VideoObjectTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    CaptureLog();
    m_data = std::make_unique<moru_test::CScratchDir>("video_object_" + moru_test::CurrentTestName());
    // Clip() makes the files in the folder shared by the whole process; they are copied because
    // the objects name them by paths relative to this test's own data root.
    for (const char* clip : {"flat30", "flat480", "ramp480", "flat30_narrow", "ramp30", "audio"}) {
      ASSERT_TRUE(moru_test::WriteFile(*m_data / ("Data/Video/" + std::string(clip) + ".ogv"),
                                       moru_test::ReadFile(video_test::Clip(clip))));
    }
    // Dropped first, so that the root path is set on a new file system and not on one an earlier
    // test configured.
    zelfile::GlobalFileSystemDestroy();
    zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(moru_test::Wide(m_data->Path()).c_str());
    // Main-thread decoding; objects of normal priority are updated.
    zelcore::CGlobalDevicePerformanceGetInstance()->SetPerformance(1, 1);
    ASSERT_TRUE(InitRecording(1366, 900));
    const std::string settings = moru_test::WriteRenderSettingsFixture(m_data->Path());
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(moru_test::Wide(settings).c_str(), true), 0) << Log();
    // The game's design size as the orthographic view.
    m_render->Set2DOrthoInfo(1366.0f, 900.0f);
    zelvideo::CGlobalVideoSystemGetInstance()->Init();
  }
  void TearDown() override {
    // The object goes before the player: destroying it releases its clip there, so the player
    // still has to exist.
    m_object.reset();
    zelvideo::GlobalVideoSystemDestroy();
    moru_test::CRenderSystemTest::TearDown();
    zelfile::GlobalFileSystemDestroy();
    zelcore::GlobalDevicePerformanceDestroy();
  }

  HRESULT LoadFrom(const std::string& xml) {
    // The assignment destroys the previous object, and with it that object's clip, before Load
    // runs. That is why a test can load case after case under the same clip name.
    m_object = std::make_unique<CVideoObject3D>();
    zelxml::TiXmlDocument document;
    document.Parse(xml.c_str());
    return m_object->Load(document.RootElement(), L"", 0x1);
  }
  static std::string Video(const std::string& attributes) {
    // The fixed name is the key under which the tests ask the player about the clip, as L"v".
    return "<Properties><Video Name=\"v\" " + attributes + "/></Properties>";
  }
  // The quad's six positions (x, z) and texture coordinates (u, v) from its vertex buffers.
  std::vector<float> Buffer(int index) {
    zelcore::CSubMesh sub;
    // An empty result stands for a missing sub-mesh or buffer, and it differs from any expected
    // list of twelve floats.
    if (FAILED(m_object->GetMesh().GetSubMesh(0, sub)) || int(sub.VertexBuffers.size()) <= index) return {};
    void* bits = nullptr;
    if (sub.VertexBuffers[index].Lock(&bits, 0) != 1) return {};
    const float* f = static_cast<const float*>(bits);
    std::vector<float> out;
    for (int i = 0; i < 6; ++i) {
      // Buffer 0 holds six floats for a vertex, with x at 0 and z at 2; buffer 1 holds two, u and
      // v. Vertex 4 thus starts at float 24 in the first and at float 8 in the second.
      if (index == 0) out.insert(out.end(), {f[i * 6], f[i * 6 + 2]});
      else out.insert(out.end(), {f[i * 2], f[i * 2 + 1]});
    }
    sub.VertexBuffers[index].Unlock();
    return out;
  }
  // The texture's first pixel as the player copied it (0 when it does not lock).
  uint32_t TexturePixel(int x = 0, int y = 0) {
    zelcore::CTexture& texture = m_object->GetTexture();
    void* bits = nullptr;
    if (texture.Lock(&bits, 0) != 1 || !bits) return 0;
    // Rows are stepped by the texture's width, which can be larger than the clip's: 512 for a clip
    // 480 wide.
    const uint32_t pixel = static_cast<const uint32_t*>(bits)[y * texture.GetWidth() + x];
    texture.Unlock();
    return pixel;
  }
  // Frames of 1/30 s on the fake clock: the player, then the object.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      m_clock.Advance(1.0 / 30.0);
      // The player moves first, so the object's update works with the player's state of this same
      // frame. Twelve rounds make 0.4 s.
      zelvideo::CGlobalVideoSystemGetInstance()->Update(1.0f / 30.0f);
      m_object->Update(1.0f / 30.0f, nullptr);
    }
  }

  moru_test::CFakeClock m_clock;
  std::unique_ptr<moru_test::CScratchDir> m_data;
  std::unique_ptr<CVideoObject3D> m_object;
};

TEST_F(VideoObjectTest, QuadsTakeTheVideoSizeTheGivenSizeOrTheView) {
  // u and v are the part of the texture the picture fills: 480/512 is 0.9375 and 320/512 is 0.625,
  // while 64/64 and 48/64 give 1 and 0.75. They stay the same when only the quad's size is changed
  // by the attributes or the full screen.
  const struct {
    const char* attributes;
    float w, h, u, v;
  } cases[] = {
      {"File=\"Data/Video/flat480.ogv\"", 480, 320, 0.9375f, 0.625f},
      {"File=\"Data/Video/flat480.ogv\" Width=\"200\" Height=\"100\"", 200, 100, 0.9375f, 0.625f},
      {"File=\"Data/Video/flat480.ogv\" FullScreen=\"1\"", 1366, 900, 0.9375f, 0.625f},
      {"File=\"Data/Video/flat30.ogv\"", 64, 48, 1.0f, 0.75f},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(LoadFrom(Video(c.attributes)), 0) << c.attributes << Log();
    // The quad is centred on the origin, so its corners lie at half the size: 480 by 320 gives x
    // 240 and z 160.
    const float x = c.w / 2, z = c.h / 2;
    EXPECT_EQ(Buffer(0), (std::vector<float>{-x, z, x, z, -x, -z, x, z, x, -z, -x, -z})) << c.attributes;
    // v runs down the picture: the corners at +z take 0 and those at -z take the full value.
    EXPECT_EQ(Buffer(1), (std::vector<float>{0, 0, c.u, 0, 0, c.v, c.u, 0, c.u, c.v, 0, c.v})) << c.attributes;
    EXPECT_EQ(m_object->GetMesh().GetSubMeshCount(), 1);
    EXPECT_EQ(m_object->GetMesh().GetRenderSettings(0), m_render->GetRenderSettingsID(L"MT_TEXTURE_SOLID_SR_SMOOTH"));
    // FlatGrey(0) is 0, and the top byte is full alpha. Nothing has been played yet, so loading
    // alone must have filled the texture.
    EXPECT_EQ(TexturePixel(), 0xFF000000u) << "the first picture: frame 0 is black";
  }
}

TEST_F(VideoObjectTest, AnAlphaClipDrawsWithTheAlphaSettings) {
  // The two files have the same size, 480 by 320. A pair of different widths is refused, as one of
  // the failure cases shows.
  ASSERT_EQ(LoadFrom(Video("File=\"Data/Video/flat480.ogv\" FileAlpha=\"Data/Video/ramp480.ogv\"")), 0) << Log();
  EXPECT_TRUE(m_object->IsAlphaClip());
  EXPECT_EQ(m_object->GetMesh().GetRenderSettings(0), m_render->GetRenderSettingsID(L"MT_TEXTURE_ALPHA_SR_SMOOTH"));
  // The alpha comes from the brightness of the second clip, which rises from left to right. An
  // even ramp over 480 pixels would give about 11 at x 20 and 250 at x 470, so both bounds leave
  // some margin.
  EXPECT_LT(TexturePixel(20, 100) >> 24, 16u);
  EXPECT_GT(TexturePixel(470, 100) >> 24, 240u);
}

TEST_F(VideoObjectTest, PlayStopAlphaAndPriority) {
  ASSERT_EQ(LoadFrom(Video("File=\"Data/Video/flat30.ogv\"")), 0) << Log();
  zelvideo::CVideoPlayer* player = zelvideo::CGlobalVideoSystemGetInstance();
  m_object->PlayLoop(0.0f);
  Frames(12);
  EXPECT_FALSE(m_object->IsStopped());
  // Within its 30 frames a flat clip is black only at frame 0, so any other colour proves that the
  // picture moved on.
  EXPECT_NE(TexturePixel(), 0xFF000000u) << "a later picture";
  // Alpha: almost gone pauses, half keeps it paused, above half resumes.
  const struct {
    float alpha;
    bool paused;
  } alphas[] = {{0.005f, true}, {0.3f, true}, {0.6f, false}};
  // The rows are steps on one object and their order matters: 0.3 is expected to be paused only
  // because 0.005 paused the clip before it.
  for (const auto& a : alphas) {
    m_object->SetAlpha(a.alpha);
    EXPECT_EQ(player->isPaused(L"v"), a.paused) << a.alpha;
  }
  m_object->Stop(1, 0.0f);
  EXPECT_TRUE(m_object->IsStopped());
  // Read without another frame in between: Stop itself has to put the first picture back into the
  // texture.
  EXPECT_EQ(TexturePixel(), 0xFF000000u) << "the first picture again";
  // Held back by its priority on a device of level 1: Play shows the still and never moves on.
  m_object->SetPriority(zelgame::OBJECT_PRIORITY_LOW);
  m_object->SetTypePerformance(3);
  // Checked first, because without the hold the rest of the test would examine ordinary playback.
  ASSERT_FALSE(m_object->IsUpdateForPriority());
  m_object->Play(0.0f);
  // As many frames as changed the picture above, so a still picture here is not just a wait that
  // was too short.
  Frames(12);
  EXPECT_TRUE(m_object->IsStopped());
  EXPECT_EQ(TexturePixel(), 0xFF000000u);
}

TEST_F(VideoObjectTest, UnloadAndLoadMakeTheClipAgainAndResizingKeepsOneQuad) {
  ASSERT_EQ(LoadFrom(Video("File=\"Data/Video/flat480.ogv\" Width=\"300\" Height=\"200\"")), 0) << Log();
  zelvideo::CVideoPlayer* player = zelvideo::CGlobalVideoSystemGetInstance();
  EXPECT_EQ(m_object->UnLoad(0x1), 1);
  EXPECT_EQ(player->GetClipCount(), 0);
  EXPECT_TRUE(m_object->GetClipName().empty());
  // No XML is passed this time; the object has to make the clip again from the name, file and size
  // it kept.
  EXPECT_EQ(m_object->Load(0x1u), 1);
  EXPECT_EQ(m_object->GetClipName(), L"v");
  EXPECT_EQ(player->getWidth(L"v"), 480);
  // Element 2 is the x of the second corner: half of the requested 300.
  EXPECT_EQ(Buffer(0)[2], 150.0f) << "the requested size again";
  EXPECT_EQ(Buffer(1)[2], 0.9375f) << "a quad of its own is not refitted";

  ASSERT_TRUE(m_object->ReInitClip(100, 50));
  // Two sizes in a row: the second has to replace the first quad instead of adding a sub-mesh,
  // which would also show as a second draw call below.
  ASSERT_TRUE(m_object->ReInitClip(40, 20));
  EXPECT_EQ(m_object->GetMesh().GetSubMeshCount(), 1);
  EXPECT_EQ(Buffer(0), (std::vector<float>{-20, 10, 20, 10, -20, -10, 20, 10, 20, -10, -20, -10}));
  // The recording keeps adding up, so a draw is measured as the difference between two counts.
  const int before = CountCalls("DrawPrimitive");
  ASSERT_EQ(m_render->BeginRender(), 1);
  m_object->Render();
  m_render->EndRender();
  EXPECT_EQ(CountCalls("DrawPrimitive") - before, 1) << "drawn once";
}

TEST_F(VideoObjectTest, FailuresAreLoggedAndLeaveNothingBehind) {
  // An element without a Video child is no error: it gives 0 and logs nothing. The other rows
  // return E_FAIL with a line naming the cause.
  const struct {
    const char* xml;  // null: no element at all
    HRESULT result;
    const char* line;  // null: nothing logged
    int clipsLeft;
  } cases[] = {
      {nullptr, E_FAIL, "Load Video Object. Null xml Element", 0},
      {"<Properties/>", 0, nullptr, 0},
      {"<Properties><Video File=\"Data/Video/flat30.ogv\"/></Properties>", E_FAIL,
       "Load video object for xml. No attr Name", 0},
      {"<Properties><Video Name=\"v\"/></Properties>", E_FAIL, "Load video object for xml. No attr File", 0},
      {"<Properties><Video Name=\"v\" File=\"Data/Video/none.ogv\"/></Properties>", E_FAIL,
       "No find video file Data/Video/none.ogv", 0},
      {"<Properties><Video Name=\"v\" File=\"Data/Video/flat30.ogv\" FileAlpha=\"Data/Video/none.ogv\"/></Properties>",
       E_FAIL, "No find video alpha file Data/Video/none.ogv", 0},
      {"<Properties><Video Name=\"v\" File=\"Data/Video/flat30.ogv\" FileAlpha=\"Data/Video/flat30_narrow.ogv\"/>"
       "</Properties>",
       E_FAIL, "No create alpha clip. File Data/Video/flat30.ogv File Alpha Data/Video/flat30_narrow.ogv", 0},
      // A file without pictures: the clip stays in the player, the object shows nothing.
      {"<Properties><Video Name=\"v\" File=\"Data/Video/audio.ogv\"/></Properties>", E_FAIL,
       "Invalid texture size video v", 1},
  };
  for (const auto& c : cases) {
    // Only the text added after this point is searched, so a line logged by an earlier case cannot
    // satisfy this one.
    const std::string before = Log();
    HRESULT result;
    if (c.xml) {
      result = LoadFrom(c.xml);
    } else {
      // LoadFrom always parses a text, so the null element is handed to Load directly.
      m_object = std::make_unique<CVideoObject3D>();
      result = m_object->Load(nullptr, L"", 0x1);
    }
    const std::string added = Log().substr(before.size());
    EXPECT_EQ(result, c.result) << (c.xml ? c.xml : "null");
    if (c.line) EXPECT_NE(added.find(c.line), std::string::npos) << c.line << "\n" << added;
    else EXPECT_EQ(added, "") << "nothing logged";
    EXPECT_EQ(zelvideo::CGlobalVideoSystemGetInstance()->GetClipCount(), c.clipsLeft) << (c.xml ? c.xml : "null");
    EXPECT_TRUE(m_object->GetMesh().Empty());
    const int draws = CountCalls("DrawPrimitive");
    ASSERT_EQ(m_render->BeginRender(), 1);
    // An object whose load failed or found no video must still take Render and Update calls, the
    // latter with a result of 0.
    m_object->Render();
    EXPECT_EQ(m_object->Update(0.01f, nullptr), 0);
    m_render->EndRender();
    EXPECT_EQ(CountCalls("DrawPrimitive"), draws) << "nothing drawn";
    // For the file without pictures this takes the count from 1 to 0, and it frees the name for
    // the next case.
    m_object.reset();
    EXPECT_EQ(zelvideo::CGlobalVideoSystemGetInstance()->GetClipCount(), 0) << "released with the object";
  }
  m_object = std::make_unique<CVideoObject3D>();
  // The file exists and the name is valid, so the mesh that was never loaded is the only reason
  // left to refuse.
  EXPECT_FALSE(m_object->CreateClipForMesh(L"v", L"Data/Video/flat30.ogv", L""));
  EXPECT_NE(Log().find("CreateClip. Empty mesh. ClipName v"), std::string::npos);
}

// A model of one triangle has a first buffer of three vertices: a new size for the video rect
// is refused with a line, and the buffer is never written past.
TEST_F(VideoObjectTest, AModelTooSmallForTheRectKeepsItsVertices) {
  zelmodelfile::SModelFile file;
  zelmodelfile::SModel model = moru_test::WorldQuadModel("Screen", "screen.tga", -10, 10, 10, -10);
  // Both numbers are cut together, so that the one triangle left uses exactly the three vertices
  // left.
  model.vertices.resize(3);
  model.subMeshes[0].triangleCount = 1;
  file.models.push_back(model);
  std::string error;
  ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(file, *m_data / "screen.zelm", error)) << error;
  // With a Mesh element the object draws on the model's geometry instead of a quad of its own.
  // Loading succeeds; the short buffer matters only once a new size is asked for.
  ASSERT_EQ(LoadFrom("<Properties><Video Name=\"v\" File=\"Data/Video/flat30.ogv\"/><Mesh File=\"" + (*m_data / "screen.zelm") +
                     "\" Model=\"Screen\"/></Properties>"),
            0)
      << Log();
  ASSERT_FALSE(m_object->GetMesh().Empty());
  EXPECT_FALSE(m_object->ReInitClip(100, 50));
  // The rect needs six vertices of six floats, 6 * 24 = 144 bytes, and three vertices give only
  // 72.
  EXPECT_EQ(LogCount("less than the 144 of the video rect"), 1) << Log();
  zelcore::CSubMesh sub;
  ASSERT_FALSE(FAILED(m_object->GetMesh().GetSubMesh(0, sub)));
  void* bits = nullptr;
  ASSERT_EQ(sub.VertexBuffers[0].Lock(&bits, 0), 1);
  // The first float is the x of the first vertex. A rect 100 wide would have put -50 there.
  EXPECT_EQ(static_cast<const float*>(bits)[0], -10.0f) << "the model's own corner";
  sub.VertexBuffers[0].Unlock();
  const int draws = CountCalls("DrawPrimitive");
  ASSERT_EQ(m_render->BeginRender(), 1);
  m_object->Render();
  m_render->EndRender();
  EXPECT_EQ(CountCalls("DrawPrimitive") - draws, 1) << "the triangle is still drawn";
}

}  // namespace
