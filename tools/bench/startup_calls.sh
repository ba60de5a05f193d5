#!/usr/bin/env bash
# What the launcher's start asks of Windows, against another build: the calls its main thread
# makes between DLLs (Wine's relay trace) from the process start until the title screen is
# rounded, counted by function, and the functions whose counts differ. Unlike the timings of
# bench_startup.sh it does not depend on the machine's load; it says nothing of time spent
# inside a call.
#   tools/bench/startup_calls.sh OTHER_LAUNCHER_EXE   (after: cmake --build --preset win64)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/win64
other=$(realpath "$1")
state=$(mktemp -d /tmp/ear-calls.XXXX)
trap '"$root/tests/wine/stop.sh" "$state/wine"; rm -rf "$state"' EXIT
"$root/tests/wine/start.sh" "$state/wine" >/dev/null
export EAR_WINE_STATE=$state/wine
source "$root/tests/wine/wine-env.sh"
calls() {  # calls NAME EXE: "function count" lines of the start, sorted
  local app=$state/$1
  python3 "$root/scripts/make_sample_package.py" "$app" --standin "$build/tools/standin_exam/standin_exam.exe" >/dev/null
  cp "$2" "$app/ExamAutoRunner.exe"
  WINEDEBUG=+relay timeout 120 "$EAR_WINE" "$app/ExamAutoRunner.exe" 2>"$state/$1.relay" >/dev/null &
  local pid=$!
  until grep -q "Call user32.SetWindowRgn" "$state/$1.relay" 2>/dev/null; do
    kill -0 $pid 2>/dev/null || { echo "$1: the title screen was never rounded" >&2; exit 1; }
    sleep 0.5
  done
  kill $pid 2>/dev/null; wait $pid 2>/dev/null || true
  local main_thread
  main_thread=$(grep -m1 -o '^[0-9a-f]*:Call' "$state/$1.relay" | cut -d: -f1)
  awk '/Call user32.SetWindowRgn/ { exit } { print }' "$state/$1.relay" |
    grep -o "^$main_thread:Call [A-Za-z0-9_]*\.[A-Za-z0-9_@]*" | cut -d' ' -f2 | sort | uniq -c |
    awk '{ print $2, $1 }' | sort
}
calls this "$build/ExamAutoRunner.exe" >"$state/this.txt"
calls other "$other" >"$state/other.txt"
total() { awk '{ s += $2 } END { print s }' "$1"; }
echo "calls of the main thread until the title screen is rounded: this build $(total "$state/this.txt"), the other $(total "$state/other.txt")"
echo "function: this build, the other"
join -a1 -a2 -e0 -o 0,1.2,2.2 "$state/this.txt" "$state/other.txt" | awk '$2 != $3 { print "  " $1 ": " $2 ", " $3 }'
