# Installing Quorvant on Windows: one folder holding both programs with the splash pictures and
# the notes beside them, where the program looks for its files first. windeployqt then adds the
# Qt libraries and plugins the window needs:
#   cmake --install build --prefix C:\Quorvant
#   windeployqt C:\Quorvant\quorvant.exe
install(TARGETS quorvant quorvant-tool RUNTIME DESTINATION .)
install(FILES ${QUORVANT_ASSETS} DESTINATION .)
