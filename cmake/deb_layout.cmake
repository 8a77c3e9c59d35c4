# Run by CPack (CPACK_PRE_BUILD_SCRIPTS) on the installed files before it
# packs them into the .deb: what Debian asks of a package of section games
# beyond the install layout. Done to the files the build installed, not by a
# second build with other settings, so that the package holds the very
# binaries the tests ran.
#  - The programs of a game live in /usr/games. games/ is a sibling of bin/,
#    so the programs still find their data at ../share/games/zandrilo.
#  - Manual pages and the changelog are compressed with gzip -9n: the most
#    compression, and no file name or time in the header, so that the same
#    sources give the same package.
#  - The binaries lose the .comment and .note sections, as dh_strip does.
set(usr "${CPACK_TEMPORARY_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${usr}/${CPACK_ZANDRILO_BINDIR}")
  message(FATAL_ERROR "deb_layout: no ${CPACK_ZANDRILO_BINDIR}/ in ${usr}")
endif()

file(GLOB programs "${usr}/${CPACK_ZANDRILO_BINDIR}/*")
file(MAKE_DIRECTORY "${usr}/games")
foreach(program IN LISTS programs)
  execute_process(COMMAND ${CPACK_ZANDRILO_STRIP} --remove-section=.comment --remove-section=.note "${program}"
    COMMAND_ERROR_IS_FATAL ANY)
  cmake_path(GET program FILENAME name)
  file(RENAME "${program}" "${usr}/games/${name}")
endforeach()
file(REMOVE_RECURSE "${usr}/${CPACK_ZANDRILO_BINDIR}")

file(COPY_FILE "${CPACK_ZANDRILO_CHANGELOG}" "${usr}/${CPACK_ZANDRILO_DOCDIR}/changelog")
file(GLOB_RECURSE pages "${usr}/${CPACK_ZANDRILO_MANDIR}/*")
foreach(file IN LISTS pages ITEMS "${usr}/${CPACK_ZANDRILO_DOCDIR}/changelog")
  execute_process(COMMAND gzip -9n "${file}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()
