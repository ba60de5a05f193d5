#!/usr/bin/env bash
# The run's Wine server is started once, before the tests, and outlives every program: a
# program never meets a server that is ending because the one before it has ended.
set -u
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
# The pid of the server, read from the lock it holds in its folder ("none" without one).
server_pid() {
  python3 - "$WINEPREFIX" <<'PY'
import fcntl, os, struct, sys
prefix = sys.argv[1]
try:  # Debian's Wine names its folder in the prefix; Wine's own takes one per user
    with open(os.path.join(prefix, "wineserver")) as f:
        top = os.path.join("/tmp", f.read().strip())
except FileNotFoundError:
    top = "/tmp/.wine-%d" % os.getuid()
st = os.stat(prefix)
lock = os.path.join(top, "server-%x-%x" % (st.st_dev, st.st_ino), "lock")
try:
    fd = os.open(lock, os.O_RDWR)
except FileNotFoundError:
    print("none")
    sys.exit()
probe = struct.pack("hhqqi4x", fcntl.F_WRLCK, os.SEEK_SET, 0, 0, 0)
kind, _, _, _, pid = struct.unpack("hhqqi4x", fcntl.fcntl(fd, fcntl.F_GETLK, probe))
print(pid if kind != fcntl.F_UNLCK else "none")
PY
}
fail=0
before=$(server_pid)
[ "$before" != none ] || { echo "FAILED: no Wine server runs before the test's first program"; fail=1; }
"$EAR_WINE" cmd /c exit 3 </dev/null >/dev/null 2>&1
rc=$?
[ "$rc" = 3 ] || { echo "FAILED: a program's exit code came back as $rc"; fail=1; }
# A server that ends with its last program is gone within this wait.
timeout 5 "$EAR_WINESERVER" -w </dev/null >/dev/null 2>&1
after=$(server_pid)
[ "$after" = "$before" ] || { echo "FAILED: the server $before is replaced by $after after a program ended"; fail=1; }
[ $fail = 0 ] && echo "server_kept: passed ($before)"
exit $fail
