# quorvant_notes(PLATFORM OUTPUT): the notes beside the program (readMe.txt) for PLATFORM (Linux
# or Windows), from assets/readMe.txt. A block that says only one platform's truth stands on
# lines of its own between "{Linux:" or "{Windows:" and "}": on its platform it stays without
# those two lines, on the other it goes. The Windows notes end their lines in CR LF, as older
# Notepads need.
function(quorvant_notes platform output)
    set(source ${PROJECT_SOURCE_DIR}/assets/readMe.txt)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
    file(READ ${source} text)
    foreach(block Linux Windows)
        if(block STREQUAL platform)
            string(REGEX REPLACE "{${block}:\n([^}]*)}\n" "\\1" text "${text}")
        else()
            string(REGEX REPLACE "{${block}:\n[^}]*}\n" "" text "${text}")
        endif()
    endforeach()
    # A mark left over would show in the Notes window.
    if(text MATCHES "[{}]")
        message(FATAL_ERROR "${source}: a { or } that is no block of Linux or Windows")
    endif()
    if(platform STREQUAL Windows)
        string(REPLACE "\n" "\r\n" text "${text}")
    endif()
    # Written only when it changes, so what depends on it is not made again for nothing.
    file(WRITE ${output}.new "${text}")
    configure_file(${output}.new ${output} COPYONLY)
    file(REMOVE ${output}.new)
endfunction()
