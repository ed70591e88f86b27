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
# shellcheck source=scripts/local-server.sh
source scripts/local-server.sh
start_local_server "$run" demo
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
# drags three products from the product menu into the room, puts an LED strip on the large
# cabinet from the inspector's accessories, opens the checks badge on it, adds a driver and a
# fader in the price list, mails the room from there and prints its order, then fills the wall
# left of the large cabinet with a row from the tools bar's fill window and prints the order
# again, writing a screenshot of each screen; priced by the server;
# in a window when there is a display (which then stays open for the user), otherwise headless.
app=./build/release/app/korvan-configurator
# A store of its own, emptied each time, so every demo is a first start: the robot picks the
# country, then the series, on the start-up screens.
rm -rf "$run/store"
export KORVAN_KEY_VALUE_STORE_FOLDER="$run/store"
mkdir -p out
log="$run/korvan-configurator.log"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] &&
    "$app" --script scripts/robot/demo.json --out out 2>&1 | tee "$log"; then
    echo "demo: the configurator window was closed; its screenshots are in $(pwd)/out/"
else
    [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && echo "demo: no window (see above); running headless"
    "$app" --headless --script scripts/robot/demo.json --out out 2>&1 | tee "$log"
    echo "demo: the start-up screens are in $(pwd)/out/start-country.png and out/start-series.png;"
    echo "demo: the product menu in out/menu.png and out/menu-list.png;"
    echo "demo: the furnished room in out/korvan-screen.png and out/korvan-room.png (and .jpg);"
    echo "demo: the inspector's accessories in out/inspector.png, the LED strip's driver note in"
    echo "demo: out/led-warning.png, the room after it in out/led-room.png, the checks badge's list"
    echo "demo: saying the strip has no driver yet in out/checks.png;"
    echo "demo: the price list with a driver and a fader in out/pricelist.png;"
    echo "demo: the e-mail window with the stored scene's id in out/email.png;"
    echo "demo: the fill window's rows for the picked 125 cm in out/span.png, the row placed in"
    echo "demo: out/span-room.png (the second order above);"
    echo "demo: its order lines above are priced from country 1's price list on korvan-server"
fi
scene=$(sed -n 's/.*E-mail sent; scene stored as \([A-Za-z0-9]*\).*/\1/p' "$log" | tail -n 1)
if [ -n "$scene" ]; then
    echo "demo: the room was mailed and stored on korvan-server as scene $scene"
    echo "demo: (the mail is in $(pwd)/$run/outbox/, the scene in $run/korvan.sqlite)"
else
    echo "demo: the room was not mailed (no scene id in $log)"
fi
