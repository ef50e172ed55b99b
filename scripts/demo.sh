#!/usr/bin/env bash
# Installs what is missing, builds quilpen32.dll and shows it working end to end under Wine:
# a host loads it, starts the stand-in mail client through Execute, finds it, sends it the
# retrieve command, makes a report to attach to a question, and shows the start-failure box for a
# program that does not exist.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
scripts/build.sh mingw-i686 >/dev/null

build=$root/build/i686
bin=$build/bin
out=$build/demo
session=$out/wine-session
mkdir -p "$out"
export QUILPEN_WINE_STATE=$session
trap 'bash "$root/scripts/wine-session.sh" stop "$session"' EXIT

step=0
# step TITLE COMMAND...: runs one step, then prints its title with its time and what it printed.
# The output goes through a file, not a pipe: a started mail client inherits it and lives on.
step() {
    local title=$1 started
    shift
    step=$((step + 1))
    started=$(date +%s%N)
    "$@" >"$out/step.txt" 2>&1 || true
    printf '\n\033[1m[%d] %s\033[0m  (%d ms)\n' "$step" "$title" $((($(date +%s%N) - started) / 1000000))
    # The host tool writes redirected output in the console's code page, 932 here.
    iconv -c -f CP932 -t UTF-8 "$out/step.txt" | sed 's/^/    /'
}
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
# In English, as this demo narrates; the prefix's own language is Japanese.
host() { "$root/scripts/wine-run.sh" "$bin/tivorn_host.exe" "$@" --lang en; }
display=""
screenshot() {
    import -display "$display" -window root "$1"
    convert "$1" -trim +repage "$1"
    echo "screenshot: $1"
}

start_session() {
    bash scripts/wine-session.sh start "$session" win32
    display=":$(cat "$session/display")"
    echo "WINEPREFIX=$session/prefix DISPLAY=$display"
}
step "A fresh Wine prefix (32-bit, ANSI code page 932) on its own virtual display" start_session

dll=$(windows_path "$bin/quilpen32.dll")
log=$out/standin.log
rm -f "$log"
standin="\"$(windows_path "$bin/standin_mail_client.exe")\" --log \"$(windows_path "$log")\" --title \"Inbox - Quilpen\" --frame-child"

step "The host loads quilpen32.dll: its three texts, its export table and its imports" host info "$dll"

start_standin() {
    host execute "$dll" "$standin"
    grep '^cmdline' "$log" | sed 's/^cmdline /the stand-in was started as: /'
}
step "Execute starts the stand-in mail client with arguments and returns once its window is up" start_standin

step "Every top-level window as Retreive sees it, with the mail-client test's verdict" host windows

# The file is UTF-8 with a byte order mark and CRLF; the step shows what it prints as code page 932.
report() {
    local file=$out/report.txt
    rm -f "$file"
    host report "$dll" "$(windows_path "$file")"
    echo "its first lines:"
    sed -e '1s/^\xEF\xBB\xBF//' -e 's/\r$//' "$file" | head -n 22 | iconv -c -f UTF-8 -t CP932
}
step "A report to attach to a question: every window that is not the mail client's only counted" report


retrieve() {
    host retrieve "$dll"
    sleep 0.5
    grep '^command' "$log" | awk '{ printf "the stand-in received WM_COMMAND wParam=%s lParam=%s\n", $2, $3 }'
    screenshot "$out/standin-window.png"
}
step "Retreive posts WM_COMMAND 32786 to the mail client; the stand-in records what arrived" retrieve

pid=$(awk '/^pid/ { print $2 }' "$log")
"$root/scripts/wine-run.sh" taskkill /f /pid "$pid" >/dev/null 2>&1 || true
sleep 0.5

start_missing() {
    host execute "$dll" 'C:\Program Files\Quilpen\quilpen.exe /check' --dismiss-box=1500 &
    local executing=$!
    sleep 1
    screenshot "$out/start-failure-box.png"
    wait "$executing"
}
step "Execute on a program that does not exist: the start-failure box, read back and decoded from code page 932" \
    start_missing

printf '\n\033[1mThe DLL\033[0m\n'
echo "    $bin/quilpen32.dll ($(stat -c %s "$bin/quilpen32.dll") bytes, 32-bit)"
echo "    To install it, copy quilpen32.dll into the Tivorn host's plug-in folder (next to the host's"
echo "    other plug-in DLLs) and restart the host; it needs nothing else."
