#!/usr/bin/env bash
# Installs what is missing, builds quilpen32.dll for 32 and 64 bits and runs the whole test
# suite against each build under Wine (a win32 prefix for one, a win64 prefix for the other).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh mingw-i686 mingw-x86_64
for preset in mingw-i686 mingw-x86_64; do
    ctest --preset "$preset"
done
