// Loading a document of about 1 MB through the engine's XML layer against TinyXML alone, in the
// same run: from memory (the layer's load of file bytes against TinyXML's parse of the same
// text) and from a disk file (through the file object against TinyXML's own file load). The layer's own cost is the one pass that unpacks and
// normalises line ends; wrappers are made only when nodes are looked at.
#include <benchmark/benchmark.h>
#include <tinyxml.h>

#include <cstdio>
#include <string>

#include "core/xml/XmlDocument.h"

namespace {

// Scene-like XML: nested elements with attributes, texts, comments; with CR LF line ends
// (argument 1) as files written on the system's original platform have them, or LF (0).
std::string MakeDocument(bool crlf) {
  const std::string end = crlf ? "\r\n" : "\n";
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + end + "<scene name=\"bench\">" + end;
  for (int i = 0; xml.size() < 1000000; ++i) {
    xml += "  <object id=\"" + std::to_string(i) + "\" type=\"sprite\" x=\"" + std::to_string(i * 3 % 1024) +
           "\" y=\"" + std::to_string(i * 7 % 768) + "\" color=\"#FF80" + std::to_string(i % 10) + "0\">" + end;
    xml += "    <!-- object " + std::to_string(i) + " -->" + end;
    xml += "    <texture file=\"data/textures/t" + std::to_string(i % 50) + ".png\" filter=\"linear\"/>" + end;
    xml += "    <text>Caf\xC3\xA9 &amp; table number " + std::to_string(i) + "</text>" + end;
    xml += "  </object>" + end;
  }
  return xml + "</scene>" + end;
}

const std::string& Document(int64_t crlf) {
  static const std::string lf = MakeDocument(false);
  static const std::string withCr = MakeDocument(true);
  return crlf ? withCr : lf;
}

void BM_TinyXmlParse(benchmark::State& state) {
  const std::string& text = Document(state.range(0));
  for (auto _ : state) {
    ::TiXmlDocument doc;
    doc.Parse(text.c_str());
    if (doc.Error()) state.SkipWithError(doc.ErrorDesc());
    benchmark::DoNotOptimize(doc.RootElement());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TinyXmlParse)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LayerLoadFromMemory(benchmark::State& state) {
  const std::string& text = Document(state.range(0));
  for (auto _ : state) {
    zelxml::TiXmlDocument doc;
    if (!doc.LoadFromMemory(text.data(), text.size())) state.SkipWithError(doc.ErrorDesc());
    benchmark::DoNotOptimize(doc.RootElement());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LayerLoadFromMemory)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same document as a disk file: the layer loads it through the file object (found by its
// full path, mapped into memory), TinyXML reads it with the C library.
const std::string& DocumentFile(int64_t crlf) {
  static const std::string lf = std::string(MORU_BINARY_DIR) + "/bench-xmlload-lf.xml";
  static const std::string withCr = std::string(MORU_BINARY_DIR) + "/bench-xmlload-crlf.xml";
  const std::string& path = crlf ? withCr : lf;
  if (FILE* file = std::fopen(path.c_str(), "wb")) {
    const std::string& text = Document(crlf);
    std::fwrite(text.data(), 1, text.size(), file);
    std::fclose(file);
  }
  return path;
}

void BM_TinyXmlLoadFile(benchmark::State& state) {
  const std::string& path = DocumentFile(state.range(0));
  for (auto _ : state) {
    ::TiXmlDocument doc;
    if (!doc.LoadFile(path.c_str())) state.SkipWithError(doc.ErrorDesc());
    benchmark::DoNotOptimize(doc.RootElement());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document(state.range(0)).size()));
}
BENCHMARK(BM_TinyXmlLoadFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_LayerLoadFile(benchmark::State& state) {
  const std::string& path = DocumentFile(state.range(0));
  for (auto _ : state) {
    zelxml::TiXmlDocument doc;
    if (!doc.LoadFile(path.c_str())) state.SkipWithError(doc.ErrorDesc());
    benchmark::DoNotOptimize(doc.RootElement());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Document(state.range(0)).size()));
}
BENCHMARK(BM_LayerLoadFile)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
