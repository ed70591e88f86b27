#!/usr/bin/env bash
# Installs every Debian package the build, tests, demo, benchmarks and the clang builds (the asan
# and fuzz presets; libFuzzer is part of clang's runtime package) need.
# As root it runs apt-get; otherwise it prints the exact command and stops.
set -euo pipefail

packages=(
    build-essential cmake pkg-config ccache clang-format
    clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libglm-dev nlohmann-json3-dev
    libssl-dev libpcre2-dev libstb-dev libcurl4-openssl-dev
    libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri libglfw3-dev
    libcpp-httplib-dev libsqlite3-dev
    libopencv-dev libopencv-contrib-dev
    fonts-dejavu-core
    xvfb xauth
    curl python3
    nginx wrk
    postgresql libpq-dev
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "deps: all ${#packages[@]} packages are installed"
    exit 0
fi

command="apt-get install -y --no-install-recommends ${missing[*]}"
if [ "$(id -u)" -ne 0 ]; then
    echo "deps: missing packages: ${missing[*]}"
    echo "deps: run as root: apt-get update && $command"
    exit 1
fi

echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
$command
