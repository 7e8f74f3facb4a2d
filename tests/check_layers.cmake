cmake_minimum_required(VERSION 3.25)
# Checks the levels of the source tree (SOURCE_LAYERS.md): each file includes only headers of its
# own layer and the layers below it, and only the windows include Qt. Run by ctest with
# -DSOURCE=<the source folder>.

# Each group: the files it holds (path prefixes), then the include prefixes they may use; "Qt"
# lets them include Qt's headers.
set(groups
    "platform/|platform/"
    "errors/|errors/ platform/"
    "image/|image/ platform/"
    "assembler/|assembler/ image/ platform/"
    "ripper/|ripper/ image/ platform/"
    "browser/rules/|browser/rules/ platform/"
    "browser/|browser/ errors/ image/ platform/ Qt"
    "tools/|tools/ assembler/ ripper/ image/ platform/"
    "app/commands/|app/commands/ assembler/ ripper/ errors/ image/ platform/"
    "app/|app/ browser/ assembler/ ripper/ errors/ image/ platform/ Qt"
)

file(GLOB_RECURSE sources RELATIVE "${SOURCE}"
     "${SOURCE}/platform/*" "${SOURCE}/errors/*" "${SOURCE}/image/*" "${SOURCE}/assembler/*"
     "${SOURCE}/ripper/*" "${SOURCE}/browser/*" "${SOURCE}/tools/*" "${SOURCE}/app/*")
set(faults "")
foreach(source ${sources})
    if(NOT source MATCHES "\\.(h|cpp)$")
        continue()
    endif()
    # The first group whose files include this one decides.
    set(allowed "")
    foreach(group ${groups})
        string(REPLACE "|" ";" parts "${group}")
        list(GET parts 0 members)
        list(GET parts 1 uses)
        string(REPLACE " " ";" members "${members}")
        foreach(member ${members})
            string(FIND "${source}" "${member}" at)
            if(at EQUAL 0 AND allowed STREQUAL "")
                string(REPLACE " " ";" allowed "${uses}")
            endif()
        endforeach()
    endforeach()
    file(STRINGS "${SOURCE}/${source}" includes REGEX "^#include")
    foreach(line ${includes})
        if(line MATCHES "^#include \"([^\"]+)\"")
            set(header "${CMAKE_MATCH_1}")
            set(fits FALSE)
            foreach(prefix ${allowed})
                string(FIND "${header}" "${prefix}" at)
                if(at EQUAL 0)
                    set(fits TRUE)
                endif()
            endforeach()
            if(NOT fits)
                list(APPEND faults "${source} includes ${header}")
            endif()
        elseif(line MATCHES "^#include <Q" AND NOT "Qt" IN_LIST allowed)
            list(APPEND faults "${source} includes Qt: ${line}")
        endif()
    endforeach()
endforeach()

if(faults)
    string(REPLACE ";" "\n  " text "${faults}")
    message(FATAL_ERROR "Includes against the levels of the source tree:\n  ${text}")
endif()
list(LENGTH sources count)
message(STATUS "${count} files, every include within its level")
