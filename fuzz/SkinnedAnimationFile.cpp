// Feeds arbitrary bytes as a skinned animation file to the skinned animation store: bound under
// two names, its data read whole (every key's blocks summed, so a short read shows), handed
// out, and given back with free until the data is deleted. Faults it traps on: sanitizer
// reports, and a list whose keys do not hold the blocks their count says.
#include <string>

#include "core/FileSystemWinPC.h"
#include "scene/SkinnedAnimationManager.h"
#include "support/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  moru_fuzz::OpenLogs("skinnedanimation", false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static moru_fuzz::CInputFile input("skinnedanimation", ".anim");
  if (!input.Write(data, size)) return 0;
  zelgame::CSkinnedAnimationManager* store = zelgame::CGlobalSkinnedAnimationManagerGetInstance();
  store->LoadAnimation(input.WidePath(), L"a");
  store->LoadAnimation(input.WidePath(), L"b");
  if (zelgame::AnimationList* list = store->GetAnimation(L"a")) {
    volatile unsigned sum = 0;
    for (const zelgame::SAnimationListKey* key : list->Keys) {
      if (key->Blocks.size() != size_t(key->BlockCount) * zelgame::SAnimationListKey::kBlockSize) __builtin_trap();
      for (uint8_t byte : key->Blocks) sum = sum + byte;
      sum = sum + unsigned(key->Value);
    }
  }
  store->DeleteAnimation(L"a", true);
  store->DeleteAnimation(L"a", true);
  store->GetAnimation(L"b");
  store->DeleteAnimation(L"b", true);
  store->DeleteAnimationWithCountRefZero();
  zelgame::GlobalSkinnedAnimationManagerDestroy();
  return 0;
}
