#!/usr/bin/env bash
# Installs what the web page's build and its browser test need, beside scripts/deps.sh's
# packages: Debian's emscripten (its JS optimizer reads acorn from node-acorn), Node.js, and
# the headless Chromium that Playwright drives; then playwright-core from npm into tests/web
# (it uses the system Chromium and downloads no browser).
# As root it runs apt-get; otherwise it prints the exact command and stops.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(emscripten node-acorn nodejs npm chromium gzip)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# A newer Node.js from another source may stand in for Debian's nodejs and npm.
if command -v node >/dev/null && command -v npm >/dev/null; then
    filtered=()
    for p in "${missing[@]}"; do
        case "$p" in nodejs | npm) ;; *) filtered+=("$p") ;; esac
    done
    missing=("${filtered[@]}")
fi

if [ ${#missing[@]} -gt 0 ]; then
    command="apt-get install -y --no-install-recommends ${missing[*]}"
    if [ "$(id -u)" -ne 0 ]; then
        echo "web-deps: missing packages: ${missing[*]}"
        echo "web-deps: run as root: apt-get update && $command"
        exit 1
    fi
    echo "web-deps: installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    $command
else
    echo "web-deps: all ${#packages[@]} packages are installed"
fi

if [ ! -d tests/web/node_modules/playwright-core ]; then
    (cd tests/web && npm ci --no-audit --no-fund)
fi
