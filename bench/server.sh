#!/usr/bin/env bash
# korvan-server against Debian's nginx serving the same bytes on loopback: the price list reply
# of country 1 (saved from korvan-server, served by nginx as a static file) and a gallery
# picture, each with wrk at 1, 16 and 64 connections. Prints requests per second, p50 and p99
# of both and korvan-server's share of nginx's requests per second.
# korvan-server is asked as the client asks (a signed POST); nginx answers a GET of the saved
# file, which is what a static file server does with it.
# On a shared machine one run says little: --repeat N measures each pair N times, one right
# after the other, and prints the medians (the share is the median of the pairs' shares).
# Usage: bench/server.sh [--no-build] [--server BINARY] [--repeat N] [seconds per run, default 10]
set -euo pipefail
cd "$(dirname "$0")/.."

build=1
seconds=10
repeat=1
binary=build/release/backend/korvan-server
while [ $# -gt 0 ]; do
    case "$1" in
    --no-build) build=0 ;;
    --server) binary="$2"; build=0; shift ;;
    --repeat) repeat="$2"; shift ;;
    [0-9]*) seconds="$1" ;;
    *) echo "usage: bench/server.sh [--no-build] [--server BINARY] [--repeat N] [seconds]" >&2
       exit 2 ;;
    esac
    shift
done
for tool in wrk nginx curl; do
    command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
        { echo "server.sh: $tool is not installed (scripts/deps.sh)" >&2; exit 1; }
done
nginx="$(command -v nginx || echo /usr/sbin/nginx)"
if [ "$build" = 1 ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j 3 --target korvan-server >/dev/null
fi

folder="$(mktemp -d)"
server=""
web=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    [ -n "$web" ] && kill "$web" 2>/dev/null && wait "$web" 2>/dev/null
    rm -rf "$folder"
}
trap cleanup EXIT

secret="korvan-bench-secret1"
# shellcheck source=bench/measured-server.sh
source bench/measured-server.sh
start_measured_server "$binary" "$folder" "$secret"
korvan="$address"

nonce="bench"
token="$(printf '%s' "$nonce$secret" | md5sum | cut -d' ' -f1)"
body="tokenID=$nonce&token=$token&countryID=1"
picture="images/gallery/nordvik-living.png"

# nginx's root holds the same bytes at the same paths.
mkdir -p "$folder/www/app" "$folder/www/images/gallery" "$folder/nginx"
curl -sf -X POST -d "$body" "${korvan}app/getPricelist.aspx" -o "$folder/www/app/getPricelist.aspx"
grep -q '"success":true' "$folder/www/app/getPricelist.aspx" ||
    { echo "server.sh: korvan-server did not answer the price list" >&2; exit 1; }
cp "assets/server/$picture" "$folder/www/$picture"
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
cat >"$folder/nginx/nginx.conf" <<CONF
worker_processes auto;
error_log $folder/nginx/error.log;
pid $folder/nginx/nginx.pid;
events { worker_connections 4096; }
http {
    access_log off;
    client_body_temp_path $folder/nginx/body;
    types { application/json aspx; image/png png; }
    server {
        listen 127.0.0.1:$port;
        root $folder/www;
    }
}
CONF
"$nginx" -p "$folder/nginx" -c "$folder/nginx/nginx.conf" -g 'daemon off;' 2>>"$folder/err" &
web=$!
for _ in $(seq 100); do
    curl -sf -o /dev/null "http://127.0.0.1:$port/$picture" && break
    sleep 0.1
done
static="http://127.0.0.1:$port/"

cat >"$folder/post.lua" <<LUA
wrk.method = "POST"
wrk.body = "$body"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
LUA
cat >"$folder/report.lua" <<'LUA'
done = function(summary, latency, requests)
    local e = summary.errors
    io.write(string.format("%.0f %.3f %.3f %d\n", summary.requests / (summary.duration / 1e6),
        latency:percentile(50) / 1000, latency:percentile(99) / 1000,
        e.connect + e.read + e.write + e.timeout + e.status))
end
LUA
cat "$folder/post.lua" "$folder/report.lua" >"$folder/korvan-post.lua"

# One wrk run; prints "req/s p50 p99 errors".
measure() {
    local script="$1" address="$2" connections="$3"
    local threads=$((connections < 4 ? connections : 4))
    wrk -t "$threads" -c "$connections" -d "${seconds}s" -s "$script" "$address" | tail -1
}

ulimit -n 65536 2>/dev/null || true
printf '%-11s %5s  %12s %9s %9s %6s  %12s %9s %9s  %s\n' what conns "korvan req/s" "p50 ms" \
    "p99 ms" errors "nginx req/s" "p50 ms" "p99 ms" "korvan/nginx"
# The median of the numbers on standard input, one a line.
median() {
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'
}

for what in pricelist picture; do
    for connections in 1 16 64; do
        runs=""
        for _ in $(seq "$repeat"); do
            if [ "$what" = pricelist ]; then
                mine="$(measure "$folder/korvan-post.lua" "${korvan}app/getPricelist.aspx" "$connections")"
                theirs="$(measure "$folder/report.lua" "${static}app/getPricelist.aspx" "$connections")"
            else
                mine="$(measure "$folder/report.lua" "${korvan}$picture" "$connections")"
                theirs="$(measure "$folder/report.lua" "${static}$picture" "$connections")"
            fi
            read -r rps p50 p99 errors <<<"$mine"
            read -r nrps np50 np99 _ <<<"$theirs"
            runs+="$rps $p50 $p99 $errors $nrps $np50 $np99 "
            runs+="$(awk -v a="$rps" -v b="$nrps" 'BEGIN { print (b > 0 ? a / b : 0) }')"$'\n'
        done
        column() { printf '%s' "$runs" | awk -v c="$1" 'NF { print $c }' | median; }
        printf '%-11s %5d  %12.0f %9s %9s %6s  %12.0f %9s %9s  %.2f\n' "$what" "$connections" \
            "$(column 1)" "$(column 2)" "$(column 3)" \
            "$(printf '%s' "$runs" | awk 'NF { e += $4 } END { print e }')" \
            "$(column 5)" "$(column 6)" "$(column 7)" "$(column 8)"
    done
done
