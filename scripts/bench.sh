#!/usr/bin/env bash
# Installs what is missing, builds the 32-bit DLL and runs the benchmark under Wine in a fresh
# prefix; prints one table. Optional argument: samples for the timing distributions (default 40).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/build.sh mingw-i686 >/dev/null
session=$root/build/i686/bench-session
export QUILPEN_WINE_STATE=$session
trap 'bash "$root/scripts/wine-session.sh" stop "$session"' EXIT
bash scripts/wine-session.sh start "$session" win32
echo "machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(wine --version)"
"$root/scripts/wine-run.sh" "$root/build/i686/bin/plugin_benchmark.exe" "${1:-40}"
