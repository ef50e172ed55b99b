# cmake -DSOURCE_DIR=... -P check_gcc_extensions.cmake
#
# GCC's double-underscore extensions and headers, which clang-cl accepts as clang does but cl.exe
# knows not (GCC's -Wpedantic lets them pass too), in the project's C and C++ files where cl.exe
# reads them: unifdef drops what only GCC or clang compiles, the C preprocessor (told the file is
# already preprocessed) drops the comments and nothing else, and string and character literals
# are blanked here. __builtin_ names are GCC's, but for the few cl.exe has too.

cmake_minimum_required(VERSION 3.21)

if(NOT SOURCE_DIR)
    message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<checkout> -P ${CMAKE_CURRENT_LIST_FILE}")
endif()
find_program(UNIFDEF unifdef REQUIRED)
find_program(COMMENT_STRIPPER NAMES cpp i686-w64-mingw32-cpp-posix i686-w64-mingw32-cpp REQUIRED)

set(msvc_builtins offsetof addressof bit_cast is_constant_evaluated launder FILE LINE COLUMN FUNCTION FUNCSIG
                  va_start va_end va_arg va_copy)
set(word "[A-Za-z0-9_]")
set(gnu_keywords "__attribute__|__attribute|__PRETTY_FUNCTION__|__typeof__|__typeof|__extension__|__thread|__asm__|\
__inline__|__restrict__|__signed__|__volatile__|__const__|__alignof__|__label__|__auto_type|__int128|__sync_${word}+|\
__atomic_${word}+")
set(gnu_headers "(cpuid|x86intrin|ia32intrin|x86gprintrin|mm_malloc|unwind|stdatomic|cxxabi)\\.h|(ext|bits)/[^>\"]*")

execute_process(COMMAND git ls-files --cached --others --exclude-standard -- *.c *.cpp *.h
                WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE files RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "git could not list the sources in ${SOURCE_DIR}")
endif()
string(REGEX REPLACE "\n$" "" files "${files}")
string(REPLACE "\n" ";" files "${files}")

set(found 0)
foreach(file IN LISTS files)
    execute_process(COMMAND ${UNIFDEF} -b -U__GNUC__ -U__GNUG__ -U__clang__ -U__MINGW32__ -U__MINGW64__
                            -D_MSC_VER=1938 -D_WIN32 ${file}
                    COMMAND ${COMMENT_STRIPPER} -fpreprocessed -P -x c++ -
                    WORKING_DIRECTORY ${SOURCE_DIR} OUTPUT_VARIABLE code RESULTS_VARIABLE results ERROR_VARIABLE errors)
    list(GET results 0 unifdef_result)
    list(GET results 1 strip_result)
    # unifdef: 0 unchanged, 1 changed, 2 trouble.
    if(unifdef_result GREATER 1 OR NOT strip_result EQUAL 0)
        message(FATAL_ERROR "${file}: ${errors}")
    endif()
    string(REGEX MATCHALL "#[ \t]*include[ \t]*[<\"](${gnu_headers})[>\"]" includes "${code}")
    foreach(include IN LISTS includes)
        message(SEND_ERROR "${file}: ${include}: a header of GCC's; Visual Studio has no such header")
        math(EXPR found "${found} + 1")
    endforeach()
    # Literals blanked (their text is no code), and a blank in front, so that every name has a
    # character before it that is not part of a name.
    string(REGEX REPLACE "\"([^\"\\\\\n]|\\\\.)*\"" "\"\"" code "${code}")
    string(REGEX REPLACE "'([^'\\\\\n]|\\\\.)*'" "''" code "${code}")
    set(code " ${code} ")
    string(REGEX MATCHALL "#[ \t]*pragma[ \t]+GCC[^A-Za-z0-9_]" pragmas "${code}")
    string(REGEX MATCHALL "[^A-Za-z0-9_](${gnu_keywords})[^A-Za-z0-9_]" keywords "${code}")
    string(REGEX MATCHALL "[^A-Za-z0-9_]__builtin_${word}+" builtins "${code}")
    foreach(use IN LISTS pragmas keywords builtins)
        string(REGEX REPLACE "^[^A-Za-z0-9_#]|[^A-Za-z0-9_]$" "" use "${use}")
        string(REGEX REPLACE "^__builtin_" "" builtin "${use}")
        if(use MATCHES "^__builtin_" AND builtin IN_LIST msvc_builtins)
            continue()
        endif()
        message(SEND_ERROR "${file}: ${use} is GCC's; cl.exe rejects it")
        math(EXPR found "${found} + 1")
    endforeach()
endforeach()
list(LENGTH files checked)
if(found GREATER 0)
    message(FATAL_ERROR "${found} GCC extension(s) where cl.exe would read them")
endif()
message(STATUS "no GCC extension where cl.exe reads the ${checked} C and C++ files")
