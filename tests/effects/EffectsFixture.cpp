/*
 * Prepares and clears the surroundings of an effect test. SetUp starts the log capture, makes the
 * scratch folder, points a new file system at it and, for recording tests, starts the device and
 * loads the settings. The helpers then write models, animations and plain data into that folder,
 * so they work only after SetUp.
 */
#include "EffectsFixture.h"

#include <filesystem>

#include "AnimText.h"

#include "core/DevicePerformance.h"
#include "core/FileSystemWinPC.h"
#include "support/RenderSettingsFixture.h"
#include "support/TestSupport.h"

namespace effects_test {

const char kFloatModelText[] =
    "kind ZELM\n"
    "model Float\n"
    // The quad's plane turned from x, y into x, z, its face from -z to +y, and moved onto half
    // units, so that no edge seen at one unit a pixel lies on a pixel centre.
    "transform 1 0 0 0  0 0 1 0  0 -1 0 0  -40.5 0 10.5 1\n"
    "submesh\n"
    "  diffuse 1 0.5 0 1\n"
    "  ambient 1 0.5 0 1\n"
    "  quad 0 20 20 0 0\n"
    "model Cornered\n"
    "submesh\n"
    "  quad 0 20 20 0 0\n";

void CEffectsTest::SetUp() {
  CaptureLog();
  m_data = std::make_unique<moru_test::CScratchDir>(
      "effects_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  // Dropping the old singleton first means the root path is set on a new instance, with nothing
  // kept from an earlier test.
  zelfile::GlobalFileSystemDestroy();
  zelfile::CGlobalFileSystemGetInstance()->SetRootDataPath(moru_test::Wide(m_data->Path()).c_str());
  if (m_recording) {
    ASSERT_TRUE(InitRecording(1366, 900));
    ASSERT_TRUE(LoadSettings()) << Log();
  }
}

void CEffectsTest::TearDown() {
  // The base part is torn down first, while both singletons still exist.
  moru_test::CRenderSystemTest::TearDown();
  zelfile::GlobalFileSystemDestroy();
  zelcore::GlobalDevicePerformanceDestroy();
}

bool CEffectsTest::LoadSettings() {
  const std::string settings = moru_test::WriteRenderSettingsFixture(m_data->Path());
  return !settings.empty() && m_render->LoadRenderSettingsFromXml(moru_test::Wide(settings).c_str(), true) == 0;
}

std::wstring CEffectsTest::MakeModel(const std::string& name, const std::string& text) {
  const std::string description = *m_data / (name + ".txt");
  EXPECT_TRUE(moru_test::WriteFile(description, text));
  // The single quotes keep a path with spaces together as one argument.
  const std::string command = std::string(ZELMODEL_PATH) + " '" + description + "' '" + (*m_data / name) + "'";
  const int status = moru_test::RunTool(command);
  EXPECT_EQ(status, 0) << command;
  return status == 0 ? moru_test::Wide(*m_data / name) : std::wstring();
}

bool CEffectsTest::WriteData(const std::string& path, const std::string& bytes) {
  const std::string full = *m_data / path;
  // The error can be ignored because a folder that was not made shows up as a failed write just
  // below.
  std::error_code ignored;
  std::filesystem::create_directories(std::filesystem::path(full).parent_path(), ignored);
  const bool written = moru_test::WriteFile(full, bytes);
  EXPECT_TRUE(written) << full;
  return written;
}

bool CEffectsTest::WriteAnim(const std::string& path, const std::string& text) {
  zelanim::SAnimText anim;
  std::string error;
  if (!zelanim::ReadAnimText(text, anim, error)) {
    ADD_FAILURE() << path << ": " << error;
    return false;
  }
  // The parsed text itself decides the format: a description is written as XML, anything else as
  // key file bytes.
  return WriteData(path, anim.description ? zelanim::DescriptionXml(anim) : zelanim::KeyFileBytes(anim));
}

}  // namespace effects_test
