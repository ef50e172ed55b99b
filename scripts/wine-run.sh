#!/usr/bin/env bash
# Runs a Windows program in the Wine session that wine-session.sh started in QUILPEN_WINE_STATE.
set -euo pipefail
state=$(realpath -m "${QUILPEN_WINE_STATE:?set QUILPEN_WINE_STATE to a folder started with wine-session.sh}")
[ -f "$state/display" ] || { echo "no Wine session in $state (run wine-session.sh start)" >&2; exit 1; }
export WINEPREFIX="$state/prefix" WINEDEBUG=-all WINEDLLOVERRIDES='mscoree=d;mshtml=d'
export DISPLAY=":$(cat "$state/display")"
exec env LC_ALL=ja_JP.UTF-8 wine "$@"
