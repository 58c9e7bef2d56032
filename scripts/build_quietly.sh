#!/usr/bin/env bash
# Configures and builds a preset (extra arguments: targets) so that an up-to-date build says nothing:
# the lines every build prints (configuring, the glob check, the asset package's summary) are held
# back, and the first line of real work shows them and everything after it. A failed build that
# showed nothing shows all it printed.
# Usage: build_quietly.sh PRESET [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
preset="$1"
shift
targets=()
for t in "$@"; do targets+=(--target "$t"); done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
set +e
{ cmake --preset "$preset" && cmake --build --preset "$preset" "${targets[@]}"; } 2>&1 | tee "$work/log" |
  awk -v shown="$work/shown" '
  function routine(line) {
    return line ~ /^\[[0-9]+\/[0-9]+\] (Re-checking globbed directories|Building the asset package|Re-running CMake)/ ||
           line ~ /^-- / || line ~ /^Preset CMake variables:/ || line ~ /^  [A-Z_]+(:[A-Z]+)?=/ || line ~ /^$/ ||
           line ~ /^[a-z]+: [0-9]+ entries$/ || line ~ /^images: [0-9]+ up to date, 0 to render$/ ||
           line ~ /^assets: done in / || line ~ /Packing the assets into quillora.data$/ ||
           line ~ /^Remember to build the main file with/
  }
  live { print; fflush(); next }
  { held = held $0 "\n" }
  !routine($0) { live = 1; printf "" > shown; printf "%s", held; fflush() }
'
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ] && [ ! -e "$work/shown" ]; then
  cat "$work/log" >&2
fi
exit "$status"
