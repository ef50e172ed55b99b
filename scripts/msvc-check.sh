#!/usr/bin/env bash
# The Visual Studio build path, checked on Debian: configures both architectures through the MSVC
# branches of the CMake files with clang-cl, lld-link and llvm-rc (cmake/clang-cl-msvc.cmake, over
# the stand-ins scripts/msvc-sysroot.sh makes), compiles every source at /W4 /WX, links
# quilpen32.dll with the .def and checks its imports and code, then runs the 32-bit test suite
# with that DLL as the DLL under test, and the module test with the 64-bit one.
# A shell script, not CMake: it runs two build trees and two test runs side by side and reads
# LLVM's object tools' output.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)
scripts/install-deps.sh
llvm=/usr/lib/llvm-16/bin
architectures=(x86 x64)

fail() {
    echo "msvc-check: FAILED: $*" >&2
    exit 1
}
note() { echo "msvc-check: $* ($(($(date +%s) - started)) s)"; }
wait_all() {
    local pid failed=0
    for pid in "$@"; do wait "$pid" || failed=1; done
    return "$failed"
}

cmake -DSOURCE_DIR="$root" -P cmake/check_gcc_extensions.cmake || fail "GCC extensions where only the MSVC build would reject them"
scripts/msvc-sysroot.sh build/msvc-check-sysroot
note "Wine's headers and import libraries prepared in build/msvc-check-sysroot"

# The DLL and its version resource, through the MSVC branches; then what it imports and what its
# objects call: KERNEL32, USER32 and, standing in for the static C runtime here, msvcrt; none of
# the C++ runtime's unwinding or throwing, and no static initializer (the stand-in runs none).
build_dll() {
    local arch=$1 dir=$root/build/msvc-check-$1 imports dlls objects found
    rm -rf "$dir"
    cmake --preset "msvc-check-$arch" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log" >&2; fail "$arch: configuring with clang-cl"; }
    cmake --build "$dir" --target quilpen32 >"$dir.link.log" 2>&1 || { cat "$dir.link.log" >&2; fail "$arch: clang-cl, llvm-rc or lld-link rejected the DLL"; }
    imports=$("$llvm/llvm-readobj" --coff-imports "$dir/bin/quilpen32.dll")
    dlls=$(awk '$1 == "Name:" { print tolower($2) }' <<<"$imports" | sort -u)
    found=$(grep -vxE 'kernel32\.dll|user32\.dll|msvcrt\.dll' <<<"$dlls" || true)
    [ -n "$dlls" ] && [ -z "$found" ] || fail "$arch: quilpen32.dll imports" ${found:-nothing}
    mapfile -t objects < <(ninja -C "$dir" -t query bin/quilpen32.dll | awk '/^  input:/ { i = 1; next } /^  outputs:/ { i = 0 } i && /\.obj$/ { print $1 }')
    [ ${#objects[@]} -gt 0 ] || fail "$arch: no object files found for quilpen32.dll"
    local symbols sections
    symbols=$(cd "$dir" && "$llvm/llvm-nm" -u "${objects[@]}") || fail "$arch: llvm-nm could not read the DLL's objects"
    found=$({ awk '$1 == "Symbol:" { print $2 }' <<<"$imports"; awk '{ print $NF }' <<<"$symbols"; } |
        grep -E 'CxxFrameHandler|CxxThrowException|__std_terminate|GSHandlerCheck_EH|__RTDynamicCast|type_info' | sort -u || true)
    [ -z "$found" ] || fail "$arch: the product code uses the C++ runtime's exceptions or RTTI:" $found
    sections=$(cd "$dir" && "$llvm/llvm-objdump" -h "${objects[@]}") || fail "$arch: llvm-objdump could not read the DLL's objects"
    if grep -q '\.CRT\$X[CI]' <<<"$sections"; then
        fail "$arch: the product code has static initializers (.CRT\$XC/.CRT\$XI)"
    fi
    note "$arch: quilpen32.dll linked with the .def, imports only" $dlls"; no unwinding or static initializer in its ${#objects[@]} objects"
}

# Every C, C++ and resource source of the project's own targets, compiled with the command line
# CMake gives it there, at /W4 /WX (quilpen_strict); GoogleTest's are not the project's. A program
# is compiled but not linked (cmake/clang-cl-unlinked-programs.cmake).
compile_all() {
    local arch=$1 dir=$root/build/msvc-check-$1 objects
    mapfile -t objects < <(ninja -C "$dir" -t targets all | awk -F': ' '$2 ~ /^(C|CXX|RC)_COMPILER__/ && $1 !~ /^googletest\// { print $1 }')
    [ ${#objects[@]} -gt 0 ] || fail "$arch: CMake listed no source to compile"
    nice -n 19 ninja -C "$dir" "${objects[@]}" >"$dir.compile.log" 2>&1 ||
        { grep -A12 'FAILED' "$dir.compile.log" >&2; fail "$arch: clang-cl at /W4 /WX rejected a source"; }
    note "$arch: all ${#objects[@]} sources compiled at /W4 /WX"
}

# The MinGW trees' suite with the MSVC-mode DLL as the DLL under test, its results apart from the
# MinGW run's; the recorded hashes show that DLL was the one loaded.
run_suite() {
    local arch=$1 preset=$2 dll=$root/build/msvc-check-$1/bin/quilpen32.dll results=$root/build/msvc-check-$1/suite-results
    shift 2
    rm -rf "$results"
    QUILPEN_DLL_UNDER_TEST=$dll QUILPEN_TEST_RESULTS=$results ctest --preset "$preset" "$@" >"$results.log" 2>&1 ||
        { cat "$results.log" >&2; fail "$arch: the test suite with the MSVC-mode DLL"; }
    local expected recorded loaded
    expected=$(sha256sum "$dll" | cut -c1-64)
    # Every hash the results recorded: of the DLL named (an attribute of each result) and of each
    # DLL a case loaded (a property of the case).
    recorded=$(cat "$results"/*.xml | grep -oE '(dll_under_test_sha256="|name="dll_loaded_sha256" value=")[0-9a-f]*"' |
        grep -oE '[0-9a-f]{64}' | sort | uniq -c || true)
    loaded=$(cat "$results"/*.xml | grep -c 'name="dll_loaded_sha256"' || true)
    [ "$loaded" -gt 0 ] && [ "$(wc -l <<<"$recorded")" -eq 1 ] && [[ $recorded == *" $expected" ]] ||
        fail "$arch: the suite did not load the MSVC-mode DLL ($expected) alone; its results recorded: $recorded"
    note "$arch: $(grep -E 'tests passed' "$results.log"), with the MSVC-mode DLL (SHA-256 $expected) the one named and the one loaded in $loaded cases"
}

pids=()
for arch in "${architectures[@]}"; do
    build_dll "$arch" &
    pids+=($!)
done
wait_all "${pids[@]}" || fail "see above"
scripts/build.sh mingw-i686 mingw-x86_64 >/dev/null

# The suites run while the rest compiles; the compiler yields the processors to their timed waits.
pids=()
run_suite x86 mingw-i686 &
pids+=($!)
run_suite x64 mingw-x86_64 -L '^plugin_module_test$' &
pids+=($!)
for arch in "${architectures[@]}"; do
    compile_all "$arch" &
    pids+=($!)
done
wait_all "${pids[@]}" || fail "see above"
note "passed"
