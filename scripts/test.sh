#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer
# and the web page with emscripten, checks the formatting and runs every test (extra arguments go to
# CTest), then runs each fuzz target for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh test
scripts/check_format.sh
scripts/build_quietly.sh asan
# The web page, which a test plays in Chromium beside the desktop program.
scripts/build_quietly.sh web
status=0
ctest --preset asan -j "$(nproc)" "$@" || status=$?
# CTest lists a skipped test without its reason; the test's own words are in its log.
log=build/asan/Testing/Temporary/LastTest.log
if [ -f "$log" ]; then
  awk '/: Skipped$/ { grab = 1; reason = ""; next }
       grab && /^\[  SKIPPED \] .* \([0-9]+ ms\)$/ { print "skipped " $4 ": " reason; grab = 0; next }
       grab { reason = reason (reason == "" ? "" : " ") $0 }' "$log"
fi
# The fuzz targets (clang, libFuzzer), each for 60 s from its seeds in tests/fuzz/corpus; a finding
# fails the run and is kept in build/fuzz/fuzz-findings.
scripts/build_quietly.sh fuzz
ctest --preset fuzz -j "$(nproc)" || status=$?
exit "$status"
