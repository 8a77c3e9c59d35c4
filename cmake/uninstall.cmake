# `cmake --build BUILD --target uninstall`: removes exactly the files that the
# last `cmake --install` from BUILD wrote, as its install_manifest.txt lists
# them, then the folders of the program's own that this leaves empty. Nothing
# else is touched: the user's levels and settings were never installed.
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (it is written by cmake --install).")
endif()
file(STRINGS "${MANIFEST}" installed)
set(folders "")
foreach(file IN LISTS installed)
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing ${file}")
    file(REMOVE "${file}")
  endif()
  cmake_path(GET file PARENT_PATH folder)
  list(APPEND folders "${folder}")
endforeach()
# Deepest first, and only the program's data and documentation folders and
# what lies in them, so that shared folders such as share/man/man6 stay even
# when empty.
list(REMOVE_DUPLICATES folders)
list(SORT folders ORDER DESCENDING)
foreach(folder IN LISTS folders)
  while(folder MATCHES "/games/zandrilo(/|$)|/doc/zandrilo(/|$)")
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(left OR NOT IS_DIRECTORY "${folder}")
      break()
    endif()
    message(STATUS "Removing ${folder}/")
    file(REMOVE_RECURSE "${folder}")
    cmake_path(GET folder PARENT_PATH folder)
  endwhile()
endforeach()
