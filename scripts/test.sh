#!/usr/bin/env bash
# Installs the dependencies, configures, builds and runs every test. The exit code is the verdict.
#   bash scripts/test.sh           the ci preset (GCC, warnings as errors)
#   bash scripts/test.sh --asan    the asan preset: clang with AddressSanitizer and UBSan, the
#                                  whole suite under both
#   bash scripts/test.sh --web     also the web page: its build with emscripten, the codecs'
#                                  tests under Node.js and the page in headless Chromium
# CI (.ci/run) runs the first two.
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${KORVAN_PRESET:-ci}"
web=0
for argument in "$@"; do
    case "$argument" in
        --asan) preset=asan ;;
        --web) web=1 ;;
        *)
            echo "usage: bash scripts/test.sh [--asan] [--web]" >&2
            exit 2
            ;;
    esac
done

bash scripts/deps.sh
jobs="${KORVAN_JOBS:-$(nproc)}"
cmake --preset "$preset"
cmake --build --preset "$preset" -j "$jobs"
ctest --preset "$preset" -j "$jobs"
if [ "$web" -eq 1 ]; then
    bash scripts/web-test.sh
else
    echo "web: the web page's build and browser test were skipped; run bash scripts/test.sh --web"
fi
