#!/usr/bin/env bash
# Configures and builds into build/<kind> (default build/release) with the
# preset of that name in CMakePresets.json.
# Usage: [JOBS=N] scripts/build.sh [release|debug|sanitize|fuzz|tsan]   (N: parallel jobs, default one per core)
# sanitize: clang with AddressSanitizer and UBSan (float casts included).
# fuzz: clang with libFuzzer, AddressSanitizer and UBSan; builds the fuzz
# targets in fuzz/ (scripts/fuzz.sh runs them).
# tsan: clang with ThreadSanitizer; builds only the tests of threaded code
# (the worker pool, sheet preloading), which `ctest --preset tsan` runs.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
case "$kind" in
  release | debug | sanitize | fuzz | tsan) ;;
  *) echo "unknown build kind: $kind (release, debug, sanitize, fuzz or tsan)" >&2; exit 2 ;;
esac
cmake --preset "$kind" >/dev/null
cmake --build --preset "$kind" -j "${JOBS:-$(nproc)}"
