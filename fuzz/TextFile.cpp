// Loads arbitrary bytes as a text file into the text manager (after a root is registered, so the
// overlay path runs too), then looks up every stored key of every group, alone and by group,
// and releases the store. Faults it traps on: sanitizer reports, and a lookup that gives null.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/DebugLog.h"
#include "gui/TextManager.h"

namespace {
std::string g_path;
std::wstring g_widePath;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const std::string logs = "/tmp/fuzz_textfile_logs_" + std::to_string(getpid());
  std::system(("mkdir -p '" + logs + "'").c_str());
  const std::wstring wideLogs(logs.begin(), logs.end());
  zelcore::InitDebugSystem("", wideLogs.c_str(), L"log.html");
  g_path = "/tmp/fuzz_textfile_" + std::to_string(getpid()) + ".xml";
  g_widePath.assign(g_path.begin(), g_path.end());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FILE* out = std::fopen(g_path.c_str(), "wb");
  if (!out) return 0;
  if (size) std::fwrite(data, 1, size, out);
  std::fclose(out);
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  texts->AddGroupRoot(L"root");
  texts->Load(g_widePath.c_str());
  for (const zelgame::CTextManager::SKeyText& group : texts->GetGroups()) {
    for (const auto& phrase : group.phrases) {
      if (!texts->GetText(group.name, phrase.first)) __builtin_trap();
      if (!texts->GetText(phrase.first)) __builtin_trap();
      if (!texts->GetText(phrase.second.linkGroup, phrase.second.linkName)) __builtin_trap();
    }
  }
  texts->Release();
  return 0;
}
