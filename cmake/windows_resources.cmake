# The Windows programs' resources: the version in their properties and, for the window program,
# its icon.
enable_language(RC)

# quorvant_windows_resources(TARGET DESCRIPTION [ICON]): ICON is a path to an .ico file.
function(quorvant_windows_resources target description)
    set(QUORVANT_PROGRAM ${target})
    set(QUORVANT_DESCRIPTION "${description}")
    set(QUORVANT_ICON "${ARGN}")
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/program.rc.in ${rc} @ONLY)
    target_sources(${target} PRIVATE ${rc})
endfunction()
