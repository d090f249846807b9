# cmake -DSOURCE=<folder> -DDESTINATION=<folder> -P CopyDataPack.cmake
# Copies a data tree into the pack folder, leaving out the build's own files (CMakeLists.txt,
# *.cmake) and the build steps' stamp files (names beginning with '.').
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(file ${files})
  get_filename_component(name ${file} NAME)
  if(name STREQUAL "CMakeLists.txt" OR name MATCHES "\\.cmake$" OR name MATCHES "^\\." OR name STREQUAL "fonts.stamp")
    continue()
  endif()
  get_filename_component(folder ${DESTINATION}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${SOURCE}/${file} ${DESTINATION}/${file} ONLY_IF_DIFFERENT)
endforeach()
