/*
 * Looks a function up at run time; the library handle is never closed, keeping the address valid.
 */
#include "platform/os/SystemLibrary.h"

#include <dlfcn.h>

namespace zelos {

void* FindSystemFunction(const char* library, const char* function) {
  if (!library || !function) return nullptr;
  void* handle = dlopen(library, RTLD_NOW | RTLD_GLOBAL);
  return handle ? dlsym(handle, function) : nullptr;
}

}  // namespace zelos
