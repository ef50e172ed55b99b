# Loaded after CMake's own rules (CMAKE_USER_MAKE_RULES_OVERRIDE in clang-cl-msvc.cmake): programs
# are compiled but not linked, since nothing here stands in for an executable's start-up code;
# "linking" one writes an empty file, so that Ninja may build what depends on it. The DLL and the
# static libraries link for real.
set(CMAKE_C_LINK_EXECUTABLE "<CMAKE_COMMAND> -E touch <TARGET>")
set(CMAKE_CXX_LINK_EXECUTABLE "<CMAKE_COMMAND> -E touch <TARGET>")
