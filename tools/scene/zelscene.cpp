// zelscene PLACEMENT.txt SCENE.xml MODELDIR: a scene's file and its model files (see
// SceneLayout.h). Nothing is written unless the whole placement file is sound; each file is
// written beside its place and then moved there.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "SceneLayout.h"

namespace {

// Binary mode keeps the bytes as they are on disk. An empty file still counts as read: only
// `bytes` is marked failed then, while `in` is what gets tested.
bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return !in.bad();
}

// Closing before the test flushes the last buffered bytes, so a failure there is reported too, as
// is a failed open.
bool WritePart(const std::string& path, const char* data, size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(data, static_cast<std::streamsize>(size));
  out.close();
  return static_cast<bool>(out);
}

// Keeps the slash so a relative path can be appended: "maps/town.txt" gives "maps/", and
// "town.txt" gives an empty string.
std::string Folder(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: zelscene PLACEMENT.txt SCENE.xml MODELDIR\n";
    return 2;
  }
  const std::string source = argv[1];
  std::string text;
  if (!ReadText(source, text)) {
    std::cerr << "zelscene: cannot read " << source << "\n";
    return 1;
  }
  const std::string beside = Folder(source);
  zelscene::SSceneFiles files;
  std::string error;
  // Relative paths start from the folder of the placement file given on the command line; absolute
  // ones are used unchanged.
  const auto include = [&](const std::string& path, std::string& included) {
    return ReadText(path.empty() || path[0] == '/' ? path : beside + path, included);
  };
  if (!zelscene::BuildScene(text, source, include, files, error)) {
    std::cerr << "zelscene: " << error << "\n";
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> moves;  // part, final path
  bool written = true;
  auto write = [&](const std::string& path, const char* data, size_t size) {
    const std::string part = path + ".part";
    // Listed before the write, so the last loop also removes a part left half written.
    moves.emplace_back(part, path);
    if (!WritePart(part, data, size)) {
      std::cerr << "zelscene: cannot write " << path << "\n";
      written = false;
    }
  };
  write(argv[2], files.scene.data(), files.scene.size());
  for (const zelscene::SModelOutput& model : files.models) {
    if (!written) break;
    write(std::string(argv[3]) + "/" + model.name, reinterpret_cast<const char*>(model.bytes.data()),
          model.bytes.size());
  }
  // Renaming starts only once all parts are written; after a failure the loop goes on just to
  // delete the remaining parts.
  for (const auto& move : moves) {
    if (written && std::rename(move.first.c_str(), move.second.c_str()) != 0) {
      std::cerr << "zelscene: cannot write " << move.second << "\n";
      written = false;
    }
    // After a successful rename the part is gone and this does nothing, so its result is ignored.
    std::remove(move.first.c_str());
  }
  return written ? 0 : 1;
}
