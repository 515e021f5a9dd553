#!/usr/bin/env bash
# Plays the browser build: builds it (scripts/build-web.sh, optimised for play), serves build/web on
# 127.0.0.1 and prints the address; opens it in chromium when there is a display. Ctrl+C stops the
# server.
#   scripts/play-web.sh [--port N] [--no-build]
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
build=1
while [ $# -gt 0 ]; do
    case "$1" in
        --port) shift; port=$1 ;;
        --no-build) build=0 ;;
        -h|--help) sed -n '2,6p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "play-web: unknown option \"$1\" (see --help)" >&2; exit 2 ;;
    esac
    shift
done
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]]; then
    echo "play-web: --port takes a number, not \"$port\"" >&2
    exit 2
fi

[ "$build" -eq 1 ] && ./scripts/build-web.sh
if [ ! -f build/web/index.html ]; then
    echo "play-web: no build/web/index.html; run scripts/build-web.sh first" >&2
    exit 1
fi

# python's server knows application/wasm, which the page's streaming compile needs. Single-threaded
# build: no cross-origin isolation headers are needed.
address="http://127.0.0.1:$port/"
echo "play-web: the game is at $address (Ctrl+C stops the server)"
if [ -n "${DISPLAY:-}" ] && [ "$(id -u)" -ne 0 ] && command -v chromium >/dev/null; then
    (sleep 1 && chromium --new-window "$address" >/dev/null 2>&1 &)
fi
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web
