// Game windows loaded from the starter pack on the recording render system: the render
// settings, the default font and the default language's texts, the windows' forms and models as
// the build made them. The fixture restores the current folder and destroys what it made.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "core/InputMouseWinPC.h"
#include "core/ScriptFunctions.h"
#include "gui/TextManager.h"
#include "interface/WindowStack.h"
#include "render/RenderSystemFixture.h"

namespace windows_test {

class CPackWindowTest : public moru_test::CRenderSystemTest {
 protected:
  void SetUp() override {
    m_start = zel::GetCurrentDirectoryW();
    CaptureLog();
    ASSERT_TRUE(moru_test::UseStarterPack());
    ASSERT_TRUE(InitRecording(1366, 900)) << m_why;
    m_render->Set2DOrthoInfo(1366, 900);
    m_render->Set2DSizeInfo(1366, 900);
    m_render->SetSizeGraphicsInfo(m_width, m_height);
    m_render->CalculateInterfaceKoef();
    ASSERT_EQ(m_render->LoadRenderSettingsFromXml(L"Data/XML/BaseSettings_WinPC.xml", true), 0) << Log();
    ASSERT_EQ(m_render->AddResourceFont(L"Data/Fonts/sans16.tga", L"Data/Fonts/sans16.xml", L"en", 1.0f, 0x10001), S_OK)
        << Log();
    ASSERT_EQ(zelgame::CGlobalTextManagerGetInstance()->Load(L"Data/Languages/en/Texts/texts.xml"), 1) << Log();
  }
  void TearDown() override {
    CWindowStack::GetInstance()->Clear();
    zelgame::GlobalTextManagerDestroy();
    moru_test::CRenderSystemTest::TearDown();
    zelcore::GlobalMouseDestroy();
    zelfile::GlobalFileSystemDestroy();
    zel::SetCurrentDirectoryW(m_start.c_str(), false);
  }
  static void Command(const wchar_t* name) { zelgame::CGlobalScriptSystemGetInstance()->ExecuteCommand(name, nullptr); }

  std::wstring m_start;
};

}  // namespace windows_test
