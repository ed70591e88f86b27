# Sourced by the demo and the benchmark script: starts the release korvan-server on the seed data
# in the folder $1, stops it when the calling script exits, sets `address` to where it listens
# and points every server address of the configurator's settings at it.
start_local_server() {
    local run="$1" who="$2"
    local server_log="$run/korvan-server.log"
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
    [ -n "$address" ] || { echo "$who: korvan-server did not start"; cat "$server_log"; exit 1; }
    export KORVAN_SERVER_BASE_ADDRESS="$address" KORVAN_RETAILER_API_ADDRESS="$address"
    export KORVAN_DYNAMIC_VARIABLE_ADDRESS="${address}app/getDynamicVariables.aspx"
    export KORVAN_TEST_DEPLOYMENT_ADDRESS="${address}tool_test/"
}
