#!/usr/bin/env bash
# Fails when a C++ file differs from what clang-format makes of it; says so in one line when none does.
# In a git checkout the files are those git tracks; without git, or in a copy of the sources that is
# no checkout (a tarball), they are found in the source folders, so the check never passes unchecked.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$(pwd -P)"

if ! command -v clang-format >/dev/null 2>&1; then
  echo "format: clang-format is not installed (scripts/setup.sh test installs it)" >&2
  exit 1
fi

files=()
if command -v git >/dev/null 2>&1 && [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$root" ]; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
  if command -v git >/dev/null 2>&1; then
    echo "format: $root is not a git checkout; checking the C++ files of its source folders"
  else
    echo "format: git is not installed; checking the C++ files of the source folders"
  fi
  folders=()
  for d in android bench desktop engine game tests tools web; do [ -d "$d" ] && folders+=("$d"); done
  if [ ${#folders[@]} -gt 0 ]; then
    # Build outputs (an Android build's folders, hidden caches) and npm's packages are not sources.
    mapfile -t files < <(find "${folders[@]}" \
      \( -type d \( -name build -o -name node_modules -o -name '.*' \) -prune \) -o \
      -type f \( -name '*.cpp' -o -name '*.h' \) -print | LC_ALL=C sort)
  fi
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "format: found no C++ files to check in $root" >&2
  exit 1
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "Formatting differs; run clang-format -i on the files named above" >&2
  exit 1
fi
echo "format: all ${#files[@]} C++ files are as clang-format writes them"
