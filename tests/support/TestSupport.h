// Helpers shared by the test programs: a scratch folder per test, file reading and writing,
// a fake clock for the engine's counter and scripted values for its random generator.
#pragma once

// Defined in builds with AddressSanitizer, whose leak check the test programs run.
#if defined(__SANITIZE_ADDRESS__)
#define MORU_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORU_LEAK_CHECK 1
#endif
#endif

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace moru_test {

// A fresh empty folder under the build tree (unique to the process), removed when the object
// goes away.
class CScratchDir {
 public:
  explicit CScratchDir(const std::string& name);
  ~CScratchDir();
  const std::string& Path() const { return m_path; }
  // Path of a file inside the folder (no trailing slash handling needed).
  std::string operator/(const std::string& relative) const { return m_path + "/" + relative; }

 private:
  std::string m_path;
};

std::string ReadFile(const std::string& path);
bool WriteFile(const std::string& path, const std::string& bytes);
bool MakeDirs(const std::string& path);
bool FileExists(const std::string& path);
// Runs a shell command line made by the test itself (fixture tools); returns its exit status.
int RunTool(const std::string& commandLine);

// Child processes: runs the current test again in a child of the test program with the given
// environment changes ("NAME=value" sets, "-NAME" removes); its exit status. For what a process
// can set only once, such as OpenAL Soft's back end, read from ALSOFT_CONF at its first call.
int RunThisTestInChild(const std::vector<std::string>& environment);
// True inside such a child.
bool InChild();

// The running test's name with each '/' of a parameterised test as '_', fit for a file or
// folder name ("none" outside a test).
std::string CurrentTestName();

// Where pictures and other inspectable output go (build/test-out).
std::string TestOutDir();
std::string SourceDir();

// True under CI (CI=true): a test that cannot get what it needs fails instead of skipping.
bool UnderCI();

// A manual clock installed as the engine counter source for the object's lifetime.
class CFakeClock {
 public:
  CFakeClock();
  ~CFakeClock();
  void Advance(double seconds);
  void Set(double seconds);
  double Now() const;

 private:
  static int64_t Read(void* self);
  // Read by engine threads (the video worker's pass timer) while the test moves it.
  std::atomic<int64_t> m_ticks;
};

// Scripted values for the engine's random generator for the object's lifetime: Rand() answers
// them in order, then the last one again (0 when none were given). Taken() counts the draws.
class CScriptedRandom {
 public:
  explicit CScriptedRandom(std::vector<int> values = {});
  ~CScriptedRandom();
  void Script(std::vector<int> values);
  int Taken() const { return m_taken; }

 private:
  static int Next(void* self);
  std::vector<int> m_values;
  size_t m_next = 0;
  int m_taken = 0;
};

std::wstring Wide(const std::string& utf8);

// Opens the starter data pack as built (build/data) the way the game finds it: a new file system
// rooted there with the pack's model and texture folders, and the pack as the current folder.
// False when the folder cannot be entered.
bool UseStarterPack();
std::string Narrow(const std::wstring& wide);
// An engine path (its folders in the engine's lower-case normal form) as the disk spells it:
// the folders found without regard to case, the last component kept as given, the way the
// engine opens a save. For plain file calls of a test on what the engine names.
std::string DiskPath(const std::wstring& enginePath);

}  // namespace moru_test
