# cmake -DOUT=DIR -DSOURCES="DIR1;DIR2;..." -DFILES="FILE1;..." -P MirrorAssets.cmake
#
# Makes OUT hold exactly the files of the SOURCES folders (a later folder's
# file wins over an earlier one's of the same relative path) and the single
# FILES (into OUT/Fonts): changed files are copied, unchanged ones keep their
# time, and anything else in OUT (a file deleted or renamed in a source
# folder) is removed, so the asset folder never ships what the sources no
# longer have.
cmake_minimum_required(VERSION 3.25)

set(wanted)
foreach(source IN LISTS SOURCES)
  if(NOT IS_DIRECTORY "${source}")
    continue()
  endif()
  file(GLOB_RECURSE found RELATIVE "${source}" LIST_DIRECTORIES false "${source}/*")
  foreach(rel IN LISTS found)
    set(from_${rel} "${source}/${rel}")
    list(APPEND wanted "${rel}")
  endforeach()
endforeach()
foreach(single IN LISTS FILES)
  get_filename_component(name "${single}" NAME)
  set(rel "Fonts/${name}")
  set(from_${rel} "${single}")
  list(APPEND wanted "${rel}")
endforeach()
list(REMOVE_DUPLICATES wanted)

file(MAKE_DIRECTORY "${OUT}")
foreach(rel IN LISTS wanted)
  get_filename_component(dir "${OUT}/${rel}" DIRECTORY)
  file(MAKE_DIRECTORY "${dir}")
  file(COPY_FILE "${from_${rel}}" "${OUT}/${rel}" ONLY_IF_DIFFERENT)
endforeach()

file(GLOB_RECURSE present RELATIVE "${OUT}" LIST_DIRECTORIES false "${OUT}/*")
foreach(rel IN LISTS present)
  if(NOT rel IN_LIST wanted)
    file(REMOVE "${OUT}/${rel}")
    message(STATUS "assets: removed ${rel}, which no source folder has any more")
  endif()
endforeach()
# Folders left empty by a removal go too (deepest first).
file(GLOB_RECURSE dirs RELATIVE "${OUT}" LIST_DIRECTORIES true "${OUT}/*")
list(SORT dirs ORDER DESCENDING)
foreach(rel IN LISTS dirs)
  if(IS_DIRECTORY "${OUT}/${rel}")
    file(GLOB children "${OUT}/${rel}/*")
    if(NOT children)
      file(REMOVE_RECURSE "${OUT}/${rel}")
    endif()
  endif()
endforeach()
