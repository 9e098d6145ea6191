# SPDX-License-Identifier: GPL-3.0-or-later
# Desktop integration and the Debian package: `cmake --install` and `make package`.
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quillon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quillon-board.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
install(FILES ${CMAKE_CURRENT_LIST_DIR}/quillon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
# Rendered from quillon.svg (rsvg-convert -w N -h N), for desktops that draw no SVG icons.
foreach(size 16 24 32 48 64 128 256)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/icons/quillon-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME quillon.png)
endforeach()

# The package's documents: the licence in Debian's machine-readable form and the change log.
# The project has no mail host of its own: a reserved .invalid name says so plainly.
set(quillon_maintainer "Quillon maintainers <maintainers@quillon.invalid>")
set(quillon_changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(
    OUTPUT ${quillon_changelog_gz}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/debian/changelog.sh ${CMAKE_SOURCE_DIR}/CHANGELOG.md
            ${PROJECT_VERSION} ${quillon_maintainer} ${quillon_changelog_gz}
    DEPENDS ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_CURRENT_LIST_DIR}/debian/changelog.sh
    COMMENT "Writing the package's changelog.gz"
    VERBATIM)
add_custom_target(package_changelog ALL DEPENDS ${quillon_changelog_gz})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${quillon_changelog_gz}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillon)

# A manual page for each installed program, compressed as Debian wants them.
set(quillon_man_pages)
foreach(program quillon quillon-inspect quillon-snapshot qnmake quillon-jet-reader)
    set(page ${CMAKE_BINARY_DIR}/packaging/man/${program}.1.gz)
    add_custom_command(
        OUTPUT ${page}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging/man
        COMMAND sh -c "gzip -9n < \"$0\" > \"$1\"" ${CMAKE_CURRENT_LIST_DIR}/man/${program}.1 ${page}
        DEPENDS ${CMAKE_CURRENT_LIST_DIR}/man/${program}.1
        VERBATIM)
    list(APPEND quillon_man_pages ${page})
endforeach()
add_custom_target(package_man_pages ALL DEPENDS ${quillon_man_pages})
install(FILES ${quillon_man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillon)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${quillon_maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Viewer for printed-circuit boards and the nails of their test fixtures")
# The long description under the summary line, kept within Debian's line length.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quillon opens a board file (.qn, a Jet 4.0 database with the tables
layout, pin and Nail) and draws one side of the board: the outline, a box
round every part's pins, a circle per pin and a diamond per nail of the test
fixture. It finds parts, pins, nails and nets, marks them and brings them
into view, and lists the pins and nails of a net. It only reads board files.
.
The package holds the viewer, quillon-inspect (a board's summary or model on
the command line), qnmake (writes board files from JSON) and the viewer's
reader helper.")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The libraries the programs link come from dpkg-shlibdeps; the MIME database, the
# desktop-entry cache and the icon cache are refreshed by those packages' own triggers.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The build keeps its debugging information; the package does not need it.
set(CPACK_STRIP_FILES ON)
# The find prompts show a full-width colon (U+FF1A) that no font of a plain desktop has;
# without this one it is drawn as a box.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "shared-mime-info, desktop-file-utils, hicolor-icon-theme, fonts-droid-fallback")
include(CPack)
