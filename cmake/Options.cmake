# Build options shared by every target.
option(MORU_BUILD_TESTS "Build the GoogleTest programs" ON)
option(MORU_BUILD_BENCH "Build the benchmarks" OFF)
option(MORU_BUILD_FUZZ "Build the libFuzzer targets (clang only)" OFF)
option(MORU_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
# On in the test configuration: every OpenGL call of the back end is followed by glGetError,
# and a call that raised an error is logged by name.
if(MORU_SANITIZE)
  option(MORU_CHECK_GL "Check glGetError after every OpenGL call of the back end" ON)
else()
  option(MORU_CHECK_GL "Check glGetError after every OpenGL call of the back end" OFF)
endif()

add_compile_options(-Wall -Wextra)

# GCC's undefined-behaviour group leaves out float-to-int conversions out of range: asked for
# by name, in both configurations.
if(MORU_SANITIZE)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

if(MORU_BUILD_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "MORU_BUILD_FUZZ needs clang")
  endif()
  # Everything is built with coverage for the fuzzer; the fuzz targets add -fsanitize=fuzzer.
  # Undefined behaviour stops the run at its first report, like an address fault does.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()

# A compiler cache, where one is installed, makes rebuilds in several work trees cheap.
find_program(MORU_CCACHE ccache)
if(MORU_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${MORU_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${MORU_CCACHE})
endif()
