// Option parsing and reporting of CFontGenCommand.
#include "FontGenCommand.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <ostream>

#include "FontAtlasBuilder.h"
#include "FontXmlWriter.h"
#include "TgaWriter.h"

namespace zelfontgen {

namespace {

// Accepts the text only when strtol consumes all of it, so "12" passes while "12px" leaves `end`
// on the 'p' and fails. `value` is written only on success, so a refused number leaves the option
// at its earlier value.
bool ParseInt(const std::string& text, int& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // strtol sets errno on overflow but does not clear it, so a value left by an earlier call would
  // make a good number fail.
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  // The limit is tested on the long, before the cast, so the narrowing to int cannot change the
  // number.
  if (errno != 0 || *end != '\0' || v < -1000000 || v > 1000000) return false;
  value = static_cast<int>(v);
  return true;
}

// "U+0400-U+04FF, U+2116" style list of the codes, runs folded.
std::string CodeList(const std::vector<uint32_t>& codes) {
  // A run grows only while the next code is exactly one higher, so the folding relies on ascending
  // input. For 0400, 0401, 0402, 2116 the first pass stops with j = 2 and gives "U+0400-U+0402";
  // the second starts at 3 and gives "U+2116".
  std::string text;
  for (size_t i = 0; i < codes.size();) {
    size_t j = i;
    while (j + 1 < codes.size() && codes[j + 1] == codes[j] + 1) ++j;
    char item[32];
    if (j == i) {
      std::snprintf(item, sizeof(item), "U+%04X", codes[i]);
    } else {
      std::snprintf(item, sizeof(item), "U+%04X-U+%04X", codes[i], codes[j]);
    }
    text += (text.empty() ? "" : ", ") + std::string(item);
    i = j + 1;
  }
  return text;
}

// "2195=2605,0024=00A4": each code before '=' is drawn with the glyph of the code after it.
bool ParseGlyphFrom(const std::string& text, std::map<uint32_t, uint32_t>& out, std::string& error) {
  // Pairs are collected here and handed over only at the end, so a bad item leaves `out`
  // untouched.
  std::map<uint32_t, uint32_t> pairs;
  size_t start = 0;
  // The test is <= so that an empty item at the very end is still looked at: an empty list or a
  // trailing comma is refused. After the last real item `start` is size + 1, which ends the loop.
  while (start <= text.size()) {
    // Without a further comma find gives npos, which min turns into the end of the text. In
    // "2195=2605,0024=00A4" the commas come out as 9 and 19, and `start` goes 0, 10, 20.
    const size_t comma = std::min(text.find(',', start), text.size());
    const std::string item = text.substr(start, comma - start);
    const size_t equals = item.find('=');
    CCodeRanges target, source;
    std::string ignored;
    // Each side goes through the parser used for --ranges, so a range such as 0041-0043 parses,
    // but its three codes fail the size test. The parser's own message is dropped for one that
    // shows the expected form.
    if (equals == std::string::npos || !CCodeRanges::Parse(item.substr(0, equals), target, ignored) ||
        !CCodeRanges::Parse(item.substr(equals + 1), source, ignored) || target.Codes().size() != 1 ||
        source.Codes().size() != 1) {
      error = "bad glyph substitution \"" + item + "\": write CODE=CODE, such as 2195=2605";
      return false;
    }
    // When a code is given twice, the later pair wins.
    pairs[target.Codes()[0]] = source.Codes()[0];
    start = comma + 1;
  }
  // This replaces the whole map, so a second --glyph-from discards the pairs of the first instead
  // of adding to them.
  out = pairs;
  return true;
}

}  // namespace

std::string CFontGenCommand::Usage() {
  return "usage: zelfont --size PX --out BASE [options]\n"
         "  --font FILE        TrueType font (default DejaVu Sans)\n"
         "  --size PX          em height in pixels\n"
         "  --out BASE         writes BASE.xml, BASE.tga and with --effect BASE_effect.tga\n"
         "  --ranges LIST      hexadecimal codes and ranges, such as 0020-007E,0400-04FF,25A1\n"
         "                     (default: Basic Latin, Latin-1, Cyrillic, Hebrew, U+25A1)\n"
         "  --glyph-from LIST  codes drawn with another code's glyph, such as 2195=2605\n"
         "  --name NAME        resource font name (default: family, style and size)\n"
         "  --padding N        empty pixels between glyph boxes (default 2)\n"
         "  --effect R         also write an outline R pixels wide as the effect texture\n"
         "  --interval-x N     extra space between glyphs, texture pixels (default 0)\n"
         "  --interval-y N     extra space between lines, texture pixels (default 0)\n"
         "  --rtl              mark the font as right to left\n"
         "  --max-texture N    largest texture side, a power of two (default 4096)\n";
}

// Works in three stages: all arguments are read into `options`, the atlas is built in memory, then
// the files are written. Bad usage therefore returns 2 before any font work begins, and a failed
// build returns 1 before any output file is touched.
int CFontGenCommand::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  SFontGenOptions options;
  std::string base;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Only seen where an option name is expected: in "--name --help" the second word is taken as
    // the name.
    if (arg == "--help" || arg == "-h") {
      out << Usage();
      return 0;
    }
    // The one setting without a value, so it must be handled before the check below demands a
    // following argument.
    if (arg == "--rtl") {
      options.rightToLeft = true;
      continue;
    }
    // The last argument has nothing after it. A leading "--" decides the wording only; the
    // option's name is not checked yet, so a misspelt one in last place is also told as a missing
    // value.
    if (i + 1 >= args.size()) {
      err << "zelfont: " << (arg.rfind("--", 0) == 0 ? "missing value for " : "unknown argument ") << arg
          << "\n" << Usage();
      return 2;
    }
    // Stepping `i` here consumes the value, so the loop's own increment lands on the next option
    // name.
    const std::string& value = args[++i];
    std::string error;
    // Numeric options only point this at their field; the shared check after the chain does the
    // parsing. It stays null for text options, which skip that check. A new numeric option needs
    // just its own branch.
    int* number = nullptr;
    if (arg == "--font") {
      options.fontPath = value;
    } else if (arg == "--out") {
      base = value;
    } else if (arg == "--name") {
      options.name = value;
    } else if (arg == "--ranges") {
      if (!CCodeRanges::Parse(value, options.ranges, error)) {
        err << "zelfont: " << error << "\n";
        return 2;
      }
    } else if (arg == "--glyph-from") {
      if (!ParseGlyphFrom(value, options.glyphFrom, error)) {
        err << "zelfont: " << error << "\n";
        return 2;
      }
    } else if (arg == "--size") {
      number = &options.pixelSize;
    } else if (arg == "--padding") {
      number = &options.padding;
    } else if (arg == "--effect") {
      number = &options.effectRadius;
    } else if (arg == "--interval-x") {
      number = &options.intervalX;
    } else if (arg == "--interval-y") {
      number = &options.intervalY;
    } else if (arg == "--max-texture") {
      number = &options.maxTextureSide;
    } else {
      err << "zelfont: unknown argument " << arg << "\n" << Usage();
      return 2;
    }
    if (number && !ParseInt(value, *number)) {
      err << "zelfont: " << arg << " needs a whole number, not \"" << value << "\"\n";
      return 2;
    }
  }
  // Size 0 counts as not given, so an explicit "--size 0" gets this message too.
  if (options.pixelSize == 0 || base.empty()) {
    err << "zelfont: --size and --out are required\n" << Usage();
    return 2;
  }

  SFontAtlas atlas;
  std::string error;
  if (!CFontAtlasBuilder::Build(options, atlas, error)) {
    err << "zelfont: " << error << "\n";
    return 1;
  }
  const std::string xmlPath = base + ".xml";
  const std::string tgaPath = base + ".tga";
  const std::string effectPath = base + "_effect.tga";
  // The chain stops at the first failure, and `error` then tells of that file. The description
  // comes last, so it is not written when a texture fails; textures already written stay on disk.
  if (!CTgaWriter::Write(tgaPath, atlas.width, atlas.height, atlas.coverage, error) ||
      (!atlas.effect.empty() && !CTgaWriter::Write(effectPath, atlas.width, atlas.height, atlas.effect, error)) ||
      !CFontXmlWriter::Write(xmlPath, atlas, error)) {
    err << "zelfont: " << error << "\n";
    return 1;
  }
  out << "zelfont: " << atlas.name << ": " << atlas.glyphs.size() << " glyphs in a " << atlas.width << "x"
      << atlas.height << " texture, line height " << atlas.lineHeight << "; wrote " << xmlPath << ", "
      << tgaPath << (atlas.effect.empty() ? "" : ", " + effectPath) << "\n";
  // Left-out codes are notes, not failures: they go to `out` and the exit status remains 0.
  if (!atlas.missing.empty()) {
    out << "zelfont: the font lacks " << atlas.missing.size() << " requested codes, left out: "
        << CodeList(atlas.missing) << "\n";
  }
  if (!atlas.skippedControls.empty()) {
    out << "zelfont: control characters left out: " << CodeList(atlas.skippedControls) << "\n";
  }
  // These glyphs are in the font but lost some ink, unlike the two lists above, whose codes were
  // left out.
  if (!atlas.clipped.empty()) {
    out << "zelfont: ink cut at the line's top or bottom: " << CodeList(atlas.clipped) << "\n";
  }
  return 0;
}

}  // namespace zelfontgen
