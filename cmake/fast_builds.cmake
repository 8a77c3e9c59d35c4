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

# Linking is most of the wait after a small change: a dozen programs link
# against the libraries. LLD links them in a third of the time of the default
# linker; it is used when the compiler can use it, never required.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld ZANDRILO_LINKER_LLD)
if(ZANDRILO_LINKER_LLD)
  add_link_options(-fuse-ld=lld)
endif()

# A target's files are compiled a folder at a time, in units of at most
# ZANDRILO_UNITY_FILES files (a unity build): the headers the files of one
# folder share are then parsed once for the unit, not once a file, which
# more than halves the work. A change to one file rebuilds its unit only. The
# names a file keeps to itself (in an anonymous namespace) must therefore
# differ from those of the other files of its folder; the compiler says when
# they do not. -DZANDRILO_UNITY_FILES=1 compiles every file alone.
set(ZANDRILO_UNITY_FILES 10 CACHE STRING "Files of one folder compiled together (1: each file alone)")

# zandrilo_unity_group(TARGET GROUP FILE...): these files of the target make
# one unit of their own, whatever their folders; zandrilo_unity_by_folder,
# called after it, groups the target's other files.
function(zandrilo_unity_group target group)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
endfunction()

# zandrilo_unity_by_folder(TARGET...)
function(zandrilo_unity_by_folder)
  if(ZANDRILO_UNITY_FILES LESS_EQUAL 1)
    return()
  endif()
  foreach(target ${ARGV})
    get_target_property(sources ${target} SOURCES)
    list(SORT sources)
    set(count 0)
    set(last_folder "")
    foreach(source ${sources})
      # A file already given a unit (zandrilo_unity_group) keeps it.
      get_source_file_property(chosen ${source} TARGET_DIRECTORY ${target} UNITY_GROUP)
      if(chosen)
        continue()
      endif()
      get_filename_component(folder ${source} DIRECTORY)
      if(NOT folder STREQUAL last_folder OR count EQUAL ZANDRILO_UNITY_FILES)
        set(count 0)
        set(last_folder ${folder})
        file(RELATIVE_PATH group ${CMAKE_SOURCE_DIR} ${source})
        string(MAKE_C_IDENTIFIER "${group}" group)
      endif()
      math(EXPR count "${count} + 1")
      set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${group})
    endforeach()
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  endforeach()
endfunction()

# The optimised build with debug information (the one the tests, the package
# and `scripts/run.sh` use) keeps line tables only (-g1): every backtrace
# still names function, file and line, and the code is the same, but the
# compile is about a tenth shorter. Stepping through with locals and types is
# for the Debug build (the sanitizer build is one), or this build with
# -DZANDRILO_FULL_DEBUG_INFO=ON.
option(ZANDRILO_FULL_DEBUG_INFO "Full debug information in the RelWithDebInfo build" OFF)
if(ZANDRILO_FULL_DEBUG_INFO)
  # Variable tracking makes a third of the compile time of an optimised build
  # with full debug information; without it the code is the same and the
  # debugger still has every type, function and line, only fewer values of
  # locals.
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-fno-var-tracking-assignments>)
else()
  add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
endif()
