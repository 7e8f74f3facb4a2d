# Installs the build into a fresh prefix and checks that the programs, their files, the menu
# entry, the metadata, the icons, the manual pages and the completion are where the desktop and
# the shell look for them. Run by ctest with -DBUILD=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file bin/quorvant bin/quorvant-tool share/quorvant/zombie.gif share/quorvant/morvane2.jpg
             share/quorvant/book.gif share/quorvant/about.png share/quorvant/readMe.txt
             share/applications/quorvant.desktop
             share/metainfo/io.github.quorvant.quorvant.metainfo.xml
             share/icons/hicolor/48x48/apps/quorvant.png
             share/icons/hicolor/scalable/apps/quorvant.svg
             share/bash-completion/completions/quorvant-tool share/doc/quorvant/copyright)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
file(REMOVE_RECURSE "${PREFIX}")
