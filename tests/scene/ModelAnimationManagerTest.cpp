// The model animation store: what animation files put in it (first name wins, frames skipped or
// kept, frame times fixed or random), instances and their counts, giving back, release with
// instances out, bad files, and the reuse of freed slots.
#include <gtest/gtest.h>

#include <sstream>

#include "ModelAnimationFixture.h"

using zelgame::CGlobalModelAnimationManagerGetInstance;
using zelgame::CModelAnimationManager;
using zelgame::SAnimModelDesc;
using zelgame::SInfoAnimModel;

namespace {

// Turns a stored description into one line of text, so that a whole animation can be compared with
// a single expected string.
class ModelAnimationManagerTest : public scene_test::CModelAnimationTest {
 protected:
  // The frames of an animation, "file#number-or-name min/max" and " random", joined by "; ";
  // "-" when the name is not stored.
  std::string Frames(const wchar_t* name) {
    CModelAnimationManager* store = CGlobalModelAnimationManagerGetInstance();
    // An unknown name makes FindAnimation return -1, and GetDesc answers that slot with null, so
    // the two calls can be chained without a check between them.
    const SAnimModelDesc* desc = store->GetDesc(store->FindAnimation(name));
    if (!desc) return "-";
    std::ostringstream out;
    for (size_t i = 0; i < desc->Frames.size(); ++i) {
      const zelgame::SCadrModelDesc& c = desc->Frames[i];
      // The number is printed whenever it is 0 or more, even if the frame also has a name:
      // NumberModel 2 beside NameModel "x" gives "m#2 0/0". The name shows only when the number is
      // negative.
      out << (i ? "; " : "") << moru_test::Narrow(c.FileModel) << "#"
          << (c.NumberModel >= 0 ? std::to_string(c.NumberModel) : moru_test::Narrow(c.NameModel)) << " "
          << c.MinTime << "/" << c.MaxTime << (c.Random ? " random" : "");
    }
    return out.str();
  }
};

// Each case loads its files in order into an empty store and compares the text of the named
// animations; "-" expects that nothing was stored under that name.
TEST_F(ModelAnimationManagerTest, WhatTheFilesStore) {
  struct SCase {
    const char* what;
    std::vector<std::string> files;  // the Animation elements of each file, under one root
    std::vector<std::pair<const wchar_t*, std::string>> expected;
  };
  const std::vector<SCase> cases = {
      {"a name twice in one file: the first wins",
       {R"(<Animation Name="a" FileModel="m"><Cadr NumberModel="0"/></Animation>
           <Animation Name="a" FileModel="m"><Cadr NumberModel="1"/></Animation>)"},
       {{L"a", "m#0 0/0"}}},
      {"a name in two files: the first wins",
       {R"(<Animation Name="a" FileModel="m"><Cadr NumberModel="0"/></Animation>)",
        R"(<Animation Name="a" FileModel="m"><Cadr NumberModel="3"/></Animation>)"},
       {{L"a", "m#0 0/0"}}},
      {"names differing in case are two",
       {R"(<Animation Name="a" FileModel="m"><Cadr NumberModel="0"/></Animation>
           <Animation Name="A" FileModel="m"><Cadr NumberModel="1"/></Animation>)"},
       {{L"a", "m#0 0/0"}, {L"A", "m#1 0/0"}}},
      {"a frame without a file is skipped, an empty file kept; its own file wins",
       {R"(<Animation Name="a"><Cadr NumberModel="0"/><Cadr FileModel="" NumberModel="1"/></Animation>
           <Animation Name="b" FileModel="m"><Cadr FileModel="n" NameModel="x"/></Animation>)"},
       {{L"a", "#1 0/0"}, {L"b", "n#x 0/0"}}},
      {"a number beside a name is used; -1 without a name is skipped",
       {R"(<Animation Name="a" FileModel="m"><Cadr NumberModel="2" NameModel="x"/>
             <Cadr NumberModel="-1"/><Cadr NumberModel="-1" NameModel="y"/><Cadr/></Animation>)"},
       {{L"a", "m#2 0/0; m#y 0/0"}}},
      {"fixed and random frame times",
       {R"(<Animation Name="a" FileModel="m"><Cadr NumberModel="0" MinTime="0.2" MaxTime="0.2"/>
             <Cadr NumberModel="1" MinTime="0.2"/><Cadr NumberModel="2" MinTime="0.1" MaxTime="0.3"/></Animation>)"},
       {{L"a", "m#0 0.2/0.2; m#1 0.2/0; m#2 0.1/0.3 random"}}},
      {"names and attributes without regard to case; an empty name is a name",
       {R"(<animation name="" filemodel="m"><cadr numbermodel="4" mintime="0.5"/></animation>
           <Animation FileModel="m"><Cadr NumberModel="0"/></Animation>
           <Other Name="o"/>)"},
       {{L"", "m#4 0.5/0"}, {L"o", "-"}}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, names such as "a" would survive from the case before, and since the first
    // definition wins, the new one would be ignored. The store pointer has to be fetched again
    // afterwards.
    zelgame::GlobalModelAnimationManagerDestroy();
    CModelAnimationManager* store = CGlobalModelAnimationManagerGetInstance();
    for (size_t i = 0; i < c.files.size(); ++i) {
      const std::wstring file = WriteAnimations("anim" + std::to_string(i) + ".xml",
                                                "<Animations>" + c.files[i] + "</Animations>");
      // Skipped frames and a skipped animation still count as a successful load, so 1 is expected
      // for every file here.
      EXPECT_EQ(store->LoadAnimations(file.c_str()), 1);
    }
    for (const auto& e : c.expected) EXPECT_EQ(Frames(e.first), e.second) << moru_test::Narrow(e.first);
  }
  // Counted over all the cases: only the last one has an Animation element with no Name attribute.
  // Its Name="" is stored without this line, and the Other element is passed over silently.
  EXPECT_EQ(LogCount("LoadAnimation. NameAnimation empty."), 1);

  CModelAnimationManager* store = CGlobalModelAnimationManagerGetInstance();
  EXPECT_EQ(store->LoadAnimation(nullptr), 0);
  EXPECT_EQ(LogCount("LoadAnimation. Element null!!!"), 1);
}

// A missing file, an unclosed element and a document without a root all fail in the same way: the
// result is 0, one line with the full path is logged, and no slot is taken.
TEST_F(ModelAnimationManagerTest, BadFilesLogTheirLineAndStoreNothing) {
  CModelAnimationManager* store = CGlobalModelAnimationManagerGetInstance();
  const std::wstring missing = moru_test::Wide(*m_data / "missing.xml");
  EXPECT_EQ(store->LoadAnimations(missing.c_str()), 0);
  EXPECT_EQ(LogCount("LoadAnimations. No load file xml " + moru_test::Narrow(missing)), 1);
  const std::wstring broken = WriteAnimations("broken.xml", "<Animations><Animation Name=\"a\">");
  EXPECT_EQ(store->LoadAnimations(broken.c_str()), 0);
  EXPECT_EQ(LogCount("LoadAnimations. No load file xml " + moru_test::Narrow(broken)), 1);
  // The XML layer loads no document without a root element: the same line as a broken file.
  const std::wstring rootless = WriteAnimations("rootless.xml", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n");
  EXPECT_EQ(store->LoadAnimations(rootless.c_str()), 0);
  EXPECT_EQ(LogCount("LoadAnimations. No load file xml " + moru_test::Narrow(rootless)), 1);
  // The broken file had opened animation "a" before it failed, so this also shows that no
  // half-read entry remains.
  EXPECT_EQ(store->CountUsed(), 0u);
}

// Follows the reference count of one animation through getting, replacing and returning instances,
// then through a release of the store while instances are still out.
TEST_F(ModelAnimationManagerTest, InstancesAreCountedAndGivenBack) {
  const std::wstring frames = WriteFrames();
  const std::wstring file = WriteAnimations(
      "anim.xml", "<Animations><Animation Name=\"walk\" FileModel=\"" + moru_test::Narrow(frames) +
                      "\"><Cadr NameModel=\"f0\" MinTime=\"0.1\"/><Cadr NumberModel=\"2\"/>"
                      "<Cadr NameModel=\"nothing\"/></Animation></Animations>");
  CModelAnimationManager* store = CGlobalModelAnimationManagerGetInstance();
  ASSERT_EQ(store->LoadAnimations(file.c_str()), 1);
  const int slot = store->FindAnimation(L"walk");
  ASSERT_NE(slot, -1);
  EXPECT_EQ(store->FindAnimation(L"Walk"), -1);

  SInfoAnimModel* instance = nullptr;
  // The instance pointer is both input and output: what it holds on entry is given back before the
  // new one is made, so it must be null or a live instance.
  EXPECT_EQ(store->GetAnimation(L"walk", &instance, 0x10001), 1);
  SInfoAnimModel* first = instance;
  EXPECT_EQ(store->GetAnimation(L"walk", &instance, 0x10001), 1) << "the first is given back first";
  ASSERT_NE(instance, nullptr);
  (void)first;
  // Two successful calls leave a count of 1 rather than 2, because the second call returned the
  // first instance.
  EXPECT_EQ(store->GetDesc(slot)->CountRef, 1);
  EXPECT_STREQ(instance->Name.c_str(), L"walk");
  EXPECT_EQ(instance->Id, slot);
  EXPECT_EQ(instance->CountUse, 1);
  ASSERT_EQ(instance->Frames.size(), 3u);
  EXPECT_STREQ(instance->Frames[0].Mesh.GetNameModel(), L"f0");
  EXPECT_FLOAT_EQ(instance->Frames[0].MinTime, 0.1f);
  EXPECT_STREQ(instance->Frames[1].Mesh.GetNameModel(), L"f2");
  // The frame keeps its place although its model is not found, so the instance has as many frames
  // as the description and the indexes still match.
  EXPECT_TRUE(instance->Frames[2].Mesh.Empty()) << "a model that does not load leaves an empty frame";

  EXPECT_EQ(store->GetAnimation(L"nothing", &instance, 0x10001), 0);
  EXPECT_EQ(instance, nullptr) << "given back before the name was looked up";
  EXPECT_EQ(store->GetDesc(slot)->CountRef, 0);
  // The pointer is null after the failed call above; giving back a null instance, or passing no
  // pointer at all, counts as success.
  EXPECT_EQ(store->DeleteAnimation(&instance, 0), 1);
  EXPECT_EQ(store->DeleteAnimation(nullptr, 0), 1);

  // Two instances out at the release: one line for the animation; giving them back fails.
  SInfoAnimModel* a = nullptr;
  SInfoAnimModel* b = nullptr;
  ASSERT_EQ(store->GetAnimation(L"walk", &a, 0x10001), 1);
  ASSERT_EQ(store->GetAnimation(L"walk", &b, 0x10001), 1);
  store->Release();
  // The log may hold the ">" escaped or plain. One line can match only one of the two spellings,
  // so the sum counts it once either way.
  EXPECT_EQ(LogCount("Release. Invalid CountRef &gt; 0 NameAnimation = walk") +
                LogCount("Release. Invalid CountRef > 0 NameAnimation = walk"),
            1);
  // The released store no longer knows the id, so it refuses the instance and leaves it untouched,
  // which is why a can still be used in the loop below.
  EXPECT_EQ(store->DeleteAnimation(&a, 0), 0);
  EXPECT_EQ(LogCount("DeleteAnimation. Invalid id animation."), 1);
  // Ownership has fallen to the test: each frame's mesh is released first, and then the instance
  // itself is deleted.
  for (SInfoAnimModel* held : {a, b}) {
    for (zelgame::SInfoCadrModel& frame : held->Frames) frame.Mesh.Release(0);
    delete held;
  }
}

// The animations a, b and c take slots 0, 1 and 2. Freeing a and then c leaves slot 2 on top, so d
// gets 2, e gets 0, and f, with no free slot left, opens slot 3.
TEST_F(ModelAnimationManagerTest, FreedSlotsAreReusedLastInFirstOut) {
  CModelAnimationManager* store = CGlobalModelAnimationManagerGetInstance();
  const std::wstring file = WriteAnimations(
      "abc.xml", R"(<A><Animation Name="a"/><Animation Name="b"/><Animation Name="c"/></A>)");
  ASSERT_EQ(store->LoadAnimations(file.c_str()), 1);
  EXPECT_EQ(store->FindAnimation(L"c"), 2);
  SInfoAnimModel* held = nullptr;
  // An animation with no frames can still be instanced; the reference it holds is what keeps b
  // from being freed.
  ASSERT_EQ(store->GetAnimation(L"b", &held, 0), 1);
  EXPECT_EQ(store->DeleteFreeAnimations(), 2) << "b has an instance out";
  EXPECT_EQ(store->FindAnimation(L"a"), -1);
  const std::wstring more = WriteAnimations("de.xml", R"(<A><Animation Name="d"/><Animation Name="e"/>
      <Animation Name="f"/></A>)");
  ASSERT_EQ(store->LoadAnimations(more.c_str()), 1);
  EXPECT_EQ(store->FindAnimation(L"d"), 2);
  EXPECT_EQ(store->FindAnimation(L"e"), 0);
  EXPECT_EQ(store->FindAnimation(L"f"), 3);
  // Returned here so that no instance is out when TearDown destroys the store.
  EXPECT_EQ(store->DeleteAnimation(&held, 0), 1);
}

// The store keeps all 300 characters while the instance's own name stops at 259, so lookups must
// not rely on the instance's copy.
TEST_F(ModelAnimationManagerTest, ALongNameIsCutInTheInstanceOnly) {
  const std::wstring frames = WriteFrames();
  const std::string name(300, 'n');
  const std::wstring file = WriteAnimations("long.xml", "<A><Animation Name=\"" + name + "\" FileModel=\"" +
                                                           moru_test::Narrow(frames) +
                                                           "\"><Cadr NameModel=\"f1\"/></Animation></A>");
  CModelAnimationManager* store = CGlobalModelAnimationManagerGetInstance();
  ASSERT_EQ(store->LoadAnimations(file.c_str()), 1);
  const std::wstring wide = moru_test::Wide(name);
  // The cut name finds nothing, which proves the store did not shorten its key.
  EXPECT_EQ(store->FindAnimation(wide.substr(0, 259).c_str()), -1);
  scene_test::CSeenAnimation player;
  ASSERT_EQ(player.LoadAnimation(wide.c_str(), 0x10001), 1);
  EXPECT_EQ(std::wstring(player.Instance(wide.c_str())->Name.c_str()), wide.substr(0, 259));
  // Playing, the name on show and the frame count all work with the full name, although the
  // instance carries the cut one.
  player.Play(wide.c_str(), true, false, 0.0f, nullptr, nullptr);
  EXPECT_EQ(player.GetTempAnimation(), wide);
  EXPECT_EQ(player.GetCountCadr(wide.c_str()), 1);
}

}  // namespace
