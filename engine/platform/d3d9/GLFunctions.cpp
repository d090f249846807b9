// Fetching the OpenGL entry points.
#include "platform/d3d9/GLFunctions.h"

#include <SDL.h>

namespace zeld3d9 {

bool SGLFunctions::Load(const char** missing) {
#define ZELD3D9_GL_LOAD(name, required)                                               \
  name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));          \
  if (!name && required) {                                                             \
    *missing = "gl" #name;                                                             \
    return false;                                                                      \
  }
  ZELD3D9_GL_FUNCTIONS(ZELD3D9_GL_LOAD)
#undef ZELD3D9_GL_LOAD
  return true;
}

}  // namespace zeld3d9
