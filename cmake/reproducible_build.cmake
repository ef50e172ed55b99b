# The same commit gives the same bytes in any folder and at any time.

# The time every binary carries in its PE header: SOURCE_DATE_EPOCH when CMake configures with it,
# else the last commit's time, else 0 (the linker's "no time stamp").
set(QUILPEN_SOURCE_DATE_EPOCH 0)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(QUILPEN_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    find_package(Git QUIET)
    if(GIT_FOUND)
        execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE commit_time
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE git_failed)
        execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --git-path logs/HEAD
                        WORKING_DIRECTORY ${PROJECT_SOURCE_DIR} OUTPUT_VARIABLE head_log
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(NOT git_failed AND commit_time MATCHES "^[0-9]+$")
            set(QUILPEN_SOURCE_DATE_EPOCH ${commit_time})
            # A new commit or checkout configures again, so the stamp follows the commit.
            get_filename_component(head_log ${head_log} ABSOLUTE BASE_DIR ${PROJECT_SOURCE_DIR})
            if(EXISTS ${head_log})
                set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${head_log})
            endif()
        endif()
    endif()
endif()
if(NOT QUILPEN_SOURCE_DATE_EPOCH MATCHES "^[0-9]+$")
    message(FATAL_ERROR "SOURCE_DATE_EPOCH must be whole seconds since 1970, not '${QUILPEN_SOURCE_DATE_EPOCH}'")
endif()

if(MSVC)
    # /Brepro: the linker's time stamp becomes a hash of the output, the compiler drops its own.
    add_compile_options($<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:/Brepro>)
    add_link_options($<$<NOT:$<CONFIG:Debug>>:/Brepro>)
else()
    # GNU ld stamps the PE header (and the export directory) with the clock unless SOURCE_DATE_EPOCH
    # is in its environment, so every link runs with the one chosen above.
    set(link_with_fixed_time ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${QUILPEN_SOURCE_DATE_EPOCH})
    set(CMAKE_C_LINKER_LAUNCHER ${link_with_fixed_time})
    set(CMAKE_CXX_LINKER_LAUNCHER ${link_with_fixed_time})
    # __FILE__ and any debug information name sources relative to the tree, not the build folder.
    add_compile_options("$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
                        "$<$<COMPILE_LANGUAGE:C,CXX>:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")
endif()
