#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: setup.sh play|test|web   (test adds the test tools: GoogleTest, Xvfb, the JDK, the Debian
# package tools and the validators of the menu entry and the software centre's description, …, and
# Debian's source packages of the libraries the Android build compiles, which a test builds the phone's
# native tree from, and what web adds; web: emscripten, Chromium and Node, then setup_web.sh for the
# web build's library sources and the browser tests' puppeteer-core)
set -euo pipefail
mode="${1:-play}"

build_packages=(
  g++ cmake ninja-build pkg-config python3
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libpugixml-dev libsqlite3-dev zlib1g-dev
  librsvg2-bin lame espeak-ng sox libsox-fmt-mp3
  xfonts-base
  fonts-dejavu-core fonts-noto-cjk fonts-comic-neue fonts-kristi fonts-leckerli-one fonts-humor-sans fonts-yusei-magic fonts-breip
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  openjdk-17-jdk-headless xvfb xdotool x11-utils imagemagick
  clang libclang-rt-14-dev tcl make
  dpkg-dev file desktop-file-utils appstream
)
# Downloaded (not installed) into the user's cache; SQLite's amalgamation is made from its tree with tcl.
source_packages=(libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype sqlite3 pugixml)
source_dir="${XDG_CACHE_HOME:-$HOME/.cache}/quillora/debian-sources"
# Bookworm's own entries are deb822 files; the source entry is a file of ours beside them.
source_list=/etc/apt/sources.list.d/quillora-src.sources
source_entry='Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg'

web_packages=(emscripten chromium dpkg-dev tcl make)
# A Node installed from elsewhere brings its own npm, which Debian's npm would fight.
command -v node >/dev/null 2>&1 || web_packages+=(nodejs)
command -v npm >/dev/null 2>&1 || web_packages+=(npm)

packages=("${build_packages[@]}")
if [ "$mode" = test ]; then packages+=("${test_packages[@]}"); fi
if [ "$mode" = test ] || [ "$mode" = web ]; then packages+=("${web_packages[@]}"); fi
# The web build's sources and the browser tests' packages come once the Debian packages are in.
finish() {
  if [ "$mode" = test ] || [ "$mode" = web ]; then exec "$(dirname "$0")/setup_web.sh"; fi
  exit 0
}

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
missing_sources=()
if [ "$mode" = test ]; then
  for p in "${source_packages[@]}"; do
    compgen -G "$source_dir/${p}_*.dsc" >/dev/null || missing_sources+=("$p")
  done
fi
need_entry=false
if [ ${#missing_sources[@]} -gt 0 ] && [ ! -f "$source_list" ]; then need_entry=true; fi
[ ${#missing[@]} -eq 0 ] && [ ${#missing_sources[@]} -eq 0 ] && finish

# Names what is missing and what to ask an administrator for, then stops.
ask_an_administrator() {
  if [ ${#missing[@]} -gt 0 ]; then
    echo "These Debian packages are missing and $1: ${missing[*]}" >&2
    echo "Ask an administrator to run: apt-get install ${missing[*]}" >&2
  fi
  if $need_entry; then
    echo "Debian's source packages need a deb-src entry: ask an administrator to write $source_list as:" >&2
    echo "$source_entry" >&2
    echo "and to run: apt-get update" >&2
  fi
  exit 1
}

if [ ${#missing[@]} -gt 0 ] || $need_entry; then
  if [ "$(id -u)" -eq 0 ]; then
    as_root=()
  elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    ask_an_administrator "this user cannot install them"
  fi
  export DEBIAN_FRONTEND=noninteractive
  # sudo refused (a password no one gives, a user outside the sudoers) ends with the names too.
  failed="could not be installed (see above)"
  if $need_entry; then
    echo "Adding Debian's source entry $source_list"
    echo "$source_entry" | "${as_root[@]}" tee "$source_list" >/dev/null || ask_an_administrator "$failed"
  fi
  "${as_root[@]}" apt-get update -q || ask_an_administrator "$failed"
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing missing Debian packages: ${missing[*]}"
    "${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}" || ask_an_administrator "$failed"
  fi
fi

if [ ${#missing_sources[@]} -gt 0 ]; then
  echo "Downloading Debian's source packages into $source_dir: ${missing_sources[*]}"
  mkdir -p "$source_dir"
  if ! (cd "$source_dir" && apt-get source -q --download-only "${missing_sources[@]}" >/dev/null); then
    echo "apt-get source failed: is $source_list there, and has apt-get update run since?" >&2
    exit 1
  fi
fi
finish
