# cmake -DSOURCE=<folder> -DDESTINATION=<folder> [-DDEPFILE=<file> -DSTAMP=<file> [-DFIRST=1]]
#       -P CopyDataPack.cmake
# Copies a data tree into the pack folder, leaving out the build's own files (CMakeLists.txt,
# *.cmake) and the build steps' stamp files (names beginning with '.'). With DEPFILE, every file
# of the tree (the stamps too, which the data steps touch when they make files) is added to that
# dependency file as a dependency of STAMP, so that the copy runs again only when one changes
# (FIRST starts the file). Each entry is appended as a continuation of the one rule, and no run
# ends the line: the copies of later trees add their files to the same rule.
file(GLOB_RECURSE files RELATIVE ${SOURCE} ${SOURCE}/*)
if(DEFINED DEPFILE AND FIRST)
  string(REPLACE " " "\\ " stamp "${STAMP}")
  file(WRITE ${DEPFILE} "${stamp}:")
endif()
foreach(file ${files})
  if(DEFINED DEPFILE)
    string(REPLACE " " "\\ " dependency "${SOURCE}/${file}")
    file(APPEND ${DEPFILE} " \\\n  ${dependency}")
  endif()
  get_filename_component(name ${file} NAME)
  if(name STREQUAL "CMakeLists.txt" OR name MATCHES "\\.cmake$" OR name MATCHES "^\\." OR name STREQUAL "fonts.stamp")
    continue()
  endif()
  get_filename_component(folder ${DESTINATION}/${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  file(COPY_FILE ${SOURCE}/${file} ${DESTINATION}/${file} ONLY_IF_DIFFERENT)
endforeach()
