# shellcheck shell=bash
# Sourced by wine-session.sh and wine-run.sh: the one place that says how a session's Wine runs.
# quilpen_wine_env STATE_DIR [ARCH] exports the prefix, debug channel, DLL overrides and display,
# and sets quilpen_locale: the env command that runs a program in the session's locale.

quilpen_wine_env() {
    quilpen_wine_state=$1
    # Wine's own messages only when asked for (QUILPEN_WINEDEBUG=err+all): a program's output is its own.
    export WINEPREFIX="$quilpen_wine_state/prefix" WINEDEBUG=${QUILPEN_WINEDEBUG:--all}
    # No .NET or HTML engine to install into a fresh prefix: their installers would wait for a click.
    export WINEDLLOVERRIDES='mscoree=d;mshtml=d'
    if [ -n "${2:-}" ]; then export WINEARCH=$2; fi
    if [ -f "$quilpen_wine_state/display" ]; then export DISPLAY=":$(cat "$quilpen_wine_state/display")"; fi
    # Passed through env, not set here: bash would warn about a locale it cannot find itself.
    quilpen_locale=(env LC_ALL=ja_JP.UTF-8)
    if [ -d "$quilpen_wine_state/locale/ja_JP.UTF-8" ]; then
        quilpen_locale=(env LOCPATH="$quilpen_wine_state/locale" LC_ALL=ja_JP.UTF-8)
    fi
}

# ja_JP.UTF-8 gives the prefix code page 932 as its ANSI code page, the mail client's own. Wine
# turns arguments and file names from the locale's character set, so without that locale on the
# machine they arrive as 7-bit bytes: the session carries a copy of its own.
# quilpen_make_locale, after quilpen_wine_env: generates it (and sets quilpen_locale again).
quilpen_make_locale() {
    local folder=$quilpen_wine_state/locale
    mkdir -p "$folder"
    localedef -i ja_JP -f UTF-8 "$folder/ja_JP.UTF-8" >"$folder/localedef.log" 2>&1 ||
        echo "$0: could not generate ja_JP.UTF-8 (see $folder/localedef.log): non-ASCII arguments will not reach Wine" >&2
    quilpen_wine_env "$quilpen_wine_state" "${WINEARCH:-}"
}
