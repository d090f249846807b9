// Reads a scene's placement file and makes what the game reads of the scene: the scene file
// (its render list, naming its model file and pick areas' file) and the model files themselves.
// One statement a line; blank lines and lines starting with '#' are skipped. Numbers are the
// scene's units, X to the right and Z up.
//
//   models FILE               the scene's model file (.ZELM), which the scene file names
//   triangles FILE            its pick areas (.ZELT), named too; none when not given
//   points FILE               its point lists (.ZELP); none when not given
//   include FILE              the statements of FILE (a path beside this file)
//   place NAME X Z            a place that `at` and `off` can name instead of X Z
//   quad NAME TEXTURE HALFWIDTH HALFHEIGHT [OPTION...]
//                             a picture on a rectangle facing up, about its own origin;
//                             TEXTURE is its file under the textures folder. Options:
//        at X Z               the model stands at (X, Z) (its transform)
//        off X Z              the rectangle is drawn (X, Z) away from the model's origin
//        alpha                drawn blended by its picture's alpha
//        flipv                the picture's rows run top down (v counts from the top)
//        rows N               cut into N strips from top to bottom, each its share of the picture
//   pick NAME HALFWIDTH HALFHEIGHT at X Z [off X Z] [ccw]
//                             a click area of two triangles in the pick areas' file; its
//                             corners run clockwise from the upper left, or with ccw
//                             counter-clockwise from the lower left
//   path NAME X Z [X Z...]    a point list in the point lists' file (a place's name for X Z)
//   render NAME...            the render list's next entries, drawn in this order
//   renderpick NAME...        the render list's next pick areas
//
// Names of models, pick areas and paths are unique in their file and hold at most 49 bytes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zelscene {

struct SModelOutput {
  std::string name;  // the file's name under the models folder
  std::vector<uint8_t> bytes;
};

struct SSceneFiles {
  std::string scene;                 // the scene file's text
  std::vector<SModelOutput> models;  // the model file, then the pick areas' and point lists' files
};

// Reads the file a placement file includes (the path as written there); false when it cannot.
using FIncludeReader = std::function<bool(const std::string& path, std::string& text)>;

// Every file of the scene, from its placement `text` (named `source` in messages). False with
// "SOURCE:LINE: reason" in `error` for the first statement that is wrong, or for model data
// the game would misread; `files` is then left empty.
bool BuildScene(const std::string& text, const std::string& source, const FIncludeReader& include,
                SSceneFiles& files, std::string& error);

}  // namespace zelscene
