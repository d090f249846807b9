# One folder, one layer: every engine and game folder is an object library that sees only its
# own headers and those of the folders it names in USES. Each folder gets an include folder of
# its own under the build tree holding one link per visible folder, so
#   #include "render/Texture.h"
# from a folder that does not use render finds no such file and fails to compile.
#
#   moru_folder(<name> USES <folder>... SOURCES <file>... [LINKS <target>...])
#
# <name> is the folder's name under engine/ or game/, as includes spell it. A folder named in
# USES is looked up under engine/ first, then game/. The object library is moru_<name>; the
# deliverable that holds the folder (moruEngine or Lanternfall) links it.
function(moru_folder name)
  cmake_parse_arguments(F "" "" "USES;SOURCES;LINKS" ${ARGN})
  set(includes ${CMAKE_BINARY_DIR}/folders/${name})
  file(REMOVE_RECURSE ${includes})
  file(MAKE_DIRECTORY ${includes})
  foreach(seen ${name} ${F_USES})
    if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/engine/${seen})
      set(target_dir ${PROJECT_SOURCE_DIR}/engine/${seen})
    elseif(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/game/${seen})
      set(target_dir ${PROJECT_SOURCE_DIR}/game/${seen})
    else()
      message(FATAL_ERROR "moru_folder(${name}): no folder ${seen} under engine/ or game/")
    endif()
    file(CREATE_LINK ${target_dir} ${includes}/${seen} SYMBOLIC)
  endforeach()
  add_library(moru_${name} OBJECT ${F_SOURCES})
  target_include_directories(moru_${name} PRIVATE ${includes})
  target_link_libraries(moru_${name} PRIVATE ${F_LINKS})
endfunction()
