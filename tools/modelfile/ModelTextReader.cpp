// Line parser of the model text description. Numbers are read in the C locale and must be
// finite; a sub-mesh's triangle count is the number of its vertex lines divided by three,
// so a sub-mesh whose vertices are not whole triangles is refused where it ends.
#include "ModelTextReader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <vector>

namespace zelmodelfile {

namespace {

// Takes off '\r' as well, which getline leaves at the end of a line from a text with CRLF line
// ends. A line of blanks becomes empty.
std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return std::string();
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// The whole word must be the number: "1.5x" fails because `end` stops at the x. `value` is left
// alone on failure.
bool ToFloat(const std::string& word, float& value) {
  if (word.empty()) return false;
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it on success, so an old ERANGE would
  // otherwise refuse a good number.
  errno = 0;
  const float parsed = std::strtof(word.c_str(), &end);
  // strtof also takes words such as "inf" and "nan"; isfinite keeps them out of the model.
  if (*end != '\0' || errno == ERANGE || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

// Base 10, so that a leading zero is not octal; `base` 0 (flags) also takes 0x.. words.
bool ToInteger(const std::string& word, long long low, long long high, long long& value,
               int base = 10) {
  // Both limits are inclusive, and callers choose them to fit the type they cast to. Base matters
  // for a word like "010": 10 in base 10, but 8 with base 0.
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long parsed = std::strtoll(word.c_str(), &end, base);
  if (*end != '\0' || errno == ERANGE || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

// Holds the state between lines: whether the kind is known, whether a sub-mesh is open, and how
// many vertices it has so far. Statements fill the last model and its last sub-mesh, so whatever
// starts a new one must first close the open sub-mesh. After the first failure the object is not
// meant to go on; Parse stops there.
class CParser {
 public:
  CParser(const std::string& sourceName, SModelFile& file) : m_source(sourceName), m_file(file) {}

  bool Line(const std::string& raw, int number) {
    // Set before anything can fail, because Fail puts it in the message.
    m_line = number;
    const std::string line = Trim(raw);
    // '#' starts a comment only at the beginning of a line; further on it is part of a word or
    // name.
    if (line.empty() || line[0] == '#') return true;
    std::istringstream split(line);
    std::string keyword;
    split >> keyword;
    m_words.clear();
    for (std::string word; split >> word;) m_words.push_back(word);
    // The line is trimmed, so the keyword sits at its start and cutting off its length leaves the
    // rest. "model Big Door" gives the words "Big" and "Door", but the rest "Big Door" with its
    // inner blanks kept.
    m_rest = Trim(line.substr(keyword.size()));
    return Statement(keyword);
  }

  // The last sub-mesh has no later statement to close it, so without this call its triangle count
  // would not be set. A text with no statement at all fails for want of a kind.
  bool Finish() {
    if (!m_haveKind) return Fail("no kind statement");
    return CloseSubMesh();
  }

  const std::string& Error() const { return m_error; }

 private:
  // Returns false so that callers can write `return Fail(...)`. Functions that return a pointer
  // call it and return null, and their callers then pass the failure on without a message of their
  // own.
  bool Fail(const std::string& reason) {
    m_error = m_source + ":" + std::to_string(m_line) + ": " + reason;
    return false;
  }

  // The count must match exactly; extra words are an error too. `values` is complete only when
  // this returns true.
  bool Numbers(const std::string& keyword, size_t count, std::vector<float>& values) {
    if (m_words.size() != count) {
      return Fail("'" + keyword + "' takes " + std::to_string(count) + " numbers");
    }
    values.assign(count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
      if (!ToFloat(m_words[i], values[i])) return Fail("'" + m_words[i] + "' is not a finite number");
    }
    return true;
  }

  bool NeedKind(EModelKind kind, const std::string& keyword) {
    if (m_file.kind == kind) return true;
    return Fail("'" + keyword + "' does not belong in this kind of file");
  }

  // The pointer goes into the models vector and is good until the next model is added, so it is
  // fetched anew for each statement.
  SModel* Model(const std::string& keyword) {
    if (m_file.models.empty()) {
      Fail("'" + keyword + "' comes before the first model");
      return nullptr;
    }
    return &m_file.models.back();
  }

  // An open sub-mesh implies that the last model exists and has at least one sub-mesh, which makes
  // both back() calls valid.
  SModelSubMesh* SubMesh(const std::string& keyword) {
    if (!m_inSubMesh) {
      Fail("'" + keyword + "' belongs to a sub-mesh: put a submesh line first");
      return nullptr;
    }
    return &m_file.models.back().subMeshes.back();
  }

  // Turns the vertices counted since the submesh line into triangles: 6 vertices give 2, none give
  // 0. It must run before a model or sub-mesh is added, because it writes to the last one.
  bool CloseSubMesh() {
    if (!m_inSubMesh) return true;
    m_inSubMesh = false;
    if (m_subMeshVertices % 3 != 0) {
      // The fault shows only at the end of the sub-mesh, so the message is pointed back to the
      // line where it began.
      m_line = m_subMeshLine;
      return Fail("the sub-mesh starting here has " + std::to_string(m_subMeshVertices) +
                  " vertices, not whole triangles");
    }
    m_file.models.back().subMeshes.back().triangleCount =
        static_cast<int32_t>(m_subMeshVertices / 3);
    return true;
  }

  // Both `vertex` and `quad` add mesh vertices through here; pushing them directly would leave
  // them out of the sub-mesh's count.
  void AddVertex(SModel& model, const SModelVertex& vertex) {
    model.vertices.push_back(vertex);
    if (m_inSubMesh) ++m_subMeshVertices;
  }

  // The member pointer lets diffuse, ambient and specular share one function. The sub-mesh is
  // tested before the numbers, so its message is the one reported.
  bool Colour(const std::string& keyword, SModelColour SModelSubMesh::*member) {
    SModelSubMesh* sub = SubMesh(keyword);
    std::vector<float> v;
    if (!sub || !Numbers(keyword, 4, v)) return false;
    sub->*member = SModelColour{v[0], v[1], v[2], v[3]};
    return true;
  }

  // The words of one statement are joined by OR, and the result replaces what an earlier `flags`
  // line set in this sub-mesh.
  bool Flags(SModelSubMesh& sub) {
    if (m_words.empty()) return Fail("'flags' takes at least one word");
    uint32_t flags = 0;
    for (const std::string& word : m_words) {
      long long number = 0;
      if (word == "smooth") {
        flags |= SUBMESH_SMOOTH;
      } else if (word == "noclamp") {
        flags |= SUBMESH_NO_CLAMP;
      } else if (word == "diffusealpha") {
        flags |= SUBMESH_DIFFUSE_ALPHA;
      } else if (ToInteger(word, 0, std::numeric_limits<uint32_t>::max(), number, 0)) {
        flags |= static_cast<uint32_t>(number);
      } else {
        return Fail("'" + word + "' is not a flag: a number, smooth, noclamp or diffusealpha");
      }
    }
    sub.flags = flags;
    return true;
  }

  bool Quad(SModel& model) {
    if (m_words.size() != 5 && m_words.size() != 9) {
      return Fail("'quad' takes LEFT TOP RIGHT BOTTOM Z and optionally U0 V0 U1 V1");
    }
    std::vector<float> v;
    // The number of words is known to be 5 or 9 here, so this can fail only on a word that is not
    // a number.
    if (!Numbers("quad", m_words.size(), v)) return false;
    if (v.size() == 5) v.insert(v.end(), {0.0f, 0.0f, 1.0f, 1.0f});
    const float left = v[0], top = v[1], right = v[2], bottom = v[3], z = v[4];
    // Corners clockwise from the top left, as seen from -Z.
    const float xs[4] = {left, right, right, left};
    const float ys[4] = {top, top, bottom, bottom};
    const float us[4] = {v[5], v[7], v[7], v[5]};
    const float vs[4] = {v[6], v[6], v[8], v[8]};
    if (m_file.kind == MODEL_KIND_MESH) {
      // Two triangles sharing the diagonal from corner 0 to corner 2. A mesh has no index list, so
      // those two corners are written twice: six vertices for one quad.
      for (int corner : {0, 1, 2, 0, 2, 3}) {
        const SModelVertex vertex{xs[corner], ys[corner], z, 0, 0, -1, us[corner], vs[corner]};
        AddVertex(model, vertex);
      }
      return true;
    }
    // Indices count from 0 in each model, so they must start behind the points already there: a
    // second quad has base 4 and triangles 4 5 6 and 4 6 7. Texture coordinates have no place in
    // these kinds and are dropped.
    const int32_t base = static_cast<int32_t>(model.points.size());
    for (int corner = 0; corner < 4; ++corner) model.points.push_back({xs[corner], ys[corner], z});
    if (m_file.kind == MODEL_KIND_TRIANGLES) {
      model.triangles.push_back({base, base + 1, base + 2});
      model.triangles.push_back({base, base + 2, base + 3});
    }
    return true;
  }

  // The order of the tests carries the rules: `kind` comes once and first, `model` needs only the
  // kind, and everything after that needs a model to work on.
  bool Statement(const std::string& keyword) {
    if (keyword == "kind") {
      if (m_haveKind) return Fail("a second kind statement");
      if (m_words.size() == 1 && m_words[0] == "ZELM") {
        m_file.kind = MODEL_KIND_MESH;
      } else if (m_words.size() == 1 && m_words[0] == "ZELT") {
        m_file.kind = MODEL_KIND_TRIANGLES;
      } else if (m_words.size() == 1 && m_words[0] == "ZELP") {
        m_file.kind = MODEL_KIND_POINTS;
      } else {
        return Fail("the kind is ZELM, ZELT or ZELP");
      }
      m_haveKind = true;
      return true;
    }
    if (!m_haveKind) return Fail("the first statement must be 'kind'");
    if (keyword == "model") {
      // Closes the sub-mesh of the previous model while that model is still the last one.
      if (!CloseSubMesh()) return false;
      if (m_rest.empty()) return Fail("'model' needs a name");
      if (m_rest.size() > MODEL_NAME_MAX) {
        return Fail("the model name is longer than " + std::to_string(MODEL_NAME_MAX) + " bytes");
      }
      m_file.models.emplace_back();
      m_file.models.back().name = m_rest;
      return true;
    }

    // An unknown keyword ahead of the first model is also reported here, as coming too early, and
    // not as unknown.
    SModel* model = Model(keyword);
    if (!model) return false;
    std::vector<float> v;
    if (keyword == "transform") {
      if (!Numbers(keyword, 16, v)) return false;
      // Copies all 16 numbers, so `transform` must have room for as many.
      std::copy(v.begin(), v.end(), model->transform.begin());
      return true;
    }
    if (keyword == "box") {
      if (!Numbers(keyword, 6, v)) return false;
      model->box = std::array<float, 6>{v[0], v[1], v[2], v[3], v[4], v[5]};
      return true;
    }
    if (keyword == "quad") return Quad(*model);
    if (keyword == "point") {
      // Points are allowed in both ZELT and ZELP, so this tests for the one kind that has none
      // instead of using NeedKind.
      if (m_file.kind == MODEL_KIND_MESH) return Fail("'point' does not belong in a ZELM file");
      if (!Numbers(keyword, 3, v)) return false;
      model->points.push_back({v[0], v[1], v[2]});
      return true;
    }
    if (keyword == "triangle") {
      if (!NeedKind(MODEL_KIND_TRIANGLES, keyword)) return false;
      if (m_words.size() != 3) return Fail("'triangle' takes three point indices");
      std::array<int32_t, 3> tri{};
      for (size_t i = 0; i < 3; ++i) {
        long long index = 0;
        // Only the sign and the int32 range are tested. The points may still follow further down,
        // so whether the index names one is left to CModelFileWriter::Check.
        if (!ToInteger(m_words[i], 0, std::numeric_limits<int32_t>::max(), index)) {
          return Fail("'" + m_words[i] + "' is not a point index");
        }
        tri[i] = static_cast<int32_t>(index);
      }
      model->triangles.push_back(tri);
      return true;
    }

    // Everything below is mesh-only.
    if (keyword == "vertex") {
      if (!NeedKind(MODEL_KIND_MESH, keyword) || !Numbers(keyword, 8, v)) return false;
      AddVertex(*model, SModelVertex{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
      return true;
    }
    if (keyword == "submesh") {
      // The previous sub-mesh must get its count before a new one is added behind it, or the count
      // would go to the wrong entry.
      if (!NeedKind(MODEL_KIND_MESH, keyword) || !CloseSubMesh()) return false;
      if (!m_words.empty()) return Fail("'submesh' takes nothing");
      // Vertices ahead of the first sub-mesh would belong to none. After it one stays open until
      // the model ends, so refusing this case keeps the counts equal to the model's vertices.
      if (model->subMeshes.empty() && !model->vertices.empty()) {
        return Fail("the model already has vertices outside sub-meshes");
      }
      model->subMeshes.emplace_back();
      m_inSubMesh = true;
      m_subMeshVertices = 0;
      // Kept for the message in CloseSubMesh, which may come many lines later.
      m_subMeshLine = m_line;
      return true;
    }
    if (keyword == "diffuse") return NeedKind(MODEL_KIND_MESH, keyword) && Colour(keyword, &SModelSubMesh::diffuse);
    if (keyword == "ambient") return NeedKind(MODEL_KIND_MESH, keyword) && Colour(keyword, &SModelSubMesh::ambient);
    if (keyword == "specular") return NeedKind(MODEL_KIND_MESH, keyword) && Colour(keyword, &SModelSubMesh::specular);
    if (keyword == "power") {
      if (!NeedKind(MODEL_KIND_MESH, keyword)) return false;
      SModelSubMesh* sub = SubMesh(keyword);
      if (!sub || !Numbers(keyword, 1, v)) return false;
      sub->power = v[0];
      return true;
    }
    if (keyword == "flags") {
      if (!NeedKind(MODEL_KIND_MESH, keyword)) return false;
      SModelSubMesh* sub = SubMesh(keyword);
      // A null `sub` gives false, with the reason already set by SubMesh.
      return sub && Flags(*sub);
    }
    if (keyword == "texture") {
      if (!NeedKind(MODEL_KIND_MESH, keyword)) return false;
      SModelSubMesh* sub = SubMesh(keyword);
      if (!sub) return false;
      if (m_rest.empty()) return Fail("'texture' needs a file name");
      if (m_rest.size() > TEXTURE_NAME_MAX) {
        return Fail("the texture name is longer than " + std::to_string(TEXTURE_NAME_MAX) + " bytes");
      }
      sub->texture = m_rest;
      return true;
    }
    if (keyword == "alphatexture") {
      if (!NeedKind(MODEL_KIND_MESH, keyword)) return false;
      SModelSubMesh* sub = SubMesh(keyword);
      long long flag = 0;
      if (!sub) return false;
      // Any int32 is taken and stored as given, negative ones too.
      if (m_words.size() != 1 ||
          !ToInteger(m_words[0], std::numeric_limits<int32_t>::min(),
                     std::numeric_limits<int32_t>::max(), flag)) {
        return Fail("'alphatexture' takes one integer");
      }
      sub->alphaTexture = static_cast<int32_t>(flag);
      return true;
    }
    return Fail("unknown statement '" + keyword + "'");
  }

  std::string m_source;
  SModelFile& m_file;
  std::string m_error;
  int m_line = 0;
  std::vector<std::string> m_words;
  std::string m_rest;  // the line after its keyword, for names that may hold blanks
  bool m_haveKind = false;
  bool m_inSubMesh = false;
  size_t m_subMeshVertices = 0;
  int m_subMeshLine = 0;
};

}  // namespace

bool CModelTextReader::Parse(const std::string& text, const std::string& sourceName,
                             SModelFile& file, std::string& error) {
  // Drops whatever the caller's object held, so models from an earlier use cannot mix with the new
  // ones. The parser then fills it in place through a reference.
  file = SModelFile();
  CParser parser(sourceName, file);
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    // Blank and comment lines are counted too, so the number in a message is the one an editor
    // shows.
    if (!parser.Line(line, ++number)) {
      error = parser.Error();
      return false;
    }
  }
  if (!parser.Finish()) {
    error = parser.Error();
    return false;
  }
  return true;
}

}  // namespace zelmodelfile
