# The Debian package of the game: `cpack -G DEB` in a configured build tree
# (./run package does it in the package preset: the binary in /usr/games as
# Debian lays out a game, and links to Debian's fonts instead of copies). It holds what `cmake --install`
# puts in place, under /usr: the program, its data, the launcher entry, icons and
# metainfo, and the documents Debian asks of every package.
set(VULMEK_DOC_DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/vulmek)
set(VULMEK_PACKAGING_DIR ${CMAKE_BINARY_DIR}/packaging)

# The Debian changelog, compressed as Debian wants it (gzip -9n: no name or time
# inside, so the same changelog makes the same bytes).
set(VULMEK_CHANGELOG ${VULMEK_PACKAGING_DIR}/changelog.gz)
string(TIMESTAMP _vulmek_changelog_date "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file(${CMAKE_CURRENT_LIST_DIR}/changelog.in ${VULMEK_PACKAGING_DIR}/changelog @ONLY)
find_program(VULMEK_GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${VULMEK_CHANGELOG}
  COMMAND ${VULMEK_GZIP} -9nc ${VULMEK_PACKAGING_DIR}/changelog > ${VULMEK_CHANGELOG}
  DEPENDS ${VULMEK_PACKAGING_DIR}/changelog VERBATIM)
# The manual page, compressed the same way.
set(VULMEK_MANPAGE ${VULMEK_PACKAGING_DIR}/vulmek.6.gz)
add_custom_command(OUTPUT ${VULMEK_MANPAGE}
  COMMAND ${VULMEK_GZIP} -9nc ${CMAKE_CURRENT_LIST_DIR}/vulmek.6 > ${VULMEK_MANPAGE}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/vulmek.6 VERBATIM)
add_custom_target(vulmek_package_files ALL DEPENDS ${VULMEK_CHANGELOG} ${VULMEK_MANPAGE} vulmek_fonts)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/copyright ${VULMEK_CHANGELOG} DESTINATION ${VULMEK_DOC_DESTINATION})
install(FILES ${VULMEK_MANPAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
# bash-completion loads a command's completion from a file of the command's name.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/vulmek.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME vulmek)

set(CPACK_PACKAGE_NAME vulmek)
set(CPACK_PACKAGE_VENDOR "Vulmek developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "number puzzle: slide numbered tiles onto circles")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES TRUE)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vulmek developers <developers@vulmek.org>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack indents the text and marks its empty line for the control file.
set(CPACK_PACKAGE_DESCRIPTION "Vulmek is a single-player number puzzle. Swipe numbered tiles one cell at a
time on a 6 x 6 or 7 x 9 board; each move changes the tile's number, and a
tile whose number and colour match a circle erases it. A level is won when
every circle is gone.

Four sets of one hundred levels, undo, hints, four languages, a colour-blind
mode and saved progress, shown through the glow of a retro television.")
# The libraries the program links are found by dpkg-shlibdeps; GL and EGL are
# opened at run time, so they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libegl1, libgles2")
if(VULMEK_SYSTEM_FONTS)
  string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-dejavu-core, fonts-league-spartan")
endif()
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
set(CPACK_GENERATOR DEB)
include(CPack)
