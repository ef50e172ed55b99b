#!/usr/bin/env bash
# Runs a Windows program in the Wine session that wine-session.sh started in QUILPEN_WINE_STATE,
# every argument as given, Japanese ones too.
set -euo pipefail
state=$(realpath -m "${QUILPEN_WINE_STATE:?set QUILPEN_WINE_STATE to a folder started with wine-session.sh}")
[ -f "$state/display" ] || { echo "no Wine session in $state (run wine-session.sh start)" >&2; exit 1; }
# shellcheck source=wine-env.sh
. "$(dirname "$0")/wine-env.sh"
quilpen_wine_env "$state"
exec "${quilpen_locale[@]}" wine "$@"
