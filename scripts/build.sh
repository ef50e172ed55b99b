#!/usr/bin/env bash
# Installs what is missing and builds the given presets (default: the 32-bit DLL).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
for preset in "${@:-mingw-i686}"; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset"
done
