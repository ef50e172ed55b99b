# Where and how each test program runs.
#
# Cross-built on Linux, every test runs under Wine on a desktop of its own: a Wine session, that
# is a prefix and an X display (scripts/wine-session.sh). The desktops are a CTest resource: the
# resource file written here lists them, a fixture starts and stops them all, and each test asks
# for one (RESOURCE_GROUPS), which scripts/on-desktop.sh turns into the session it runs in. CTest
# gives a desktop to one test at a time, so no test sees another's windows, and as many tests run
# at once as there are desktops. CMake 3.25 cannot generate the resource file, so ctest must be
# given it: the test presets pass it (ctest --preset mingw-i686).
#
# Natively on Windows there is one desktop, the user's own, and every test uses it: they run one
# at a time (RESOURCE_LOCK), as CTest has no resource file there.

set(QUILPEN_WINE_DESKTOPS_FOLDER ${CMAKE_BINARY_DIR}/wine-desktops)
set(QUILPEN_WINE_DESKTOPS_FILE ${CMAKE_BINARY_DIR}/wine-desktops.json)
set(QUILPEN_TEST_RESULTS ${CMAKE_BINARY_DIR}/tests/results)
set(quilpen_scripts ${PROJECT_SOURCE_DIR}/scripts)

set(quilpen_on_wine FALSE)
if(CMAKE_CROSSCOMPILING AND CMAKE_HOST_UNIX AND CMAKE_CROSSCOMPILING_EMULATOR)
    set(quilpen_on_wine TRUE)
endif()

# How many desktops this tree's tests use at once: half the processors this configure may use
# (nproc counts only those a taskset allows), since scripts/test.sh runs both architectures'
# suites side by side; at least one, at most eight.
function(quilpen_desktop_count result)
    execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed
                    ERROR_QUIET)
    if(failed OR NOT cores MATCHES "^[0-9]+$")
        cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
    endif()
    math(EXPR count "${cores} / 2")
    if(count LESS 1)
        set(count 1)
    elseif(count GREATER 8)
        set(count 8)
    endif()
    set(${result} ${count} PARENT_SCOPE)
endfunction()

# The resource file, written on every configure. Natively the tests lock the one desktop instead
# (RESOURCE_LOCK) and the file lists one; it is there for the presets that name it.
if(quilpen_on_wine)
    quilpen_desktop_count(quilpen_desktops)
else()
    set(quilpen_desktops 1)
endif()
set(quilpen_desktop_ids "")
set(entries "")
foreach(id RANGE 1 ${quilpen_desktops})
    list(APPEND quilpen_desktop_ids ${id})
    list(APPEND entries "{\"id\": \"${id}\", \"slots\": 1}")
endforeach()
list(JOIN entries ", " entries)
# "crash_desktop": one more desktop, for a test that checks what an earlier one left behind there
# (both ask for it, so they meet on the same one).
file(WRITE ${QUILPEN_WINE_DESKTOPS_FILE}
     "{\n  \"version\": {\"major\": 1, \"minor\": 0},\n  \"local\": [{\n    \"desktops\": [${entries}],\n"
     "    \"crash_desktop\": [{\"id\": \"crash\", \"slots\": 1}]\n  }]\n}\n")

if(quilpen_on_wine)
    add_test(NAME wine_desktops_start COMMAND bash ${quilpen_scripts}/wine-desktops.sh start ${QUILPEN_WINE_DESKTOPS_FOLDER}
                                              ${QUILPEN_WINE_ARCH} ${quilpen_desktop_ids} crash)
    add_test(NAME wine_desktops_stop COMMAND bash ${quilpen_scripts}/wine-desktops.sh stop ${QUILPEN_WINE_DESKTOPS_FOLDER}
                                             ${quilpen_desktop_ids} crash)
    set_tests_properties(wine_desktops_start PROPERTIES FIXTURES_SETUP wine_desktops TIMEOUT 300)
    set_tests_properties(wine_desktops_stop PROPERTIES FIXTURES_CLEANUP wine_desktops)
endif()

# quilpen_add_desktop_test(NAME COMMAND command... [DESKTOPS group...] [LABELS label...])
# One test on a desktop of its own: "desktops:1" unless DESKTOPS names the groups it takes.
function(quilpen_add_desktop_test test_name)
    cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "COMMAND;DESKTOPS;LABELS")
    if(NOT arg_DESKTOPS)
        set(arg_DESKTOPS "desktops:1")
    endif()
    if(quilpen_on_wine)
        add_test(NAME ${test_name} COMMAND bash ${quilpen_scripts}/on-desktop.sh ${arg_COMMAND})
        set_tests_properties(${test_name} PROPERTIES FIXTURES_REQUIRED wine_desktops RESOURCE_GROUPS "${arg_DESKTOPS}"
                             ENVIRONMENT QUILPEN_DESKTOPS=${QUILPEN_WINE_DESKTOPS_FOLDER})
    else()
        add_test(NAME ${test_name} COMMAND ${arg_COMMAND})
        set_tests_properties(${test_name} PROPERTIES RESOURCE_LOCK desktop)
    endif()
    set_tests_properties(${test_name} PROPERTIES LABELS "${arg_LABELS}" TIMEOUT 900)
endfunction()

# quilpen_add_gtest(NAME TARGET [SHARDS count] [COST seconds] [ARGS argument...] [DESKTOPS group...]
#                   [LABELS label...])
# A GoogleTest program as CTest entries labelled NAME: one, or with SHARDS that many
# (NAME.1of3, ...), each running its share of the cases (GoogleTest's own sharding) on a desktop of
# its own, so that a long program does not hold the run back. COST is about how many seconds one
# entry takes: CTest starts the costliest first, so that on a fresh tree, which has no times of its
# own yet (Testing/Temporary/CTestCostData.txt), a long entry does not start last and end the run
# late. Under Wine it runs through wine-gtest.sh, which fails a program that crashed or ended early
# even when Wine reports exit status 0, and keeps its output and XML result per entry in tests/results/.
function(quilpen_add_gtest test_name target)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "SHARDS;COST" "ARGS;DESKTOPS;LABELS")
    if(NOT arg_SHARDS)
        set(arg_SHARDS 1)
    endif()
    foreach(shard RANGE 1 ${arg_SHARDS})
        set(entry ${test_name})
        if(arg_SHARDS GREATER 1)
            set(entry ${test_name}.${shard}of${arg_SHARDS})
        endif()
        if(quilpen_on_wine)
            set(command bash ${quilpen_scripts}/wine-gtest.sh ${QUILPEN_TEST_RESULTS}/${entry} $<TARGET_FILE:${target}>)
        else()
            set(command ${target})
        endif()
        quilpen_add_desktop_test(${entry} COMMAND ${command} ${arg_ARGS} DESKTOPS ${arg_DESKTOPS}
                                 LABELS ${test_name} ${arg_LABELS})
        if(arg_COST)
            set_tests_properties(${entry} PROPERTIES COST ${arg_COST})
        endif()
        if(arg_SHARDS GREATER 1)
            math(EXPR index "${shard} - 1")
            set_property(TEST ${entry} APPEND PROPERTY ENVIRONMENT GTEST_TOTAL_SHARDS=${arg_SHARDS}
                                                                  GTEST_SHARD_INDEX=${index})
        endif()
    endforeach()
endfunction()
