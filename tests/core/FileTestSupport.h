// Shared by the file tests: a scratch tree with the main log opened inside it, a fresh file
// system per test, and the current folder restored afterwards.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/DebugLog.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"
#include "core/PathRules.h"
#include "support/TestSupport.h"

class CFileTestBase : public ::testing::Test {
 protected:
  // Each test has a folder of its own, so that tests may run side by side.
  explicit CFileTestBase(const std::string& name)
      : m_dir("file_" + name + "_" + TestName()), m_startFolder(zel::GetCurrentDirectoryW()) {
    zelcore::InitDebugSystem("", moru_test::Wide(m_dir.Path()).c_str(), L"log.html");
    zelfile::GlobalFileSystemDestroy();
  }
  ~CFileTestBase() override {
    zelfile::GlobalFileSystemDestroy();
    zelcore::GetDebugSystem("").StopLogging();
    zel::SetCurrentDirectoryW(m_startFolder.c_str(), false);
  }

  static std::string TestName() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? info->name() : "none";
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
  }

  zelfile::CBaseFileSystem* FileSystem() { return zelfile::CGlobalFileSystemGetInstance(); }
  // A fresh file system: the old one, with its cache, is gone.
  zelfile::CBaseFileSystem* FreshFileSystem() {
    zelfile::GlobalFileSystemDestroy();
    return FileSystem();
  }
  std::string Path(const std::string& relative) const { return m_dir / relative; }
  std::wstring WPath(const std::string& relative) const { return moru_test::Wide(Path(relative)); }
  // A path in the scratch folder as the engine spells it (normal form).
  std::wstring Normal(const std::string& relative) const {
    std::wstring path = WPath(relative);
    zel::NormalizePath(path);
    return path;
  }
  void Write(const std::string& relative, const std::string& bytes) const {
    ASSERT_TRUE(moru_test::WriteFile(Path(relative), bytes)) << relative;
  }
  std::string Log() const { return moru_test::ReadFile(m_dir / "log.html"); }
  bool LogHas(const std::string& text) const { return LogCount(text) > 0; }
  int LogCount(const std::string& text) const {
    const std::string log = Log();
    int count = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
    return count;
  }

  moru_test::CScratchDir m_dir;
  std::wstring m_startFolder;
};
