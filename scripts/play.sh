#!/usr/bin/env bash
# Installs what is missing, builds the game and plays it. Without a display it plays the built-in
# demo visit and says where its screenshots are. Extra arguments go to the game (see --help).
# The game runs in the folder this is called from, so relative paths given to it (--script, --trace,
# shot and dump lines) mean what they say there, and its outputs land there, not in the checkout.
# play.sh --web [PORT] builds the web page instead and serves it on 127.0.0.1 (a free port unless one
# is given) with Python's server, saying the address to open; Ctrl+C stops it.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${1:-}" = --web ]; then
  "$repo/scripts/setup.sh" web
  "$repo/scripts/build_quietly.sh" web
  port="${2:-$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}"
  echo "quillora: open http://127.0.0.1:$port/quillora.html in a browser (Ctrl+C stops the server)"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$repo/build/web/web"
fi
"$repo/scripts/setup.sh" play
"$repo/scripts/build_quietly.sh" release quillora assets
exec "$repo/build/release/desktop/quillora" "$@"
