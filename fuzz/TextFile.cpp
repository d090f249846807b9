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
#include "support/FuzzInput.h"

namespace {
moru_fuzz::CInputFile g_input("textfile", ".xml");
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  moru_fuzz::OpenLogs("textfile", false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (!g_input.Write(data, size)) return 0;
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  texts->AddGroupRoot(L"root");
  texts->Load(g_input.WidePath());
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
