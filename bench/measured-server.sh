# Sourced by the load and benchmark scripts: starts the korvan-server binary $1 on the seed data
# in the folder $2 with a settings file that signs with the secret $3 (20 characters), and sets
# `server` to its process id and `address` to where it listens. The caller stops it.
start_measured_server() {
    local binary="$1" folder="$2" secret="$3"
    cat >"$folder/settings.json" <<JSON
{
  "requestSecret": "$secret",
  "dynamicVariableAddress": "http://127.0.0.1/app/getDynamicVariables.aspx",
  "dynamicVariableSecret": "korvan-measured-dynamic-variables",
  "dynamicVariableHashMethod": "MD5"
}
JSON
    "$binary" --data assets/server --db "$folder/korvan.sqlite" --outbox "$folder/outbox" \
        --settings "$folder/settings.json" --host 127.0.0.1 --port 0 >"$folder/out" \
        2>"$folder/err" &
    server=$!
    for _ in $(seq 100); do
        grep -q listening "$folder/out" && break
        sleep 0.1
    done
    address="$(sed -n 's/^korvan-server listening on \(http[^ ]*\)$/\1/p' "$folder/out")"
    [ -n "$address" ] || { cat "$folder/err" >&2; exit 1; }
}
