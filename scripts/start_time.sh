#!/usr/bin/env bash
# Measures how long the configurator takes from launch to its series menu against the local
# korvan-server on the seed data: a returning start (a country is stored) and a first start (up
# to the country selector), each a few times, from the timestamps of the run's log lines.
# Build first (cmake --preset release && cmake --build --preset release); it builds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."

build="${1:-build/release}"
runs="${RUNS:-5}"
work="$(mktemp -d)"
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; rm -rf "$work"' EXIT

"$build/backend/korvan-server" --data assets/server --db "$work/korvan.sqlite" --port 0 \
    >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
address=""
for _ in $(seq 1 100); do
    address=$(sed -n 's/^korvan-server listening on \(http:[^ ]*\)$/\1/p' "$work/server.out")
    [ -n "$address" ] && break
    sleep 0.1
done
[ -n "$address" ] || { echo "start_time: korvan-server did not start"; cat "$work/server.err"; exit 1; }
export KORVAN_SERVER_BASE_ADDRESS="$address" KORVAN_RETAILER_API_ADDRESS="$address"
export KORVAN_DYNAMIC_VARIABLE_ADDRESS="${address}app/getDynamicVariables.aspx"
export KORVAN_TEST_DEPLOYMENT_ADDRESS="${address}tool_test/"
export KORVAN_KEY_VALUE_STORE_FOLDER="$work/store"

echo '{ "steps": [ { "waitFor": "UI/series_menu/panel", "timeout": 20 }, { "quit": true } ] }' \
    >"$work/again.json"
echo '{ "steps": [ { "waitFor": "UI/start/country/panel", "timeout": 20 }, { "quit": true } ] }' \
    >"$work/first.json"

# Prints the milliseconds from launch to the first log line that contains $2.
measure() {
    python3 - "$1" "$2" "$build/app/korvan-configurator" "$work" <<'PY'
import subprocess, sys, time
script, mark, app, work = sys.argv[1:]
start = time.monotonic()
run = subprocess.Popen([app, "--headless", "--script", script, "--out", work + "/out"],
                       stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
seen = None
for line in run.stdout:
    if seen is None and mark in line:
        seen = (time.monotonic() - start) * 1000
run.wait()
print("%.0f" % seen if seen is not None and run.returncode == 0 else "failed")
PY
}

printf 'returning start, launch to "Start-up done: opening series_menu" (ms):'
for _ in $(seq 1 "$runs"); do
    rm -rf "$work/store" && mkdir -p "$work/store" && echo '{"korvan_countryID": 1}' >"$work/store/store.json"
    printf ' %s' "$(measure "$work/again.json" "Start-up done: opening series_menu")"
done
echo
printf 'first start, launch to the country list downloaded (ms):'
for _ in $(seq 1 "$runs"); do
    rm -rf "$work/store"
    printf ' %s' "$(measure "$work/first.json" "Downloads finished without errors")"
done
echo
