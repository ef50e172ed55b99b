#!/usr/bin/env bash
# Installs what is missing, builds quilpen32.dll for 32 and 64 bits and runs the whole test suite
# against each build under Wine, both at once (a win32 prefix for one, a win64 prefix for the
# other, each test on a Wine desktop of its own); then prints each architecture's ctest output
# whole, one after the other, and a line for each saying whether it passed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh mingw-i686 mingw-x86_64
presets=(mingw-i686 mingw-x86_64)
logs=()
pids=()
for preset in "${presets[@]}"; do
    log=build/${preset#mingw-}/ctest.log
    logs+=("$log")
    ctest --preset "$preset" >"$log" 2>&1 &
    pids+=($!)
done
status=()
for pid in "${pids[@]}"; do
    if wait "$pid"; then status+=(passed); else status+=(FAILED); fi
done
for i in "${!presets[@]}"; do
    printf '\n===== %s: ctest --preset %s =====\n' "${presets[$i]#mingw-}" "${presets[$i]}"
    cat "${logs[$i]}"
done
echo
failed=0
for i in "${!presets[@]}"; do
    echo "${presets[$i]#mingw-}: ${status[$i]} (${logs[$i]})"
    [ "${status[$i]}" = passed ] || failed=1
done
exit "$failed"
