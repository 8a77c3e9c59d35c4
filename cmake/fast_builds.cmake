# What keeps a build short: ccache when it is there, precompiled headers and
# the settings the targets share for them. Nothing here changes what is built.
# Included from the top CMakeLists.txt before the targets are made.
# -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON builds without precompiled headers.

# ccache is only a local speed-up: used when installed, never required, and a
# launcher given by the user (CMAKE_CXX_COMPILER_LAUNCHER) is kept.
option(ZANDRILO_CCACHE "Compile through ccache when it is installed" ON)
if(ZANDRILO_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  find_program(ZANDRILO_CCACHE_PROGRAM ccache)
  if(ZANDRILO_CCACHE_PROGRAM)
    set(CMAKE_CXX_COMPILER_LAUNCHER ${ZANDRILO_CCACHE_PROGRAM})
  endif()
endif()
# ccache caches a compile that uses a precompiled header only when it may
# overlook the macros and time stamps in that header.
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
    CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
    ${CMAKE_CXX_COMPILER_LAUNCHER})
endif()

# The standard headers most of our files include, parsed once per build in a
# precompiled header (REUSE_FROM shares it between targets built with the
# same flags). Only third-party and standard headers go in: a change to one
# of ours must rebuild only the files that include it.
set(ZANDRILO_COMMON_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <filesystem> <functional>
  <map> <memory> <optional> <string> <string_view> <system_error> <utility> <vector>)
