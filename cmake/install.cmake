# Installing Quorvant as Debian users install programs: the programs on the PATH, their files in
# share/quorvant, a menu entry, AppStream metadata, icons in the hicolor theme, manual pages made
# from --help so they cannot drift from it, bash completion, and a .deb made by CPack.
include(GNUInstallDirs)

install(TARGETS quorvant quorvant-tool RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${QUORVANT_ASSETS} DESTINATION ${CMAKE_INSTALL_DATADIR}/quorvant)
install(FILES assets/quorvant.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES assets/io.github.quorvant.quorvant.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
foreach(size 16 32 48 64 128 256)
    install(FILES assets/icons/quorvant-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME quorvant.png)
endforeach()
install(FILES assets/icons/quorvant.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES tools/quorvant-tool.bash
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME quorvant-tool)

# The manual pages, made by help2man from each program's --help and --version, compressed as
# Debian keeps them; and the package's copyright and changelog.
find_program(HELP2MAN help2man)
find_program(GZIP gzip REQUIRED)
set(manuals "")
if(HELP2MAN)
    foreach(program quorvant quorvant-tool)
        if(program STREQUAL "quorvant")
            set(name "assemble, rip and view tilesets of 96 x 72 tiles")
        else()
            set(name "the jobs of Quorvant without a window")
        endif()
        set(page ${CMAKE_BINARY_DIR}/man/${program}.1)
        add_custom_command(
            OUTPUT ${page}.gz
            COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
            COMMAND ${HELP2MAN} --no-info --no-discard-stderr --section=1 "--name=${name}"
                    --include=${CMAKE_SOURCE_DIR}/assets/man/${program}.h2m
                    --output=${page} $<TARGET_FILE:${program}>
            COMMAND ${GZIP} -9nf ${page}
            DEPENDS ${program} ${CMAKE_SOURCE_DIR}/assets/man/${program}.h2m
            COMMENT "Manual page ${program}(1) from its --help")
        list(APPEND manuals ${page}.gz)
    endforeach()
    add_custom_target(manuals ALL DEPENDS ${manuals})
    install(FILES ${manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()
set(changelog ${CMAKE_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog}
                   COMMAND ${GZIP} -9nc ${CMAKE_SOURCE_DIR}/assets/changelog > ${changelog}
                   DEPENDS ${CMAKE_SOURCE_DIR}/assets/changelog)
add_custom_target(changelog ALL DEPENDS ${changelog})
install(FILES assets/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorvant)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorvant)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quorvant crew")
set(CPACK_PACKAGE_CONTACT "The Quorvant crew <crew@quorvant.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "assemble, rip and view tilesets of 96 x 72 tiles")
# The long description, after the summary; CPack indents it and marks the empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Quorvant is for people who draw maps for a tile-based game whose tiles are
96 x 72 bitmaps and whose tilesets are single bitmaps holding many tiles in a
grid. On three tabs of one window it assembles single tiles into one 8-bit
tileset on the first tile's palette (with undo, and the saved colours shown
before saving), rips a tileset into numbered tile files, and views a tileset
scaled to fit. It works on uncompressed BMP files of 8 or 24 bits per pixel,
and reads PNG tiles and tilesets too.

The quorvant-tool command does the same jobs from the command line.")
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://quorvant.org")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
include(CPack)
