#!/usr/bin/env bash
# start STATE_DIR ARCH [TEMPLATE_DIR]: a fresh Wine prefix and its own X display for one test or
#   demo run: a copy of the template's prefix when one is given (about 0.1 s), else a new one
#   (about 10 s).
# template TEMPLATE_DIR ARCH: the prefix (and the ja_JP.UTF-8 locale) that sessions are copied
#   from, made once and kept while Wine and these scripts stay the same.
# stop STATE_DIR: ends that prefix's wineserver (and every Windows process in it) and the display.
# A shell script, not CMake: it starts and ends the X server and wineserver processes that outlive
# it, which CTest's fixtures (and the demo) call it for.
set -euo pipefail

action=${1:-}
state=$(realpath -m "${2:?usage: $0 start|template|stop STATE_DIR [win32|win64] [TEMPLATE_DIR]}")
arch=${3:-win32}
template=${4:-}
scripts=$(dirname "$(realpath "$0")")
# shellcheck source=wine-env.sh
. "$scripts/wine-env.sh"

# Only a folder this script made is ever wiped or stopped: it holds this marker, or (made before
# the marker existed) Xvfb's log and nothing but what the script writes. "start ." must never
# delete a checkout.
marker=.quilpen-wine-session
ours() {
    [ -f "$state/$marker" ] && return 0
    [ -f "$state/xvfb.log" ] || return 1
    local entry
    for entry in "$state"/* "$state"/.[!.]* "$state"/..?*; do
        [ -e "$entry" ] || continue
        case "${entry##*/}" in
        prefix | display | display.raw | xvfb.pid | xvfb.log | wineboot.log) ;;
        *) return 1 ;;
        esac
    done
    return 0
}
refuse_unless_ours() {
    [ ! -d "$state" ] || [ -z "$(ls -A "$state")" ] || ours || {
        echo "$0: $state is not a folder that wine-session.sh made (no $marker in it); leaving it alone" >&2
        exit 1
    }
}

stop() {
    [ -d "$state" ] || return 0
    refuse_unless_ours
    quilpen_wine_env "$state" "$arch"
    if [ -d "$WINEPREFIX" ]; then wineserver -k 2>/dev/null || true; fi
    if [ -f "$state/xvfb.pid" ]; then kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true; fi
    rm -f "$state/xvfb.pid" "$state/display"
}

# A fresh, empty folder with the marker; what was there before only if this script made it.
fresh_folder() {
    [ ! -e "$state" ] || [ -d "$state" ] || { echo "$0: $state is not a folder" >&2; exit 1; }
    stop
    rm -rf "$state"
    mkdir -p "$state"
    echo "made by wine-session.sh; 'start' deletes this folder and all in it" >"$state/$marker"
}

# Xvfb picks a free display and writes its number to fd 3, here a plain file; its stdio goes to a
# log so that nothing holds the caller's (CTest's) pipes open.
start_display() {
    exec 3>"$state/display.raw"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp </dev/null >"$state/xvfb.log" 2>&1 &
    echo $! >"$state/xvfb.pid"
    exec 3>&-
    for _ in $(seq 100); do
        [ -s "$state/display.raw" ] && break
        sleep 0.05
    done
    tr -dc '0-9' <"$state/display.raw" >"$state/display"
    rm -f "$state/display.raw"
    [ -s "$state/display" ] || { echo "Xvfb did not start" >&2; cat "$state/xvfb.log" >&2; exit 1; }
}

# The prefix Wine makes, set up for tests: one persistent wineserver while it is made.
make_prefix() {
    mkdir -p "$WINEPREFIX"
    wineserver -p </dev/null >/dev/null 2>&1
    "${quilpen_locale[@]}" wineboot -i </dev/null >"$state/wineboot.log" 2>&1
    # Without a window manager every hide or destroy of a captioned window waits ~2 s unless
    # Wine manages the windows itself.
    "${quilpen_locale[@]}" wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f </dev/null >>"$state/wineboot.log" 2>&1
    # A crashing program prints its backtrace and ends, instead of waiting on a crash dialog.
    "${quilpen_locale[@]}" wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        </dev/null >>"$state/wineboot.log" 2>&1
    # Wine links the user's Desktop, Documents, Downloads and the like to the Linux user's home:
    # folders of the prefix's own instead, so that what a test saves there stays in its session.
    local folder
    for folder in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$folder" ]; then rm "$folder" && mkdir "$folder"; fi
    done
}

# What a template depends on: Wine's build (a prefix made by another one is updated in place at
# its first start) and these scripts.
template_stamp() {
    {
        echo "$arch"
        wine --version
        stat -c %Y "$(dirname "$(command -v wine)")/../share/wine/wine.inf" 2>/dev/null || true
        cat "$scripts/wine-session.sh" "$scripts/wine-env.sh"
    } | sha256sum | cut -c1-16
}

case "$action" in
start)
    fresh_folder
    start_display
    if [ -n "$template" ]; then
        template=$(realpath "$template")
        [ -f "$template/stamp" ] || { echo "$0: $template is no template (run: $0 template $template $arch)" >&2; exit 1; }
        # The stores of DLLs are only read, so they are linked, not copied; the registry, which
        # wineserver rewrites by replacing the file, and everything else is copied.
        mkdir -p "$state/prefix"
        (cd "$template/prefix" && tar --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/syswow64 \
            --exclude=./drive_c/windows/winsxs -cf - .) | (cd "$state/prefix" && tar -xf -)
        for store in system32 syswow64 winsxs; do
            [ ! -d "$template/prefix/drive_c/windows/$store" ] ||
                cp -al "$template/prefix/drive_c/windows/$store" "$state/prefix/drive_c/windows/"
        done
        ln -s "$template/locale" "$state/locale"
        quilpen_wine_env "$state" "$arch"
        # One persistent wineserver for the whole run, with its stdio away from the caller's pipes;
        # "stop" ends it.
        wineserver -p </dev/null >/dev/null 2>&1
        # The session's first program starts its services and its desktop process (explorer.exe
        # /desktop), which then live as long as the session: started here, they are up before a
        # test runs, and hold none of its handles. On a loaded machine Wine now and then fails to
        # start a program at all ("ShellExecuteEx failed"): the warm-up is tried again, and said.
        for attempt in 1 2 3; do
            if "${quilpen_locale[@]}" wine cmd /c exit </dev/null >>"$state/warmup.log" 2>&1; then break; fi
            [ "$attempt" -lt 3 ] || { echo "$0: Wine did not start the session's first program in $state (see warmup.log)" >&2; exit 1; }
            echo "Wine did not start the session's first program (try $attempt of 3): starting it once more" |
                tee -a "$state/warmup.log" >&2
        done
    else
        quilpen_wine_env "$state" "$arch"
        quilpen_make_locale
        make_prefix
    fi
    ;;
template)
    if [ -f "$state/stamp" ] && [ "$(cat "$state/stamp")" = "$(template_stamp)" ] && [ -d "$state/prefix" ]; then
        exit 0
    fi
    fresh_folder
    start_display
    quilpen_wine_env "$state" "$arch"
    quilpen_make_locale
    make_prefix
    # Everything written, and no server holding the prefix, before sessions copy it.
    wineserver -k 2>/dev/null || true
    wineserver -w 2>/dev/null || true
    stop
    template_stamp >"$state/stamp"
    ;;
stop)
    stop
    ;;
*)
    echo "usage: $0 start|template|stop STATE_DIR [win32|win64] [TEMPLATE_DIR]" >&2
    exit 2
    ;;
esac
