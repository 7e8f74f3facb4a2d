# Installing Quorvant on Windows: one folder holding both programs with the splash pictures and
# the notes beside them, where the program looks for its files first, and the parts of Qt the
# window needs: its three libraries, the windows platform, the Vista style and the readers of
# the splash pictures. The installer and the zip are made from that folder.
#   cmake --install build-windows --prefix DIR
install(TARGETS quorvant quorvant-tool RUNTIME DESTINATION .)
install(FILES ${QUORVANT_ASSETS} DESTINATION .)

# The licences: Quorvant's own (GPL 3 or later), and beside the libraries it ships or links what
# theirs ask for: Qt's (LGPL 3, which is the GPL 3 with more permissions) with a notice of the
# Debian source it was built from, and zlib's and libspng's, linked into the programs.
install(FILES COPYING DESTINATION . RENAME COPYING.txt)
execute_process(COMMAND dpkg-query -W "-f=\${source:Version}" qt6-base-dev
                OUTPUT_VARIABLE QUORVANT_QT_DEBIAN_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
if(NOT QUORVANT_QT_DEBIAN_VERSION)
    set(QUORVANT_QT_DEBIAN_VERSION "of the Debian release the build ran on")
endif()
configure_file(packaging/windows/qt-notice.txt.in licenses/Qt-NOTICE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/licenses/Qt-NOTICE.txt DESTINATION licenses)
install(FILES /usr/share/common-licenses/LGPL-3 DESTINATION licenses RENAME Qt-LGPL-3.txt)
install(FILES /usr/share/common-licenses/GPL-3 DESTINATION licenses RENAME Qt-GPL-3.txt)
get_filename_component(png_prefix "${PNG_WINDOWS_z}/../.." ABSOLUTE)
install(FILES "${png_prefix}/share/licenses/zlib/LICENSE" DESTINATION licenses
        RENAME zlib-LICENSE.txt)
install(FILES "${png_prefix}/share/licenses/libspng/LICENSE" DESTINATION licenses
        RENAME libspng-LICENSE.txt)

# The Qt for Windows the build found: its prefix is three folders above its CMake package.
get_filename_component(QUORVANT_QT_PREFIX "${Qt6_DIR}/../../.." ABSOLUTE)
set(QUORVANT_QT_RUNTIME
    bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll
    plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll
    plugins/imageformats/qgif.dll plugins/imageformats/qjpeg.dll)
foreach(part ${QUORVANT_QT_RUNTIME})
    get_filename_component(folder "${part}" DIRECTORY)
    string(REGEX REPLACE "^(bin|plugins/?)" "" folder "${folder}")
    install(FILES "${QUORVANT_QT_PREFIX}/${part}" DESTINATION "./${folder}")
endforeach()

# The same beside the programs in the build folder, so they run from there, and beside the tests
# with what these need too (Qt's test library and the offscreen platform).
function(quorvant_copy_qt_runtime destination)
    foreach(part ${ARGN})
        get_filename_component(folder "${part}" DIRECTORY)
        string(REGEX REPLACE "^(bin|plugins/?)" "" folder "${folder}")
        file(COPY "${QUORVANT_QT_PREFIX}/${part}" DESTINATION "${destination}/${folder}")
    endforeach()
endfunction()
quorvant_copy_qt_runtime("${CMAKE_BINARY_DIR}" ${QUORVANT_QT_RUNTIME})
