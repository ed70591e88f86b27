#!/usr/bin/env bash
# Installs the dependencies, builds, and runs the demo on the embedded default: the local
# korvan-server with the demo catalogue's seed data.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"

run="var/demo"
mkdir -p "$run"
server_log="$run/korvan-server.log"
./build/release/backend/korvan-server --data assets/server --db "$run/korvan.sqlite" \
    --port 0 >"$run/korvan-server.out" 2>"$server_log" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true' EXIT

address=""
for _ in $(seq 1 100); do
    address=$(sed -n 's/^korvan-server listening on \(http:[^ ]*\)$/\1/p' "$run/korvan-server.out")
    [ -n "$address" ] && break
    kill -0 "$server_pid" 2>/dev/null || { cat "$server_log"; exit 1; }
    sleep 0.1
done
[ -n "$address" ] || { echo "demo: korvan-server did not start"; cat "$server_log"; exit 1; }
echo "demo: korvan-server is serving the seed data at $address"

echo "demo: the retailer dealer's basket, priced by the server:"
basket="1240-31%7C2,1280-31%7C1,1281-31%7C3"
curl -fsS "${address}api/korvanapi/validatebasket?ids=${basket}" | python3 -c '
import json, sys
reply = json.load(sys.stdin)
print("%-10s %5s %14s %14s" % ("item", "count", "unit price", "line price"))
for line in reply["products"]:
    print("%-10s %5d %14s %14s" % (line["id"], line["quantity"],
          line["productPrice"]["price"]["displayValue"], line["totalLinePrice"]["price"]["displayValue"]))
summary = reply["summary"]
print("%-10s %5s %14s %14s" % ("total", "", "", summary["total"]["displayValue"]))
for error in reply.get("errors", []):
    print("not priced: %s (%s)" % (error["id"], error["reason"]))
'
echo

# The configurator itself: the robot chooses a country and a series on the start-up screens,
# drags three products from the product menu into the room, writes a screenshot of each screen
# and prints its order, priced by the server; in a window when there is a display (which then
# stays open for the user), otherwise headless.
app=./build/release/app/korvan-configurator
# Every server address of the settings points at the server started above.
export KORVAN_SERVER_BASE_ADDRESS="$address" KORVAN_RETAILER_API_ADDRESS="$address"
export KORVAN_DYNAMIC_VARIABLE_ADDRESS="${address}app/getDynamicVariables.aspx"
export KORVAN_TEST_DEPLOYMENT_ADDRESS="${address}tool_test/"
# A store of its own, emptied each time, so every demo is a first start: the robot picks the
# country, then the series, on the start-up screens.
rm -rf "$run/store"
export KORVAN_KEY_VALUE_STORE_FOLDER="$run/store"
mkdir -p out
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] &&
    "$app" --script scripts/robot/demo.json --out out; then
    echo "demo: the configurator window was closed; its screenshot is in $(pwd)/out/korvan-room.png"
else
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && echo "demo: no window (see above); running headless"
    "$app" --headless --script scripts/robot/demo.json --out out
    echo "demo: the start-up screens are in $(pwd)/out/start-country.png and out/start-series.png;"
    echo "demo: the product menu in out/menu.png and out/menu-list.png;"
    echo "demo: the furnished room in out/korvan-screen.png and out/korvan-room.png (and .jpg);"
    echo "demo: its order lines above are priced from country 1's price list on korvan-server"
fi
