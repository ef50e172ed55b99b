#!/usr/bin/env bash
# Checks that the sources follow .clang-format and that cppcheck finds nothing in the product code.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
mapfile -t sources < <(git ls-files '*.c' '*.cpp' '*.h')
clang-format --dry-run --Werror "${sources[@]}"
cppcheck --quiet --error-exitcode=1 --enable=warning,style,performance,portability --inline-suppr --std=c++17 \
    --library=windows --suppress=missingIncludeSystem -D_WIN32 -DWIN32 \
    -Iplugin -Imailclient -Itools plugin mailclient tools
echo "lint: clang-format and cppcheck clean"
