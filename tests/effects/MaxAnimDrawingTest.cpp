// The exported animation's moving texture on the OpenGL device: a quad textured with two
// stripes (red left, blue right) drawn from above with its frame's U offset 0 and then 0.5. The
// texture wraps, so half a texture along U swaps the stripes. The frames are written to
// build/test-out/effects_max_anim_offset_*.png.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/EffectsFixture.h"
#include "effects/MaxAnim.h"
#include "support/TgaWriter.h"

namespace {

const int kSize = 64;

// The quad 20 by 20 in the ground plane, facing up, textured left to right.
const char kStripedModel[] =
    "kind ZELM\n"
    "model Striped\n"
    "transform 1 0 0 0  0 0 1 0  0 -1 0 0  0 0 0 1\n"
    "submesh\n"
    "  texture stripes.tga\n"
    "  quad 0 20 20 0 0\n";

class MaxAnimDrawingTest : public effects_test::CEffectsTest {
 protected:
  MaxAnimDrawingTest() : CEffectsTest(false) {}
};

TEST_F(MaxAnimDrawingTest, TheUOffsetShiftsTheTexture) {
  MORU_REQUIRE_GL(kSize, kSize);
  ASSERT_TRUE(LoadSettings()) << Log();
  ASSERT_TRUE(moru_test::WriteTgaFile(*m_data / "stripes.tga", 8, 8,
                                      [](int x, int) { return x < 4 ? 0xFFFF0000u : 0xFF0000FFu; }));
  const std::wstring file = MakeModel("striped.zelm", kStripedModel);
  LookDownOrthographic(kSize, kSize, 0xFF000000u);

  struct {
    const char* offset;
    const char* picture;
    uint32_t left, right;  // 0xRRGGBB at a quarter and three quarters across
  } cases[] = {{"0", "effects_max_anim_offset_0", 0xFF0000, 0x0000FF},
               {"0.5", "effects_max_anim_offset_half", 0x0000FF, 0xFF0000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    // The quad's corner moved to (-10, 0, -10), so it lies on the middle of the view.
    const std::string frame = std::string("frame -10 0 -10  0 0 1  0 1 0  1 1 1  1  ") + c.offset + " 0\n";
    ASSERT_TRUE(WriteAnim("Stripes.Striped.anim", "kind anim\ntexture 1\n" + frame + frame));
    zelxml::TiXmlDocument document;
    document.Parse("<Properties NameModel=\"Striped\"><Anim FileAnim=\"Stripes\" NameAnim=\"Striped\" Rotate=\"0\"/>"
                   "</Properties>");
    CMaxAnim anim;
    ASSERT_EQ(anim.Load(document.RootElement(), file.c_str(), 0x10000), 0) << Log();
    ASSERT_NE(anim.GetModel(), nullptr) << Log();
    anim.SetWorldMatrix3D(zelmath::Mat4<float>());
    anim.Play();

    ASSERT_EQ(m_render->Clear(), 1);
    ASSERT_EQ(m_render->BeginRender(), 1);
    EXPECT_EQ(anim.Render(), 0);
    const std::vector<uint8_t> pixels = ReadBack();
    SavePicture(c.picture, pixels);
    EXPECT_EQ(m_render->EndRender(), 1);

    // The quad covers x 22 to 42 across and the same rows; its quarter points are 27 and 37.
    const int row = kSize / 2;
    EXPECT_EQ(Pixel(pixels, 27, row) & 0xFFFFFF, c.left) << std::hex << Pixel(pixels, 27, row);
    EXPECT_EQ(Pixel(pixels, 37, row) & 0xFFFFFF, c.right) << std::hex << Pixel(pixels, 37, row);
    EXPECT_EQ(Pixel(pixels, 10, row) & 0xFFFFFF, 0u) << "outside the quad";
  }
}

}  // namespace
