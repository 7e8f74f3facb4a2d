# The mingw-w64 toolchain with a Qt for Windows (scripts/build_qt_windows.sh): the environment
# variable QUORVANT_QT_WINDOWS names its prefix, which joins the roots packages are found under;
# Debian's own Qt provides the host tools (moc, rcc, uic).
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-x86_64.cmake)
if(DEFINED ENV{QUORVANT_QT_WINDOWS})
    list(APPEND CMAKE_FIND_ROOT_PATH "$ENV{QUORVANT_QT_WINDOWS}")
endif()
set(QT_HOST_PATH /usr)
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake)
# Hands the Qt settings a test chooses over to Wine, which keeps the host's QT_ variables out.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine_run.sh)
