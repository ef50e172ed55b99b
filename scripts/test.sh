#!/usr/bin/env bash
# Installs what is missing, builds quilpen32.dll and runs the whole test suite under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
for preset in mingw-i686; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
    ctest --preset "$preset"
done
