#!/usr/bin/env bash
# Installs the dependencies, configures, builds and runs every test. The exit code is the verdict.
#   bash scripts/test.sh           the ci preset (GCC, warnings as errors)
#   bash scripts/test.sh --asan    the asan preset: clang with AddressSanitizer and UBSan, the
#                                  whole suite under both
#   bash scripts/test.sh --web     the web page alone: its build with emscripten, the codecs'
#                                  tests under Node.js and the page in headless Chromium, which
#                                  the plain run does after the ci suite (--no-web: not)
# CI (.ci/run) runs the plain one and --asan. With two jobs and no compiler cache the web part
# took about 20 minutes (the emscripten build 9, the desktop release build it needs 9, the
# tests 2), measured on a busy machine.
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${KORVAN_PRESET:-ci}"
web=1
native=1
for argument in "$@"; do
    case "$argument" in
        --asan)
            preset=asan
            web=0
            ;;
        --web) native=0 ;;
        --no-web) web=0 ;;
        *)
            echo "usage: bash scripts/test.sh [--asan | --web | --no-web]" >&2
            exit 2
            ;;
    esac
done

bash scripts/deps.sh
jobs="${KORVAN_JOBS:-$(nproc)}"
if [ "$native" -eq 1 ]; then
    cmake --preset "$preset"
    cmake --build --preset "$preset" -j "$jobs"
    ctest --preset "$preset" -j "$jobs"
fi
if [ "$web" -eq 1 ]; then
    bash scripts/web-test.sh
else
    echo "web: the web page's build and browser test were skipped; run bash scripts/test.sh --web"
fi
