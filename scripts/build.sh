#!/usr/bin/env bash
# Configures and builds into build/<name> (default build/release).
# Usage: scripts/build.sh [release|debug|sanitize|fuzz|package] [TARGET...]
# With targets, only those (and what they need) are built.
# fuzz: clang with libFuzzer, AddressSanitizer and UBSan; builds the fuzz
# targets in fuzz/ (scripts/fuzz.sh runs them).
# package: the release build with Debian's hardening flags (dpkg-buildflags)
# and without tests or benchmarks, for `cpack -G DEB` (scripts/check-package.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
targets=()
[ $# -gt 1 ] && targets=(--target "${@:2}")
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  debug) flags=(-DCMAKE_BUILD_TYPE=Debug -DMENDORA_WERROR=ON) ;;
  # The second compiler: clang, with AddressSanitizer and UBSan (float casts included).
  sanitize) flags=(-DCMAKE_BUILD_TYPE=Debug -DMENDORA_WERROR=ON -DMENDORA_SANITIZE=ON -DMENDORA_BENCH=OFF
                   -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  fuzz) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
              -DMENDORA_FUZZ=ON -DMENDORA_TESTS=OFF -DMENDORA_BENCH=OFF)
        [ ${#targets[@]} -gt 0 ] || targets=(--target fuzz_all) ;;
  # Every hardening feature Debian has, immediate binding included.
  package) export DEB_BUILD_MAINT_OPTIONS=hardening=+all
           cppflags=$(dpkg-buildflags --get CPPFLAGS) ldflags=$(dpkg-buildflags --get LDFLAGS)
           flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DMENDORA_TESTS=OFF -DMENDORA_BENCH=OFF
                  "-DCMAKE_C_FLAGS=$(dpkg-buildflags --get CFLAGS) $cppflags"
                  "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $cppflags"
                  "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "-DCMAKE_SHARED_LINKER_FLAGS=$ldflags") ;;
  *) echo "unknown build kind: $kind (release, debug, sanitize, fuzz or package)" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja "${flags[@]}" >/dev/null
cmake --build "build/$kind" -j "$(nproc)" "${targets[@]}"
