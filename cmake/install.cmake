# The program's version in its code, the install rules and the Debian package.
# Included from the top CMakeLists.txt once the targets exist.

include(GNUInstallDirs)

# --version prints the version of project(); generated, so that a new version
# rebuilds one small file. It includes no standard header, so loading the
# precompiled ones would be most of its compile.
configure_file(${CMAKE_CURRENT_LIST_DIR}/version.cpp.in ${CMAKE_BINARY_DIR}/generated/version.cpp @ONLY)
target_sources(zandrilo_game PRIVATE ${CMAKE_BINARY_DIR}/generated/version.cpp)
set_source_files_properties(${CMAKE_BINARY_DIR}/generated/version.cpp TARGET_DIRECTORY zandrilo_game
  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)

# An installed program finds its data from the folder of its executable, at a
# fixed relative place (INSTALLED_DATA_FROM_BIN in storage/folders/program_folders.hpp).
# Not share/zandrilo: with the prefix ~/.local that is the very folder where
# the installed program keeps the user's own levels and settings, and every
# install would write into it.
set(ZANDRILO_DATA_DIR ${CMAKE_INSTALL_DATADIR}/games/zandrilo)
file(RELATIVE_PATH data_from_bin /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ZANDRILO_DATA_DIR})
if(NOT data_from_bin STREQUAL "../share/games/zandrilo")
  message(FATAL_ERROR "The installed program looks for its data at ../share/games/zandrilo beside its bin/ folder; "
    "CMAKE_INSTALL_BINDIR (${CMAKE_INSTALL_BINDIR}) and CMAKE_INSTALL_DATADIR (${CMAKE_INSTALL_DATADIR}) "
    "would put it at ${data_from_bin}.")
endif()

# Every folder an install writes into, so that the check below sees them all.
set(ZANDRILO_INSTALL_FOLDERS ${CMAKE_INSTALL_BINDIR} ${ZANDRILO_DATA_DIR} ${CMAKE_INSTALL_DATADIR}/applications
  ${CMAKE_INSTALL_DATADIR}/icons ${CMAKE_INSTALL_DATADIR}/metainfo ${CMAKE_INSTALL_MANDIR} ${CMAKE_INSTALL_DOCDIR}
  ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
# Before any file is written, an install whose files would land in the user's
# own folder is refused (install_check.cmake).
install(CODE "set(ZANDRILO_INSTALL_FOLDERS \"${ZANDRILO_INSTALL_FOLDERS}\")")
install(SCRIPT ${CMAKE_CURRENT_LIST_DIR}/install_check.cmake)

install(TARGETS zandrilo zandrilo-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The assets as they are, and the sample levels in a folder of their own that
# no user data shares: the first start copies them into the user's levels/.
# Of the checkout's levels/ only the samples, since it also collects the
# levels a developer makes.
# A folder's licence notice goes into the copyright file below, where a
# packaged program's licences belong, not among the data.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/assets/ DESTINATION ${ZANDRILO_DATA_DIR}/assets PATTERN "LICENSE*" EXCLUDE)
set(ZANDRILO_SAMPLE_LEVELS first_steps grand_tour gravity_garden neon_hangar wave_tunnel)
list(TRANSFORM ZANDRILO_SAMPLE_LEVELS REPLACE "(.+)" "${CMAKE_SOURCE_DIR}/levels/\\1.json")
install(FILES ${ZANDRILO_SAMPLE_LEVELS} DESTINATION ${ZANDRILO_DATA_DIR}/samples)

# What makes it a desktop program: menu entry, icons, software-centre entry,
# manual pages. The pages and the metainfo carry the version.
set(DIST ${CMAKE_SOURCE_DIR}/dist)
install(FILES ${DIST}/zandrilo.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${DIST}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
configure_file(${DIST}/org.zandrilo.Zandrilo.metainfo.xml.in ${CMAKE_BINARY_DIR}/generated/org.zandrilo.Zandrilo.metainfo.xml @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/org.zandrilo.Zandrilo.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${DIST}/man/zandrilo.6.in ${CMAKE_BINARY_DIR}/generated/zandrilo.6 @ONLY)
configure_file(${DIST}/man/zandrilo-tool.1.in ${CMAKE_BINARY_DIR}/generated/zandrilo-tool.1 @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/zandrilo.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${CMAKE_BINARY_DIR}/generated/zandrilo-tool.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The README with the pages it links to, laid out as in the sources so that
# every link of the installed copy leads somewhere.
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${CMAKE_SOURCE_DIR}/CONTRIBUTING.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/docs DESTINATION ${CMAKE_INSTALL_DOCDIR} FILES_MATCHING PATTERN "*.md")
# bash-completion loads the file named after the command being completed,
# from the system's folder or from share/ beside the command's bin/ (a home
# install's too): one script, which sets up both programs, under both names.
foreach(command zandrilo zandrilo-tool)
  install(FILES ${DIST}/completion/zandrilo.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
    RENAME ${command})
endforeach()

# The licences of the code and of every asset folder, in Debian's
# machine-readable form. The licence texts are read from the files that state
# them (LICENSE, assets/font/LICENSE.txt), so that the two cannot drift apart.
function(zandrilo_licence_text file out)
  file(READ ${file} text)
  string(FIND "${text}" "Permission is hereby granted" at)
  if(at LESS 0)
    message(FATAL_ERROR "${file} holds no licence text starting \"Permission is hereby granted\".")
  endif()
  string(SUBSTRING "${text}" ${at} -1 text)
  string(STRIP "${text}" text)
  # Every line indented by one space, an empty one written " .".
  string(REPLACE "\n" "\n " text " ${text}")
  string(REGEX REPLACE "\n \n" "\n .\n" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
zandrilo_licence_text(${CMAKE_SOURCE_DIR}/LICENSE EXPAT_TEXT)
zandrilo_licence_text(${CMAKE_SOURCE_DIR}/assets/font/LICENSE.txt BITSTREAM_VERA_TEXT)
configure_file(${DIST}/debian/copyright.in ${CMAKE_BINARY_DIR}/generated/copyright @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/generated/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# cmake --install keeps no uninstall of its own.
add_custom_target(uninstall
  COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt -P ${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake
  COMMENT "Removing the files the last install wrote"
  VERBATIM)

# The install test runs the installed program as well as the tool.
if(TARGET test_tool)
  add_dependencies(test_tool zandrilo)
endif()

# `cpack -G DEB` in the build folder: zandrilo_VERSION_ARCH.deb, its
# dependencies read from the binaries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME zandrilo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Zandrilo developers")
set(CPACK_PACKAGE_CONTACT "Zandrilo developers <maintainers@zandrilo.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "editor and play-tester for side-scrolling obstacle courses")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Zandrilo builds and play-tests side-scrolling obstacle courses in one window.\n"
  "Levels are drawn on a grid from a palette of twenty objects (blocks, spikes,\n"
  "jump pads, jump orbs and mode portals) and played at once in four player\n"
  "modes. Levels are plain JSON files kept in the user's own data folder.\n"
  "The package also holds zandrilo-tool, which checks, formats and replays\n"
  "level files from the command line.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-dejavu-core)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# What Debian asks beyond the install layout (deb_layout.cmake) is done to
# the installed files before they are packed.
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/deb_layout.cmake)
set(CPACK_ZANDRILO_CHANGELOG ${DIST}/debian/changelog)
set(CPACK_ZANDRILO_BINDIR ${CMAKE_INSTALL_BINDIR})
set(CPACK_ZANDRILO_MANDIR ${CMAKE_INSTALL_MANDIR})
set(CPACK_ZANDRILO_DOCDIR ${CMAKE_INSTALL_DOCDIR})
set(CPACK_ZANDRILO_STRIP ${CMAKE_STRIP})
# The changelog's newest entry is the release the package says it is.
file(STRINGS ${CPACK_ZANDRILO_CHANGELOG} newest LIMIT_COUNT 1)
string(FIND "${newest}" "zandrilo (${PROJECT_VERSION}) " at)
if(NOT at EQUAL 0)
  message(FATAL_ERROR "dist/debian/changelog begins \"${newest}\": give version ${PROJECT_VERSION} an entry first.")
endif()
include(CPack)
