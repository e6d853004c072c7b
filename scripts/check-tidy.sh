#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy at the root) over the sources of engine/,
# Classes/, app/ and tools/, using the compile commands of a configured build.
# Usage: scripts/check-tidy.sh [build-folder]   (default build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure that build first (scripts/build.sh debug)" >&2
  exit 2
fi
mapfile -t files < <(git ls-files 'engine/*.cpp' 'Classes/*.cpp' 'app/*.cpp' 'tools/*.cpp')
[ ${#files[@]} -eq 0 ] && exit 0
# clang-tidy counts the warnings it filtered out on stderr; only findings matter.
printf '%s\n' "${files[@]}" | xargs -P "$(nproc)" -n 8 clang-tidy -p "$build" --quiet 2>&1 |
  sed '/^[0-9]* warnings\{0,1\} generated\.$/d'
