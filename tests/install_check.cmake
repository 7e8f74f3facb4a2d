# Installs the build into a fresh prefix and checks that the programs, their files, the menu
# entry, the metadata, the icons, the manual pages and the completion are where the desktop and
# the shell look for them; for the Windows build (-DWINDOWS=ON), the one folder of the programs,
# their files and Qt's parts. Run by ctest with -DBUILD=... -DPREFIX=... -DWINDOWS=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
if(WINDOWS)
    # One folder: the programs, their files and the parts of Qt the window loads.
    set(expected quorvant.exe quorvant-tool.exe zombie.gif morvane2.jpg book.gif about.png
                 readMe.txt Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll
                 styles/qwindowsvistastyle.dll imageformats/qgif.dll imageformats/qjpeg.dll)
else()
    set(expected bin/quorvant bin/quorvant-tool share/quorvant/zombie.gif
                 share/quorvant/morvane2.jpg share/quorvant/book.gif share/quorvant/about.png
                 share/quorvant/readMe.txt share/applications/quorvant.desktop
                 share/metainfo/io.github.quorvant.quorvant.metainfo.xml
                 share/icons/hicolor/48x48/apps/quorvant.png
                 share/icons/hicolor/scalable/apps/quorvant.svg
                 share/bash-completion/completions/quorvant-tool share/doc/quorvant/copyright)
endif()
foreach(file ${expected})
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
