#!/usr/bin/env bash
# Builds the C libraries of the browser build with emcc, from Debian's own
# source packages: zlib, libpng, libdeflate, FreeType, SQLite, SDL2 and
# SDL2_mixer (OGG through its bundled stb_vorbis), pugixml; RapidJSON is headers only and
# comes from rapidjson-dev. Emscripten's ports would download at first use,
# which a closed network cannot.
#
# The result is a prefix outside the clone, named after the source versions,
# the compiler and this recipe, with the .pc files the project's CMake looks
# for. A prefix that is already complete is reused as it is; a security update
# of a source package gives a new prefix. Prints the prefix on its last line.
#
# Usage: scripts/build-web-deps.sh [threads]
# threads: compiled with -pthread for the threaded browser build (a prefix of
# its own: wasm-ld refuses to link code without atomics into shared memory).
# MENDORA_WEB_DEPS_CACHE: where prefixes are kept (default ~/.cache/mendora-web-deps).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cache=${MENDORA_WEB_DEPS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mendora-web-deps}
sources=(zlib libpng1.6 libdeflate freetype sqlite3 libsdl2 libsdl2-mixer pugixml)
jobs=${MENDORA_JOBS:-$(nproc)}
case "${1:-}" in
  "") flavour=single ;;
  threads) flavour=threads ;;
  *) echo "build-web-deps: unknown build '$1' (none or threads)" >&2; exit 2 ;;
esac

# Debian's emscripten runs its JavaScript tools with the system's Node modules.
export NODE_PATH=/usr/share/nodejs
export EM_FROZEN_CACHE=1

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)

# The machine's Debian entries again as deb-src: same URIs, suites, components
# and keyring. Entries of other distributions (suites not named after this
# release) are left out: they may have no sources.
add_deb_src() {
  local codename list=/etc/apt/sources.list.d/mendora-deb-src.sources
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  [ -n "$codename" ] || { echo "build-web-deps: no release codename in /etc/os-release" >&2; exit 1; }
  local tmp
  tmp=$(mktemp)
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] && [ "$f" != "$list" ] || continue
    # deb822 stanzas are separated by blank lines; keep those whose Types has
    # deb and whose Suites belong to this release.
    awk -v codename="$codename" '
      function flush() {
        if (stanza != "" && isdeb && ours) printf "%s\n", stanza
        stanza = ""; isdeb = 0; ours = 0
      }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) isdeb = 1; stanza = stanza "Types: deb-src\n"; next }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == codename || index($i, codename "-") == 1) ours = 1 }
      { stanza = stanza $0 "\n" }
      END { flush() }
    ' "$f" >>"$tmp"
  done
  # One-line entries ("deb [options] uri suite components") keep their form.
  if [ -e /etc/apt/sources.list ]; then
    awk -v codename="$codename" '$1 == "deb" {
      for (i = 2; i <= NF; i++) if ($i == codename || index($i, codename "-") == 1) { $1 = "deb-src"; print; break }
    }' /etc/apt/sources.list >"$tmp.list"
  fi
  if [ ! -s "$tmp" ] && [ ! -s "$tmp.list" ]; then
    rm -f "$tmp" "$tmp.list"
    echo "build-web-deps: no Debian deb entry for $codename to mirror as deb-src" >&2
    exit 1
  fi
  local changed=0
  if [ -s "$tmp" ] && ! cmp -s "$tmp" "$list"; then "${sudo_cmd[@]}" install -m 644 "$tmp" "$list"; changed=1; fi
  if [ -s "$tmp.list" ] && ! cmp -s "$tmp.list" "${list%.sources}.list"; then
    "${sudo_cmd[@]}" install -m 644 "$tmp.list" "${list%.sources}.list"
    changed=1
  fi
  rm -f "$tmp" "$tmp.list"
  [ $changed -eq 0 ] || "${sudo_cmd[@]}" apt-get update -qq
}

# The .dsc of each source package as apt would fetch it now ("name_version.dsc").
source_versions() {
  local p
  for p in "${sources[@]}"; do
    apt-get source --print-uris -qq "$p" 2>/dev/null | awk '{ print $2 }' | grep '\.dsc$' || return 1
  done
}

if ! versions=$(source_versions); then
  add_deb_src
  versions=$(source_versions) || { echo "build-web-deps: apt-get source finds no sources for ${sources[*]}" >&2; exit 1; }
fi
sdl2_checks=$here/web-deps/sdl2-emcc-checks.cmake
key=$( { echo "$versions"; echo "$flavour"; emcc --version | sed -n 1p; cat "$0" "$sdl2_checks"; } | sha256sum | cut -c1-16)
prefix=$cache/$key
if [ -e "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache/build-$key
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/include"
cd "$work"
echo "build-web-deps: fetching $(echo "$versions" | tr '\n' ' ')" >&2
for p in "${sources[@]}"; do
  apt-get source -qq "$p" >/dev/null 2>"$work/source-$p.log" || { cat "$work/source-$p.log" >&2; exit 1; }
done

# The source tree of a package (apt-get source unpacks into name-version/).
tree() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

toolchain=/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake
cflags="-O2"
[ "$flavour" = single ] || cflags="-O2 -pthread"
# emcmake would pass Node a flag that Node 20 refuses; configure-time test
# programs run under Node directly. --no-experimental-fetch keeps the old
# emscripten runtime off Node's own fetch when it loads its wasm.
cmake_web() {
  local src=$1 build=$2
  shift 2
  cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$cflags -DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="$cflags -DNDEBUG" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$build.log" 2>&1 || { tail -40 "$build.log" >&2; exit 1; }
  cmake --build "$build" -j "$jobs" >>"$build.log" 2>&1 || { tail -40 "$build.log" >&2; exit 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -40 "$build.log" >&2; exit 1; }
}

# A .pc file for a library whose own build writes none:
# write_pc NAME DESCRIPTION VERSION LIBS [INCLUDE_SUBDIR [REQUIRES]]
write_pc() {
  {
    printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n' "$prefix"
    printf 'Name: %s\nDescription: %s\nVersion: %s\n' "$1" "$2" "$3"
    [ -z "${6:-}" ] || printf 'Requires: %s\n' "$6"
    printf 'Libs: -L${libdir} %s\nCflags: -I${includedir}%s\n' "$4" "${5:-}"
  } >"$prefix/lib/pkgconfig/$1.pc"
}

echo "build-web-deps: zlib" >&2
src=$(tree zlib)
(cd "$src" && CC=emcc AR=emar RANLIB=emranlib CFLAGS="$cflags" ./configure --static --prefix="$prefix" >"$work/zlib.log" 2>&1 &&
  make -j "$jobs" libz.a >>"$work/zlib.log" 2>&1 && make install >>"$work/zlib.log" 2>&1) ||
  { tail -40 "$work/zlib.log" >&2; exit 1; }
zlib=(-DZLIB_ROOT="$prefix" -DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")

# After zlib the libraries are independent of each other (SDL2_mixer needs
# only SDL2), and each configure runs its checks one at a time: building them
# side by side keeps every core busy. Each writes its own log, build folder
# and files in the prefix.
build_libpng() {
  cmake_web "$(tree libpng1.6)" "$work/libpng" "${zlib[@]}" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DPNG_HARDWARE_OPTIMIZATIONS=OFF
}

# PNG pictures are read through libdeflate (libpng only writes them). Its
# own Makefile builds the static library; the .pc file is written here.
build_libdeflate() {
  local src deflate_version
  src=$(tree libdeflate)
  make -C "$src" -j "$jobs" CC=emcc AR=emar CFLAGS="$cflags" DISABLE_SHARED=1 libdeflate.a >"$work/libdeflate.log" 2>&1 ||
    { tail -40 "$work/libdeflate.log" >&2; exit 1; }
  cp "$src/libdeflate.a" "$prefix/lib/"
  cp "$src/libdeflate.h" "$prefix/include/"
  deflate_version=$(sed -n 's/^#define LIBDEFLATE_VERSION_STRING[[:space:]]*"\(.*\)"/\1/p' "$src/libdeflate.h")
  write_pc libdeflate "DEFLATE, zlib and gzip compression and decompression" "$deflate_version" -ldeflate
}

# Against the same zlib, or the game links two copies of it.
build_freetype() {
  cmake_web "$(tree freetype)" "$work/freetype" "${zlib[@]}" -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# The amalgamation is made natively by its own configure; emcc then compiles
# the single file. One thread, no extensions loaded from files.
build_sqlite() {
  local src sqlite_version
  src=$(tree sqlite3)
  mkdir -p "$work/sqlite-native"
  (cd "$work/sqlite-native" && "$src/configure" >"$work/sqlite.log" 2>&1 && make sqlite3.c >>"$work/sqlite.log" 2>&1) ||
    { tail -40 "$work/sqlite.log" >&2; exit 1; }
  emcc $cflags -DNDEBUG -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$work/sqlite-native/sqlite3.c" -o "$work/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$work/sqlite-native/sqlite3.h" "$work/sqlite-native/sqlite3ext.h" "$prefix/include/"
  sqlite_version=$(sed -n 's/^#define SQLITE_VERSION *"\(.*\)"/\1/p' "$prefix/include/sqlite3.h")
  write_pc sqlite3 "SQL database engine" "$sqlite_version" -lsqlite3
}

# SDL's own threads stay off: the default build is single-threaded, and
# audio is fed from the browser's audio callback. Only what the game calls
# is built (window and GL, events, audio, timers); every subsystem left out
# is also a set of configure checks not run.
build_sdl2() {
  local mixer_version src answers=()
  src=$(tree libsdl2)
  # SDL2's configure checks, one test program after another, are most of a
  # cold build; their answers for this compiler and this SDL2 are kept in the
  # clone and handed over. Any other pair runs them.
  if grep -qxF "# emcc: $(emcc --version | sed -n 1p)" "$sdl2_checks" &&
     grep -qxF "# sdl2: $(basename "$src")" "$sdl2_checks"; then
    answers=(-C "$sdl2_checks")
  fi
  cmake_web "$src" "$work/sdl2" "${answers[@]}" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF \
    -DSDL_RENDER=OFF -DSDL_JOYSTICK=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_POWER=OFF -DSDL_SENSOR=OFF \
    -DSDL_LOCALE=OFF -DSDL_FILESYSTEM=OFF -DSDL_MISC=OFF
  cmake_web "$(tree libsdl2-mixer)" "$work/sdl2-mixer" -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_WAVPACK=OFF \
    -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_DEPS_SHARED=OFF
  # SDL2_mixer's CMake build writes no .pc file.
  if [ ! -e "$prefix/lib/pkgconfig/SDL2_mixer.pc" ]; then
    mixer_version=$(basename "$(tree libsdl2-mixer)" | sed 's/^libsdl2-mixer-//; s/[+~-].*//')
    write_pc SDL2_mixer "mixer library for SDL" "$mixer_version" -lSDL2_mixer /SDL2 sdl2
  fi
}

build_pugixml() {
  cmake_web "$(tree pugixml)" "$work/pugixml" -DPUGIXML_BUILD_TESTS=OFF
}

# SDL2 (with SDL2_mixer after it) takes longest: it starts first.
pids=() names=()
for lib in sdl2 freetype libpng sqlite libdeflate pugixml; do
  echo "build-web-deps: $lib" >&2
  (build_$lib) &
  pids+=($!) names+=("$lib")
done
failed=()
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed+=("${names[$i]}")
done
[ ${#failed[@]} -eq 0 ] || { echo "build-web-deps: failed: ${failed[*]}" >&2; exit 1; }

# RapidJSON is headers only; the browser build takes Debian's.
[ -d /usr/include/rapidjson ] || { echo "build-web-deps: rapidjson-dev is not installed" >&2; exit 1; }
cp -r /usr/include/rapidjson "$prefix/include/"

# GL ES 2 and EGL are part of emscripten itself: empty entries satisfy the
# build's lookups.
for gl in glesv2 egl; do
  printf 'Name: %s\nDescription: provided by emscripten\nVersion: 1\nLibs:\nCflags:\n' "$gl" >"$prefix/lib/pkgconfig/$gl.pc"
done

echo "$versions" >"$prefix/sources.txt"
touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
