#!/usr/bin/env bash
# Configures and builds into build/<kind> (default build/release) with the
# preset of that name in CMakePresets.json.
# Usage: [JOBS=N] scripts/build.sh [release|debug|sanitize|fuzz|tsan|package] [TARGET...]
#        [JOBS=N] scripts/build.sh web|web-threads [CMAKE_OPTION...]
# With targets, only those (and what they need) are built; N parallel jobs
# (default one per core).
# sanitize: clang with AddressSanitizer and UBSan (float casts included).
# fuzz: clang with libFuzzer, AddressSanitizer and UBSan; builds the fuzz
# targets in fuzz/ (scripts/fuzz.sh runs them).
# tsan: clang with ThreadSanitizer; builds only the tests of threaded code
# (the worker pool, sheet preloading), which `ctest --preset tsan` runs.
# package: the release build with Debian's hardening flags (dpkg-buildflags)
# and without tests or benchmarks, for `cpack -G DEB` (scripts/check-package.sh).
# web: the browser build, served as it is from build/web/ (scripts/install-deps.sh
# web installs its compiler; scripts/build-web-deps.sh its libraries, cached).
# web-threads: the same with sheets decoded on worker threads, served from
# build/web-threads/; its host must send the cross-origin isolation headers.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
if [ "$kind" = web ] || [ "$kind" = web-threads ]; then
  # The content is drawn by the native asset tool. The debug build is the one
  # `scripts/test.sh all` has made already (then this is quick), and its
  # program is what the browser checks compare with: virtual time and one
  # seed make its trace and pictures those of a release build.
  ./scripts/build.sh debug mendora assets
  if [ "$kind" = web ]; then
    prefix=$(./scripts/build-web-deps.sh | tail -1)
    threads=OFF
  else
    prefix=$(./scripts/build-web-deps.sh threads | tail -1)
    threads=ON
  fi
  export NODE_PATH=/usr/share/nodejs EM_FROZEN_CACHE=1
  # CMake keeps what pkg-config found: new libraries (a new prefix) start
  # the configure afresh.
  if [ "$(cat "build/$kind-cmake/web-deps-prefix.txt" 2>/dev/null)" != "$prefix" ]; then
    rm -f "build/$kind-cmake/CMakeCache.txt"
  fi
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH="" cmake -S . -B "build/$kind-cmake" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DMENDORA_WERROR=ON \
    -DMENDORA_TESTS=OFF -DMENDORA_BENCH=OFF -DMENDORA_WEB_ASSETS="$PWD/build/debug/assets" \
    -DMENDORA_WEB_THREADS=$threads -DMENDORA_WEB_SITE="$PWD/build/$kind" "${@:2}" >/dev/null
  echo "$prefix" >"build/$kind-cmake/web-deps-prefix.txt"
  PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" cmake --build "build/$kind-cmake" -j "${JOBS:-$(nproc)}" --target mendora_web
  exit 0
fi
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
