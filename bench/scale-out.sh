#!/usr/bin/env bash
# Throughput of korvan-server on PostgreSQL behind nginx, one instance against two: wrk at 64
# connections on getPricelist and on SaveAndSandScene (a signed save with a small picture; every
# save stores a scene and delivers its mail into the instance's outbox folder). Prints requests
# per second and p99 for each, the two-instance gain, and the machine's core count.
# Usage: bench/scale-out.sh [seconds per run, default 10]   (needs the release build)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-10}"
binary=build/release/backend/korvan-server
[ -x "$binary" ] || { echo "scale-out: build the release preset first"; exit 1; }
for tool in wrk nginx psql; do
    command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
        { echo "scale-out: $tool is not installed (scripts/deps.sh)"; exit 1; }
done

folder="$(mktemp -d)"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    bash tests/backend/postgres-cluster.sh stop "$folder/postgres" >/dev/null 2>&1 || true
    rm -rf "$folder"
}
trap cleanup EXIT
bash tests/backend/postgres-cluster.sh start "$folder/postgres" >/dev/null
cluster="$(cat "$folder/postgres/address")"

secret="korvan-bench-secret1"
cat >"$folder/settings.json" <<JSON
{ "requestSecret": "$secret", "databasePoolSize": "16",
  "dynamicVariableAddress": "http://127.0.0.1/app/getDynamicVariables.aspx",
  "dynamicVariableSecret": "korvan-bench-dynamic", "dynamicVariableHashMethod": "MD5" }
JSON

# One POST body per endpoint, signed as the client signs them.
python3 - "$folder" "$secret" <<'PY'
import base64, hashlib, json, sys, urllib.parse
folder, secret = sys.argv[1], sys.argv[2]
md5 = lambda text: hashlib.md5((text + secret).encode()).hexdigest()
scene = open("assets/server/scenes/nordvik-hall.json").read()
jpeg = open("fuzz/seeds/JpegCheckFuzzer/rgb-32x24.jpg", "rb").read()
address = "kunde@example.dk"
bodies = {
    "pricelist": {"tokenID": "bench", "token": md5("bench"), "countryID": "1"},
    "save": {"tokenID": address, "token": md5(address), "sceneData": scene,
             "tekst": urllib.parse.quote("<p>1 x Nordvik skab 80 cm</p>"),
             "image": base64.b64encode(jpeg).decode(), "email": address, "languageID": "1",
             "dealerID": "", "seriesID": str(json.loads(scene)["seriesID"])},
}
for name, fields in bodies.items():
    open("%s/%s.body" % (folder, name), "w").write(urllib.parse.urlencode(fields))
PY
for name in pricelist save; do
    cat >"$folder/$name.lua" <<LUA
local file = io.open("$folder/$name.body", "rb")
wrk.method = "POST"
wrk.body = file:read("*a")
file:close()
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
done = function(summary, latency, requests)
    local e = summary.errors
    io.write(string.format("%.0f %.2f %d\n", summary.requests / (summary.duration / 1e6),
        latency:percentile(99) / 1000, e.connect + e.read + e.write + e.timeout + e.status))
end
LUA
done

started_port=""
start_instance() { # database name, instance number: sets started_port
    local database="$1" n="$2" out="$folder/instance-$1-$2"
    mkdir -p "$out"
    "$binary" --data assets/server --db "${cluster%/*}/$database" --outbox "$out/outbox" \
        --settings "$folder/settings.json" --port 0 >"$out/stdout" 2>"$out/stderr" &
    pids+=($!)
    for _ in $(seq 100); do
        grep -q listening "$out/stdout" && break
        sleep 0.1
    done
    started_port=$(sed -n 's/^korvan-server listening on http:\/\/127.0.0.1:\([0-9]*\)\/$/\1/p' "$out/stdout")
    [ -n "$started_port" ] || { echo "scale-out: the instance did not start:"; cat "$out/stderr"; exit 1; }
}

start_nginx() { # run name, upstream ports...: sets started_port
    local name="$1" port
    shift
    local out="$folder/nginx-$name"
    mkdir -p "$out"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    local servers=""
    for upstream in "$@"; do
        servers+="    server 127.0.0.1:$upstream max_fails=1 fail_timeout=5s;\n"
    done
    sed -e "/server 127.0.0.1:809[12]/d" -e "s/    least_conn;/    least_conn;\n$servers/" \
        -e "s/listen 80;/listen 127.0.0.1:$port;/" deploy/korvan-server-cluster.nginx.conf \
        >"$out/site.conf"
    cat >"$out/nginx.conf" <<CONF
daemon off; master_process on; worker_processes auto; pid $out/nginx.pid;
error_log $out/error.log warn;
events { worker_connections 4096; }
http { access_log off; client_body_temp_path $out/body; proxy_temp_path $out/proxy;
  fastcgi_temp_path $out/fastcgi; uwsgi_temp_path $out/uwsgi; scgi_temp_path $out/scgi;
  include $out/site.conf; }
CONF
    /usr/sbin/nginx -p "$out" -c "$out/nginx.conf" -e "$out/error.log" &
    pids+=($!)
    sleep 0.5
    started_port=$port
}

ulimit -n 65536 2>/dev/null || true
declare -A rps p99
for instances in 1 2; do
    database="bench_$instances"
    psql -q "$cluster" -c "CREATE DATABASE $database" >/dev/null
    ports=()
    for n in $(seq "$instances"); do
        start_instance "$database" "$n"
        ports+=("$started_port")
    done
    start_nginx "$instances" "${ports[@]}"
    port=$started_port
    for name in pricelist save; do
        read -r r p e < <(wrk -t 4 -c 64 -d "${seconds}s" -s "$folder/$name.lua" \
            "http://127.0.0.1:$port/app/$([ "$name" = pricelist ] && echo getPricelist || echo SaveAndSandScene).aspx" | tail -1)
        rps[$name$instances]=$r
        p99[$name$instances]=$p
        printf "%d instance(s)  %-9s  %8s req/s  p99 %8s ms  errors %s\n" "$instances" "$name" "$r" "$p" "$e"
    done
done
echo "cores: $(nproc)"
for name in pricelist save; do
    python3 -c "print('%-9s two instances / one: %.2f' % ('$name', ${rps[${name}2]} / ${rps[${name}1]}))"
done
