#!/usr/bin/env bash
# Builds the web page (scripts/web.sh) and runs its tests: the codecs' tests under Node.js with
# the browser's backends, then the page end to end in headless Chromium (tests/web). Prints
# how long the build and the tests took.
set -euo pipefail
cd "$(dirname "$0")/.."

started=$(date +%s)
bash scripts/web.sh
# The page's test compares with the desktop robot's order.
cmake --build --preset release -j "${KORVAN_JOBS:-$(nproc)}" --target korvan-configurator
built=$(date +%s)

# Two desktop tests stay out: they check PCRE2's own wording of compile errors and its match
# limit, which the browser's engine has not (it reports its own reasons, at offset 0, and
# finishes the e-mail pattern's worst case).
node --no-experimental-fetch build/web/tests/web/korvan_web_codec_tests.js \
    --gtest_filter='-RegexTest.CompileErrorsNamePcre2sReasonAndTheOffsetInTheWrittenPattern:RegexEmailPatternTest.AnAddressThatDefeatsBacktrackingFailsWithALoggedError'
(cd tests/web && node --test)
finished=$(date +%s)
echo "web: build $((built - started)) s, tests $((finished - built)) s"
