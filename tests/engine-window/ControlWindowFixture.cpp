/*
 * Drives a single control through simulated frames of the main loop and prepares the files it
 * needs. Click, Key and Type inject input through the os layer and then call Step, which pumps it,
 * refreshes the cursor and updates whatever Control returns. The font and background helpers write
 * into the scratch data folder, so they have to run before a control that uses those files is
 * loaded.
 */
#include "engine-window/ControlWindowFixture.h"

#include <filesystem>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "gui/TextManager.h"
#include "platform/os/InputOs.h"
#include "render/RenderSystemWinPC.h"
#include "scene/BaseObject.h"
#include "support/TgaWriter.h"
#include "ModelFileWriter.h"

namespace moru_test {

void CControlWindowTest::SetUp() {
  CRenderWindowTest::SetUp();
  // A fatal failure or skip in the base SetUp only returns from that function, so it is checked
  // here before the cursor is made.
  if (HasFatalFailure() || IsSkipped()) return;
  m_cursor = std::make_unique<zelgame::CMouseCursor>();
}

void CControlWindowTest::TearDown() {
  m_cursor.reset();
  zelgame::GlobalTextManagerDestroy();
  CRenderWindowTest::TearDown();
}

float CControlWindowTest::X3D(int x) const { return m_render->Convert2DToX3D(float(x), 0); }
float CControlWindowTest::Z3D(int y) const { return m_render->Convert2DToZ3D(float(y), 0); }

void CControlWindowTest::LoadPackFont() {
  namespace fs = std::filesystem;
  const std::string root = m_data->Path();
  fs::create_directories(root + "/Data/Fonts");
  for (const char* ext : {".tga", ".xml"})
    fs::copy_file(std::string(MORU_DATA_OUT) + "/Data/Fonts/sans16" + ext, root + "/Data/Fonts/sans16" + ext,
                  fs::copy_options::overwrite_existing);
  zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
  files->SetRootDataPath(L"Data");
  files->InsertResourcesPath(L"Textures/", zelfile::RESOURCE_TEXTURE);
  ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001), S_OK);
}

void CControlWindowTest::WriteBackground(const std::string& file, const std::string& name, uint32_t colour, int x0,
                                         int y0, int x1, int y1) {
  const std::string root = m_data->Path();
  std::filesystem::create_directories(root + "/Data/Textures/Ui");
  ASSERT_TRUE(WriteTgaFile(root + "/Data/Textures/Ui/" + file + ".tga", 8, 8, [colour](int, int) { return colour; }));
  zelmodelfile::SModelFile meshes;
  meshes.models.push_back(QuadModel(name + "_def", "Ui/" + file + ".tga", x0, y0, x1, y1));
  zelmodelfile::SModelFile picks;
  picks.kind = zelmodelfile::MODEL_KIND_TRIANGLES;
  // The pick volume takes the same corners as the quad, so the control reacts exactly where it is
  // drawn.
  picks.models.push_back(PickModel(name + "_T", x0, y0, x1, y1));
  std::string error;
  ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(meshes, root + "/Data/" + file + ".zelmodel", error)) << error;
  ASSERT_TRUE(zelmodelfile::CModelFileWriter::Save(picks, root + "/Data/" + file + ".ZELT", error)) << error;
}

void CControlWindowTest::Step(float seconds) {
  // Input is pumped first, so the cursor and the control see it in this same step and not one
  // later.
  Frame(seconds);
  m_cursor->UpdatePosition();
  Control()->Update(seconds, m_cursor.get());
}

// Hover, press and release each get their own frame, so the control sees three separate states
// over 0.15 s.
void CControlWindowTest::Click(int x, int y) {
  MoveMouse(x, y);
  Step();
  zelos::InjectMouseButton(0, true, x, y, 1);
  Step();
  zelos::InjectMouseButton(0, false, x, y, 1);
  Step();
}

void CControlWindowTest::Key(int key) {
  zelos::InjectKey(key, true);
  Step();
  zelos::InjectKey(key, false);
  Step();
}

void CControlWindowTest::Type(const char* utf8) {
  zelos::InjectText(utf8);
  Step();
}

}  // namespace moru_test
