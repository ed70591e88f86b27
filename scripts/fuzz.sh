#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, ASan + UBSan) and runs each for SECONDS
# (default 60) on a corpus grown from the server's seed data, then prints the executions and
# findings per target. Name targets after the seconds to run only those. A finding's input is
# kept in build/fuzz/findings/<target>/; the exit code is 1 when there is any.
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
shift || true
jobs="${KORVAN_JOBS:-$(nproc)}"
build=build/fuzz

bash scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target korvan_fuzzers -j "$jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for binary in "$build"/fuzz/*Fuzzer; do
        targets+=("$(basename "$binary")")
    done
fi

# The corpus grows from run to run; the seed inputs are written anew each time.
python3 fuzz/make_corpora.py "$build/corpus"
mkdir -p "$build/logs"
status=0
summary=()
for target in "${targets[@]}"; do
    findings="$build/findings/$target"
    mkdir -p "$findings" "$build/corpus/$target"
    echo "fuzz: $target for ${seconds}s"
    # Findings stop the run; -timeout turns a hang of one input into a finding too.
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$findings/" "$build/corpus/$target" \
        >"$build/logs/$target.log" 2>&1 || true
    executions=$(awk '/stat::number_of_executed_units/ {print $2}' "$build/logs/$target.log")
    found=$(find "$findings" -type f | wc -l)
    [ "$found" -eq 0 ] || status=1
    summary+=("$(printf '%-28s %12s executions  %d findings' "$target" "${executions:-?}" "$found")")
done
printf '%s\n' "${summary[@]}"
exit "$status"
