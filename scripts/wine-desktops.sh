#!/usr/bin/env bash
# start FOLDER ARCH ID...: one Wine session (a desktop of its own) per ID, in FOLDER/ID, all copied
#   from the template in FOLDER/template, which is made first unless it is current.
# stop FOLDER ID...: ends those sessions.
# CTest's fixtures call these around the suite; scripts/on-desktop.sh runs a test on the one CTest gave it.
set -euo pipefail
action=${1:-}
folder=${2:?usage: $0 start FOLDER ARCH ID... | stop FOLDER ID...}
session_script=$(dirname "$(realpath "$0")")/wine-session.sh

# each COMMAND...: runs COMMAND ID for every ID at once; fails when one of them fails.
each() {
    local pids=() id pid failed=0
    for id in "${ids[@]}"; do
        "$@" "$id" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
    return "$failed"
}

case "$action" in
start)
    arch=${3:?usage: $0 start FOLDER ARCH ID...}
    ids=("${@:4}")
    mkdir -p "$folder"
    bash "$session_script" template "$folder/template" "$arch"
    start_one() { bash "$session_script" start "$folder/$1" "$arch" "$folder/template"; }
    each start_one
    echo "${#ids[@]} Wine desktops ($arch) started in $folder"
    ;;
stop)
    ids=("${@:3}")
    stop_one() { bash "$session_script" stop "$folder/$1"; }
    each stop_one
    ;;
*)
    echo "usage: $0 start FOLDER ARCH ID... | stop FOLDER ID..." >&2
    exit 2
    ;;
esac
