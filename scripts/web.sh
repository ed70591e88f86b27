#!/usr/bin/env bash
# Builds the configurator as a web page into build/web/page: our host page (web/index.html and
# web/korvan-page.js), korvan-configurator.js, .wasm and .data (the authored data, settings,
# fonts and product pictures packed), with gzip copies of the binary files beside them, which
# korvan-server --web sends to browsers that take gzip. Prints the download size.
#   bash scripts/web.sh            build
#   bash scripts/web.sh --serve    build, then serve it with korvan-server on the seed data
#                                  (http://127.0.0.1:8090/?dealer=vamo-dk)
set -euo pipefail
cd "$(dirname "$0")/.."

serve=0
for argument in "$@"; do
    case "$argument" in
        --serve) serve=1 ;;
        *)
            echo "usage: bash scripts/web.sh [--serve]" >&2
            exit 2
            ;;
    esac
done

bash scripts/deps.sh
bash scripts/web-deps.sh
jobs="${KORVAN_JOBS:-$(nproc)}"

# The product pictures are rendered by the desktop's korvan-icons (it draws with EGL), and
# the server is the desktop's korvan-server.
cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target korvan_product_icons korvan-server

export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
cmake --preset web -DKORVAN_WEB_ICONS_DIR="$PWD/build/release/assets/icons" >/dev/null
cmake --build --preset web -j "$jobs"

page=build/web/page
rm -rf "$page"
mkdir -p "$page"
cp web/index.html web/korvan-page.js "$page/"
cp build/web/app/korvan-configurator.{js,wasm,data} "$page/"
for file in "$page"/korvan-configurator.{wasm,data}; do
    gzip -9 -k -n "$file"
done

raw=$(cat "$page"/index.html "$page"/korvan-page.js "$page"/korvan-configurator.{js,wasm,data} | wc -c)
packed=$( (gzip -9 -c -n "$page"/index.html; gzip -9 -c -n "$page"/korvan-page.js;
    gzip -9 -c -n "$page"/korvan-configurator.js; cat "$page"/korvan-configurator.{wasm,data}.gz) | wc -c)
echo "web: the page is in $page: $((raw / 1024)) KiB, $((packed / 1024)) KiB compressed"

if [ "$serve" -eq 1 ]; then
    mkdir -p var
    exec build/release/backend/korvan-server --web "$page" --db var/web.sqlite
fi
