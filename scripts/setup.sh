#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: setup.sh play|test   (test adds the test tools: GoogleTest, Xvfb, the JDK, the Debian package
# tools and the validators of the menu entry and the software centre's description, …)
set -euo pipefail

build_packages=(
  g++ cmake ninja-build pkg-config python3
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libpugixml-dev libsqlite3-dev zlib1g-dev
  librsvg2-bin lame espeak-ng sox libsox-fmt-mp3
  fonts-dejavu-core fonts-noto-cjk fonts-comic-neue fonts-kristi fonts-leckerli-one fonts-humor-sans fonts-yusei-magic fonts-breip
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev clang-format
  openjdk-17-jdk-headless xvfb xdotool x11-utils imagemagick
  clang libclang-rt-14-dev
  dpkg-dev file desktop-file-utils appstream
)

packages=("${build_packages[@]}")
if [ "${1:-play}" = test ]; then packages+=("${test_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "These Debian packages are missing and this user cannot install them: ${missing[*]}" >&2
  echo "Ask an administrator to run: apt-get install ${missing[*]}" >&2
  exit 1
fi
echo "Installing missing Debian packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
