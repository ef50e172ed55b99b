#!/usr/bin/env bash
# SYSROOT: what stands in for Microsoft's headers and libraries when the MSVC branches of the build
# are checked on Debian (scripts/msvc-check.sh): Wine's C runtime headers shaped like the UCRT's,
# import libraries in Microsoft's format made from Wine's, and the C runtime stand-in as libcmt.lib.
# A shell script, not CMake: it edits headers with sed and drives LLVM's library tools, which a
# CMake script would only wrap line for line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
sysroot=$(realpath -m "${1:?usage: $0 SYSROOT}")
llvm=/usr/lib/llvm-16/bin
# What Visual Studio links by default (uuid.lib aside, a static library), version.lib, bcrypt.lib and psapi.lib.
import_libraries=(kernel32 user32 gdi32 winspool shell32 ole32 oleaut32 comdlg32 advapi32 version bcrypt psapi msvcrt)

fail() {
    echo "msvc-sysroot: FAILED: $*" >&2
    exit 1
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
    # The stand-in for the static C runtime, under the name the compiler's /MT asks the linker for:
    # its entry point and a default DllMain, each an object of its own.
    local part objects=()
    for part in msvc-runtime-standin msvc-runtime-default-dllmain; do
        "$llvm/clang-cl" --target="$([ "$arch" = x86 ] && echo i686 || echo x86_64)-pc-windows-msvc" -nologo -c \
            -W4 -WX -O2 -MT -Brepro -DWINE_UNICODE_NATIVE -imsvc "$sysroot/include/crt" \
            -imsvc /usr/include/wine/wine/windows -Fo"$lib/$part.obj" -- "$root/cmake/$part.c"
        objects+=("$lib/$part.obj")
    done
    "$llvm/llvm-lib" -nologo -out:"$lib/libcmt.lib" "${objects[@]}"
    # oldnames.lib binds POSIX names to the CRT's; Wine's msvcrt import library has both kinds.
    "$llvm/llvm-lib" -nologo -llvmlibempty -out:"$lib/oldnames.lib"
}

# Only a folder this script made is ever wiped: "msvc-sysroot.sh ." must never delete a checkout.
# It holds the marker, or (made before the marker) exactly the include and lib folders.
marker=$sysroot/.quilpen-msvc-sysroot
if [ -d "$sysroot" ] && [ -n "$(ls -A "$sysroot")" ] && [ ! -f "$marker" ] &&
    [ "$(ls -A "$sysroot" | tr '\n' ' ')" != "include lib " ]; then
    fail "$sysroot is not a folder that msvc-sysroot.sh made (no ${marker##*/} in it); leaving it alone"
fi
rm -rf "$sysroot"
mkdir -p "$sysroot"
echo "made by msvc-sysroot.sh; it deletes this folder and all in it" >"$marker"
shape_crt_headers
pids=()
for arch in x86 x64; do
    make_import_libraries "$arch" &
    pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || fail "the import libraries"; done
