#!/usr/bin/env bash
# Configures and builds into build/<name> (default build/release).
# Usage: scripts/build.sh [release|debug|sanitize|fuzz|package] [TARGET...]
#        scripts/build.sh web [CMAKE_OPTION...]
# With targets, only those (and what they need) are built.
# fuzz: clang with libFuzzer, AddressSanitizer and UBSan; builds the fuzz
# targets in fuzz/ (scripts/fuzz.sh runs them).
# package: the release build with Debian's hardening flags (dpkg-buildflags)
# and without tests or benchmarks, for `cpack -G DEB` (scripts/check-package.sh).
# web: the browser build, served as it is from build/web/ (scripts/install-deps.sh
# web installs its compiler; scripts/build-web-deps.sh its libraries, cached).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
if [ "$kind" = web ]; then
  # The content is drawn by the native asset tool.
  ./scripts/build.sh release assets
  prefix=$(./scripts/build-web-deps.sh | tail -1)
  export NODE_PATH=/usr/share/nodejs EM_FROZEN_CACHE=1
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" cmake -S . -B build/web-cmake -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DMENDORA_WERROR=ON \
    -DMENDORA_TESTS=OFF -DMENDORA_BENCH=OFF -DMENDORA_WEB_ASSETS="$PWD/build/release/assets" \
    -DMENDORA_WEB_SITE="$PWD/build/web" "${@:2}" >/dev/null
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" cmake --build build/web-cmake -j "$(nproc)" --target mendora_web
  exit 0
fi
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
