#!/usr/bin/env bash
# REASON COMMAND [ARGUMENTS...]: passes when COMMAND fails (a non-zero exit status) and the last
# line it printed begins with REASON, for a test whose point is that a run fails and why.
set -uo pipefail
reason=${1:?usage: $0 REASON COMMAND [ARGUMENTS...]}
shift
output=$("$@" 2>&1)
status=$?
printf '%s\n' "$output"
last=$(printf '%s\n' "$output" | tr -d '\r' | sed '/^[[:space:]]*$/d' | tail -n 1)
if [ "$status" -eq 0 ]; then
    echo "expected it to fail ($reason), but it ended with exit status 0"
    exit 1
fi
case "$last" in
"$reason"*)
    echo "failed as expected: $reason (exit status $status)"
    exit 0
    ;;
esac
echo "failed (exit status $status), but its last line is not \"$reason...\": \"$last\""
exit 1
