// zelscene's reading of a scene's placement file: the scene file and model files it makes, what
// it refuses (naming the file and line), and the program leaving no file behind on bad input.
#include <gtest/gtest.h>

#include <map>

#include "ModelFileWriter.h"
#include "ModelTextReader.h"
#include "SceneLayout.h"
#include "support/TestSupport.h"

namespace {

// The expected bytes come from the same text reader and file writer the tests link in, so a
// comparison with them checks the geometry, not the byte layout itself. EXPECT is used because
// gtest's ASSERT macros need a function returning void; after a failure the function goes on and
// returns whatever the vector holds.
std::vector<uint8_t> BytesOf(const std::string& modelText) {
  zelmodelfile::SModelFile file;
  std::string error;
  std::vector<uint8_t> bytes;
  EXPECT_TRUE(zelmodelfile::CModelTextReader::Parse(modelText, "expected", file, error)) << error;
  EXPECT_TRUE(zelmodelfile::CModelFileWriter::Build(file, bytes, error)) << error;
  return bytes;
}

// Includes served from memory.
zelscene::FIncludeReader Includes(std::map<std::string, std::string> files) {
  // The map is captured by value because the parameter dies when Includes returns, while the
  // reader is called later, during BuildScene.
  return [files](const std::string& path, std::string& text) {
    const auto found = files.find(path);
    // A path not in the map counts as an unreadable file; the refusal case for Missing.inc depends
    // on this.
    if (found == files.end()) return false;
    text = found->second;
    return true;
  };
}

// Dock is known only through Places.inc, so the include stands before the quad, pick and path that
// use it. Between them the lines cover at with numbers, at with a place, off alone, and at
// together with off.
const char* const kPlacement =
    "# a small scene\n"
    "models Small.ZELM\n"
    "triangles Small.ZELT\n"
    "points Small.ZELP\n"
    "include Places.inc\n"
    "quad Sky Scenes/sky.tga 10 5 at 3 -4 alpha\n"
    "quad Ground Scenes/ground.jpg 2 1 off 1 -1 flipv\n"
    "quad Strips Scenes/strip.tga 2 2 at Dock rows 2 flipv\n"
    "pick T_Dock 4 3 at Dock\n"
    "pick T_Wide 2 1 at 10 20 off -5 0 ccw\n"
    "path P_Boat 1 2 Dock\n"
    "render Sky Ground\n"
    "renderpick T_Dock\n"
    "render Strips\n";

}  // namespace

// The placement's rectangles, click areas and path are the model files the same geometry
// written out by hand makes, and the render list keeps the statements' order.
TEST(SceneLayoutTest, MakesTheSceneFileAndModelFilesOfItsPlacement) {
  zelscene::SSceneFiles files;
  std::string error;
  // ASSERT, since everything below reads the files this call fills.
  ASSERT_TRUE(zelscene::BuildScene(kPlacement, "Small.txt", Includes({{"Places.inc", "place Dock -6 8\n"}}), files,
                                   error))
      << error;
  // renderpick gives a TriangleModel entry, render a NameModel one, and both share a single list.
  // T_Wide is absent because nothing renders it, and the points file is not named in the scene at
  // all.
  EXPECT_EQ(files.scene,
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
            "<Level FileRender=\"Small.ZELM\" FileTriangle=\"Small.ZELT\">\n"
            "  <RenderObject>\n"
            "    <Object NameModel=\"Sky\"/>\n"
            "    <Object NameModel=\"Ground\"/>\n"
            "    <Object TriangleModel=\"T_Dock\"/>\n"
            "    <Object NameModel=\"Strips\"/>\n"
            "  </RenderObject>\n"
            "</Level>\n");
  // Guards the fixed indexes 0 to 2 used below.
  ASSERT_EQ(files.models.size(), 3u);
  EXPECT_EQ(files.models[0].name, "Small.ZELM");
  // at goes into the last row of the transform and off into the vertices. Sky keeps x -10 to 10
  // and moves by 3 0 -4; Ground has only off 1 -1, so x runs 1-2 to 1+2, z from 0 down to -2, with
  // no transform. flipv starts v at 0 on the high z edge instead of 1. rows 2 cuts Strips at z 0,
  // where v is 0.5, giving two triangles for each row.
  EXPECT_EQ(files.models[0].bytes, BytesOf("kind ZELM\n"
                                           "model Sky\nsubmesh\ntexture Scenes/sky.tga\nalphatexture 1\n"
                                           "vertex -10 0 5 0 1 0 0 1\nvertex 10 0 5 0 1 0 1 1\nvertex 10 0 -5 0 1 0 1 0\n"
                                           "vertex -10 0 5 0 1 0 0 1\nvertex 10 0 -5 0 1 0 1 0\nvertex -10 0 -5 0 1 0 0 0\n"
                                           "transform 1 0 0 0 0 1 0 0 0 0 1 0 3 0 -4 1\n"
                                           "model Ground\nsubmesh\ntexture Scenes/ground.jpg\n"
                                           "vertex -1 0 0 0 1 0 0 0\nvertex 3 0 0 0 1 0 1 0\nvertex 3 0 -2 0 1 0 1 1\n"
                                           "vertex -1 0 0 0 1 0 0 0\nvertex 3 0 -2 0 1 0 1 1\nvertex -1 0 -2 0 1 0 0 1\n"
                                           "model Strips\nsubmesh\ntexture Scenes/strip.tga\n"
                                           "vertex -2 0 2 0 1 0 0 0\nvertex 2 0 2 0 1 0 1 0\nvertex 2 0 0 0 1 0 1 0.5\n"
                                           "vertex -2 0 2 0 1 0 0 0\nvertex 2 0 0 0 1 0 1 0.5\nvertex -2 0 0 0 1 0 0 0.5\n"
                                           "vertex -2 0 0 0 1 0 0 0.5\nvertex 2 0 0 0 1 0 1 0.5\nvertex 2 0 -2 0 1 0 1 1\n"
                                           "vertex -2 0 0 0 1 0 0 0.5\nvertex 2 0 -2 0 1 0 1 1\nvertex -2 0 -2 0 1 0 0 1\n"
                                           "transform 1 0 0 0 0 1 0 0 0 0 1 0 -6 0 8 1\n"));
  EXPECT_EQ(files.models[1].name, "Small.ZELT");
  // T_Wide's x runs from -5-2 to -5+2, with its place left in the transform. ccw lists the corners
  // in the opposite turning direction, starting at low z, and the triangles swap their last two
  // indexes to match, so the triangles of both areas still turn the same way.
  EXPECT_EQ(files.models[1].bytes, BytesOf("kind ZELT\n"
                                           "model T_Dock\ntransform 1 0 0 0 0 1 0 0 0 0 1 0 -6 0 8 1\n"
                                           "point -4 0 3\npoint 4 0 3\npoint 4 0 -3\npoint -4 0 -3\n"
                                           "triangle 0 1 2\ntriangle 0 2 3\n"
                                           "model T_Wide\ntransform 1 0 0 0 0 1 0 0 0 0 1 0 10 0 20 1\n"
                                           "point -7 0 -1\npoint -3 0 -1\npoint -3 0 1\npoint -7 0 1\n"
                                           "triangle 0 2 1\ntriangle 0 3 2\n"));
  EXPECT_EQ(files.models[2].name, "Small.ZELP");
  // A path may mix number pairs and place names. Each becomes a plain point with y 0, Dock
  // resolving to -6 0 8, and there is no transform.
  EXPECT_EQ(files.models[2].bytes, BytesOf("kind ZELP\nmodel P_Boat\npoint 1 0 2\npoint -6 0 8\n"));
}

TEST(SceneLayoutTest, RefusesWhatIsNotAPlacementNamingTheFileAndLine) {
  // Self.inc includes itself, so only the depth limit ends it; Bad.inc has a place without its Z.
  const auto includes = Includes({{"Self.inc", "include Self.inc\n"}, {"Bad.inc", "place A 1\n"}});
  struct {
    const char* text;
    // Compared whole, so rewording a message or a usage line in the tool means changing it here
    // too.
    const char* error;
  } cases[] = {
      {"models A.ZELM\nlayer 2\n", "S.txt:2: unknown statement layer"},
      {"models A.ZELM\nquad Sky sky.tga 10\n",
       "S.txt:2: quad NAME TEXTURE HALFWIDTH HALFHEIGHT [at X Z] [off X Z] [alpha] [flipv] [rows N]"},
      {"models A.ZELM\nquad Sky sky.tga 10 wide\n",
       "S.txt:2: quad NAME TEXTURE HALFWIDTH HALFHEIGHT [at X Z] [off X Z] [alpha] [flipv] [rows N]"},
      {"models A.ZELM\nquad Sky sky.tga 10 5 glow\n",
       "S.txt:2: unknown option glow (quad NAME TEXTURE HALFWIDTH HALFHEIGHT [at X Z] [off X Z] [alpha] [flipv] "
       "[rows N])"},
      {"models A.ZELM\nquad Sky sky.tga 10 5 at Nowhere\n", "S.txt:2: at takes X Z or a place's name"},
      {"models A.ZELM\nquad Sky sky.tga 10 5 at 3\n", "S.txt:2: at takes X Z or a place's name"},
      {"models A.ZELM\nquad Sky sky.tga 10 5 rows 0\n", "S.txt:2: rows takes a whole number from 1 to 1000"},
      {"models A.ZELM\nquad Sky sky.tga 1 1\nquad Sky sea.tga 1 1\n", "S.txt:3: Sky is placed twice"},
      {"models A.ZELM\nquad A_name_much_longer_than_forty_nine_bytes_in_all_of_it t.tga 1 1\n",
       "S.txt:2: the name A_name_much_longer_than_forty_nine_bytes_in_all_of_it is longer than 49 bytes"},
      {"models A.ZELM\nrender Sky\"/>\n", "S.txt:2: the name Sky\"/> holds \" < > or &"},
      {"models ../A.ZELM\n", "S.txt:1: the file name ../A.ZELM holds \" < > & or a slash"},
      {"models A.ZELM\nmodels B.ZELM\n", "S.txt:2: models is given twice"},
      {"models A.ZELM\ntriangles A.ZELT\npick T 1 1\n", "S.txt:3: pick NAME HALFWIDTH HALFHEIGHT at X Z [off X Z] [ccw]"},
      {"models A.ZELM\npoints A.ZELP\npath P 1 2 3\n", "S.txt:3: path NAME X Z [X Z...]"},
      {"models A.ZELM\nplace Dock 1 2\nplace Dock 3 4\n", "S.txt:3: the place Dock is given twice"},
      {"models A.ZELM\ninclude Missing.inc\n", "S.txt:2: cannot read Missing.inc"},
      {"models A.ZELM\n\ninclude Bad.inc\n", "Bad.inc:1: place NAME X Z"},
      {"include Self.inc\n", "Self.inc:1: includes nest deeper than 8 files"},
      {"quad Sky sky.tga 1 1\n", "no models FILE: the scene file names its model file"},
      {"models A.ZELM\npick T 1 1 at 0 0\n", "pick areas are placed but no triangles FILE names their file"},
      {"models A.ZELM\npath P 1 2\n", "paths are placed but no points FILE names their file"},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so output or an error left from the case before cannot affect the
    // checks.
    zelscene::SSceneFiles files;
    std::string error;
    EXPECT_FALSE(zelscene::BuildScene(c.text, "S.txt", includes, files, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    // Many cases fail after valid statements, so this shows that nothing gathered before the fault
    // is handed out.
    EXPECT_TRUE(files.scene.empty() && files.models.empty()) << c.text;
  }
}

// The program writes every file of a sound placement, and on a faulty one says why in one line,
// fails and leaves none of them (nor a half-written one) behind.
TEST(ZelSceneCommand, WritesAllFilesOrNone) {
  moru_test::CScratchDir dir("zelscene");
  // Made before the run, as the tool is given this folder as its third argument.
  ASSERT_TRUE(moru_test::MakeDirs(dir / "models"));
  ASSERT_TRUE(moru_test::WriteFile(dir / "Dock.inc", "place Dock 5 5\n"));
  ASSERT_TRUE(moru_test::WriteFile(dir / "Good.txt",
                                   "models Good.ZELM\ntriangles Good.ZELT\ninclude Dock.inc\n"
                                   "quad Sea sea.tga 4 4 at Dock\npick T_Sea 4 4 at Dock\nrender Sea\n"));
  ASSERT_TRUE(moru_test::WriteFile(dir / "Bad.txt",
                                   "models Bad.ZELM\ntriangles Bad.ZELT\nquad Sea sea.tga 4 4\npick T_Sea 4 4\n"));
  // The arguments are the placement, the scene file to write and the models folder, quoted so the
  // shell keeps each path whole. 2> truncates err on each run, so it holds only the latest run's
  // messages.
  auto run = [&](const std::string& name) {
    return moru_test::RunTool(std::string(ZELSCENE_PATH) + " '" + (dir / (name + ".txt")) + "' '" +
                              (dir / (name + ".xml")) + "' '" + (dir / "models") + "' 2>'" + (dir / "err") + "'");
  };
  ASSERT_EQ(run("Good"), 0) << moru_test::ReadFile(dir / "err");
  EXPECT_NE(moru_test::ReadFile(dir / "Good.xml").find("<Object NameModel=\"Sea\"/>"), std::string::npos);
  EXPECT_TRUE(moru_test::FileExists(dir / "models/Good.ZELM"));
  EXPECT_TRUE(moru_test::FileExists(dir / "models/Good.ZELT"));

  EXPECT_NE(run("Bad"), 0);
  // Equality with the whole of err proves there is one line and no more. The path appears as it
  // was given on the command line.
  EXPECT_EQ(moru_test::ReadFile(dir / "err"),
            "zelscene: " + (dir / "Bad.txt") + ":4: pick NAME HALFWIDTH HALFHEIGHT at X Z [off X Z] [ccw]\n");
  // The .part names stand for half-written output, which must be gone as well as the finished
  // files.
  for (const char* file : {"Bad.xml", "Bad.xml.part", "models/Bad.ZELM", "models/Bad.ZELM.part", "models/Bad.ZELT"}) {
    EXPECT_FALSE(moru_test::FileExists(dir / file)) << file;
  }
}
