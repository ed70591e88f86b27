#!/usr/bin/env bash
# Renders the gallery's thumbnails with the configurator itself: each prepared scene of
# assets/server/gallery.json is opened by its id (--scene) against the local korvan-server and
# the room is photographed by the main camera into assets/server/images/<imageFolder>/<image>.
# Needs a release build (cmake --preset release && cmake --build --preset release).
set -euo pipefail
cd "$(dirname "$0")/.."

run="var/thumbnails"
rm -rf "$run"
mkdir -p "$run/store"
# shellcheck source=scripts/local-server.sh
source scripts/local-server.sh
start_local_server "$run" gallery_thumbnails
# A stored country, so the start-up goes straight to the scene.
echo '{"korvan_countryID": 1}' >"$run/store/store.json"
export KORVAN_KEY_VALUE_STORE_FOLDER="$run/store"

folder=$(python3 -c 'import json; print(json.load(open("assets/server/gallery.json"))["imageFolder"])')
python3 -c '
import json
for scene in json.load(open("assets/server/gallery.json"))["scenes"]:
    print(scene["sceneID"], scene["image"])
' | while read -r id image; do
    ./build/release/app/korvan-configurator --headless --scene "$id" \
        --script scripts/robot/thumbnail.json --out "$run/$id" >"$run/$id.log" 2>&1 ||
        { cat "$run/$id.log"; exit 1; }
    cp "$run/$id/thumbnail.png" "assets/server/images/$folder/$image"
    echo "gallery_thumbnails: $id -> assets/server/images/$folder/$image"
done
