#!/usr/bin/env bash
# Starts or stops the throwaway PostgreSQL cluster of the backend tests' PostgreSQL run:
#   postgres-cluster.sh start FOLDER   initdb a new cluster, start it on a free loopback port and
#                                      write its maintenance database's address to FOLDER/address
#   postgres-cluster.sh stop FOLDER    stop it and remove it and FOLDER
# PostgreSQL refuses to run as root, so as root the cluster belongs to the postgres user; its
# files live in a folder of their own under /tmp, which that user can reach wherever the build is.
set -euo pipefail
action="$1"
folder="$2"

bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
if [ -z "$bin" ] || [ ! -x "$bin/initdb" ]; then
    echo "postgres-cluster: PostgreSQL's server is not installed (bash scripts/deps.sh)" >&2
    exit 1
fi

as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

case "$action" in
start)
    [ -f "$folder/cluster" ] && "$0" stop "$folder"
    rm -rf "$folder"
    mkdir -p "$folder"
    cluster=$(mktemp -d /tmp/korvan-pg-XXXXXX)
    echo "$cluster" >"$folder/cluster"
    [ "$(id -u)" -eq 0 ] && chown postgres "$cluster"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    as_owner "$bin/initdb" -D "$cluster/data" -U postgres -A trust -E UTF8 --no-locale >"$folder/initdb.log" 2>&1 ||
        { cat "$folder/initdb.log" >&2; exit 1; }
    # Durability is not under test here: without fsync the suite's many small commits are fast.
    as_owner "$bin/pg_ctl" -D "$cluster/data" -l "$cluster/server.log" -w -t 30 \
        -o "-p $port -k $cluster -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=300" start >/dev/null ||
        { cat "$cluster/server.log" >&2; exit 1; }
    echo "postgresql://postgres@127.0.0.1:$port/postgres" >"$folder/address"
    echo "postgres-cluster: started on port $port in $cluster"
    ;;
stop)
    if [ -f "$folder/cluster" ]; then
        cluster=$(cat "$folder/cluster")
        if [ -d "$cluster/data" ]; then
            as_owner "$bin/pg_ctl" -D "$cluster/data" -m fast -w stop >/dev/null 2>&1 || true
        fi
        rm -rf "$cluster"
    fi
    rm -rf "$folder"
    ;;
*)
    echo "usage: postgres-cluster.sh start|stop FOLDER" >&2
    exit 2
    ;;
esac
