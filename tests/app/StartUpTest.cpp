// The start-up steps that pick folders: the working folder from where the program was started,
// the save root, and the desktop size put back at exit.
#include <unistd.h>

#include <cstdlib>

#include <gtest/gtest.h>

#include "app/AppConfig.h"
#include "app/AppSettings.h"
#include "app/WinMain.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "platform/os/ProcessOs.h"
#include "support/TestSupport.h"

namespace {

using moru_test::CScratchDir;
using moru_test::Narrow;

// Checks the folder and desktop choices made at start-up, with real folders under a scratch
// directory. These steps work on process-wide state: the current directory, an environment
// variable, the application settings and shared instances. The fixture therefore resets the
// settings first, and afterwards restores the directory and destroys the instances, so one test
// cannot steer the next.
class StartUpTest : public ::testing::Test {
 protected:
  StartUpTest() : m_dir("startup"), m_previous(zel::GetCurrentDirectoryW()) { ResetAppSettings(); }
  ~StartUpTest() override {
    // Runs before m_dir is destroyed, so the process has left the scratch folder by then.
    zel::SetCurrentDirectoryW(m_previous.c_str(), false);
    zelfile::GlobalFileSystemDestroy();
    CAppConfig::DestroyInstance();
  }
  // Creates the folder first, since changing into a missing one would fail.
  void Enter(const std::string& folder) {
    moru_test::MakeDirs(folder);
    ASSERT_TRUE(zel::SetCurrentDirectoryW(moru_test::Wide(folder).c_str(), false));
  }
  CScratchDir m_dir;
  std::wstring m_previous;
};

// Three start folders are tried in turn: one with a configuration file, one with a developer build
// below it, and one with neither. Each call must replace the root chosen by the call before.
TEST_F(StartUpTest, WorkingFolderFollowsWhatTheStartFolderHolds) {
  moru_test::MakeDirs(m_dir / "pack/DataUnpack");
  moru_test::WriteFile(m_dir / "pack/DataUnpack/config.xml", "<Config/>");
  Enter(m_dir / "pack");
  ChooseWorkingFolder();
  EXPECT_EQ(Narrow(gAppRootPath), m_dir / "pack") << "the folder with the configuration stays";

  moru_test::MakeDirs(m_dir / "dev/sub/bin/release");
  // The file is empty, so its presence at this path is enough to count as the marker.
  moru_test::WriteFile(m_dir / "dev/sub/bin/release/libmoruEngine.so", "");
  Enter(m_dir / "dev/sub");
  ChooseWorkingFolder();
  EXPECT_EQ(Narrow(gAppRootPath), m_dir / "dev") << "the developer marker leads to the parent";

  Enter(m_dir / "elsewhere");
  ChooseWorkingFolder();
  std::wstring program;
  ASSERT_TRUE(zelos::GetProgramPath(program));
  EXPECT_EQ(Narrow(gAppRootPath), Narrow(program.substr(0, program.rfind(L'/')))) << "the program's own folder";
  EXPECT_EQ(zelfile::CGlobalFileSystemGetInstance()->GetRootAppPath().empty(), false);
}

TEST_F(StartUpTest, SaveRootIsTheDataFolderOrvelleGamesAndTheConfiguredFolder) {
  // The value is copied at once because setenv may invalidate the returned pointer. Later the
  // pointer only tells whether the variable was set at all.
  const char* old = std::getenv("XDG_DATA_HOME");
  const std::string saved = old ? old : "";
  setenv("XDG_DATA_HOME", (m_dir / "xdg").c_str(), 1);
  Enter(m_dir / "root");
  gAppRootPath = moru_test::Wide(m_dir / "root");
  InitSaveRoot();
  EXPECT_EQ(Narrow(gSaveRootPath), m_dir / "xdg/Orvelle Games") << "an empty save folder adds nothing";
  moru_test::WriteFile(m_dir / "c.xml", "<Config><SaveDir Value=\"Lanternfall\"/></Config>");
  ASSERT_TRUE(CAppConfig::GetInstance()->LoadConfigFile(moru_test::Wide(m_dir / "c.xml").c_str(), true));
  // The second call picks up the folder name loaded just above, and the assertions expect it to
  // create that folder as well.
  InitSaveRoot();
  EXPECT_EQ(Narrow(gSaveRootPath), m_dir / "xdg/Orvelle Games/Lanternfall");
  EXPECT_TRUE(moru_test::FileExists(m_dir / "xdg/Orvelle Games/Lanternfall"));
  EXPECT_EQ(Narrow(zel::GetCurrentDirectoryW()), m_dir / "root") << "the application root is current again";
  if (old) setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
}

TEST(RestoreDesktopTest, StartSizeIsPutBackInTheCurrentOrientation) {
  gStartDesktopSize = SSize2i{1920, 1080};
  int w = 0, h = 0;
  // The current size, 1200 by 1920, is portrait while the recorded 1920 by 1080 is landscape, so
  // the sides are swapped to 1080 by 1920.
  RestoredDesktopSize(1200, 1920, w, h);
  EXPECT_EQ(w, 1080);
  EXPECT_EQ(h, 1920);
  // 1280 by 1024 is landscape like the recorded size, so that comes back unswapped.
  RestoredDesktopSize(1280, 1024, w, h);
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
}

}  // namespace
