#!/usr/bin/env bash
# Installs the dependencies, builds, and runs the demo.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"

echo "demo: the configurator application is not built yet; running the engine-layer"
echo "demo: benchmarks instead, which exercise what exists so far."
./build/release/bench/korvan_bench --benchmark_min_time=0.2
