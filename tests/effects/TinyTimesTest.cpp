// Effects that step a clock by a time from their file, each loaded with a time of 1e-30 and
// stepped one frame under a time-out: each frame ends, with one warning naming the file and
// the attribute, however many frames follow.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "EffectsFixture.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/AnimTexture3D.h"
#include "effects/Lampa.h"
#include "effects/ROBliki.h"
#include "effects/ROMoveSpline.h"
#include "support/TgaWriter.h"

namespace {

const char kModels[] =
    "kind ZELM\nmodel Quad\nsubmesh\n  quad 0 4 4 0 0\n"
    "model B_Glint\nsubmesh\n  quad 0 4 4 0 0\n";
// The points go into tiny.zelp beside tiny.zelm, and only the .zelm path is handed to the objects.
// Quad is in both files, as a mesh and as a path for the spline cases.
const char kPoints[] = "kind ZELP\nmodel Quad\npoint 0 0 0\npoint 10 0 0\npoint 20 0 0\nmodel P_Glint\npoint 0 0 0\npoint 5 0 5\n";

struct STinyTimeCase {
  // Becomes the test's name once spaces are underscores, so it must be unique and hold only
  // letters, digits and spaces.
  const char* what;
  // The exact words the warning puts between the file name and "is too short"; for the lamp that
  // is a whole phrase.
  const char* attribute;
  // Makes the object from `xml` with the model file `file`; the loaded object.
  std::function<std::unique_ptr<zelgame::CBaseObject>(zelgame::TiXmlElement*, const wchar_t* file)> load;
  const char* xml;
};

template <class T>
std::unique_ptr<zelgame::CBaseObject> LoadAs(zelgame::TiXmlElement* element, const wchar_t* file) {
  std::unique_ptr<T> object(new T());
  // Only a negative result counts as a failure; the half-loaded object is then freed and the test
  // stops on the null.
  if (object->Load(element, file, 0x10001) < 0) return nullptr;
  return object;
}

// A frame of 1/60 s holds about 1.7e28 steps of 1e-30 s. Taking one such step off 0.0167 does not
// even change the float, so a plain loop would never end.
const STinyTimeCase kCases[] = {
    {"frame texture", "DeltaTime", LoadAs<CAnimTexture3D>, "<P NameModel='Quad' BaseTexture='Tex' DeltaTime='1e-30'/>"},
    {"spline frames", "TimeAnim", LoadAs<CROMoveSpline>, "<P><Model Model='Quad' CountKadr='1' TimeAnim='1e-30'/><Move Loop='1'/></P>"},
    {"spline mover", "TimeMove", LoadAs<CROMoveSpline>,
     "<P><Model Model='Quad' CountKadr='1'/><Move TimeMove='1e-30' Loop='1'/></P>"},
    {"glints", "T", LoadAs<CROBliki>, "<P NameModel='B_Glint' T='1e-30' ProcentVisible='100'/>"},
    {"lamp", "TimeVis, TimeUnVis or a phase time range", LoadAs<CLampa>,
     "<P NameModel='Quad' TimeVis='1e-30' TimeUnVis='1e-30' MinAlpha='0' MaxAlpha='1'/>"},
};

class TinyTimesTest : public effects_test::CEffectsTest, public ::testing::WithParamInterface<STinyTimeCase> {};

TEST_P(TinyTimesTest, AFrameEndsWithOneWarningNamingTheFileAndAttribute) {
  const STinyTimeCase& c = GetParam();
  const std::wstring file = MakeModel("tiny.zelm", kModels);
  MakeModel("tiny.zelp", kPoints);
  // Writes Tex01.tga and Tex02.tga, frames for the BaseTexture "Tex" of the first case.
  for (int i = 1; i <= 2; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "Tex%.2d.tga", i);
    ASSERT_TRUE(moru_test::WriteTgaFile(m_data->Path() + "/" + name, 4, 4, [](int, int) { return 0xFF00FF00u; }));
  }
  zelxml::TiXmlDocument document;
  document.Parse(c.xml);
  std::unique_ptr<zelgame::CBaseObject> object = c.load(document.FirstChildElement(), file.c_str());
  ASSERT_NE(object, nullptr) << Log();
  // A hang would never return: the whole program ends rather than waiting on.
  std::future<void> frames = std::async(std::launch::async, [&object] {
    for (int frame = 0; frame < 3; ++frame) object->Update(1.0f / 60.0f, nullptr);
  });
  // The future from std::async waits for its thread when destroyed, so a failed assertion would
  // hang here as well. _Exit ends the process without running destructors.
  if (frames.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::fprintf(stderr, "%s: three frames did not end in 20 s\n", c.what);
    std::_Exit(1);
  }
  // The first count takes in warnings about other attributes too, the second wants the full text,
  // so together they allow one warning over three frames and only the expected one.
  EXPECT_EQ(LogCount(std::string("too short a time")), 1) << c.what << "\n" << Log();
  EXPECT_EQ(LogCount(std::string("tiny.zelm: ") + c.attribute + " is too short"), 1) << c.what << "\n" << Log();
}

INSTANTIATE_TEST_SUITE_P(Effects, TinyTimesTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<STinyTimeCase>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

}  // namespace
