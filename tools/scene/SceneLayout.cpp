/*
 * Turns a scene layout text into the bytes of its model files and the XML that lists what to draw.
 * BuildScene reads the statements line by line, following includes. Quads, pick areas and paths
 * are not turned into bytes at once: each is appended as text to one of three model descriptions,
 * one for each file kind. When all is read, Finish passes the descriptions through the model text
 * reader, the checks and the file writer, and puts the XML together. Included texts share one
 * reader, so places, names and file names hold across them, and a place must be given before it is
 * used.
 */
#include "SceneLayout.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "ModelFileWriter.h"
#include "ModelTextReader.h"

namespace zelscene {

namespace {

// Both limits are also spelled out as numbers in the messages below; change them together.
constexpr int MAX_INCLUDE_DEPTH = 8;
// The model file's name field is 50 bytes, one of them for the terminator.
constexpr size_t MAX_NAME_BYTES = 49;

// Nine significant digits are enough to bring any float back unchanged when the model reader
// parses the text. The longest result, such as -1.23456789e-308, fits the buffer easily.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.9g", value);
  return text;
}

// No rotation or scaling, only a shift in the fourth row: x 2 and z -3 give "1 0 0 0 0 1 0 0 0 0 1
// 0 2 0 -3 1". The height stays 0.
std::string Transform(double x, double z) {
  return "transform 1 0 0 0 0 1 0 0 0 0 1 0 " + Number(x) + " 0 " + Number(z) + " 1\n";
}

// The statements read so far, as model texts for the model file reader and the render list.
class CLayoutReader {
 public:
  explicit CLayoutReader(const FIncludeReader& include) : m_include(include) {}

  bool Read(const std::string& text, const std::string& source, int depth, std::string& error);
  bool Finish(SSceneFiles& files, std::string& error) const;

 private:
  // `source` is a reference to the name given to Read, so a line must not be kept beyond that
  // call.
  struct SLine {
    const std::string& source;
    int number;
    std::vector<std::string> words;
  };
  bool Statement(const SLine& line, int depth, std::string& error);
  bool Quad(const SLine& line, std::string& error);
  bool Pick(const SLine& line, std::string& error);
  bool Path(const SLine& line, std::string& error);
  // The number or the named place's coordinate at `words[at]`.
  bool ReadNumber(const std::string& word, double& value) const;
  bool ReadPlace(const SLine& line, size_t at, double& x, double& z) const;
  // The "at" or "off" option at `words[i]` and its place; `i` moves to the option's last word.
  bool ReadAtOrOff(const SLine& line, size_t& i, double& atX, double& atZ, double& offX, double& offZ, bool& placed,
                   std::string& error) const;
  bool NewName(const SLine& line, const std::string& name, std::set<std::string>& names, std::string& error) const;
  // Returns false so that callers can report and leave in one statement; the message names the
  // text and line the statement stands in, also inside an include.
  static bool Fail(const SLine& line, const std::string& why, std::string& error) {
    error = line.source + ":" + std::to_string(line.number) + ": " + why;
    return false;
  }

  // Held by reference: the caller's function must outlive the reader.
  const FIncludeReader& m_include;
  std::string m_modelFile, m_triangleFile, m_pointFile;
  // Each text begins with its kind, which the model reader demands as the first statement. They
  // are therefore never empty, so the two flags below record whether anything was placed.
  std::string m_models = "kind ZELM\n", m_triangles = "kind ZELT\n", m_points = "kind ZELP\n";
  bool m_hasTriangles = false, m_hasPoints = false;
  std::set<std::string> m_modelNames, m_triangleNames, m_pointNames;
  std::map<std::string, std::pair<double, double>> m_places;
  std::string m_render;
};

// The whole word must be a number. `value` is written even on failure, so look at it only when
// this returns true.
bool CLayoutReader::ReadNumber(const std::string& word, double& value) const {
  char* end = nullptr;
  value = std::strtod(word.c_str(), &end);
  return !word.empty() && *end == '\0';
}

// A place's name is tried first and takes one word; otherwise two numbers are needed. The caller
// is not told which it was and must look the word up again to know how far to step.
bool CLayoutReader::ReadPlace(const SLine& line, size_t at, double& x, double& z) const {
  if (at < line.words.size()) {
    const auto place = m_places.find(line.words[at]);
    if (place != m_places.end()) {
      x = place->second.first;
      z = place->second.second;
      return true;
    }
  }
  return at + 1 < line.words.size() && ReadNumber(line.words[at], x) && ReadNumber(line.words[at + 1], z);
}

// Fills the pair that belongs to the option and leaves the other alone; given twice, the later one
// counts. Only "at" sets `placed`.
bool CLayoutReader::ReadAtOrOff(const SLine& line, size_t& i, double& atX, double& atZ, double& offX, double& offZ,
                                bool& placed, std::string& error) const {
  const std::vector<std::string>& w = line.words;
  const bool at = w[i] == "at";
  if (!ReadPlace(line, i + 1, at ? atX : offX, at ? atZ : offZ)) {
    return Fail(line, w[i] + " takes X Z or a place's name", error);
  }
  placed = placed || at;
  // ReadPlace succeeded, so `w[i + 1]` exists. "at door" moves on by 1 and "at 3 4" by 2; the
  // caller's ++i then reaches the next option.
  i += m_places.count(w[i + 1]) ? 1 : 2;
  return true;
}

// Checks a name and also enters it in `names`. Each kind has its own set, so a quad and a pick
// area may share a name, but two quads may not. Catching a long or repeated name here lets the
// message point to the layout line and not into the generated text.
bool CLayoutReader::NewName(const SLine& line, const std::string& name, std::set<std::string>& names,
                            std::string& error) const {
  if (name.size() > MAX_NAME_BYTES) return Fail(line, "the name " + name + " is longer than 49 bytes", error);
  if (name.find_first_of("\"<>&") != std::string::npos) return Fail(line, "the name " + name + " holds \" < > or &", error);
  if (!names.insert(name).second) return Fail(line, name + " is placed twice", error);
  return true;
}

// Runs the statements of one text and stops at the first failure. An include statement calls it
// again, one level deeper, before the next line is read.
bool CLayoutReader::Read(const std::string& text, const std::string& source, int depth, std::string& error) {
  std::istringstream lines(text);
  std::string row;
  int number = 0;
  while (std::getline(lines, row)) {
    ++number;
    std::istringstream words(row);
    SLine line{source, number, {}};
    std::string word;
    while (words >> word) line.words.push_back(word);
    // The first word is tested, so a comment may be indented. Skipped lines are still counted.
    if (line.words.empty() || line.words[0][0] == '#') continue;
    if (!Statement(line, depth, error)) return false;
  }
  return true;
}

bool CLayoutReader::Statement(const SLine& line, int depth, std::string& error) {
  const std::string& keyword = line.words[0];
  const size_t count = line.words.size();
  if (keyword == "models" || keyword == "triangles" || keyword == "points") {
    if (count != 2) return Fail(line, keyword + " FILE", error);
    // The keyword picks the member to fill; an empty one means that no name was given yet.
    std::string& file = keyword == "models" ? m_modelFile : keyword == "triangles" ? m_triangleFile : m_pointFile;
    if (!file.empty()) return Fail(line, keyword + " is given twice", error);
    // The model and triangle file names go into XML attributes without escaping, so characters
    // that have a meaning there are refused.
    if (line.words[1].find_first_of("\"<>&/\\") != std::string::npos) {
      return Fail(line, "the file name " + line.words[1] + " holds \" < > & or a slash", error);
    }
    file = line.words[1];
    return true;
  }
  if (keyword == "include") {
    if (count != 2) return Fail(line, "include FILE", error);
    // The first text has depth 0, so eight includes can nest below it. This also ends a text that
    // includes itself, which would otherwise recurse without end.
    if (depth >= MAX_INCLUDE_DEPTH) return Fail(line, "includes nest deeper than 8 files", error);
    std::string text;
    if (!m_include(line.words[1], text)) return Fail(line, "cannot read " + line.words[1], error);
    // The included name becomes the source for messages. It lives in `line`, which stays alive
    // until this call returns.
    return Read(text, line.words[1], depth + 1, error);
  }
  if (keyword == "place") {
    double x = 0.0, z = 0.0;
    if (count != 4 || !ReadNumber(line.words[2], x) || !ReadNumber(line.words[3], z)) {
      return Fail(line, "place NAME X Z", error);
    }
    // emplace does not replace an existing place, so a second one of the same name is reported and
    // the first keeps its value.
    if (!m_places.emplace(line.words[1], std::make_pair(x, z)).second) {
      return Fail(line, "the place " + line.words[1] + " is given twice", error);
    }
    return true;
  }
  if (keyword == "quad") return Quad(line, error);
  if (keyword == "pick") return Pick(line, error);
  if (keyword == "path") return Path(line, error);
  // Both keywords add to the same list, so objects appear in the XML in the order of the
  // statements. `render a b` gives two Object lines with NameModel; renderpick gives TriangleModel
  // instead.
  if (keyword == "render" || keyword == "renderpick") {
    if (count < 2) return Fail(line, keyword + " NAME...", error);
    for (size_t i = 1; i < count; ++i) {
      if (line.words[i].find_first_of("\"<>&") != std::string::npos) {
        return Fail(line, "the name " + line.words[i] + " holds \" < > or &", error);
      }
      m_render += std::string("    <Object ") + (keyword == "render" ? "NameModel" : "TriangleModel") + "=\"" +
                  line.words[i] + "\"/>\n";
    }
    return true;
  }
  return Fail(line, "unknown statement " + keyword, error);
}

// Writes a textured rectangle lying flat at height 0, normal up, as one model with one sub-mesh.
// All options are read before the first word is appended, since they may come in any order. "off"
// shifts the vertices within the model, while "at" goes into its transform.
bool CLayoutReader::Quad(const SLine& line, std::string& error) {
  const char* usage = "quad NAME TEXTURE HALFWIDTH HALFHEIGHT [at X Z] [off X Z] [alpha] [flipv] [rows N]";
  const std::vector<std::string>& w = line.words;
  double halfWidth = 0.0, halfHeight = 0.0;
  if (w.size() < 5 || !ReadNumber(w[3], halfWidth) || !ReadNumber(w[4], halfHeight)) return Fail(line, usage, error);
  // The texture field in the file is 100 bytes with its terminator.
  if (w[2].size() > 99) return Fail(line, "the texture name " + w[2] + " is longer than 99 bytes", error);
  bool placed = false, alpha = false, flip = false;
  double atX = 0.0, atZ = 0.0, offX = 0.0, offZ = 0.0, rows = 1.0;
  for (size_t i = 5; i < w.size(); ++i) {
    if (w[i] == "at" || w[i] == "off") {
      if (!ReadAtOrOff(line, i, atX, atZ, offX, offZ, placed, error)) return false;
    } else if (w[i] == "alpha") {
      alpha = true;
    } else if (w[i] == "flipv") {
      flip = true;
    } else if (w[i] == "rows") {
      // The range is tested before the cast, because converting a double too large for an int is
      // undefined. 2.5 is refused, as it differs from 2.
      if (i + 1 >= w.size() || !ReadNumber(w[i + 1], rows) || rows < 1 || rows > 1000 || rows != static_cast<int>(rows)) {
        return Fail(line, "rows takes a whole number from 1 to 1000", error);
      }
      ++i;
    } else {
      return Fail(line, "unknown option " + w[i] + " (" + usage + ")", error);
    }
  }
  if (!NewName(line, w[1], m_modelNames, error)) return false;
  std::string& out = m_models;
  // The submesh line must stand before the texture, alphatexture and vertex lines, which the model
  // reader assigns to the open sub-mesh.
  out += "model " + w[1] + "\nsubmesh\ntexture " + w[2] + "\n";
  if (alpha) out += "alphatexture 1\n";
  // Each strip: two triangles, upper left, upper right, lower right and upper left, lower
  // right, lower left; u 0 on the left, v 1 at the top unless flipped.
  const int strips = static_cast<int>(rows);
  // The strips share out the height and the texture evenly. Half height 4 with 2 rows gives strips
  // 4 high: z 4 to 0 with v 1 to 0.5, then z 0 to -4 with v 0.5 to 0. Flipped, v runs 0 to 0.5 and
  // 0.5 to 1.
  const double stripHeight = 2.0 * halfHeight / strips;
  for (int r = 0; r < strips; ++r) {
    const double top = halfHeight - r * stripHeight + offZ, bottom = top - stripHeight;
    double vTop = 1.0 - static_cast<double>(r) / strips, vBottom = 1.0 - static_cast<double>(r + 1) / strips;
    if (flip) {
      vTop = 1.0 - vTop;
      vBottom = 1.0 - vBottom;
    }
    const double left = -halfWidth + offX, right = halfWidth + offX;
    const double corners[6][4] = {{left, top, 0, vTop},     {right, top, 1, vTop},     {right, bottom, 1, vBottom},
                                  {left, top, 0, vTop},     {right, bottom, 1, vBottom}, {left, bottom, 0, vBottom}};
    for (const auto& c : corners) {
      out += "vertex " + Number(c[0]) + " 0 " + Number(c[1]) + " 0 1 0 " + Number(c[2]) + " " + Number(c[3]) + "\n";
    }
  }
  // The model reader takes the transform anywhere within its model, so it may follow the vertices.
  // Without "at" no line is written and the description's default holds.
  if (placed) out += Transform(atX, atZ);
  return true;
}

// Writes a flat rectangle of four points and two triangles into the triangle description. Unlike a
// quad it must have an "at", and it has neither texture nor rows.
bool CLayoutReader::Pick(const SLine& line, std::string& error) {
  const char* usage = "pick NAME HALFWIDTH HALFHEIGHT at X Z [off X Z] [ccw]";
  const std::vector<std::string>& w = line.words;
  double halfWidth = 0.0, halfHeight = 0.0, atX = 0.0, atZ = 0.0, offX = 0.0, offZ = 0.0;
  bool placed = false, ccw = false;
  if (w.size() < 4 || !ReadNumber(w[2], halfWidth) || !ReadNumber(w[3], halfHeight)) return Fail(line, usage, error);
  for (size_t i = 4; i < w.size(); ++i) {
    if (w[i] == "at" || w[i] == "off") {
      if (!ReadAtOrOff(line, i, atX, atZ, offX, offZ, placed, error)) return false;
    } else if (w[i] == "ccw") {
      ccw = true;
    } else {
      return Fail(line, "unknown option " + w[i] + " (" + usage + ")", error);
    }
  }
  if (!placed) return Fail(line, usage, error);
  if (!NewName(line, w[1], m_triangleNames, error)) return false;
  m_hasTriangles = true;
  const double l = -halfWidth + offX, r = halfWidth + offX, t = halfHeight + offZ, b = -halfHeight + offZ;
  auto point = [](double x, double z) { return "point " + Number(x) + " 0 " + Number(z) + "\n"; };
  m_triangles += "model " + w[1] + "\n" + Transform(atX, atZ);
  // "ccw" changes the order of the points, not the way the triangles turn. Seen with x to the
  // right and z up, the points then run counterclockwise from the lower left, and the indices are
  // swapped to make up for it: 0 2 1 is lower left, upper right, lower right, clockwise like 0 1 2
  // in the other branch.
  if (ccw) {
    m_triangles += point(l, b) + point(r, b) + point(r, t) + point(l, t) + "triangle 0 2 1\ntriangle 0 3 2\n";
  } else {
    m_triangles += point(l, t) + point(r, t) + point(r, b) + point(l, b) + "triangle 0 1 2\ntriangle 0 2 3\n";
  }
  return true;
}

bool CLayoutReader::Path(const SLine& line, std::string& error) {
  const std::vector<std::string>& w = line.words;
  const char* usage = "path NAME X Z [X Z...]";
  if (w.size() < 3) return Fail(line, usage, error);
  std::string points;
  // Steps by one word for a place and by two for a pair of numbers. "path walk door 3 4", with
  // door a place, reads door at 2 and the pair at 3, and ends at 5. A single number left over
  // makes ReadPlace fail.
  for (size_t i = 2; i < w.size(); i += m_places.count(w[i]) ? 1 : 2) {
    double x = 0.0, z = 0.0;
    if (!ReadPlace(line, i, x, z)) return Fail(line, usage, error);
    points += "point " + Number(x) + " 0 " + Number(z) + "\n";
  }
  if (!NewName(line, w[1], m_pointNames, error)) return false;
  m_hasPoints = true;
  // The points keep the order in which they were given.
  m_points += "model " + w[1] + "\n" + points;
  return true;
}

// Takes one description through parsing, checking and writing, and adds the result to `out` only
// when all three succeed. `name` is both the output's name and the source in parse messages, whose
// line numbers refer to the generated text.
bool BuildModelFile(const std::string& text, const std::string& name, std::vector<SModelOutput>& out,
                    std::string& error) {
  zelmodelfile::SModelFile file;
  if (!zelmodelfile::CModelTextReader::Parse(text, name, file, error)) return false;
  const std::vector<std::string> problems = zelmodelfile::CModelFileWriter::Check(file);
  if (!problems.empty()) {
    // Check may find several problems; the first one is reported.
    error = name + ": " + problems.front();
    return false;
  }
  SModelOutput output;
  output.name = name;
  if (!zelmodelfile::CModelFileWriter::Build(file, output.bytes, error)) return false;
  out.push_back(std::move(output));
  return true;
}

bool CLayoutReader::Finish(SSceneFiles& files, std::string& error) const {
  if (m_modelFile.empty()) {
    error = "no models FILE: the scene file names its model file";
    return false;
  }
  // Returns true when something was placed but its file has no name, and then sets the error. The
  // || below stops at the first such case, so its message is not overwritten.
  auto missing = [&](bool used, const std::string& file, const char* what, const char* statement) {
    if (!used || !file.empty()) return false;
    error = std::string(what) + " are placed but no " + statement + " FILE names their file";
    return true;
  };
  if (missing(m_hasTriangles, m_triangleFile, "pick areas", "triangles") ||
      missing(m_hasPoints, m_pointFile, "paths", "points")) {
    return false;
  }
  SSceneFiles built;
  if (!BuildModelFile(m_models, m_modelFile, built.models, error)) return false;
  // A file that is named is built even if nothing was placed in it; it then consists of the 8-byte
  // header with a count of 0.
  if (!m_triangleFile.empty() && !BuildModelFile(m_triangles, m_triangleFile, built.models, error)) return false;
  if (!m_pointFile.empty() && !BuildModelFile(m_points, m_pointFile, built.models, error)) return false;
  // Without a triangles statement FileTriangle is written empty. The point file does not appear in
  // the XML at all, only among the built models.
  built.scene = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Level FileRender=\"" + m_modelFile +
                "\" FileTriangle=\"" + m_triangleFile + "\">\n  <RenderObject>\n" + m_render +
                "  </RenderObject>\n</Level>\n";
  // Handed over once everything is built, so a failure above gives the caller no partial set.
  files = std::move(built);
  return true;
}

}  // namespace

// Clears `files` first, so nothing from an earlier scene remains after a failure. Finish runs only
// if the whole text was read.
bool BuildScene(const std::string& text, const std::string& source, const FIncludeReader& include,
                SSceneFiles& files, std::string& error) {
  files = SSceneFiles();
  CLayoutReader reader(include);
  return reader.Read(text, source, 0, error) && reader.Finish(files, error);
}

}  // namespace zelscene
