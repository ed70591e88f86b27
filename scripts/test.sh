#!/usr/bin/env bash
# Installs the dependencies, configures, builds and runs every test. The exit code is the verdict.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/deps.sh
preset="${KORVAN_PRESET:-ci}"
jobs="${KORVAN_JOBS:-$(nproc)}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
