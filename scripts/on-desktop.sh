#!/usr/bin/env bash
# COMMAND [ARGUMENTS...]: runs COMMAND in the Wine session (a desktop of its own) that CTest
# allocated to this test, as QUILPEN_WINE_STATE; a test that takes two desktops gets the second
# one as QUILPEN_WINE_STATE_1. CTest gives each desktop to one test at a time, so no test sees
# another's windows. QUILPEN_DLL_UNDER_TEST, when it names a file here, is handed on as the
# Windows path Wine reads it by.
set -euo pipefail
folder=${QUILPEN_DESKTOPS:?set QUILPEN_DESKTOPS to the folder wine-desktops.sh started the sessions in}

if [ -z "${CTEST_RESOURCE_GROUP_COUNT:-}" ]; then
    echo "no Wine desktop was allocated to this test: CTest hands them out only when it is given the" \
        "resource file BUILD/wine-desktops.json, as the test presets give it (ctest --preset mingw-i686)" >&2
    exit 1
fi

# desktop GROUP: the session of resource group GROUP, from CTest's "id:3,slots:1".
desktop() {
    local type allocation
    type=$(printenv "CTEST_RESOURCE_GROUP_$1")
    allocation=$(printenv "CTEST_RESOURCE_GROUP_$1_${type^^}")
    allocation=${allocation#id:}
    local state=$folder/${allocation%%,*}
    [ -f "$state/display" ] || { echo "the Wine desktop in $state is not running (see wine_desktops_start)" >&2; exit 1; }
    echo "$state"
}

QUILPEN_WINE_STATE=$(desktop 0)
export QUILPEN_WINE_STATE
if [ "$CTEST_RESOURCE_GROUP_COUNT" -gt 1 ]; then
    QUILPEN_WINE_STATE_1=$(desktop 1)
    export QUILPEN_WINE_STATE_1
fi

dll=${QUILPEN_DLL_UNDER_TEST:-}
if [[ $dll == /* ]]; then
    [ -f "$dll" ] || { echo "QUILPEN_DLL_UNDER_TEST names no file: $dll" >&2; exit 1; }
    export QUILPEN_DLL_UNDER_TEST="Z:${dll//\//\\}"
elif [ -n "$dll" ] && ! [[ $dll =~ ^[A-Za-z]:\\ ]]; then
    echo "QUILPEN_DLL_UNDER_TEST must name the DLL by its full path: $dll" >&2
    exit 1
fi

# Each desktop is this test's alone: a test given one that another test holds (a resource file
# with more than one slot a desktop) stops here instead of sharing its windows. The locks are this
# script's, not handed on to the programs the test starts, which may outlive it.
exec 8>>"$QUILPEN_WINE_STATE/in-use"
flock -n 8 || { echo "the Wine desktop $QUILPEN_WINE_STATE is another test's at the same time" >&2; exit 1; }
if [ -n "${QUILPEN_WINE_STATE_1:-}" ]; then
    exec 9>>"$QUILPEN_WINE_STATE_1/in-use"
    flock -n 9 || { echo "the Wine desktop $QUILPEN_WINE_STATE_1 is another test's at the same time" >&2; exit 1; }
fi
"$@" 8>&- 9>&-
