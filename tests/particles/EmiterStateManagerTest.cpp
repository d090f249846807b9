// The emitter-state catalogue's singleton and the reading of its file: with and without the
// root, packed, and files that cannot be read.
#include <gtest/gtest.h>

#include <memory>

#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "particles/catalogue/EmiterParticleMesh.h"
#include "particles/catalogue/EmiterParticleStaticObj3D.h"
#include "particles/catalogue/ParticleEmiterState.h"
#include "particles/catalogue/ParticleEmiterStateManager.h"
#include "support/TestSupport.h"

namespace {

// Each test runs in a scratch directory that is made the current one, so the relative path of
// Emiters.xml finds the file that Write has just put there. The tests then pass that path to the
// process-wide catalogue through Load or Add and check the result through the states it hands out
// or the text of the log. Catalogue, file system, log and current directory all outlive a single
// test. The constructor therefore sets them up afresh and the destructor undoes them, which keeps
// the tests independent of their order.
class EmiterStateManagerTest : public ::testing::Test {
 protected:
  // m_start is read in the initialiser list, before the body changes the current directory; read
  // later, it would hold the scratch path and the destructor could not go back.
  EmiterStateManagerTest() : m_dir("emiters"), m_start(zel::GetCurrentDirectoryW()) {
    zelcore::InitDebugSystem("", moru_test::Wide(m_dir.Path()).c_str(), L"log.html");
    // A file system left from earlier must go before the directory changes, so that the one used
    // by the test is made with the scratch directory current.
    zelfile::GlobalFileSystemDestroy();
    moru_test::MakeDirs(m_dir / "Data/Particles");
    zel::SetCurrentDirectoryW(moru_test::Wide(m_dir.Path()).c_str(), false);
  }
  // The catalogue goes before the file system it reads through. Members are destroyed after this
  // body, so by the time m_dir goes, the log inside it has stopped and the current directory is
  // back at m_start.
  ~EmiterStateManagerTest() override {
    GlobalParticleEmiterStateManagerDestroy();
    zelfile::GlobalFileSystemDestroy();
    zelcore::GetDebugSystem("").StopLogging();
    zel::SetCurrentDirectoryW(m_start.c_str(), false);
  }
  // ASSERT_TRUE returns from Write alone: a failed write marks the test as failed, but the test
  // itself runs on.
  void Write(const std::string& text) { ASSERT_TRUE(moru_test::WriteFile(m_dir / "Data/Particles/Emiters.xml", text)); }
  std::string Log() const { return moru_test::ReadFile(m_dir / "log.html"); }

  moru_test::CScratchDir m_dir;
  std::wstring m_start;
};

}  // namespace

TEST_F(EmiterStateManagerTest, TheAccessorMakesOneCatalogueUntilDestroyed) {
  // False means there was nothing to destroy. This has to come before the first call of the
  // accessor, which creates the catalogue.
  EXPECT_FALSE(GlobalParticleEmiterStateManagerDestroy());
  zelgame::CParticleEmiterStateManager* first = CGlobalParticleEmiterStateManagerGetInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CGlobalParticleEmiterStateManagerGetInstance(), first);
  EXPECT_TRUE(GlobalParticleEmiterStateManagerDestroy());
  EXPECT_FALSE(GlobalParticleEmiterStateManagerDestroy());
}

// The result 1 says that the file was read, not that it held any state. The name of the root
// element does not matter either: "Other" loads like "Emiters", and the state count stays 0.
TEST_F(EmiterStateManagerTest, ReadableFilesLoadWithOrWithoutTheRoot) {
  zelgame::CParticleEmiterStateManager* states = CGlobalParticleEmiterStateManagerGetInstance();
  for (const char* text : {"<Emiters/>", "<?xml version=\"1.0\"?>\n<emiters>\n</emiters>\n", "<Other/>"}) {
    Write(text);
    EXPECT_EQ(states->Load(L"Data\\Particles\\Emiters.xml"), 1) << text;
    EXPECT_EQ(states->Add(L"Data\\Particles\\Emiters.xml"), 1) << text;
  }
  // "Load xml" is how the log line of a failed read starts, as the test of missing files shows, so
  // its absence means that none of the six reads reported a failure.
  EXPECT_EQ(Log().find("Load xml"), std::string::npos);
  EXPECT_EQ(states->StateCount(), 0u);
}

// One catalogue that exercises the grammar: repeated names, the Loop cut-off, Scale, the value
// defaults. Read by Load twice and Add twice, it stays the same.
const char kGrammar[] = R"(<?xml version="1.0"?>
<emiters>
  <EmiterParameters Name="First">
    <Add Name="g" b="2"/>
    <Add Name="g" b="7"/>
    <Add Name="h" b="1"/>
    <Move>
      <Emiter>
        <Start><KS b="2"/></Start>
        <Time b="1" start=""><Add Name="g"/><Add Name="nobody"/><KS mi="1" ma="3" dt="0.5" inter="1"/></Time>
        <Time b="0.5"><Add Name="h"/><Pos x="1"/><Sila y="-1"/></Time>
        <Loop/>
        <Time b="9"/>
      </Emiter>
      <Particles Name="def"><Time b="1"><Scale b="2"/><Alpha b="0"/></Time><Loop Count="2"/></Particles>
      <Particles Name="def"><Time b="1"/></Particles>
    </Move>
  </EmiterParameters>
  <EmiterParameters Name="First"><Add Name="other"/></EmiterParameters>
  <EmiterParameters><Add/></EmiterParameters>
  <EmiterParameters Name="LoopFirst">
    <Move><Emiter><Loop Count="3"/><Time b="1"><Add/></Time></Emiter></Move>
  </EmiterParameters>
  <EmiterParameters Name="NoMove"/>
</emiters>
)";

TEST_F(EmiterStateManagerTest, TheGrammarBuildsEachStateOnce) {
  zelgame::CParticleEmiterStateManager* states = CGlobalParticleEmiterStateManagerGetInstance();
  Write(kGrammar);
  for (int pass = 0; pass < 4; ++pass) {
    // Passes 0 and 1 use Load, passes 2 and 3 use Add. All the checks below run after each pass,
    // so a read that doubled states, keys or moves would show in the next one.
    const int read = pass < 2 ? states->Load(L"Data\\Particles\\Emiters.xml") : states->Add(L"Data\\Particles\\Emiters.xml");
    ASSERT_EQ(read, 1);
    // Five EmiterParameters elements give three states: First, LoopFirst and NoMove. The second
    // First and the one without a name do not count.
    ASSERT_EQ(states->StateCount(), 3u) << pass;
    const zelgame::CParticleEmiterState* first = states->GetState(L"First");
    ASSERT_NE(first, nullptr);
    // State names are matched with their case.
    EXPECT_EQ(states->GetState(L"first"), nullptr);
    // The repeated generator name: the first stays; the repeated state is not read.
    ASSERT_EQ(first->Generators().size(), 2u);
    EXPECT_EQ(first->Generators()[0].count.Min(), 2);
    EXPECT_EQ(first->Generators()[1].name, L"h");
    // Two frames before the Loop; the one after it is not read; Loop without Count: endless.
    ASSERT_EQ(first->Timeline().KeyCount(), 2u);
    EXPECT_EQ(first->Timeline().LoopCount(), -1);
    EXPECT_EQ(first->Timeline().Keys()[0].flags, 0x801u);  // the unknown generator adds nothing
    EXPECT_EQ(first->Timeline().Keys()[1].flags, 0xBu);
    // One key for "g" in the first Time and one for "h" in the second; "nobody" is not a declared
    // generator and makes no key.
    EXPECT_EQ(first->AddTrack().KeyCount(), 2u);
    EXPECT_EQ(first->AddTrack().Keys()[0].start, 1);
    const zelgame::CPPFloatTrack& ks = first->KSTrack();
    ASSERT_EQ(ks.HasStart(), 1);
    // A lone b sets both ends of the range, so b="2" reads back as a minimum and a maximum of 2.
    EXPECT_EQ(ks.StartValue().Min(), 2.0f);
    EXPECT_EQ(ks.StartValue().Max(), 2.0f);
    const auto& ranged = ks.Keys()[0];
    // The key has dt="0.5", so its step is not zero and the flag is off.
    EXPECT_EQ(ranged.value.DtZero(), 0);
    EXPECT_EQ(ranged.inter, 1);
    // Scale keys both size tracks; the first move of a name keeps it.
    ASSERT_EQ(first->Moves().size(), 2u);
    EXPECT_EQ(first->Moves()[0].timeline.Keys()[0].flags, 0x70u);
    EXPECT_EQ(first->Moves()[0].tracks[zelgame::PP_SCALEX].KeyCount(), 1u);
    EXPECT_EQ(first->Moves()[0].tracks[zelgame::PP_SCALEY].KeyCount(), 1u);
    EXPECT_EQ(first->Moves()[0].timeline.LoopCount(), 2);
    // Both moves called "def" are stored, and the name finds the first, at 0. An unknown name
    // gives 0 as well, so the result cannot tell a caller whether the name exists.
    EXPECT_EQ(first->MoveNumber(L"def"), 0);
    EXPECT_EQ(first->MoveNumber(L"unknown"), 0);
    const zelgame::CParticleEmiterState* loopFirst = states->GetState(L"LoopFirst");
    ASSERT_NE(loopFirst, nullptr);
    // The Loop comes before the Time here, so the cut-off leaves no key at all, yet the loop's own
    // count of 3 is kept.
    EXPECT_EQ(loopFirst->Timeline().KeyCount(), 0u);
    EXPECT_EQ(loopFirst->Timeline().LoopCount(), 3);
    EXPECT_NE(states->GetState(L"NoMove"), nullptr);
  }
  const std::string log = Log();
  const std::string duplicate = "Load add particle emiter state. Duplicate name add = g";
  // Checks that the message is there, not how often: the same file has been read four times by
  // now.
  ASSERT_NE(log.find(duplicate), std::string::npos) << log;
}

TEST_F(EmiterStateManagerTest, TheRegistryMakesTheThreeClassesByExactName) {
  zelgame::CParticleEmiterStateManager* states = CGlobalParticleEmiterStateManagerGetInstance();
  // NewEmiter hands over a new object that the caller must delete, hence the unique_ptr around
  // each result.
  std::unique_ptr<zelgame::CBaseEmiterParticle> mesh(states->NewEmiter(L"TEmiterMesh"));
  EXPECT_NE(dynamic_cast<zelgame::CEmiterParticleMesh*>(mesh.get()), nullptr);
  std::unique_ptr<zelgame::CBaseEmiterParticle> base(states->NewEmiter(L"TBaseEmiter"));
  EXPECT_NE(base, nullptr);
  std::unique_ptr<zelgame::CBaseEmiterParticle> objects(states->NewEmiter(L"TEmiterStaticObj3D"));
  EXPECT_NE(dynamic_cast<zelgame::CEmiterParticleStaticObj3D*>(objects.get()), nullptr);
  // The two model emitters are siblings under the base emitter: neither is the other.
  EXPECT_EQ(dynamic_cast<zelgame::CEmiterParticleMesh*>(objects.get()), nullptr);
  EXPECT_EQ(dynamic_cast<zelgame::CEmiterParticleStaticObj3D*>(mesh.get()), nullptr);
  // A name that differs in case alone is unknown, and an unknown name gives null rather than a
  // base emitter.
  EXPECT_EQ(states->NewEmiter(L"temitermesh"), nullptr);
  EXPECT_EQ(states->NewEmiter(L""), nullptr);
}

TEST_F(EmiterStateManagerTest, MissingOrBrokenFilesFailWithTheirName) {
  zelgame::CParticleEmiterStateManager* states = CGlobalParticleEmiterStateManagerGetInstance();
  // The fixture makes the folder but no file, so this is the missing-file case. The log repeats
  // the path as it was passed, backslashes included.
  EXPECT_EQ(states->Load(L"Data\\Particles\\Emiters.xml"), 0);
  EXPECT_NE(Log().find("Load xml Data\\Particles\\Emiters.xml"), std::string::npos) << Log();
  // EmiterParameters is never closed, so the XML is not well formed.
  Write("<Emiters><EmiterParameters Name=\"a\"></Emiters>");
  EXPECT_EQ(states->Add(L"Data\\Particles\\Emiters.xml"), 0);
  // A file with no content fails, unlike one with an empty root element, which loads with 1.
  Write("");
  EXPECT_EQ(states->Load(L"Data\\Particles\\Emiters.xml"), 0);
}

// A frame time of 1e-30 on an endless loop, in the emitter's timeline and in a particle move:
// one pushed frame ends within the bound, with one warning each naming the file, the state and
// the attribute, however many frames follow.
TEST_F(EmiterStateManagerTest, AFrameTimeTooShortEndsTheFrameWithOneWarning) {
  // The short time is written as b in the emitter's timeline and as mi and ma in the particle
  // move, so both spellings and both kinds of timeline meet the bound.
  Write(R"(<Emiters><EmiterParameters Name="Tiny"><Move>
      <Emiter><Time b="1e-30"><KS b="1"/></Time><Loop/></Emiter>
      <Particles Name="def"><Time mi="1e-30" ma="1e-30"><Alpha b="1"/></Time><Loop/></Particles>
    </Move></EmiterParameters></Emiters>)");
  zelgame::CParticleEmiterStateManager* states = CGlobalParticleEmiterStateManagerGetInstance();
  ASSERT_EQ(states->Load(L"Data\\Particles\\Emiters.xml"), 1);
  zelgame::CParticleEmiterState* state = states->GetState(L"Tiny");
  ASSERT_NE(state, nullptr);
  // The number from AddRef is the handle that Start, PushTime and Calculate take; the one from
  // AddPartRef serves StartParticle and PartPushTime in the same way.
  const int i = state->AddRef();
  state->Start(i);
  const int c = state->AddPartRef(0);
  ASSERT_GE(c, 0);
  state->StartParticle(c, 0);
  for (int frame = 0; frame < 3; ++frame) {
    state->PushTime(i, 1.0f / 60.0f);
    float consumed = 0;
    // Calculate is called again for as long as it reports a burst. A frame of 1/60 s holds about
    // 1.7e28 steps of 1e-30 s, so without the bound on steps this would not come to an end.
    while (state->Calculate(i, consumed) & zelgame::PP_RESULT_BURST) {
    }
    state->PartPushTime(c, 0, 1.0f / 60.0f);
  }
  EXPECT_TRUE(state->Timeline().StepBoundReached());
  const std::string log = Log();
  // Counts the places where the text occurs, moving on by one character after each find.
  const auto count = [&log](const std::string& text) {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  };
  // Two warnings, one from the emitter's timeline and one from the particle move, although three
  // frames ran.
  EXPECT_EQ(count("is too short a time"), 2) << log;
  // The longer text also occurs twice, so both warnings carry the file and the state. The wording
  // names mi and ma even for the Time that was written with b.
  EXPECT_EQ(count("Emiters.xml, state Tiny: a Time element's mi or ma is too short a time"), 2) << log;
}
