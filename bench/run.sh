#!/usr/bin/env bash
# Builds the release preset and prints the figures of the scaling table: the median of each
# benchmark at each size, the growth exponent from the smallest to the largest size, and the
# demo run's peak memory (with a local korvan-server, as scripts/demo.sh starts it).
# Usage: bench/run.sh [--no-build] [--no-bench] [--no-demo]
set -euo pipefail
cd "$(dirname "$0")/.."

build=1 bench=1 demo=1
for arg in "$@"; do
    case "$arg" in
    --no-build) build=0 ;;
    --no-bench) bench=0 ;;
    --no-demo) demo=0 ;;
    *) echo "usage: bench/run.sh [--no-build] [--no-bench] [--no-demo]" >&2; exit 2 ;;
    esac
done
if [ "$build" = 1 ]; then
    cmake --preset release >/dev/null
    cmake --build --preset release -j 3 --target korvan_bench korvan-configurator korvan-server \
        >/dev/null
fi

run="var/bench"
mkdir -p "$run"
if [ "$bench" = 1 ]; then
./build/release/bench/korvan_bench \
    --benchmark_filter='SaveScene|LoadScene|BM_Overview|SnapDragWorldFrame|SnapModuleDragFrame|SurfaceDrag' \
    --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_format=json --benchmark_out="$run/bench.json" --benchmark_out_format=json \
    >/dev/null 2>"$run/bench.err" || { cat "$run/bench.err"; exit 1; }

python3 - "$run/bench.json" <<'PY'
import json, math, sys
from collections import defaultdict
runs = defaultdict(dict)
unit = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name, _, size = b["run_name"].partition("/")
    size = size.split("/")[0]
    # Processor time: on a shared machine it varies less than the wall clock.
    runs[name][int(size)] = b["cpu_time"]
    unit[name] = b["time_unit"]
goals = {"LoadScene": (5000, 50, "ms"), "BM_Overview": (16000, 16, "ms"),
         "SnapDragWorldFrame": (8000, 500, "us"), "SurfaceDragOnDrag": (800, 100, "us")}
print("%-22s %-42s %-9s %s" % ("work", "median at each size", "exponent", "goal"))
for name, sizes in runs.items():
    keys = sorted(sizes)
    figures = " / ".join("%d: %.3g" % (k, sizes[k]) for k in keys)
    exponent = ""
    if len(keys) > 1 and sizes[keys[0]] > 0:
        exponent = "%.2f" % (math.log(sizes[keys[-1]] / sizes[keys[0]]) / math.log(keys[-1] / keys[0]))
    goal = ""
    if name in goals:
        size, limit, u = goals[name]
        value = sizes.get(size)
        if value is not None:
            goal = "%s %.3g %s at %d (goal <= %g)" % ("met" if value <= limit else "MISSED", value, u, size, limit)
    print("%-22s %-42s %-9s %s" % (name + " [" + unit[name] + "]", figures, exponent, goal))
PY
fi

if [ "$demo" = 1 ]; then
    # shellcheck source=scripts/local-server.sh
    source scripts/local-server.sh
    start_local_server "$run" bench
    mkdir -p "$run/out"
    # The demo script starts on the first-start screens: a store of its own, emptied each time.
    rm -rf "$run/store"
    export KORVAN_KEY_VALUE_STORE_FOLDER="$run/store"
    /usr/bin/time -v ./build/release/app/korvan-configurator --headless \
        --script scripts/robot/demo.json --out "$run/out" >"$run/demo.out" 2>"$run/demo.time" ||
        { tail -20 "$run/demo.time"; exit 1; }
    rss=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$run/demo.time")
    python3 -c "k=$rss; print('demo peak RSS: %.1f MiB (%.1f MB; goal <= 150 MB: %s)' % (k/1024, k*1.024/1000, 'met' if k*1.024/1000 <= 150 else 'MISSED'))"
fi
