#!/usr/bin/env bash
# Gives a state folder's prefix one Wine server that stays until stop.sh ends it, with Wine's own
# services running. Debian's wineserver script starts every server with -p0, so a server started
# by a program ends as soon as the last program of the prefix has, and a program started in that
# moment meets a server on its way out (a start that fails now and then, at once and silently).
# The server and the services hold none of the caller's pipes (CTest waits for those) nor its
# terminal. A server already running is ended first: under 32-bit Wine only a server started
# after a mount sees that mount (root32.sh).
#   serve.sh STATE_DIR
set -eu
export EAR_WINE_STATE=$(realpath -m "$1")
here=$(cd "$(dirname "$0")" && pwd)
source "$here/wine-env.sh"
"$EAR_WINESERVER" -k </dev/null >/dev/null 2>&1 || true
"$EAR_WINESERVER" -w </dev/null >/dev/null 2>&1 || true
# What the server says (a protocol error that ends a program, say) goes to the run's log.
"$EAR_WINESERVER" -p </dev/null >>"$EAR_WINE_STATE/wineserver.log" 2>&1
"$EAR_WINE" cmd /c exit </dev/null >/dev/null 2>&1
