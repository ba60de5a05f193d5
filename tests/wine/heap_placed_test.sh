#!/usr/bin/env bash
# Every program of the rig, and every program a program starts, has its heap right after
# Wine's loader, far below the page Wine must have at 0x7ffe0000. A heap placed at random can
# hold that page, and the program then ends at once with exit code 1, printing nothing
# (tests/wine/wine64).
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
# The Linux processes of this prefix running the Windows program NAME.
pids_of() {
  for p in $(pgrep -f "$1"); do
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = /usr/lib/wine/wine64 ] || continue
    { tr "\\0" "\\n" <"/proc/$p/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && echo "$p"
  done
}
fail=0 seen=0
for round in 1 2 3 4 5; do
  # cmd, and the PING it starts, wait a few seconds while their maps are read.
  "$EAR_WINE" cmd /c "PING.EXE -n 4 127.0.0.1 >nul" </dev/null >/dev/null 2>&1 &
  started=$!
  for _ in $(seq 100); do [ -n "$(pids_of '^PING\.EXE')" ] && break; sleep 0.1; done
  for p in $({ pids_of "cmd\\.exe"; pids_of "^PING\\.EXE"; } | sort -u); do
    heap=$(awk '$6 == "[heap]" { split($1, a, "-"); print a[1]; exit }' "/proc/$p/maps" 2>/dev/null)
    [ -n "$heap" ] || { echo "no heap in $p: $(tr '\0' ' ' <"/proc/$p/cmdline")"; continue; }
    seen=$((seen + 1))
    # The loader takes 0x7d000000 to 0x7d004000; its heap follows within a page or two.
    if [ $((16#$heap)) -lt $((16#7d000000)) ] || [ $((16#$heap)) -ge $((16#7d100000)) ]; then
      echo "FAILED: round $round: $(tr '\0' ' ' <"/proc/$p/cmdline") has its heap at 0x$heap"
      fail=1
    fi
  done
  wait "$started"
done
[ "$seen" -ge 10 ] || { echo "FAILED: only $seen heaps read (a cmd and a PING each round)"; fail=1; }
[ $fail = 0 ] && echo "heap_placed: passed ($seen heaps right after the loader)"
exit $fail
