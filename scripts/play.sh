#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Without a display it plays the built-in
# demo visit and says where its screenshots are. Extra arguments go to the game (see --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh play
cmake --preset release >/dev/null
cmake --build --preset release --target quillora assets
exec build/release/desktop/quillora "$@"
