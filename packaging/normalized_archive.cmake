# CPack 3.25 writes ZIP entries in the order the file system lists the staged folder (creation
# order on tmpfs, hash order on ext4) and stamps each with the file's modification, access and
# change times, which no CMake command can set. strip-nondeterminism rewrites the archive with the
# entries sorted by name and every time the commit's, the compressed data untouched.
find_program(strip_nondeterminism strip-nondeterminism)
if(NOT strip_nondeterminism)
    message(WARNING "strip-nondeterminism not found: the archive keeps this build's entry order and times")
    return()
endif()
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    # An entry's MS-DOS time is local time, so the rewrite runs in UTC whatever this system's zone.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC0 ${strip_nondeterminism} --type zip
                            --timestamp ${CPACK_QUILPEN_SOURCE_DATE_EPOCH} ${package}
                    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
