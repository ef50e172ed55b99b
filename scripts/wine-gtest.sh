#!/usr/bin/env bash
# RESULT_STEM PROGRAM [ARGUMENTS...]: runs one GoogleTest program in the Wine session of
# QUILPEN_WINE_STATE and fails it unless it finished normally. Wine can end a crashed program with
# exit status 0, so the status alone proves nothing: the program must also have written its
# complete XML result (GoogleTest writes it only at the very end) and Wine must not have reported
# an unhandled exception. Writes RESULT_STEM.log (everything the program printed) and RESULT_STEM.xml,
# or the same names in QUILPEN_TEST_RESULTS when that is set (a run with another DLL under test).
set -uo pipefail
stem=$(realpath -m "${1:?usage: $0 RESULT_STEM PROGRAM [ARGUMENTS...]}")
if [ -n "${QUILPEN_TEST_RESULTS:-}" ]; then stem=$(realpath -m "$QUILPEN_TEST_RESULTS/${stem##*/}"); fi
program=${2:?usage: $0 RESULT_STEM PROGRAM [ARGUMENTS...]}
shift 2
log=$stem.log
xml=$stem.xml
mkdir -p "$(dirname "$stem")"
rm -f "$log" "$xml"

# The output goes to a file, not to CTest's pipe: processes the test starts inherit the handles,
# and a pipe they hold keeps CTest waiting for as long as they live.
run() { "$(dirname "$0")/wine-run.sh" "$program" "--gtest_output=xml:Z:${xml//\//\\}" "$@" </dev/null >"$log" 2>&1; }
run "$@"
status=$?
# On a machine short of processors Wine now and then fails to start a program at all ("ShellExecuteEx
# failed"): nothing of GoogleTest's was printed. That is Wine's, not the test's, so it is started
# once more; a program that cannot start fails the same way again.
if [ ! -e "$xml" ] && ! grep -aq '^\[==========\]' "$log"; then
    echo "the program printed nothing of GoogleTest's: starting it once more; the first run printed:"
    cat "$log"
    run "$@"
    status=$?
fi
cat "$log"
# Wine may leave a line of its own unfinished as a process ends ("wine client error:..."): the
# verdict below starts on a line of its own.
if [ -s "$log" ] && [ -n "$(tail -c 1 "$log")" ]; then echo; fi

# Prints the XML's count of failed and erroneous cases, or nothing unless every suite is closed.
recorded_failures() {
    [ -s "$xml" ] || return 0
    local text opened closed
    text=$(tr -d '\r' <"$xml")
    [ "$(printf '%s\n' "$text" | sed '/^[[:space:]]*$/d' | tail -n 1)" = "</testsuites>" ] || return 0
    opened=$(printf '%s\n' "$text" | grep -c '<testsuite ')
    closed=$(printf '%s\n' "$text" | grep -c '</testsuite>')
    [ "$opened" = "$closed" ] || return 0
    printf '%s\n' "$text" | grep -m 1 '<testsuites ' |
        sed -n 's/.* failures="\([0-9]*\)".* errors="\([0-9]*\)".*/\1 \2/p' | awk '{ print $1 + $2 }'
}

reason=""
if grep -aq -e '^wine: Unhandled' -e '^Unhandled exception' "$log"; then
    reason="Wine reported an unhandled exception"
elif [ ! -e "$xml" ]; then
    reason="no GoogleTest result was written"
else
    failures=$(recorded_failures)
    if [ -z "$failures" ]; then
        reason="its GoogleTest result is incomplete"
    elif [ "$failures" -ne 0 ] && [ "$status" -eq 0 ]; then
        reason="GoogleTest recorded $failures failure(s) but the program ended with status 0"
    fi
fi
if [ -n "$reason" ]; then
    echo "did not finish: $reason (exit status $status, output in $log)"
    exit $((status == 0 ? 1 : status))
fi
if [ "$status" -ne 0 ]; then
    echo "failed: exit status $status"
fi
exit "$status"
