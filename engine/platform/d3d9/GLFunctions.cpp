// Fetching the OpenGL entry points, and, when the build checks OpenGL errors (MORU_CHECK_GL),
// wrapping each one so that glGetError is asked after every call and a failing call is logged
// by name. The wrapped glGetError still answers the first error a checked call raised, so code
// of the back end that asks for errors itself sees what it would have seen unchecked.
#include "platform/d3d9/GLFunctions.h"

#include <SDL.h>

#include <type_traits>

#include "platform/os/LogHook.h"

namespace zeld3d9 {

#ifdef MORU_CHECK_GL
namespace {

const wchar_t* const kSource = L"..\\Platform\\D3D9\\GLFunctions";

// The real entry points, and the error a check took from the context before the back end asked.
#define ZELD3D9_GL_REAL(name, required)             \
  decltype(&::gl##name) g_real##name = nullptr;     \
  constexpr char kName##name[] = "gl" #name;
ZELD3D9_GL_FUNCTIONS(ZELD3D9_GL_REAL)
#undef ZELD3D9_GL_REAL
GLenum g_heldError = GL_NO_ERROR;

void CheckAfter(const char* name) {
  // A context keeps one flag for each kind of error; a handful of reads clears them all.
  for (int i = 0; i < 8; ++i) {
    const GLenum error = g_realGetError();
    if (error == GL_NO_ERROR) return;
    ZELOS_LOG_ERROR(kSource, L"OpenGL error 0x%04X after %hs", unsigned(error), name);
    if (g_heldError == GL_NO_ERROR) g_heldError = error;
  }
}

GLenum CheckedGetError() {
  const GLenum held = g_heldError;
  g_heldError = GL_NO_ERROR;
  return held != GL_NO_ERROR ? held : g_realGetError();
}

template <typename F>
struct SChecked;
template <typename R, typename... A>
struct SChecked<R (*)(A...)> {
  template <R (**Real)(A...), const char* Name>
  static R Call(A... args) {
    if constexpr (std::is_void<R>::value) {
      (*Real)(args...);
      CheckAfter(Name);
    } else {
      const R result = (*Real)(args...);
      CheckAfter(Name);
      return result;
    }
  }
};

}  // namespace
#define ZELD3D9_GL_WRAP(name)  \
  g_real##name = name;         \
  if (name) name = &SChecked<decltype(name)>::Call<&g_real##name, kName##name>;
#else
#define ZELD3D9_GL_WRAP(name)
#endif

bool SGLFunctions::Load(const char** missing) {
#define ZELD3D9_GL_LOAD(name, required)                                               \
  name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));          \
  if (!name && required) {                                                             \
    *missing = "gl" #name;                                                             \
    return false;                                                                      \
  }                                                                                    \
  ZELD3D9_GL_WRAP(name)
  ZELD3D9_GL_FUNCTIONS(ZELD3D9_GL_LOAD)
#undef ZELD3D9_GL_LOAD
#ifdef MORU_CHECK_GL
  GetError = &CheckedGetError;
#endif
  return true;
}

}  // namespace zeld3d9
