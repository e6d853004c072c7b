#!/usr/bin/env bash
# Configures and builds into build/<name> (default build/release).
# Usage: scripts/build.sh [release|debug|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  debug) flags=(-DCMAKE_BUILD_TYPE=Debug -DMENDORA_WERROR=ON) ;;
  sanitize) flags=(-DCMAKE_BUILD_TYPE=Debug -DMENDORA_WERROR=ON -DMENDORA_SANITIZE=ON -DMENDORA_BENCH=OFF) ;;
  *) echo "unknown build kind: $kind (release, debug or sanitize)" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja "${flags[@]}" >/dev/null
cmake --build "build/$kind" -j "$(nproc)"
