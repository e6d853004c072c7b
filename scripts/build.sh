#!/usr/bin/env bash
# Configures and builds into build/<kind> (default build/release) with the
# preset of that name in CMakePresets.json.
# Usage: [JOBS=N] scripts/build.sh [release|debug|sanitize|fuzz|tsan|package] [TARGET...]
# With targets, only those (and what they need) are built; N parallel jobs
# (default one per core).
# sanitize: clang with AddressSanitizer and UBSan (float casts included).
# fuzz: clang with libFuzzer, AddressSanitizer and UBSan; builds the fuzz
# targets in fuzz/ (scripts/fuzz.sh runs them).
# tsan: clang with ThreadSanitizer; builds only the tests of threaded code
# (the worker pool, sheet preloading), which `ctest --preset tsan` runs.
# package: the release build with Debian's hardening flags (dpkg-buildflags)
# and without tests or benchmarks, for `cpack -G DEB` (scripts/check-package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
targets=()
[ $# -gt 1 ] && targets=(--target "${@:2}")
flags=()
case "$kind" in
  release | debug | sanitize | fuzz | tsan) ;;
  # Every hardening feature Debian has, immediate binding included; the
  # flags are the system's, so they are handed over here, not in the preset.
  package) export DEB_BUILD_MAINT_OPTIONS=hardening=+all
           cppflags=$(dpkg-buildflags --get CPPFLAGS) ldflags=$(dpkg-buildflags --get LDFLAGS)
           flags=("-DCMAKE_C_FLAGS=$(dpkg-buildflags --get CFLAGS) $cppflags"
                  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $cppflags"
                  "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags") ;;
  *) echo "unknown build kind: $kind (release, debug, sanitize, fuzz, tsan or package)" >&2; exit 2 ;;
esac
cmake --preset "$kind" "${flags[@]}" >/dev/null
cmake --build --preset "$kind" -j "${JOBS:-$(nproc)}" "${targets[@]}"
