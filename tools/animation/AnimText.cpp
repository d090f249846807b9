/*
 * Turns a line-based animation text into an SAnimText, and that into either a binary key file or
 * an XML description. ReadAnimText takes the kind from the first statement and then accepts rate,
 * ticks and the statements of that kind; vertices, samples and keys attach to the newest frame,
 * node or controller. KeyFileBytes writes the frames and DescriptionXml the nodes, so the caller
 * picks the writer by the description flag. Counts given in the text replace the real ones only in
 * the output.
 */
#include "AnimText.h"

#include <cstring>
#include <sstream>

namespace zelanim {
namespace {

// Takes what earlier reads left of the line, so a name may hold spaces. The carriage return is
// trimmed because input read in binary mode keeps it; a line with nothing left gives an empty
// string.
std::string Rest(std::istringstream& in) {
  std::string rest;
  std::getline(in, rest);
  const size_t start = rest.find_first_not_of(" \t");
  if (start == std::string::npos) return std::string();
  rest = rest.substr(start);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r')) rest.pop_back();
  return rest;
}

bool Numbers(std::istringstream& in, float* out, int count) {
  for (int i = 0; i < count; ++i) {
    if (!(in >> out[i])) return false;
  }
  return true;
}

// Shifting an unsigned copy gives the low byte first whatever the host's byte order: 160 becomes
// A0 00 00 00.
void Int(std::string& bytes, int32_t value) {
  const uint32_t u = static_cast<uint32_t>(value);
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((u >> (8 * i)) & 0xFF);
}

// Copies the bit pattern instead of converting the number, so 1.0 is written as 00 00 80 3F.
void Float(std::string& bytes, float value) {
  int32_t bits;
  std::memcpy(&bits, &value, 4);
  Int(bytes, bits);
}

std::string Escape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

}  // namespace

bool ReadAnimText(const std::string& text, SAnimText& out, std::string& error) {
  // Restores the defaults that optional statements rely on. After a failure, out holds the
  // statements read so far.
  out = SAnimText();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  bool kindSeen = false;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(number) + ": " + why;
    return false;
  };
  while (std::getline(lines, line)) {
    ++number;
    std::istringstream in(line);
    std::string word;
    // Extraction skips whitespace, so a lone carriage return counts as a blank line, and a word
    // that was read has a first character to test.
    if (!(in >> word) || word[0] == '#') continue;
    if (!kindSeen) {
      if (word != "kind") return fail("the first statement is kind");
      const std::string kind = Rest(in);
      if (kind != "anim" && kind != "description") return fail("kind is anim or description");
      out.description = kind == "description";
      kindSeen = true;
      continue;
    }
    // Looked up again for each line because adding a node or controller may move the vector's
    // elements. Only the newest node is searched, so a new node has no current controller until it
    // names one.
    SAnimNode* node = out.nodes.empty() ? nullptr : &out.nodes.back();
    SAnimController* controller = node && !node->controllers.empty() ? &node->controllers.back() : nullptr;
    if (word == "rate") {
      if (!(in >> out.rate)) return fail("rate N");
    } else if (word == "ticks") {
      if (!(in >> out.ticks)) return fail("ticks N");
    } else if (!out.description && word == "texture") {
      if (!(in >> out.texture)) return fail("texture 0|1");
    } else if (!out.description && word == "duration") {
      if (!(in >> out.duration)) return fail("duration SECONDS");
      out.hasDuration = true;
    } else if (!out.description && word == "frame") {
      SAnimFrame frame;
      if (!Numbers(in, frame.values, 15)) return fail("frame takes fifteen numbers");
      out.frames.push_back(frame);
    } else if (!out.description && word == "vertex") {
      float p[3];
      if (out.frames.empty()) return fail("vertex before any frame");
      if (!Numbers(in, p, 3)) return fail("vertex X Y Z");
      out.frames.back().vertices.insert(out.frames.back().vertices.end(), p, p + 3);
    } else if (!out.description && word == "count") {
      if (!(in >> out.countOverride)) return fail("count N");
      out.hasCount = true;
    } else if (!out.description && word == "vertexcount") {
      if (!(in >> out.vertexCountOverride)) return fail("vertexcount N");
      out.hasVertexCount = true;
    } else if (!out.description && word == "truncate") {
      // Negative lengths are refused because -1 stands for no cut.
      if (!(in >> out.truncate) || out.truncate < 0) return fail("truncate BYTES");
    } else if (out.description && word == "node") {
      out.nodes.emplace_back();
      out.nodes.back().name = Rest(in);
    } else if (out.description && word == "parent") {
      if (!node) return fail("parent before any node");
      node->parent = Rest(in);
    } else if (out.description && word == "samples") {
      if (!node || !(in >> node->samplesCount)) return fail("samples N in a node");
    } else if (out.description && word == "sample") {
      if (!node) return fail("sample before any node");
      node->samples.push_back(Rest(in));
    } else if (out.description && word == "controller") {
      if (!node) return fail("controller before any node");
      node->controllers.emplace_back();
      node->controllers.back().name = Rest(in);
    } else if (out.description && (word == "before" || word == "after")) {
      if (!controller) return fail(word + " before any controller");
      (word == "before" ? controller->before : controller->after) = Rest(in);
    } else if (out.description && word == "keys") {
      if (!controller || !(in >> controller->count)) return fail("keys N in a controller");
    } else if (out.description && word == "key") {
      if (!controller) return fail("key before any controller");
      SAnimKey key;
      // Time and value stay text, so the XML shows the numbers as they were written.
      if (!(in >> key.t)) return fail("key T V...");
      key.v = Rest(in);
      controller->keys.push_back(key);
    } else {
      return fail("unknown statement " + word);
    }
  }
  if (!kindSeen) return fail("no kind");
  if (!out.description) {
    // Sizes are compared with the first frame's, from which KeyFileBytes takes the count for all
    // frames. The error carries the number of the last line read.
    for (const SAnimFrame& frame : out.frames) {
      if (frame.vertices.size() != out.frames.front().vertices.size())
        return fail("every frame needs the same number of vertices");
    }
  }
  return true;
}

// Writes a 20-byte header, 64 bytes a frame, a flag and, when that is 1, the vertex count and
// positions. Two frames without vertices give 20 + 128 + 4 = 152 bytes.
std::string KeyFileBytes(const SAnimText& anim) {
  std::string bytes;
  const int32_t n = static_cast<int32_t>(anim.frames.size());
  Int(bytes, anim.hasCount ? anim.countOverride : n);
  Int(bytes, anim.rate);
  Int(bytes, anim.ticks);
  Int(bytes, anim.texture);
  // n frames span n - 1 intervals: 31 frames at rate 30 last 1 second. With no frames or a rate of
  // 0 the default is 0, which avoids dividing by zero.
  Float(bytes, anim.hasDuration ? anim.duration : (n > 0 && anim.rate ? float(n - 1) / float(anim.rate) : 0.0f));
  for (const SAnimFrame& frame : anim.frames) {
    for (int i = 0; i < 13; ++i) Float(bytes, frame.values[i]);
    // This zero sits between the thirteenth value and the last two, so the fifteen values can't be
    // written in one run.
    Int(bytes, 0);
    Float(bytes, frame.values[13]);
    Float(bytes, frame.values[14]);
  }
  const size_t vertices = anim.frames.empty() ? 0 : anim.frames.front().vertices.size() / 3;
  // A given vertexcount turns the block on even without vertices, and the count may then differ
  // from the positions that follow.
  const bool animated = vertices > 0 || anim.hasVertexCount;
  Int(bytes, animated ? 1 : 0);
  if (animated) {
    Int(bytes, anim.hasVertexCount ? anim.vertexCountOverride : static_cast<int32_t>(vertices));
    for (const SAnimFrame& frame : anim.frames) {
      for (float v : frame.vertices) Float(bytes, v);
    }
  }
  // Runs last so that the length applies to the finished file; a length at or past the end changes
  // nothing.
  if (anim.truncate >= 0 && static_cast<size_t>(anim.truncate) < bytes.size()) bytes.resize(anim.truncate);
  return bytes;
}

std::string DescriptionXml(const SAnimText& anim) {
  std::ostringstream x;
  x << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<MaxAnimation>\n";
  x << "  <SceneInfo frameRate=\"" << anim.rate << "\" ticksPerFrame=\"" << anim.ticks << "\"/>\n";
  for (const SAnimNode& node : anim.nodes) {
    x << "  <Node name=\"" << Escape(node.name) << "\"";
    if (!node.parent.empty()) x << " parentNode=\"" << Escape(node.parent) << "\"";
    x << ">\n";
    // With "samples 0" and no sample lines the element is still written, with a count of 0; with
    // neither statement it is left out.
    if (!node.samples.empty() || node.samplesCount != -1) {
      x << "    <Samples count=\"" << (node.samplesCount != -1 ? node.samplesCount : (long long)node.samples.size())
        << "\">\n";
      for (const std::string& s : node.samples) x << "      <S v=\"" << Escape(s) << "\"/>\n";
      x << "    </Samples>\n";
    }
    for (const SAnimController& c : node.controllers) {
      x << "    <Controller name=\"" << Escape(c.name) << "\"";
      if (!c.before.empty()) x << " outOfRangeBefore=\"" << Escape(c.before) << "\"";
      if (!c.after.empty()) x << " outOfRangeAfter=\"" << Escape(c.after) << "\"";
      x << ">\n";
      const bool scalar = c.name.size() >= 6 && (c.name.rfind("Visibility") == c.name.size() - 10 ||
                                                 c.name.rfind("Offset") == c.name.size() - 6);
      const char* tag = scalar ? "Key" : "K";
      x << "      <Keys count=\"" << (c.count != -1 ? c.count : (long long)c.keys.size()) << "\">\n";
      for (const SAnimKey& k : c.keys)
        x << "        <" << tag << " t=\"" << Escape(k.t) << "\" v=\"" << Escape(k.v) << "\"/>\n";
      x << "      </Keys>\n    </Controller>\n";
    }
    x << "  </Node>\n";
  }
  x << "</MaxAnimation>\n";
  return x.str();
}

}  // namespace zelanim
