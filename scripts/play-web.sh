#!/usr/bin/env bash
# Plays the browser build: builds it (scripts/build-web.sh, optimised for play), serves the site it
# writes (build/web/site: the page, the module, its data, the manifest and the service worker, with
# their brotli and gzip copies served as such, web/serve_site.py) on 127.0.0.1 and prints the
# address; opens it in chromium when there is a display. Ctrl+C stops the server.
#   scripts/play-web.sh [--port N] [--no-build]
set -euo pipefail
cd "$(dirname "$0")/.."

port=8080
build=1
while [ $# -gt 0 ]; do
    case "$1" in
        --port) shift; port=$1 ;;
        --no-build) build=0 ;;
        -h|--help) sed -n '2,7p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "play-web: unknown option \"$1\" (see --help)" >&2; exit 2 ;;
    esac
    shift
done
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]]; then
    echo "play-web: --port takes a number, not \"$port\"" >&2
    exit 2
fi

[ "$build" -eq 1 ] && ./scripts/build-web.sh
if [ ! -f build/web/site/index.html ]; then
    echo "play-web: no build/web/site/index.html; run scripts/build-web.sh first" >&2
    exit 1
fi

# Single-threaded build: no cross-origin isolation headers are needed. A service worker needs a
# secure origin, which 127.0.0.1 is.
address="http://127.0.0.1:$port/"
echo "play-web: the game is at $address (Ctrl+C stops the server)"
if [ -n "${DISPLAY:-}" ] && [ "$(id -u)" -ne 0 ] && command -v chromium >/dev/null; then
    (sleep 1 && chromium --new-window "$address" >/dev/null 2>&1 &)
fi
exec python3 web/serve_site.py build/web/site --port "$port"
