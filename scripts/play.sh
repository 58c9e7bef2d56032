#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Without a display it plays the built-in
# demo visit and says where its screenshots are. Extra arguments go to the game (see --help).
# The game runs in the folder this is called from, so relative paths given to it (--script, --trace,
# shot and dump lines) mean what they say there, and its outputs land there, not in the checkout.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
"$repo/scripts/setup.sh" play
"$repo/scripts/build_quietly.sh" release quillora assets
exec "$repo/build/release/desktop/quillora" "$@"
