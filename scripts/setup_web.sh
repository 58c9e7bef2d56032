#!/usr/bin/env bash
# What the web build needs besides Debian's packages (setup.sh installs those first, then runs this):
# the Debian source packages of SDL2, its companions, FreeType, SQLite, zlib and pugixml, downloaded
# into the user's cache beside the Android build's and unpacked once into build/web-sources (the web
# preset builds them from there), and puppeteer-core as pinned in web/tests/package-lock.json, which
# drives the system's Chromium and never downloads a browser.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/quillora/debian-sources"
sources="$repo/build/web-sources"
names=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype sqlite3 zlib pugixml)
list=/etc/apt/sources.list.d/quillora-src.sources

newest_dsc() { compgen -G "$cache/${1}_*.dsc" | sort -V | tail -n 1; }

to_fetch=()
for n in "${names[@]}"; do
  [ -e "$sources/$n.unpacked" ] || [ -n "$(newest_dsc "$n")" ] || to_fetch+=("$n")
done
if [ ${#to_fetch[@]} -gt 0 ]; then
  if [ ! -e "$list" ]; then
    # apt-get source needs a deb-src entry: one of our own, beside the system's, which stays untouched.
    if [ "$(id -u)" -eq 0 ]; then as_root=(); else as_root=(sudo); fi
    echo "Adding Debian's source entry $list"
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm bookworm-updates' \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      "${as_root[@]}" tee "$list" >/dev/null
    "${as_root[@]}" apt-get update -q
  fi
  mkdir -p "$cache"
  for n in "${to_fetch[@]}"; do
    echo "Downloading Debian's source package $n into $cache"
    # A security update the mirror does not carry yet: the release's own version.
    (cd "$cache" && { apt-get source -q --download-only "$n" || apt-get source -q --download-only "$n/bookworm"; } \
      >/dev/null 2>"$cache/$n.log") || { echo "apt-get source $n failed:" >&2; cat "$cache/$n.log" >&2; exit 1; }
    rm -f "$cache/$n.log"
  done
fi

for n in "${names[@]}"; do
  [ -e "$sources/$n.unpacked" ] && continue
  echo "Unpacking $(basename "$(newest_dsc "$n")") into $sources/$n"
  mkdir -p "$sources"
  rm -rf "${sources:?}/$n"
  dpkg-source --no-check -x "$(newest_dsc "$n")" "$sources/$n" >/dev/null
  # dpkg-source leaves copies of the tarballs beside the tree; the cache keeps them.
  rm -f "$sources/${n}"_*
  touch "$sources/$n.unpacked"
done

tests="$repo/web/tests"
if [ ! -e "$tests/node_modules/.package-lock.json" ] ||
   [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
  echo "Installing puppeteer-core (web/tests/package-lock.json)"
  (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
