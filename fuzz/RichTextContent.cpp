// Drives a rich text box with arbitrary content on the recording device: the bytes choose the
// flags (multi-line, wrap, cut, adapt size, editable, alignment), the rectangle (0 to 2,000
// wide and high) and a list of operations (set, append and insert text and separators of up to
// 3,000 characters, delete blocks, scroll by percent and by lines, type characters, delete
// backwards and forwards, move the caret, change the size). The font is a small bitmap font
// written at start-up. Faults it traps on: sanitizer reports, a layout whose walk takes more
// steps than its blocks and characters allow, a caret outside the box's positions, and a
// visible window naming lines that do not exist.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "font/BaseFontManager.h"
#include "font/Font.h"
#include "support/FuzzInput.h"
#include "support/RecordingData.h"
#include "widgets/GUIRichTextBox.h"

namespace {

zelcore::CFont* g_font = nullptr;

// A 128 x 64 white font picture and its description: ASCII, 'ü' and 'ß' in 8 x 10 cells.
bool WriteFont(const std::string& folder) {
  const int width = 128, height = 64;
  FILE* tga = std::fopen((folder + "/rt.tga").c_str(), "wb");
  if (!tga) return false;
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, width & 0xFF, width >> 8, height & 0xFF, height >> 8, 32, 8};
  std::fwrite(header, 1, sizeof(header), tga);
  const uint8_t white[4] = {255, 255, 255, 255};
  for (int i = 0; i < width * height; ++i) std::fwrite(white, 1, 4, tga);
  std::fclose(tga);
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Font Name=\"RT\" Width=\"128\" Height=\"64\" MaxH=\"10\">\n";
  std::vector<int> codes;
  for (int c = 32; c < 127; ++c) codes.push_back(c);
  codes.push_back(0xFC);
  codes.push_back(0xDF);
  for (size_t i = 0; i < codes.size(); ++i) {
    char line[160];
    std::snprintf(line, sizeof(line), "<Symbol Char=\"&#x%X;\" x=\"%d\" y=\"%d\" w=\"6\" h=\"9\"/>\n", unsigned(codes[i]),
                  int(i % 16) * 8, int(i / 16) * 10);
    xml += line;
  }
  xml += "</Font>\n";
  FILE* out = std::fopen((folder + "/rt.xml").c_str(), "wb");
  if (!out) return false;
  std::fwrite(xml.data(), 1, xml.size(), out);
  return std::fclose(out) == 0;
}

class CBytes {
 public:
  CBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Empty() const { return m_at >= m_size; }
  uint32_t Byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  uint32_t Word() { return Byte() | Byte() << 8; }
  // Up to `most` characters from an alphabet with blanks, line breaks, a tab, letters the font
  // has and one it lacks.
  std::wstring Text(size_t most) {
    static const wchar_t kAlphabet[] = L"ab cdefghij\r\n\tü.,xyzWQ\x0416-";
    const size_t count = Word() % (most + 1);
    std::wstring text;
    for (size_t i = 0; i < count && !Empty(); ++i) text += kAlphabet[Byte() % (sizeof(kAlphabet) / sizeof(wchar_t) - 1)];
    return text;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

void Check(const zelgame::CGUIRichTextBox& box, size_t characters) {
  const size_t bound = 4 * (characters + size_t(box.GetBlocksCount())) + 64;
  if (size_t(box.GetLayoutSteps()) > bound) __builtin_trap();
  if (box.GetEditable() && (box.GetCursorPos() < 0 || box.GetCursorPos() > box.GetCursorCount())) __builtin_trap();
  if (box.GetLinesCount() > 0 &&
      (box.GetFirstVisibleLine() < 0 || box.GetLastVisibleLine() >= box.GetLinesCount() ||
       box.GetFirstVisibleLine() > box.GetLastVisibleLine()))
    __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  moru_fuzz::OpenLogs("RichTextContent", false);
  const std::string folder = moru_fuzz::StartRecordingWithData("RichTextContent");
  zelcore::CRenderSystemWinPC* render = zelcore::CGlobalRenderSystemGetInstance2();
  if (!render || !WriteFont(folder)) return 0;
  const std::wstring tga(folder.begin(), folder.end()), xml = tga + L"/rt.xml";
  if (render->AddResourceFont((tga + L"/rt.tga").c_str(), xml.c_str(), L"en", 1.0f, 0x10001) != S_OK) return 0;
  g_font = new zelcore::CFont();
  render->GetFontManager()->CreateFontW(*g_font, L"RT", 1, 400, 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CBytes in(data, size);
  zelgame::CBaseTextBlockStyle style;
  style.name = L"fuzz";
  if (g_font && !(in.Byte() & 0x80)) style.defFont = new zelcore::CFont(*g_font);
  zelgame::CBaseTextBlockStyle other(style);
  other.name = L"other";
  const uint32_t flags = in.Byte();
  zelgame::CGUIRichTextBox box;
  box.SetDefStyle(style);
  box.SetAdaptSize(flags & 8);
  box.SetEditable(flags & 16);
  box.SetOrientation(((flags >> 5) & 3) | ((in.Byte() & 3) << 2));
  box.SetMultiline(flags & 1);
  box.SetWordWrap(flags & 2);
  box.SetWordCut(flags & 4);
  const float width = float(in.Word() % 2001), height = float(in.Word() % 2001);
  box.SetRect(zelmath::Rect2<float>(0.0f, 0.0f, width, -height));
  box.ReInit();
  box.SetFocus(1);
  size_t characters = 0;
  for (int step = 0; step < 24 && !in.Empty(); ++step) {
    const uint32_t op = in.Byte() % 12;
    switch (op) {
      case 0: {
        const std::wstring text = in.Text(3000);
        characters = text.size();
        box.SetText(text);
        break;
      }
      case 1: {
        const std::wstring text = in.Text(300);
        characters += text.size();
        box.AppendText(text, (in.Byte() & 1) ? style : other);
        break;
      }
      case 2: {
        const int at = int(in.Byte()) - 8;
        const std::wstring text = in.Text(300);
        characters += text.size();
        if (in.Byte() & 1)
          box.InsertSeparator(at, text, other);
        else
          box.InsertText(at, text, style);
        break;
      }
      case 3: box.DeleteBlock(int(in.Byte()) - 2, true); break;
      case 4: box.Scroll(int(in.Byte()) - 20); break;
      case 5: box.Scroll(int(in.Byte() % 8), in.Byte() & 1, in.Byte() & 1); break;
      case 6: {
        const std::wstring typed = in.Text(8);
        characters += typed.size();
        for (wchar_t c : typed) box.InsertSymbol(c);
        break;
      }
      case 7: box.DeleteChar(int(in.Byte() & 1)); break;
      case 8: box.MoveCursor(zelgame::MOVE_CURSOR(in.Byte() % 8)); break;
      case 9: box.SetCursorPos(int(in.Word()) - 100); break;
      case 10: box.SetRect(zelmath::Rect2<float>(0.0f, 0.0f, float(in.Word() % 2001), -float(in.Word() % 2001))); break;
      case 11:
        box.InsertNewLine(box.GetCursorPos(), 0);
        box.UpdateCursor(0.4f);
        break;
    }
    Check(box, characters + 16);
  }
  box.Render();
  volatile int sink = box.GetScrollPercent() + box.GetTextLenght();
  (void)sink;
  if (box.GetLinesCount() > 0) (void)box.GetTextFromLines(0, box.GetLinesCount());
  zelgame::ReleaseCBaseTextBlockStyle(style);
  zelgame::ReleaseCBaseTextBlockStyle(other);
  return 0;
}
