#!/usr/bin/env bash
# Load figures for korvan-server: wrk against getPricelist on loopback, 64 and 400 connections
# for 30 seconds each (requests per second, errors, p50 and p99).
# Usage: scripts/load.sh [korvan-server binary] [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."

binary="${1:-build/release/backend/korvan-server}"
seconds="${2:-30}"
command -v wrk >/dev/null || { echo "load: wrk is not installed (scripts/deps.sh)"; exit 1; }

folder="$(mktemp -d)"
secret="korvan-load-secret-1"
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; wait 2>/dev/null; rm -rf "$folder"' EXIT
# shellcheck source=bench/measured-server.sh
source bench/measured-server.sh
start_measured_server "$binary" "$folder" "$secret"

nonce="load"
token="$(printf '%s' "$nonce$secret" | md5sum | cut -d' ' -f1)"
cat >"$folder/post.lua" <<LUA
wrk.method = "POST"
wrk.body = "tokenID=$nonce&token=$token&countryID=2"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
done = function(summary, latency, requests)
    local e = summary.errors
    io.write(string.format("rps %.0f  errors connect %d read %d write %d timeout %d status %d  " ..
        "p50 %.2f ms  p99 %.2f ms\n", summary.requests / (summary.duration / 1e6),
        e.connect, e.read, e.write, e.timeout, e.status,
        latency:percentile(50) / 1000, latency:percentile(99) / 1000))
end
LUA
ulimit -n 65536 2>/dev/null || true
for connections in 64 400; do
    echo "== $connections connections, ${seconds}s: ${address}app/getPricelist.aspx"
    wrk -t 4 -c "$connections" -d "${seconds}s" --latency -s "$folder/post.lua" \
        "${address}app/getPricelist.aspx" | tail -1
done
