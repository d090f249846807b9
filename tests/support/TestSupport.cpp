#include "support/TestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/os/Utf8.h"
#include "platform/os/Counter.h"
#include "platform/os/FileReplaceOs.h"
#include "core/Random.h"
#include "core/FileSystemWinPC.h"
#include "core/FolderFunctions.h"

namespace moru_test {

namespace fs = std::filesystem;

CScratchDir::CScratchDir(const std::string& name) {
  // CTest runs tests side by side, each in its own process: the process id keeps two tests
  // that chose the same name out of each other's folders.
  m_path = std::string(MORU_BINARY_DIR) + "/scratch/" + name + "-" + std::to_string(getpid());
  std::error_code ec;
  fs::remove_all(m_path, ec);
  fs::create_directories(m_path, ec);
}

CScratchDir::~CScratchDir() {
  if (std::getenv("MORU_KEEP_SCRATCH")) return;
  std::error_code ec;
  fs::remove_all(m_path, ec);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::error_code ec;
  fs::create_directories(fs::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

bool MakeDirs(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  return fs::is_directory(path);
}

bool FileExists(const std::string& path) { return fs::exists(path); }

int RunTool(const std::string& commandLine) { return std::system(commandLine.c_str()); }

bool InChild() { return std::getenv("MORU_TEST_CHILD") != nullptr; }

std::string CurrentTestName() {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = info ? info->name() : "none";
  for (char& c : name) {
    if (c == '/') c = '_';
  }
  return name;
}

int RunThisTestInChild(const std::vector<std::string>& environment) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  char self[4096] = {0};
  const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0 || !info) return -1;
  // env takes its removals before its assignments.
  std::string command = "env";
  for (const std::string& change : environment)
    if (change[0] == '-') command += " -u '" + change.substr(1) + "'";
  command += " MORU_TEST_CHILD=1";
  for (const std::string& change : environment)
    if (change[0] != '-') command += " '" + change + "'";
  command += std::string(" '") + self + "' --gtest_filter='" + info->test_suite_name() + "." + info->name() + "'";
  const int status = RunTool(command);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string TestOutDir() {
  std::error_code ec;
  fs::create_directories(MORU_TEST_OUT, ec);
  return MORU_TEST_OUT;
}

std::string SourceDir() { return MORU_SOURCE_DIR; }

#ifdef MORU_LEAK_CHECK
// The sanitizers' settings of every test program, built in so that they hold however a test
// is started (a setting in the environment still wins): leak checking on with the suppressions
// of system libraries in tests/lsan.supp, and a stop at the first report.
//
// intercept_tls_get_addr=0: the runtime's __tls_get_addr interceptor (GCC 12's) takes a
// dynamic thread-local block that happens to start 16 bytes past a page boundary for one with
// the header of a glibc older than 2.25, and reads the two words before it as that block's
// place and size. Blocks of the libraries loaded at run time (the OpenGL driver, the sound
// back ends) are plain heap blocks since glibc 2.25, so now and then the words are garbage;
// the leak check at exit then scans that range and its tracer dies ("Tracer caught signal
// 11"). Without the interceptor the blocks are scanned as the heap blocks they are.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0";
}
extern "C" const char* __lsan_default_options() {
  return "suppressions=" MORU_SOURCE_DIR "/tests/lsan.supp:print_suppressions=0";
}
extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }

// Libraries the tests load (the OpenGL driver above all) stay loaded until the process ends:
// the leak check runs at exit, and only a library still loaded can be named in a suppression
// (tests/lsan.supp) instead of showing up as an unknown module.
extern "C" int dlclose(void*) { return 0; }
#endif

bool UnderCI() {
  const char* ci = std::getenv("CI");
  return ci && std::string(ci) == "true";
}

CFakeClock::CFakeClock() : m_ticks(1000000000) {
  zelos::SetCounterSource(&CFakeClock::Read, this, 1000000000);
}

CFakeClock::~CFakeClock() { zelos::SetCounterSource(nullptr, nullptr, 0); }

void CFakeClock::Advance(double seconds) { m_ticks += static_cast<int64_t>(seconds * 1e9); }
void CFakeClock::Set(double seconds) { m_ticks = static_cast<int64_t>(seconds * 1e9); }
double CFakeClock::Now() const { return static_cast<double>(m_ticks) / 1e9; }
int64_t CFakeClock::Read(void* self) { return static_cast<CFakeClock*>(self)->m_ticks.load(); }

CScriptedRandom::CScriptedRandom(std::vector<int> values) : m_values(std::move(values)) {
  zel::SetRandSource(&CScriptedRandom::Next, this);
}

CScriptedRandom::~CScriptedRandom() { zel::SetRandSource(nullptr, nullptr); }

void CScriptedRandom::Script(std::vector<int> values) {
  m_values = std::move(values);
  m_next = 0;
}

int CScriptedRandom::Next(void* self) {
  CScriptedRandom& scripted = *static_cast<CScriptedRandom*>(self);
  ++scripted.m_taken;
  if (scripted.m_values.empty()) return 0;
  if (scripted.m_next < scripted.m_values.size()) return scripted.m_values[scripted.m_next++];
  return scripted.m_values.back();
}

std::wstring Wide(const std::string& utf8) {
  std::vector<wchar_t> out(utf8.size() + 1);
  zel::Utf8ToWide(utf8.c_str(), out.data(), static_cast<int>(out.size()));
  return out.data();
}

std::string Narrow(const std::wstring& wide) {
  std::vector<char> out(wide.size() * 3 + 1);
  zel::WideToUtf8(wide.c_str(), out.data(), static_cast<int>(out.size()));
  return out.data();
}

std::string DiskPath(const std::wstring& enginePath) {
  std::string disk;
  return zelos::ResolveExactName(enginePath.c_str(), disk) ? disk : Narrow(enginePath);
}

bool UseStarterPack() {
  zelfile::GlobalFileSystemDestroy();
  const std::wstring data = Wide(std::string(MORU_BINARY_DIR) + "/data");
  if (!zel::SetCurrentDirectoryW(data.c_str(), false)) return false;
  zelfile::CBaseFileSystem* fs = zelfile::CGlobalFileSystemGetInstance();
  fs->SetRootAppPath(data.c_str());
  fs->InsertResourcesPath(L"Data/Models", zelfile::RESOURCE_MODEL);
  fs->InsertResourcesPath(L"Data/Textures", zelfile::RESOURCE_TEXTURE);
  fs->InsertResourcesPath(L"Data/Animation", zelfile::RESOURCE_ANIMATION);
  return true;
}

}  // namespace moru_test
