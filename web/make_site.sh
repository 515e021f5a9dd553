#!/usr/bin/env bash
# Writes what a host serves, and only that, from a build folder of the browser build:
#   web/make_site.sh BUILD_DIR SITE_DIR
# the page, the module and its data, the web app manifest with its icons (tools/gen_web_icons.py)
# and the service worker (its cache named after a hash of the files), each text and binary file
# beside a gzip and a brotli copy for hosts that serve those (scripts/play-web.sh does). The
# folder is made aside and moved into place, so a host never serves half a site.
set -euo pipefail
build=$1
site=$2
here=$(cd "$(dirname "$0")" && pwd)
partial="$site.partial"
rm -rf "$partial"
mkdir -p "$partial/icons"
cp "$build/index.html" "$build/busgame.js" "$build/busgame.wasm" "$build/busgame.data" \
   "$here/manifest.webmanifest" "$partial/"
cp "$here"/icons/*.png "$partial/icons/"
version=$(cat "$partial/index.html" "$partial"/busgame.* "$partial/manifest.webmanifest" "$here/sw.js" \
          | sha256sum | cut -c1-16)
sed "s/@VERSION@/$version/" "$here/sw.js" >"$partial/sw.js"
# Brotli at 9 of 11: within a few per cent of the best, in a second rather than a minute.
for file in index.html busgame.js busgame.wasm busgame.data manifest.webmanifest sw.js; do
    gzip -9 -n -k "$partial/$file"
    brotli -q 9 -k "$partial/$file"
done
rm -rf "$site"
mv "$partial" "$site"
echo "make_site: $site (cache busgame-$version)"
