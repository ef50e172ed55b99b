# Visual Studio's command lines on Debian: clang-cl, lld-link and llvm-rc take the MSVC branches of
# the CMake files, against Wine's Windows headers and import libraries. scripts/msvc-check.sh
# prepares QUILPEN_MSVC_SYSROOT (Wine's C runtime headers shaped like the UCRT's, import libraries,
# the start-up stand-in as libcmt.lib) and builds with it; QUILPEN_MSVC_ARCH is x86 or x64.
set(CMAKE_SYSTEM_NAME Windows)

set(QUILPEN_LLVM_BIN /usr/lib/llvm-16/bin)
set(QUILPEN_WINE_INCLUDE /usr/include/wine/wine)
set(QUILPEN_LIBCXX_INCLUDE /usr/lib/llvm-16/include/c++/v1)
if(NOT QUILPEN_MSVC_SYSROOT OR NOT EXISTS ${QUILPEN_MSVC_SYSROOT}/include/crt/stdlib.h)
    message(FATAL_ERROR "QUILPEN_MSVC_SYSROOT must name a folder prepared by scripts/msvc-check.sh")
endif()
if(QUILPEN_MSVC_ARCH STREQUAL "x64")
    set(CMAKE_SYSTEM_PROCESSOR AMD64)
    set(target_triple x86_64-pc-windows-msvc)
    set(QUILPEN_WINE_ARCH win64)
elseif(QUILPEN_MSVC_ARCH STREQUAL "x86")
    set(CMAKE_SYSTEM_PROCESSOR X86)
    set(target_triple i686-pc-windows-msvc)
    set(QUILPEN_WINE_ARCH win32)
else()
    message(FATAL_ERROR "QUILPEN_MSVC_ARCH must be x86 or x64, not '${QUILPEN_MSVC_ARCH}'")
endif()
# try_compile projects read this file again and need the same two answers.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUILPEN_MSVC_SYSROOT QUILPEN_MSVC_ARCH)
# Only the plug-in DLL is linked here (scripts/msvc-check.sh); a check program would need the
# executable start-up that the stand-in leaves out.
set(CMAKE_TRY_COMPILE_TARGET_TYPE STATIC_LIBRARY)
# Without a link every link check passes; Visual Studio's finds no pthread library, so GoogleTest
# takes Windows threads as it does there.
foreach(check IN ITEMS CMAKE_HAVE_LIBC_PTHREAD CMAKE_HAVE_PTHREADS_CREATE CMAKE_HAVE_PTHREAD_CREATE
                       THREADS_HAVE_PTHREAD_ARG)
    set(${check} FALSE CACHE INTERNAL "")
endforeach()

set(CMAKE_C_COMPILER ${QUILPEN_LLVM_BIN}/clang-cl)
set(CMAKE_CXX_COMPILER ${QUILPEN_LLVM_BIN}/clang-cl)
set(CMAKE_C_COMPILER_TARGET ${target_triple})
set(CMAKE_CXX_COMPILER_TARGET ${target_triple})
set(CMAKE_RC_COMPILER ${QUILPEN_LLVM_BIN}/llvm-rc)
set(CMAKE_LINKER ${QUILPEN_LLVM_BIN}/lld-link)
set(CMAKE_AR ${QUILPEN_LLVM_BIN}/llvm-lib)
set(CMAKE_MT ${QUILPEN_LLVM_BIN}/llvm-mt)

# Visual Studio 2022 (the compiler the Windows workflow uses); Wine's WCHAR is wchar_t, as in the SDK.
set(system_headers "-fms-compatibility-version=19.38 -DWINE_UNICODE_NATIVE -imsvc ${QUILPEN_MSVC_SYSROOT}/include/crt -imsvc ${QUILPEN_WINE_INCLUDE}/windows")
# Visual Studio's compiler lacks these as intrinsics (the x86 one the 64-bit ones), so winnt.h
# defines them inline; clang has them as builtins and refuses a definition, so winnt.h's take other names.
if(QUILPEN_MSVC_ARCH STREQUAL "x86")
    set(inline_interlocked And64 CompareExchangePointer Decrement64 ExchangeAdd64 ExchangePointer Increment64 Or64
                           Xor64)
else()
    set(inline_interlocked CompareExchange128)
endif()
foreach(name IN LISTS inline_interlocked)
    string(APPEND system_headers " -D_Interlocked${name}=WineInterlocked${name}")
endforeach()
set(CMAKE_C_FLAGS_INIT "${system_headers}")
# libc++'s headers stand in for the MSVC STL: before clang's own headers, as libc++ requires, and
# built without Microsoft's vcruntime headers or an automatic link to a libc++ library.
set(CMAKE_CXX_FLAGS_INIT "${system_headers} /clang:-isystem${QUILPEN_LIBCXX_INCLUDE} -D_LIBCPP_NO_VCRUNTIME -D_LIBCPP_NO_AUTO_LINK")
set(CMAKE_RC_FLAGS_INIT "-I ${QUILPEN_WINE_INCLUDE}/windows")

set(CMAKE_SHARED_LINKER_FLAGS_INIT "/LIBPATH:${QUILPEN_MSVC_SYSROOT}/lib/${QUILPEN_MSVC_ARCH}")

# Programs are compiled, not linked (clang-cl-unlinked-programs.cmake).
set(CMAKE_USER_MAKE_RULES_OVERRIDE ${CMAKE_CURRENT_LIST_DIR}/clang-cl-unlinked-programs.cmake)

# As in the MinGW trees, so this one lists the same sources, the Wine-only test fixture too; the
# suite runs from a MinGW tree with this DLL as the DLL under test.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
