// The font tool end to end: the description is read back with the same XML parser and UTF-8
// decoder the engine uses, the cells are compared with what FreeType renders, and the texture
// file with the header the engine's TGA reader takes. Pictures of the texture and of a laid-out
// sample text go to build/test-out/.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CodeRanges.h"
#include "FontGenCommand.h"
#include "TgaWriter.h"
#include "platform/os/Utf8.h"
#include "support/TestSupport.h"

namespace {

using zelfontgen::CCodeRanges;
using zelfontgen::CFontGenCommand;

// Both the tool and RenderWithFreeType open this file, so the pixel comparisons hold only while
// the two use the same font. It has to be installed on the machine that runs the tests.
const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const int kSize = 20;

// Both ends belong to the rectangle, so its width is right - left + 1 and a single pixel has left
// equal to right.
struct SRect {
  int left = 0, top = 0, right = 0, bottom = 0;  // inclusive
  // Uses <= because the edges are inclusive: columns 0 to 4 and 5 to 9 are neighbours, while 0 to
  // 4 and 4 to 8 share column 4.
  bool Overlaps(const SRect& o) const {
    return left <= o.right && o.left <= right && top <= o.bottom && o.top <= bottom;
  }
};

// hasEffect is kept apart from the effect rectangle, so a missing RectE is not mistaken for one
// whose numbers are all zero.
struct SSymbol {
  SRect rect;
  bool hasEffect = false;
  SRect effect;  // relative to rect's left and top
};

// What the font manager would take from a description file.
struct SDescription {
  // Stays false when the file does not parse or has no Font element. Tests check it first, as
  // every other field then holds its default.
  bool loaded = false;
  std::string name;
  int width = 0, height = 0, maxH = 0, intervalX = 0, intervalY = 0, ivrit = 0;
  // Keyed by code, so a code listed twice leaves one entry here. symbolCount counts the elements
  // themselves, and comparing the two reveals the repeat.
  std::map<uint32_t, SSymbol> symbols;
  int symbolCount = 0;
};

// TinyXML leaves v alone when the attribute is missing or not a number, so both cases read as 0
// and cannot be told from a written 0.
int IntAttr(const TiXmlElement* e, const char* name) {
  int v = 0;
  e->QueryIntAttribute(name, &v);
  return v;
}

// Serves Symbol and RectE alike, as both carry the same four attributes. The caller has to know
// that the numbers of a RectE are relative to its symbol.
SRect ReadRect(const TiXmlElement* e) {
  SRect r;
  r.left = IntAttr(e, "left");
  r.top = IntAttr(e, "top");
  r.right = IntAttr(e, "right");
  r.bottom = IntAttr(e, "bottom");
  return r;
}

// Reads the Font element's attributes, then walks its Symbol children, storing each under the
// first unit of its decoded Char. A Symbol without Char is counted but not stored, so it too makes
// symbolCount differ from the size of the map.
SDescription ReadDescription(const std::string& path) {
  SDescription d;
  TiXmlDocument doc;
  if (!doc.LoadFile(path.c_str(), TIXML_ENCODING_UNKNOWN)) return d;
  const TiXmlElement* font = doc.FirstChildElement("Font");
  if (!font) return d;
  d.loaded = true;
  // Attribute gives null for a missing name, and a std::string must not be made from null.
  d.name = font->Attribute("Name") ? font->Attribute("Name") : "";
  d.width = IntAttr(font, "Width");
  d.height = IntAttr(font, "Height");
  d.maxH = IntAttr(font, "MaxH");
  d.intervalX = IntAttr(font, "IntervalX");
  d.intervalY = IntAttr(font, "IntervalY");
  d.ivrit = IntAttr(font, "Ivrit");
  for (const TiXmlElement* s = font->FirstChildElement("Symbol"); s; s = s->NextSiblingElement("Symbol")) {
    ++d.symbolCount;
    const char* ch = s->Attribute("Char");
    if (!ch) continue;
    // Only units[0] is used as the key. One unit is enough because the tool refuses codes such as
    // 1F600 that need two.
    wchar_t units[4] = {};
    zel::Utf8ToWide(ch, units, 4);
    SSymbol sym;
    sym.rect = ReadRect(s);
    if (const TiXmlElement* e = s->FirstChildElement("RectE")) {
      sym.hasEffect = true;
      sym.effect = ReadRect(e);
    }
    d.symbols[static_cast<uint32_t>(units[0])] = sym;
  }
  return d;
}

// Holds one alpha byte per pixel in the order of the file, so pixel (x, y) is at y * width + x. An
// empty alpha marks a file that could not be read.
struct STga {
  int width = 0, height = 0;
  std::vector<uint8_t> alpha;
};

// Takes width and height from header bytes 12 to 15, low byte first, and the fourth byte of each
// pixel after the 18-byte header. It does not look at the image type or the row order; the header
// test covers those.
STga ReadTgaAlpha(const std::string& bytes) {
  STga t;
  if (bytes.size() < 18) return t;
  auto u8 = [&](size_t i) { return static_cast<uint8_t>(bytes[i]); };
  t.width = u8(12) | (u8(13) << 8);
  t.height = u8(14) | (u8(15) << 8);
  // Checks the length before reading any pixel. A file too short for its own size gives an empty
  // result, which callers detect through alpha.
  if (bytes.size() < 18 + static_cast<size_t>(t.width) * t.height * 4) return STga();
  for (size_t i = 0; i < static_cast<size_t>(t.width) * t.height; ++i) t.alpha.push_back(u8(18 + i * 4 + 3));
  return t;
}

// Runs the command inside the test process and returns its exit status. A caller that passes null
// for out or err drops that text.
int RunZelfont(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr) {
  std::ostringstream o, e;
  const int status = CFontGenCommand::Run(args, o, e);
  if (out) *out = o.str();
  if (err) *err = e.str();
  return status;
}

// FreeType's own rendering of one code, with the flags the tool uses.
struct SFreeTypeGlyph {
  int advance = 0, left = 0, top = 0, width = 0, rows = 0, ascent = 0, descent = 0;
  std::vector<uint8_t> pixels;
};

// Gives the reference the tool's cells are measured against. If any FreeType step fails the
// numbers stay zero, which the cell test catches by asking for a positive advance.
SFreeTypeGlyph RenderWithFreeType(uint32_t code, int size) {
  SFreeTypeGlyph g;
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  if (FT_Init_FreeType(&lib)) return g;
  // FreeType returns 0 for success, hence the negations. The && chain matters: the size can be set
  // only on an opened face, and the glyph must be loaded after the size is set.
  if (!FT_New_Face(lib, kFont, 0, &face) && !FT_Set_Pixel_Sizes(face, 0, size) &&
      !FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP)) {
    const FT_GlyphSlot s = face->glyph;
    // The advance comes in 64ths of a pixel and is rounded to the nearest one: 12.5 pixels is 800,
    // and (800 + 32) >> 6 gives 13.
    g.advance = static_cast<int>((s->advance.x + 32) >> 6);
    g.left = s->bitmap_left;
    g.top = s->bitmap_top;
    g.width = static_cast<int>(s->bitmap.width);
    g.rows = static_cast<int>(s->bitmap.rows);
    // Ascent and descent are rounded up instead, so no part of the line is cut off: 18.25 pixels
    // is 1168, and (1168 + 63) >> 6 gives 19. The descender is negative in FreeType, so its sign
    // is turned first.
    g.ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    g.descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    // Rows are found by pitch because a bitmap row may be longer than its width. The copy is
    // packed, so later code indexes it by width alone.
    for (int y = 0; y < g.rows; ++y)
      for (int x = 0; x < g.width; ++x) g.pixels.push_back(s->bitmap.buffer[y * s->bitmap.pitch + x]);
  }
  // The face belongs to the library and is released before it. It is still null when the font
  // could not be opened.
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return g;
}

// The texture's pixels of the cell `r` that differ from FreeType's glyph placed with the pen
// origin at the cell's column -x0 and the baseline `ascent` rows below the cell's top (and
// nothing else in the cell).
int DifferingPixels(const STga& tga, const SRect& r, const SFreeTypeGlyph& ft) {
  // Negative when the ink starts left of the pen, in which case the cell begins at the ink. It
  // must agree with how the cell test works out the width.
  const int x0 = std::min(0, ft.left);
  int differing = 0;
  for (int y = r.top; y <= r.bottom; ++y) {
    for (int x = r.left; x <= r.right; ++x) {
      // Turns a cell column into a bitmap column. With left = -2, x0 is -2 and the cell's first
      // column is bitmap column 0; with left = 1, the first column gives -1 and must be blank.
      const int gx = x - r.left + x0 - ft.left;
      // The baseline is ascent rows down and the bitmap's top row is ft.top above it. With ascent
      // 19 and top 15, the first four rows are blank and row 4 shows bitmap row 0.
      const int gy = y - r.top - (ft.ascent - ft.top);
      // Outside the bitmap the wanted coverage is 0, so stray ink from a neighbouring glyph counts
      // as a difference too.
      const int want = gx >= 0 && gx < ft.width && gy >= 0 && gy < ft.rows ? ft.pixels[gy * ft.width + gx] : 0;
      differing += tga.alpha[static_cast<size_t>(y) * tga.width + x] != want;
    }
  }
  return differing;
}

// Every test makes the default font at 20 px in a folder of its own (CTest runs the tests of
// one program side by side).
class FontGenTest : public ::testing::Test {
 protected:
  // Runs the tool and reads its files back before each test body. A failed ASSERT here keeps the
  // body from running, so the tests may use m_desc and index m_tga without checking them again.
  void SetUp() override {
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    m_dir = std::make_unique<moru_test::CScratchDir>("fontgen_" + test);
    m_base = *m_dir / "dejavu20";
    // The tool's normal output is kept as well, because a test looks in it for the report of codes
    // the font lacks.
    const int status = RunZelfont({"--font", kFont, "--size", std::to_string(kSize), "--out", m_base}, &m_out, &m_err);
    ASSERT_EQ(status, 0) << m_err;
    m_desc = ReadDescription(m_base + ".xml");
    m_tgaBytes = moru_test::ReadFile(m_base + ".tga");
    m_tga = ReadTgaAlpha(m_tgaBytes);
    ASSERT_TRUE(m_desc.loaded);
    ASSERT_FALSE(m_tga.alpha.empty());
  }

  std::unique_ptr<moru_test::CScratchDir> m_dir;
  std::string m_base, m_out, m_err, m_tgaBytes;
  SDescription m_desc;
  STga m_tga;
};

// Works out the expected codes from FreeType itself: the default ranges without control characters
// and without codes the face has no glyph for. The description must list exactly that set.
TEST_F(FontGenTest, DescriptionListsEveryCodeOnceInsideTheTextureWithoutOverlap) {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  ASSERT_EQ(FT_New_Face(lib, kFont, 0, &face), 0);
  std::set<uint32_t> expected;
  for (uint32_t code : CCodeRanges::Default().Codes()) {
    // Controls are 00 to 1F and 7F to 9F. U+00A0 lies just past them and must be listed, which is
    // checked below.
    const bool control = code < 0x20 || (code >= 0x7F && code <= 0x9F);
    if (!control && FT_Get_Char_Index(face, code) != 0) expected.insert(code);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);

  EXPECT_EQ(m_desc.symbolCount, static_cast<int>(expected.size())) << "a code is listed twice";
  std::set<uint32_t> listed;
  for (const auto& entry : m_desc.symbols) listed.insert(entry.first);
  EXPECT_EQ(listed, expected);
  // The ampersand, the less-than sign and the quote must survive being escaped in XML, and the
  // no-break space must not be trimmed away. The others sample Latin, Cyrillic, Hebrew and the
  // white square.
  for (uint32_t code : {0x41u, 0x26u, 0x3Cu, 0x22u, 0xA0u, 0x416u, 0x5D0u, 0x5EAu, 0x25A1u})
    EXPECT_TRUE(listed.count(code)) << std::hex << code;

  // A power of two shares no bit with the number below it: 256 & 255 is 0, while 300 & 299 is 296.
  EXPECT_EQ(m_desc.width & (m_desc.width - 1), 0);
  EXPECT_EQ(m_desc.height & (m_desc.height - 1), 0);
  // Without --name the name follows the font and the size, not the output's base name, which is
  // dejavu20.
  EXPECT_EQ(m_desc.name, "DejaVuSans_20");
  std::vector<SRect> rects;
  for (const auto& entry : m_desc.symbols) {
    const SRect& r = entry.second.rect;
    EXPECT_TRUE(r.left >= 0 && r.top >= 0 && r.right < m_desc.width && r.bottom < m_desc.height &&
                r.left <= r.right && r.top <= r.bottom)
        << std::hex << entry.first;
    EXPECT_EQ(r.bottom - r.top + 1, m_desc.maxH) << "every cell is one line tall";
    EXPECT_FALSE(entry.second.hasEffect);
    rects.push_back(r);
  }
  // Compares every pair once. ASSERT stops at the first overlap, as one misplaced row could
  // otherwise produce thousands of messages.
  for (size_t i = 0; i < rects.size(); ++i)
    for (size_t j = i + 1; j < rects.size(); ++j) ASSERT_FALSE(rects[i].Overlaps(rects[j])) << i << " " << j;

  EXPECT_NE(m_out.find("lacks"), std::string::npos) << "DejaVu has gaps in the Hebrew block";
}

TEST_F(FontGenTest, CellsHoldFreeTypesGlyphAtItsAdvanceAndBaseline) {
  // 'a', Cyrillic zhe, alef and the white square keep their ink within the pen step; 'A' and
  // 'J' reach past it, so their cells widen to the ink.
  for (uint32_t code : {0x61u, 0x416u, 0x5D0u, 0x25A1u, 0x41u, 0x4Au}) {
    SCOPED_TRACE(code);
    const SFreeTypeGlyph ft = RenderWithFreeType(code, kSize);
    ASSERT_GT(ft.advance, 0);
    ASSERT_TRUE(m_desc.symbols.count(code));
    const SRect& r = m_desc.symbols.at(code).rect;
    // The cell runs from the pen or the ink, whichever is further left, to the advance or the
    // ink's end, whichever is further right. With advance 10, left -1 and width 12 the ink ends at
    // 11, so the cell is 12 wide.
    const int x0 = std::min(0, ft.left);
    const int x1 = std::max(ft.advance, ft.left + ft.width);
    EXPECT_EQ(r.right - r.left + 1, x1 - x0);
    // Confirms that the other four codes really are the plain case, where the cell is as wide as
    // the advance.
    if (code != 0x41u && code != 0x4Au) {
      EXPECT_EQ(r.right - r.left + 1, ft.advance);
    }
    EXPECT_EQ(m_desc.maxH, ft.ascent + ft.descent);
    // Demands equal coverage in every pixel, so a shift of one column or row fails as surely as a
    // wrong glyph.
    EXPECT_EQ(DifferingPixels(m_tga, r, ft), 0);
  }
}

TEST_F(FontGenTest, TgaHeaderIsTheEnginesUncompressedTopDown32Bit) {
  const auto u8 = [&](size_t i) { return static_cast<uint8_t>(m_tgaBytes[i]); };
  EXPECT_EQ(u8(0), 0) << "no image ID";
  EXPECT_EQ(u8(1), 0) << "no colour map";
  EXPECT_EQ(u8(2), 2) << "uncompressed true colour";
  EXPECT_EQ(m_tga.width, m_desc.width);
  EXPECT_EQ(m_tga.height, m_desc.height);
  EXPECT_EQ(u8(16), 32);
  EXPECT_EQ(u8(17), 0x28) << "eight alpha bits, top row first";
  // The size must match exactly, so nothing may follow the pixels, not even a TGA footer.
  EXPECT_EQ(m_tgaBytes.size(), 18u + static_cast<size_t>(m_tga.width) * m_tga.height * 4);
  size_t notWhite = 0;
  for (size_t i = 18; i + 3 < m_tgaBytes.size(); i += 4)
    notWhite += u8(i) != 255 || u8(i + 1) != 255 || u8(i + 2) != 255;
  EXPECT_EQ(notWhite, 0u) << "glyphs are white; the coverage is in alpha";

  // Encode answers impossible input with no bytes at all: a width of zero, and three coverage
  // values where 2 x 2 needs four.
  EXPECT_TRUE(zelfontgen::CTgaWriter::Encode(0, 4, {}).empty());
  EXPECT_TRUE(zelfontgen::CTgaWriter::Encode(2, 2, std::vector<uint8_t>(3)).empty());
}

// Draws `lines` with the cells the engine would use (a handle's default spacing of one pixel
// between glyphs, one between lines) into a coverage picture, for looking at.
void DrawSample(const SDescription& d, const STga& tga, const std::vector<std::wstring>& lines,
                const std::string& path) {
  const int width = 720;
  const int pitch = d.maxH + d.intervalY + 1;
  const int height = pitch * static_cast<int>(lines.size()) + 8;
  std::vector<uint8_t> picture(static_cast<size_t>(width) * height, 0);
  int y = 4;
  for (const std::wstring& line : lines) {
    int x = 4;
    for (wchar_t c : line) {
      auto it = d.symbols.find(static_cast<uint32_t>(c));
      // A code the font lacks is drawn as the white square, as U+4E2D is in the sample text. The
      // second lookup is not tested, so the description passed in must contain U+25A1.
      if (it == d.symbols.end()) it = d.symbols.find(0x25A1);
      const SRect& r = it->second.rect;
      // Cells are clipped at the right and bottom edges of the picture. Taking the larger coverage
      // keeps a blank part of one cell from wiping out ink already drawn there.
      for (int cy = 0; cy <= r.bottom - r.top && y + cy < height; ++cy)
        for (int cx = 0; cx <= r.right - r.left && x + cx < width; ++cx)
          picture[static_cast<size_t>(y + cy) * width + x + cx] = std::max(
              picture[static_cast<size_t>(y + cy) * width + x + cx],
              tga.alpha[static_cast<size_t>(r.top + cy) * tga.width + r.left + cx]);
      // Moves on by the cell width, the font's own interval and the handle's one pixel: a cell 10
      // wide with interval 0 advances x by 11.
      x += r.right - r.left + 1 + d.intervalX + 1;
    }
    y += pitch;
  }
  std::string error;
  // A failed ASSERT leaves DrawSample only, not the test that called it, and it needs the function
  // to return void.
  ASSERT_TRUE(zelfontgen::CTgaWriter::Write(path, width, height, picture, error)) << error;
}

// Needs ImageMagick's convert. The glyphs are white with their shape in alpha, so laying them over
// black turns the coverage into visible grey levels.
int ToPng(const std::string& tga, const std::string& png) {
  return moru_test::RunTool("convert '" + tga + "' -background black -alpha remove -alpha off '" + png + "'");
}

// Checks only that the pictures can be made. Whether the text looks right is for a person to judge
// from the files.
TEST_F(FontGenTest, PicturesOfTheTextureAndASampleText) {
  const std::string out = moru_test::TestOutDir();
  EXPECT_EQ(ToPng(m_base + ".tga", out + "/fontgen_texture.png"), 0);
  // Hebrew in visual order (right to left), as the engine's rebuild would hand it to drawing.
  DrawSample(m_desc, m_tga,
             {L"Lanternfall: The quick brown fox jumps, 0123456789 \u00C5\u00E9\u00DF\u00F1!",
              L"\u0421\u044A\u0435\u0448\u044C \u0436\u0435 \u0435\u0449\u0451 \u0438\u0445 "
              L"\u0416\u0438\u0437\u043D\u044C \u042F\u0431\u043B\u043E\u043A\u043E",
              L"\u05DD\u05D5\u05DC\u05E9 \u05EA\u05D9\u05E8\u05D1\u05E2  \u25A1 missing: \u4E2D"},
             *m_dir / "sample.tga");
  EXPECT_EQ(ToPng(*m_dir / "sample.tga", out + "/fontgen_sample.png"), 0);
}

// Uses options the default run leaves out: a name that needs escaping in XML, a negative interval,
// the right-to-left mark and an outline two pixels wide.
TEST(FontGenEffectTest, EffectTextureOutlinesEveryGlyphInsideItsOwnBox) {
  moru_test::CScratchDir dir("fontgen_effect");
  std::string err;
  ASSERT_EQ(RunZelfont({"--size", "16", "--ranges", "0041-005A,0436,05D0,25A1", "--effect", "2", "--name", "Glow&Co",
                 "--rtl", "--interval-x", "-1", "--interval-y", "3", "--out", dir / "glow"},
                nullptr, &err),
            0)
      << err;
  const SDescription d = ReadDescription(dir / "glow.xml");
  ASSERT_TRUE(d.loaded);
  EXPECT_EQ(d.name, "Glow&Co");
  EXPECT_EQ(d.ivrit, 1);
  EXPECT_EQ(d.intervalX, -1);
  EXPECT_EQ(d.intervalY, 3);
  // 26 capital letters and three single codes.
  EXPECT_EQ(d.symbols.size(), 29u);
  const STga glyphs = ReadTgaAlpha(moru_test::ReadFile(dir / "glow.tga"));
  const STga effect = ReadTgaAlpha(moru_test::ReadFile(dir / "glow_effect.tga"));
  ASSERT_EQ(effect.width, d.width);
  ASSERT_EQ(effect.height, d.height);
  ASSERT_EQ(glyphs.width, d.width);

  std::vector<SRect> boxes;
  for (const auto& entry : d.symbols) {
    const SSymbol& s = entry.second;
    ASSERT_TRUE(s.hasEffect) << "with an effect texture every symbol needs RectE";
    // The box grows by the radius on all four sides: it starts at -2 and is 4 wider and taller
    // than the cell, so a cell 10 wide has a box 14 wide.
    EXPECT_EQ(s.effect.left, -2);
    EXPECT_EQ(s.effect.top, -2);
    EXPECT_EQ(s.effect.right - s.effect.left, s.rect.right - s.rect.left + 4);
    EXPECT_EQ(s.effect.bottom - s.effect.top, s.rect.bottom - s.rect.top + 4);
    // All four numbers are added to the cell's left and top, since right and bottom are measured
    // from there too. A cell from 10 to 19 with an effect from -2 to 11 has its box from 8 to 21.
    const SRect box{s.rect.left + s.effect.left, s.rect.top + s.effect.top, s.rect.left + s.effect.right,
                    s.rect.top + s.effect.bottom};
    EXPECT_TRUE(box.left >= 0 && box.top >= 0 && box.right < d.width && box.bottom < d.height);
    boxes.push_back(box);
  }
  // The boxes must stay apart, not just the cells, or one glyph's outline would appear beside its
  // neighbour.
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = i + 1; j < boxes.size(); ++j) ASSERT_FALSE(boxes[i].Overlaps(boxes[j]));

  // The outline covers the glyph and reaches beyond it; outside every box both are empty.
  size_t under = 0, beyond = 0, stray = 0;
  for (int y = 0; y < d.height; ++y) {
    for (int x = 0; x < d.width; ++x) {
      const size_t i = static_cast<size_t>(y) * d.width + x;
      // Counts pixels the glyph fills completely but the outline does not. Partly covered edge
      // pixels are left out of this check.
      under += glyphs.alpha[i] == 255 && effect.alpha[i] != 255;
      beyond += glyphs.alpha[i] == 0 && effect.alpha[i] > 0;
      const bool inBox = std::any_of(boxes.begin(), boxes.end(), [&](const SRect& b) {
        return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
      });
      stray += !inBox && (glyphs.alpha[i] || effect.alpha[i]);
    }
  }
  EXPECT_EQ(under, 0u);
  EXPECT_GT(beyond, 1000u);
  EXPECT_EQ(stray, 0u);
  EXPECT_EQ(ToPng(dir / "glow_effect.tga", moru_test::TestOutDir() + "/fontgen_effect.png"), 0);
}

TEST(FontGenCommandTest, BadUsageAndBadInputAreRefusedWithAMessage) {
  moru_test::CScratchDir dir("fontgen_bad");
  const std::string out = dir / "x";
  struct SCase {
    std::vector<std::string> args;
    // 2 where the command line itself cannot be read, 1 where it can but the work is refused:
    // "twenty" gives 2, while -3 is a number and gives 1.
    int status;
    const char* message;
  };
  const SCase cases[] = {
      {{"--out", out}, 2, "--size and --out are required"},
      {{"--size", "20"}, 2, "--size and --out are required"},
      {{"--size", "twenty", "--out", out}, 2, "needs a whole number"},
      {{"--size", "20", "--out", out, "--bogus", "1"}, 2, "unknown argument --bogus"},
      {{"--size", "20", "--out"}, 2, "missing value for --out"},
      {{"--size", "20", "--out", out, "--ranges", "04FF-0400"}, 2, "runs backwards"},
      {{"--size", "20", "--out", out, "--ranges", "1F600"}, 2, "surrogates"},
      {{"--size", "20", "--out", out, "--ranges", "D7F0-E000"}, 2, "surrogates"},
      {{"--size", "20", "--out", out, "--ranges", "0041,,0042"}, 2, "bad code range"},
      {{"--size", "20", "--out", out, "--ranges", "U+00G1"}, 2, "bad code range"},
      {{"--size", "-3", "--out", out}, 1, "outside 1 to 1000"},
      {{"--size", "20", "--out", out, "--font", dir / "none.ttf"}, 1, "cannot open font"},
      {{"--size", "20", "--out", out, "--font", dir / "x"}, 1, "cannot open font"},
      {{"--size", "20", "--out", out, "--max-texture", "100"}, 1, "not a power of two"},
      {{"--size", "64", "--out", out, "--max-texture", "64"}, 1, "do not fit a 64x64 texture"},
      {{"--size", "20", "--out", out, "--ranges", "0000-001F"}, 1, "none of the requested codes"},
      {{"--size", "20", "--out", out, "--effect", "17"}, 1, "effect radius"},
      {{"--size", "20", "--out", dir / "no/such/folder/x"}, 1, "cannot write"},
      {{"--size", "20", "--out", out, "--glyph-from", "2195"}, 2, "bad glyph substitution \"2195\""},
      {{"--size", "20", "--out", out, "--glyph-from", "2195=2605-2606"}, 2, "bad glyph substitution"},
      {{"--size", "20", "--out", out, "--glyph-from", "2195=2605,"}, 2, "bad glyph substitution \"\""},
      {{"--size", "20", "--out", out, "--glyph-from", "=2605"}, 2, "bad glyph substitution"},
  };
  // Written before the loop because one case opens it as a font, to show that a file which exists
  // but is no font is refused like a missing one. The tool's own output adds an extension to the
  // same base name.
  moru_test::WriteFile(dir / "x", "not a font");
  for (const SCase& c : cases) {
    std::string text;
    std::string joined;
    for (const std::string& a : c.args) joined += a + " ";
    SCOPED_TRACE(joined);
    EXPECT_EQ(RunZelfont(c.args, nullptr, &text), c.status);
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
  // No case may have left a description behind, whatever stage it reached before being refused.
  EXPECT_FALSE(moru_test::FileExists(out + ".xml"));
}

TEST(FontGenCommandTest, RangesListEachCodeOnceAndLeaveOutWhatTheFontLacks) {
  CCodeRanges ranges;
  std::string error;
  // Covers overlapping ranges, an optional U+, lower-case digits and spaces around the commas. The
  // codes come back sorted, with 43 and 44 listed once although both ranges hold them.
  ASSERT_TRUE(CCodeRanges::Parse("U+0043-0045, 0041-0044,05d0, 0590", ranges, error)) << error;
  EXPECT_EQ(ranges.Codes(), (std::vector<uint32_t>{0x41, 0x42, 0x43, 0x44, 0x45, 0x590, 0x5D0}));

  moru_test::CScratchDir dir("fontgen_ranges");
  std::string out;
  // Seven codes are asked for and five remain: U+0590 has no glyph in the font and U+0009 is a
  // control character. Each is reported under its own reason.
  ASSERT_EQ(RunZelfont({"--size", "12", "--ranges", "0041-0044,05d0,0590,0009", "--out", dir / "f"}, &out), 0);
  const SDescription d = ReadDescription(dir / "f.xml");
  EXPECT_EQ(d.symbolCount, 5);
  EXPECT_EQ(d.symbols.count(0x5D0), 1u);
  EXPECT_NE(out.find("lacks 1 requested codes, left out: U+0590"), std::string::npos) << out;
  EXPECT_NE(out.find("control characters left out: U+0009"), std::string::npos) << out;
  EXPECT_EQ(d.width, 64) << "the smallest power-of-two texture that holds five cells";
}

TEST(FontGenCommandTest, ASubstitutedCodeHoldsTheOtherCodesGlyph) {
  // U+2195 drawn as the black star U+2605; 'A' and U+2605 itself stay as they are; a code whose
  // source the face lacks is left out like a missing one.
  moru_test::CScratchDir dir("fontgen_glyph_from");
  std::string out;
  ASSERT_EQ(RunZelfont({"--font", kFont, "--size", std::to_string(kSize), "--ranges", "0041,2195,2605,2196",
                        "--glyph-from", "2195=2605,U+2196=U+E000", "--out", dir / "f"},
                       &out),
            0);
  const SDescription d = ReadDescription(dir / "f.xml");
  const STga tga = ReadTgaAlpha(moru_test::ReadFile(dir / "f.tga"));
  ASSERT_FALSE(tga.alpha.empty());
  // Three of the four codes remain, because U+2196 was to be drawn from U+E000, which the face
  // lacks. It does not fall back to a glyph of its own.
  EXPECT_EQ(d.symbolCount, 3);
  EXPECT_EQ(d.symbols.count(0x2196), 0u);
  EXPECT_NE(out.find("left out: U+2196"), std::string::npos) << out;
  const struct {
    uint32_t code, drawn;
  } cases[] = {{0x2195, 0x2605}, {0x2605, 0x2605}, {0x41, 0x41}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    ASSERT_TRUE(d.symbols.count(c.code));
    // Renders the source code, not the listed one, so U+2195 must match the star in width and
    // advance as well as in its pixels.
    const SFreeTypeGlyph ft = RenderWithFreeType(c.drawn, kSize);
    const SRect& r = d.symbols.at(c.code).rect;
    EXPECT_EQ(r.right - r.left + 1, std::max(ft.advance, ft.left + ft.width) - std::min(0, ft.left));
    EXPECT_EQ(DifferingPixels(tga, r, ft), 0);
  }
}

}  // namespace
