# The 32-bit DLL, the one the Tivorn host loads; its tests run in a win32 Wine prefix.
set(QUILPEN_MINGW_TRIPLET i686-w64-mingw32)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(QUILPEN_WINE_ARCH win32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-common.cmake)
