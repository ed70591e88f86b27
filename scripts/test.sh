#!/usr/bin/env bash
# Installs the dependencies, configures, builds and runs every test. The exit code is the verdict.
#   bash scripts/test.sh           the ci preset (GCC, warnings as errors)
#   bash scripts/test.sh --asan    the asan preset: clang with AddressSanitizer and UBSan, the
#                                  whole suite under both
# CI (.ci/run) runs both.
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${KORVAN_PRESET:-ci}"
for argument in "$@"; do
    case "$argument" in
        --asan) preset=asan ;;
        *)
            echo "usage: bash scripts/test.sh [--asan]" >&2
            exit 2
            ;;
    esac
done

bash scripts/deps.sh
jobs="${KORVAN_JOBS:-$(nproc)}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
