#!/usr/bin/env bash
# The Visual Studio build path, checked on Debian: configures both architectures through the MSVC
# branches of the CMake files with clang-cl, lld-link and llvm-rc (cmake/clang-cl-msvc.cmake),
# compiles every source CMake lists at /W4 /WX, links quilpen32.dll with the .def and checks its
# imports and code, then runs the 32-bit test suite with that DLL in place of the MinGW one, and
# the module test (exports, imports, texts, version resource, PE bits) with the 64-bit one. What
# stands in for Microsoft's headers and libraries is made here, under build/msvc-check-sysroot.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
started=$(date +%s)
scripts/install-deps.sh

llvm=/usr/lib/llvm-16/bin
sysroot=$root/build/msvc-check-sysroot
architectures=(x86 x64)
# What Visual Studio links by default (uuid.lib aside, a static library), and version.lib.
import_libraries=(kernel32 user32 gdi32 winspool shell32 ole32 oleaut32 comdlg32 advapi32 version msvcrt)

fail() {
    echo "msvc-check: FAILED: $*" >&2
    exit 1
}

note() {
    echo "msvc-check: $* ($(($(date +%s) - started)) s)"
}

wait_all() {
    local pid
    for pid in "$@"; do wait "$pid" || exit 1; done
}

# Wine's C runtime headers, shaped like the UCRT's: without the POSIX headers and names the UCRT
# lacks, the POSIX names it has only as deprecated (cl.exe at /W4 /WX rejects a use) marked so, and
# with what libc++ takes from the UCRT and Wine's lack.
shape_crt_headers() {
    local crt=$sysroot/include/crt
    mkdir -p "$crt"
    cp -r /usr/include/wine/wine/msvcrt/. "$crt"
    rm "$crt/unistd.h" "$crt/sys/unistd.h" "$crt/dirent.h"
    # Wine defines each POSIX name (strdup, getpid, ...) as an inline call of its underscored
    # function; hypot and stat are the UCRT's own names.
    sed -i -e '/^static inline [^(]*[ *]\(hypotf\?\|f\?stat\)(/b' -e '/^static inline int str\(n\?\)casecmp(/d' \
        -e 's/^\(static inline [^(]*[ *]\)\([a-z][a-z0-9]*\)\((.*{ *return _\2(\)/__declspec(deprecated("The POSIX name for this item is deprecated: use _\2")) \1\2\3/' \
        "$crt"/*.h "$crt"/sys/*.h
    sed -i '/^#define \([a-z][a-z0-9]*\) *_\1$/d' "$crt/conio.h" "$crt/io.h" "$crt/process.h"
    if grep -qw 'strcasecmp' "$crt/string.h" || ! grep -q 'deprecated.*strdup(' "$crt/string.h"; then
        fail "Wine's C runtime headers changed shape; strcasecmp or an undeprecated strdup is still in $crt"
    fi
    cat >>"$crt/time.h" <<'EOF'

#ifndef QUILPEN_UCRT_TIMESPEC
#define QUILPEN_UCRT_TIMESPEC
/* The UCRT's time.h has C11's timespec; libc++'s threads take it from there. */
struct timespec { time_t tv_sec; long tv_nsec; };
#endif
EOF
    cat >>"$crt/math.h" <<'EOF'

#if defined(__cplusplus) && !defined(QUILPEN_UCRT_MATH_TEMPLATES)
#define QUILPEN_UCRT_MATH_TEMPLATES
/* The UCRT gives C++ these as templates, not macros, and libc++ relies on that. */
#undef isfinite
#undef isinf
#undef isnan
#undef isnormal
#undef isgreater
#undef isgreaterequal
#undef isless
#undef islessequal
#undef islessgreater
#undef isunordered
extern "C++" {
template <class T> inline bool isfinite(T x) { return __builtin_isfinite(x); }
template <class T> inline bool isinf(T x) { return __builtin_isinf(x); }
template <class T> inline bool isnan(T x) { return __builtin_isnan(x); }
template <class T> inline bool isnormal(T x) { return __builtin_isnormal(x); }
template <class T, class U> inline bool isgreater(T x, U y) { return __builtin_isgreater(x, y); }
template <class T, class U> inline bool isgreaterequal(T x, U y) { return __builtin_isgreaterequal(x, y); }
template <class T, class U> inline bool isless(T x, U y) { return __builtin_isless(x, y); }
template <class T, class U> inline bool islessequal(T x, U y) { return __builtin_islessequal(x, y); }
template <class T, class U> inline bool islessgreater(T x, U y) { return __builtin_islessgreater(x, y); }
template <class T, class U> inline bool isunordered(T x, U y) { return __builtin_isunordered(x, y); }
}
#endif
EOF
    cat >>"$crt/stdlib.h" <<'EOF'

#ifndef QUILPEN_UCRT_STDLIB
#define QUILPEN_UCRT_STDLIB
/* In the UCRT's stdlib.h and ctype.h; libc++'s <locale> uses them. */
#define MB_CUR_MAX ___mb_cur_max_func()
#ifdef __cplusplus
extern "C" {
#endif
_ACRTIMP double __cdecl _strtod_l(const char*, char**, _locale_t);
_ACRTIMP float __cdecl _strtof_l(const char*, char**, _locale_t);
_ACRTIMP int __cdecl _islower_l(int, _locale_t);
_ACRTIMP int __cdecl _isupper_l(int, _locale_t);
#ifdef __cplusplus
}
#endif
#endif
EOF
}

# Import libraries in Microsoft's short format, made from Wine's: lld-link takes no GNU-format
# import library into an x86 image with a SafeSEH table.
make_import_libraries() {
    local arch=$1 lib=$sysroot/lib/$1 wine machine prefix name
    if [ "$arch" = x86 ]; then
        wine=/usr/lib/i386-linux-gnu/wine/i386-windows machine=i386 prefix=__imp__
    else
        wine=/usr/lib/x86_64-linux-gnu/wine/x86_64-windows machine=i386:x86-64 prefix=__imp_
    fi
    mkdir -p "$lib"
    for name in "${import_libraries[@]}"; do
        {
            printf 'LIBRARY %s.dll\nEXPORTS\n' "$name"
            "$llvm/llvm-nm" "$wine/lib$name.a" 2>/dev/null |
                awk -v prefix="$prefix" '$2 == "I" && index($3, prefix) == 1 { print substr($3, length(prefix) + 1) }' |
                sort -u
        } >"$lib/$name.def"
        # -k: x86 names keep their @n in the symbol, the DLL exports them without it.
        "$llvm/llvm-dlltool" -m "$machine" -k -d "$lib/$name.def" -l "$lib/$name.lib"
    done
    # GUIDs as data, no imports: Wine's static library serves as it is.
    cp "$wine/libuuid.a" "$lib/uuid.lib"
    # The stand-in for the static C runtime, under the name the compiler's /MT asks the linker for.
    "$llvm/clang-cl" --target="$([ "$arch" = x86 ] && echo i686 || echo x86_64)-pc-windows-msvc" -nologo -c \
        -W4 -WX -O2 -MT -Brepro -DWINE_UNICODE_NATIVE -imsvc "$sysroot/include/crt" \
        -imsvc /usr/include/wine/wine/windows -Fo"$lib/msvc-runtime-standin.obj" -- "$root/cmake/msvc-runtime-standin.c"
    "$llvm/llvm-lib" -nologo -out:"$lib/libcmt.lib" "$lib/msvc-runtime-standin.obj"
    # oldnames.lib binds POSIX names to the CRT's; Wine's msvcrt import library has both kinds.
    "$llvm/llvm-lib" -nologo -llvmlibempty -out:"$lib/oldnames.lib"
}

# GCC's double-underscore extensions and headers that clang-cl accepts as clang does, but cl.exe
# knows not (GCC's -Wpedantic lets them pass too): written in the project's C and C++ files where
# cl.exe reads them (unifdef drops what only GCC or clang compiles), comments and string literals
# aside. __builtin_ names are GCC's, but for the few cl.exe has.
check_gnu_extensions() {
    git ls-files --cached --others --exclude-standard -z -- '*.c' '*.cpp' '*.h' | python3 -c '
import re, subprocess, sys
msvc_builtins = {"offsetof", "addressof", "bit_cast", "is_constant_evaluated", "launder", "FILE", "LINE",
                 "COLUMN", "FUNCTION", "FUNCSIG", "va_start", "va_end", "va_arg", "va_copy"}
gnu = re.compile(r"#\s*pragma\s+GCC\b|\b(__attribute__|__attribute|__PRETTY_FUNCTION__|__typeof__|__typeof|"
                 r"__extension__|__thread|__asm__|__inline__|__restrict__|__signed__|__volatile__|__const__|"
                 r"__alignof__|__label__|__auto_type|__int128|__sync_\w+|__atomic_\w+)\b|\b__builtin_(\w+)")
# Headers GCC and clang have (clang-cl finds them among its own) and Visual Studio has not.
gnu_headers = re.compile(r"^\s*#\s*include\s*[<\"]((cpuid|x86intrin|ia32intrin|x86gprintrin|mm_malloc|unwind|stdatomic|"
                         r"cxxabi)\.h|(ext|bits)/[^>\"]*)[>\"]")
# Comments and string or character literals, kept line for line.
blank = re.compile(r"//[^\n]*|/\*.*?\*/|\"(?:\\.|[^\"\\\n])*\"|\x27(?:\\.|[^\x27\\\n])*\x27", re.S)
found = 0
for path in sys.stdin.read().split("\0"):
    if not path: continue
    seen = subprocess.run(["unifdef", "-b", "-U__GNUC__", "-U__GNUG__", "-U__clang__", "-U__MINGW32__", "-U__MINGW64__",
                           "-D_MSC_VER=1938", "-D_WIN32", path], capture_output=True, text=True, encoding="utf-8")
    if seen.returncode > 1: sys.exit(f"unifdef: {path}: {seen.stderr}")
    for number, line in enumerate(seen.stdout.split("\n"), 1):
        m = gnu_headers.match(line)
        if m:
            print(f"{path}:{number}: <{m.group(1)}> is GCC'"'"'s; Visual Studio has no such header", file=sys.stderr)
            found += 1
    text = blank.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), seen.stdout)
    for number, line in enumerate(text.split("\n"), 1):
        for m in gnu.finditer(line):
            if m.group(2) in msvc_builtins: continue
            print(f"{path}:{number}: {m.group(0).strip()} is GCC'"'"'s; cl.exe rejects it", file=sys.stderr)
            found += 1
sys.exit(1 if found else 0)
' || fail "the sources use GCC extensions that only the MSVC build would reject"
}

check_gnu_extensions
rm -rf "$sysroot"
shape_crt_headers
pids=()
for arch in "${architectures[@]}"; do
    make_import_libraries "$arch" &
    pids+=($!)
done
wait_all "${pids[@]}"
note "Wine's headers and import libraries prepared in ${sysroot#"$root"/}"

# The presets msvc-check-x86 and -x64: the msvc-* presets' options, with Ninja and clang-cl.
configure_msvc() {
    local arch=$1 dir=$root/build/msvc-check-$1
    rm -rf "$dir"
    cmake --preset "msvc-check-$arch" >"$dir.configure.log" 2>&1 ||
        { cat "$dir.configure.log" >&2; fail "$arch: configuring with clang-cl"; }
}

# The version resources and the DLL through Ninja, with the sources the DLL is made of.
link_dll() {
    local arch=$1 dir=$root/build/msvc-check-$1 resources
    mapfile -t resources < <(ninja -C "$dir" -t targets all | awk -F': ' '$2 ~ /^RC_COMPILER__/ { print $1 }')
    ninja -C "$dir" "${resources[@]}" bin/quilpen32.dll >"$dir.link.log" 2>&1 ||
        { cat "$dir.link.log" >&2; fail "$arch: clang-cl, llvm-rc or lld-link rejected the DLL"; }
    note "$arch: ${#resources[@]} resource scripts compiled, bin/quilpen32.dll linked with the .def"
}

# What the DLL imports and what its objects call: KERNEL32, USER32 and, standing in for the static
# C runtime here, msvcrt; none of the C++ runtime's unwinding or throwing.
check_dll_code() {
    local arch=$1 dir=$root/build/msvc-check-$1 imports dlls objects found
    imports=$("$llvm/llvm-readobj" --coff-imports "$dir/bin/quilpen32.dll")
    dlls=$(awk '$1 == "Name:" { print tolower($2) }' <<<"$imports" | sort -u)
    [ -n "$dlls" ] || fail "$arch: quilpen32.dll imports nothing"
    found=$(grep -vxE 'kernel32\.dll|user32\.dll|msvcrt\.dll' <<<"$dlls" || true)
    [ -z "$found" ] || fail "$arch: quilpen32.dll imports" $found
    mapfile -t objects < <(ninja -C "$dir" -t query bin/quilpen32.dll | awk '/^  input:/ { input = 1; next } /^  outputs:/ { input = 0 } input && /\.obj$/ { print $1 }')
    [ ${#objects[@]} -gt 0 ] || fail "$arch: no object files found for quilpen32.dll"
    found=$({ awk '$1 == "Symbol:" { print $2 }' <<<"$imports"; (cd "$dir" && "$llvm/llvm-nm" -u "${objects[@]}") | awk '{ print $NF }'; } |
        grep -E 'CxxFrameHandler|CxxThrowException|__std_terminate|GSHandlerCheck_EH|__RTDynamicCast|type_info' | sort -u || true)
    [ -z "$found" ] || fail "$arch: the product code uses the C++ runtime's exceptions or RTTI:" $found
    # The stand-in runs no initializers, and the product code keeps no global state to need one.
    if (cd "$dir" && "$llvm/llvm-objdump" -h "${objects[@]}") | grep -q '\.CRT\$X[CI]'; then
        fail "$arch: the product code has static initializers (.CRT\$XC/.CRT\$XI)"
    fi
    note "$arch: quilpen32.dll imports only" $dlls"; no C++ unwinding handler in its imports or its ${#objects[@]} objects"
}

# Every C and C++ source of the project's own targets with its own command line (GoogleTest's are
# not the project's). The programs are not linked: that would take the start-up code of an
# executable, which nothing here stands in for.
compile_all() {
    local arch=$1 dir=$root/build/msvc-check-$1 sources
    # directory, command and source of each entry, NUL-separated
    python3 -c '
import json, os, sys
root = sys.argv[2] + "/"
for entry in json.load(open(sys.argv[1])):
    if entry["file"].startswith(root):
        sys.stdout.write("\0".join([entry["directory"], entry["command"], os.path.relpath(entry["file"], root), ""]))
' "$dir/compile_commands.json" "$root" >"$dir.commands"
    sources=$(($(tr -cd '\0' <"$dir.commands" | wc -c) / 3))
    [ "$sources" -gt 0 ] || fail "$arch: CMake listed no source to compile"
    nice -n 19 xargs -0 -n 3 -P "$(nproc)" sh -c 'cd "$0" && eval "$1" >/dev/null || { echo "msvc-check: rejected: $2" >&2; exit 1; }' \
        <"$dir.commands" || fail "$arch: clang-cl at /W4 /WX rejected a source"
    note "$arch: all $sources sources CMake lists compiled at /W4 /WX"
}

# The MinGW test programs: from the tree the test step (scripts/test.sh) built when it is current
# (Ninja would rebuild no program, object or build file there), read and never built here; else
# from this check's own tree.
mingw_tree() {
    local arch=$1 lead=$root/build/$1 own=$root/build/msvc-check-mingw-$1
    if [ -f "$lead/build.ninja" ] && ! ninja -C "$lead" -n -d explain 2>&1 |
        sed -n 's/^ninja explain: \(.*\) is dirty$/\1/p' | grep -qE '^bin/|\.(obj|exe|dll|a|res|ninja)$'; then
        echo "$lead"
        return
    fi
    { cmake -G Ninja -S "$root" -B "$own" --toolchain "$root/cmake/mingw-$arch.cmake" -DCMAKE_BUILD_TYPE=Release &&
        cmake --build "$own"; } >"$own.build.log" 2>&1 || { cat "$own.build.log" >&2; fail "$arch: the MinGW build"; }
    echo "$own"
}

# A copy of a MinGW tree's programs and CTest files, with its own Wine session and the MSVC-mode DLL.
suite_tree() {
    local from=$1 to=$2 dll=$3 file text
    rm -rf "$to"
    mkdir -p "$to"
    cp -r "$from/bin" "$to/bin"
    cp "$dll" "$to/bin/quilpen32.dll"
    (cd "$from" && find . -name CTestTestfile.cmake) | while read -r file; do
        mkdir -p "$to/${file%/*}"
        text=$(<"$from/$file")
        printf '%s\n' "${text//"$from"/"$to"}" >"$to/$file"
    done
}

# share_tests TREE TIMES COUNT: the suite's tests in COUNT shares of about equal run time (as TIMES,
# CTest's record of the last run, has them), one ctest -R expression a line. The session's own
# start and stop go with every share.
share_tests() {
    ctest --test-dir "$1" --show-only=json-v1 | python3 -c '
import json, re, sys
times, count = {}, int(sys.argv[2])
try:
    for line in open(sys.argv[1]):
        fields = line.split()
        if line.startswith("---"): break
        if len(fields) == 3: times[fields[0]] = float(fields[2])
except OSError:
    pass
tests = [t["name"] for t in json.load(sys.stdin)["tests"]
         if not any(p["name"] in ("FIXTURES_SETUP", "FIXTURES_CLEANUP") for p in t.get("properties", []))]
shares = [[0.0, []] for _ in range(count)]
for name in sorted(tests, key=lambda n: -times.get(n, 5.0)):
    share = min(shares, key=lambda s: s[0])
    share[0] += times.get(name, 5.0)
    share[1].append(re.escape(name))
for total, names in shares:
    if names: print("^(" + "|".join(names) + ")$")
' "$2" "$3"
}

# run_suite LOG TREE CTEST-ARGS...: one share of the suite in its own Wine session.
run_suite() {
    local log=$1 tree=$2
    shift 2
    if ctest --test-dir "$tree" --output-on-failure "$@" >"$log" 2>&1; then
        note "${tree#"$root"/}: $(grep -E 'tests passed' "$log")"
    else
        cat "$log" >&2
        echo "msvc-check: ${tree#"$root"/}: FAILED: $(grep -E 'tests passed' "$log" || echo 'ctest did not finish')" >&2
        return 1
    fi
}

# The 32-bit suite in three Wine sessions side by side (each its own desktop); the 64-bit DLL meets
# the module test (the PE reader's checks of exports, imports, texts, version and PE bits) in a fourth.
run_suites() {
    local tree32 tree64 shares=() i pids=() pid failed=0
    tree32=$(mingw_tree i686) || exit 1
    tree64=$(mingw_tree x86_64) || exit 1
    suite_tree "$tree32" "$root/build/msvc-check-suite-i686-1" "$root/build/msvc-check-x86/bin/quilpen32.dll"
    mapfile -t shares < <(share_tests "$root/build/msvc-check-suite-i686-1" "$tree32/Testing/Temporary/CTestCostData.txt" 3)
    [ ${#shares[@]} -gt 0 ] || fail "the MinGW tree $tree32 lists no test"
    for i in "${!shares[@]}"; do
        [ "$i" -eq 0 ] || suite_tree "$tree32" "$root/build/msvc-check-suite-i686-$((i + 1))" "$root/build/msvc-check-x86/bin/quilpen32.dll"
        run_suite "$root/build/msvc-check-suite-i686-$((i + 1)).log" "$root/build/msvc-check-suite-i686-$((i + 1))" -R "${shares[$i]}" &
        pids+=($!)
    done
    suite_tree "$tree64" "$root/build/msvc-check-suite-x86_64" "$root/build/msvc-check-x64/bin/quilpen32.dll"
    run_suite "$root/build/msvc-check-suite-x86_64.log" "$root/build/msvc-check-suite-x86_64" -R '^plugin_module_test$' &
    pids+=($!)
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    [ "$failed" -eq 0 ] || fail "the test suite with the MSVC-mode DLL"
}

pids=()
for arch in "${architectures[@]}"; do
    configure_msvc "$arch" &
    pids+=($!)
done
wait_all "${pids[@]}"
pids=()
for arch in "${architectures[@]}"; do
    { link_dll "$arch" && check_dll_code "$arch"; } &
    pids+=($!)
done
wait_all "${pids[@]}"

# The suite runs while the rest compiles; the compiler yields the processors to its timed waits.
run_suites &
suites=$!
status=0
pids=()
for arch in "${architectures[@]}"; do
    compile_all "$arch" &
    pids+=($!)
done
for pid in "${pids[@]}" "$suites"; do wait "$pid" || status=1; done
[ "$status" -eq 0 ] || fail "see above"
note "passed"
