#!/usr/bin/env bash
# Configures and builds into build/<name> (default build/release).
# Usage: scripts/build.sh [release|debug|sanitize|fuzz|web]
# fuzz: clang with libFuzzer, AddressSanitizer and UBSan; builds the fuzz
# targets in fuzz/ (scripts/fuzz.sh runs them).
# web: the browser build, served as it is from build/web/ (scripts/install-deps.sh
# web installs its compiler; scripts/build-web-deps.sh its libraries, cached).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
if [ "$kind" = web ]; then
  # The content is drawn by the native asset tool.
  ./scripts/build.sh release-assets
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
case "$kind" in
  release) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  # Only the content of the release build (what the browser build packs).
  release-assets) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo); kind=release; targets=(--target assets) ;;
  debug) flags=(-DCMAKE_BUILD_TYPE=Debug -DMENDORA_WERROR=ON) ;;
  # The second compiler: clang, with AddressSanitizer and UBSan (float casts included).
  sanitize) flags=(-DCMAKE_BUILD_TYPE=Debug -DMENDORA_WERROR=ON -DMENDORA_SANITIZE=ON -DMENDORA_BENCH=OFF
                   -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++) ;;
  fuzz) flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
              -DMENDORA_FUZZ=ON -DMENDORA_TESTS=OFF -DMENDORA_BENCH=OFF)
        targets=(--target fuzz_all) ;;
  *) echo "unknown build kind: $kind (release, debug, sanitize or fuzz)" >&2; exit 2 ;;
esac
cmake -S . -B "build/$kind" -G Ninja "${flags[@]}" >/dev/null
cmake --build "build/$kind" -j "$(nproc)" "${targets[@]}"
