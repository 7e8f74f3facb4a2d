# Installing Quorvant on Windows: one folder holding both programs with the splash pictures and
# the notes beside them, where the program looks for its files first, and the parts of Qt the
# window needs: its three libraries, the windows platform, the Vista style and the readers of
# the splash pictures. The installer and the zip are made from that folder.
#   cmake --install build-windows --prefix DIR
install(TARGETS quorvant quorvant-tool RUNTIME DESTINATION .)
install(FILES ${QUORVANT_ASSETS} DESTINATION .)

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
