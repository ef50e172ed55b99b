#!/usr/bin/env bash
# Runs the suite many times in a row under the conditions it must hold in, and records every run:
# how long it took, whether it passed, which CTest entries failed, and each time the runner started
# a test program once more. A suite that slips one run in four blocks every change; this is how the
# slips are found and how their absence is measured (docs/benchmarks.md).
#
#   scripts/soak.sh [--runs N] [--cores LIST] [--busy-half] [--fresh | --ci] [--out DIR]
#
#   --runs N     how many runs (default 20); it goes on after a failure, so a series is counted whole
#   --cores LIST run on those processors only (taskset -c LIST, as for "0,1": a 2-core machine); the
#                build configures the trees there too (nproc counts only those), so the desktops follow
#   --busy-half  keep every second processor of those used busy with a loop of its own, as other
#                work on the machine would
#   --fresh      each run is scripts/test.sh on a fresh clone of this checkout's HEAD (a fresh build
#                and fresh desktop templates every time), instead of in this checkout
#   --ci         the same with .ci/run (the lint, the release, the suite and the MSVC check)
#   --out DIR    where the records go (default build/soak/DATE-TIME); DIR/summary.tsv has a row a run
#
# QUILPEN_WINEDEBUG=err+all in the environment has Wine say its own errors in each program's log.
#
# A series with --cores leaves this checkout's build trees configured for those processors: the next
# scripts/test.sh without it configures them for the whole machine again.
set -euo pipefail
cd "$(dirname "$0")/.."
checkout=$PWD

runs=20
cores=""
busy_half=false
fresh=false
ci=false
out=""
while [ $# -gt 0 ]; do
    case "$1" in
    --runs) runs=${2:?--runs takes a number}; shift 2 ;;
    --cores) cores=${2:?--cores takes a processor list such as 0,1}; shift 2 ;;
    --busy-half) busy_half=true; shift ;;
    --fresh) fresh=true; shift ;;
    --ci) fresh=true; ci=true; shift ;;
    --out) out=${2:?--out takes a folder}; shift 2 ;;
    *) echo "usage: $0 [--runs N] [--cores LIST] [--busy-half] [--fresh | --ci] [--out DIR]" >&2; exit 2 ;;
    esac
done
[[ $runs =~ ^[1-9][0-9]*$ ]] || { echo "$0: --runs takes a whole number from 1, not: $runs" >&2; exit 2; }
out=$(realpath -m "${out:-build/soak/$(date +%Y%m%d-%H%M%S)}")
mkdir -p "$out"

pin=()
if [ -n "$cores" ]; then pin=(taskset -c "$cores"); fi
# The processors a run may use, as numbers: those of --cores, else every one this shell may use.
mapfile -t allowed < <("${pin[@]}" bash -c 'taskset -pc $$' | sed 's/.*: //' | tr ',' '\n' |
    awk -F- '{ if (NF == 2) for (i = $1; i <= $2; i++) print i; else print $1 }')

busy=()
stop_busy() {
    if [ ${#busy[@]} -gt 0 ]; then kill "${busy[@]}" 2>/dev/null || true; fi
}
trap stop_busy EXIT
if $busy_half; then
    for ((i = 1; i < ${#allowed[@]}; i += 2)); do
        taskset -c "${allowed[$i]}" bash -c 'while :; do :; done' &
        busy+=($!)
    done
fi

{
    echo "# $(date -u +%Y-%m-%dT%H:%M:%SZ) $(git rev-parse --short HEAD) runs=$runs processors=${allowed[*]}" \
        "busy=${#busy[@]} fresh=$fresh ci=$ci nproc=$("${pin[@]}" nproc) wine=$(wine --version 2>/dev/null || echo none)"
    printf 'run\tresult\tseconds\tfailed entries\tprograms started once more\n'
} >"$out/summary.tsv"

passed=0
for run in $(seq "$runs"); do
    record=$out/run$run
    mkdir -p "$record"
    tree=$checkout
    command=(scripts/test.sh)
    if $fresh; then
        tree=$(mktemp -d "${TMPDIR:-/tmp}/quilpen-soak-XXXXXX")
        git clone -q "$checkout" "$tree"
        if $ci; then command=(.ci/run); fi
    fi
    start=$(date +%s%N)
    touch "$record/started"  # the results this run writes are newer than this
    status=0
    (cd "$tree" && "${pin[@]}" "${command[@]}" </dev/null) >"$record/output.log" 2>&1 || status=$?
    seconds=$(awk -v ns=$(($(date +%s%N) - start)) 'BEGIN { printf "%.1f", ns / 1e9 }')
    failed=$(grep -aoE '^ *[0-9]+/[0-9]+ Test +#[0-9]+: [^ ]+ \.+\**(Failed|Timeout|Not Run|Exception)' \
        "$record/output.log" | sed -E 's/.*: ([^ ]+) .*/\1/' | sort -u | tr '\n' ' ' || true)
    # The runner's, a test's own start of a program, the desktops' check and their warm-up each say it
    # so, in the entry's log or the desktop's warmup.log: "i686/execute_test.2of6", "x86_64/desktop:3".
    retried=$({
        find "$tree"/build/{i686,x86_64}/tests/results -name '*.log' -newer "$record/started"
        find "$tree"/build/{i686,x86_64}/wine-desktops -maxdepth 2 -name warmup.log -newer "$record/started"
    } 2>/dev/null | xargs -r grep -alF 'starting it once more' |
        sed -E 's|.*/build/([^/]+)/tests/results/(.*)\.log$|\1/\2|; s|.*/build/([^/]+)/wine-desktops/([^/]+)/warmup\.log$|\1/desktop:\2|' |
        sort | tr '\n' ' ' || true)
    if [ "$status" -eq 0 ]; then
        result=passed
        passed=$((passed + 1))
    else
        result="FAILED($status)"
    fi
    # Every run's CTest logs and the results of the entries, which name the failing case and its output.
    for arch in i686 x86_64; do
        [ -d "$tree/build/$arch" ] || continue
        mkdir -p "$record/$arch"
        cp "$tree/build/$arch/ctest.log" "$record/$arch/" 2>/dev/null || true
        if [ "$result" != passed ] || [ -n "$retried" ]; then
            mkdir -p "$record/$arch/results"
            find "$tree/build/$arch/tests/results" -newer "$record/started" -type f -exec cp {} "$record/$arch/results/" \; \
                2>/dev/null || true
        fi
    done
    printf '%s\t%s\t%s\t%s\t%s\n' "$run" "$result" "$seconds" "${failed:--}" "${retried:--}" >>"$out/summary.tsv"
    printf 'run %s of %s: %s in %s s %s\n' "$run" "$runs" "$result" "$seconds" "${failed:+(failed: $failed)}"
    if $fresh; then
        # The desktops' wineservers and displays are the fixture's to stop; a run cut short leaves them.
        for arch in i686 x86_64; do
            for session in "$tree/build/$arch/wine-desktops"/*/; do
                [ -f "$session/display" ] && bash scripts/wine-session.sh stop "$session" >/dev/null 2>&1 || true
            done
        done
        rm -rf "$tree"
    fi
done
echo "$passed of $runs runs passed; records in $out (summary.tsv)"
[ "$passed" -eq "$runs" ]
