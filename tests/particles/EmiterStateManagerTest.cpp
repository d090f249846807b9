// The emitter-state catalogue's singleton and the reading of its file: with and without the
// root, packed, and files that cannot be read.
#include <gtest/gtest.h>

#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "particles/ParticleEmiterStateManager.h"
#include "support/TestSupport.h"

namespace {

class EmiterStateManagerTest : public ::testing::Test {
 protected:
  EmiterStateManagerTest() : m_dir("emiters"), m_start(zel::GetCurrentDirectoryW()) {
    zelcore::InitDebugSystem("", moru_test::Wide(m_dir.Path()).c_str(), L"log.html");
    zelfile::GlobalFileSystemDestroy();
    moru_test::MakeDirs(m_dir / "Data/Particles");
    zel::SetCurrentDirectoryW(moru_test::Wide(m_dir.Path()).c_str(), false);
  }
  ~EmiterStateManagerTest() override {
    GlobalParticleEmiterStateManagerDestroy();
    zelfile::GlobalFileSystemDestroy();
    zelcore::GetDebugSystem("").StopLogging();
    zel::SetCurrentDirectoryW(m_start.c_str(), false);
  }
  void Write(const std::string& text) { ASSERT_TRUE(moru_test::WriteFile(m_dir / "Data/Particles/Emiters.xml", text)); }
  std::string Log() const { return moru_test::ReadFile(m_dir / "log.html"); }

  moru_test::CScratchDir m_dir;
  std::wstring m_start;
};

}  // namespace

TEST_F(EmiterStateManagerTest, TheAccessorMakesOneCatalogueUntilDestroyed) {
  EXPECT_FALSE(GlobalParticleEmiterStateManagerDestroy());
  zelgame::CParticleEmiterStateManager* first = CGlobalParticleEmiterStateManagerGetInstance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CGlobalParticleEmiterStateManagerGetInstance(), first);
  EXPECT_TRUE(GlobalParticleEmiterStateManagerDestroy());
  EXPECT_FALSE(GlobalParticleEmiterStateManagerDestroy());
}

TEST_F(EmiterStateManagerTest, ReadableFilesLoadWithOrWithoutTheRoot) {
  zelgame::CParticleEmiterStateManager* states = CGlobalParticleEmiterStateManagerGetInstance();
  for (const char* text : {"<Emiters/>", "<?xml version=\"1.0\"?>\n<emiters>\n</emiters>\n", "<Other/>"}) {
    Write(text);
    EXPECT_EQ(states->Load(L"Data\\Particles\\Emiters.xml"), 1) << text;
    EXPECT_EQ(states->Add(L"Data\\Particles\\Emiters.xml"), 1) << text;
  }
  EXPECT_EQ(Log().find("Load xml"), std::string::npos);
}

TEST_F(EmiterStateManagerTest, MissingOrBrokenFilesFailWithTheirName) {
  zelgame::CParticleEmiterStateManager* states = CGlobalParticleEmiterStateManagerGetInstance();
  EXPECT_EQ(states->Load(L"Data\\Particles\\Emiters.xml"), 0);
  EXPECT_NE(Log().find("Load xml Data\\Particles\\Emiters.xml"), std::string::npos) << Log();
  Write("<Emiters><EmiterParameters Name=\"a\"></Emiters>");
  EXPECT_EQ(states->Add(L"Data\\Particles\\Emiters.xml"), 0);
  Write("");
  EXPECT_EQ(states->Load(L"Data\\Particles\\Emiters.xml"), 0);
}
