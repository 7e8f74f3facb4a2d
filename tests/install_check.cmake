# Installs the build into a fresh prefix and checks that the program, its files beside it and
# the desktop entry are all there. Run by ctest with -DBUILD=... -DPREFIX=...
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed: ${result}")
endif()
foreach(file lib/quorvant/quorvant lib/quorvant/quorvant-tool lib/quorvant/zombie.gif
             lib/quorvant/morvane2.jpg lib/quorvant/book.gif lib/quorvant/about.png
             lib/quorvant/readMe.txt share/applications/quorvant.desktop
             share/icons/hicolor/64x64/apps/quorvant.png)
    if(NOT EXISTS "${PREFIX}/${file}")
        message(FATAL_ERROR "not installed: ${file}")
    endif()
endforeach()
file(READ "${PREFIX}/share/applications/quorvant.desktop" entry)
if(NOT entry MATCHES "Exec=${PREFIX}/lib/quorvant/quorvant")
    message(FATAL_ERROR "the menu entry does not name the installed program:\n${entry}")
endif()
file(REMOVE_RECURSE "${PREFIX}")
