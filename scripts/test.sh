#!/usr/bin/env bash
# Sets everything up, builds and runs every test: a debug build with warnings
# as errors (and clang-tidy over its sources), then the same tests under
# AddressSanitizer and UBSan built with clang, then every fuzz target for a
# few seconds, then the tests of threaded code under ThreadSanitizer; last the
# browser build, checked in headless Chromium.
# Usage: scripts/test.sh [debug|sanitize|fuzz|tsan|web|web-threads|all]   (default all)
# web-threads (not part of all): the threaded browser build, checked on a
# host that sends the cross-origin isolation headers and on one that does not.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/check-format.sh
which=${1:-all}
run() {
  ./scripts/build.sh "$1"
  # Under the sanitizers a test that fails is run once more: the leak checker's
  # own tracer can crash at process exit (it says "Tracer caught signal"), which
  # is not a fault of the test. A real fault fails both runs, and the debug run
  # above never retries.
  local retry=()
  if [ "$1" = sanitize ]; then retry=(--repeat until-pass:2); fi
  ctest --test-dir "build/$1" --output-on-failure -j "$(nproc)" --timeout 300 "${retry[@]}"
  if [ "$1" = debug ]; then
    ./scripts/check-tidy.sh build/debug
    ./scripts/check-package.sh
  fi
}
web() {
  ./scripts/install-deps.sh web
  # Compared with the native debug program, which `scripts/build.sh web`
  # makes (or finds made by the debug stage).
  ./scripts/build.sh web
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  node --test --test-concurrency=1 tests/web/
}
web_threads() {
  ./scripts/install-deps.sh web
  ./scripts/build.sh web-threads
  (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
  node --test --test-concurrency=1 tests/web/threads.check.mjs
}
fuzz() {
  ./scripts/build.sh fuzz
  ./scripts/fuzz.sh 5
}
# The worker pool and sheet preloading (CMakePresets.json says which tests).
tsan() {
  ./scripts/build.sh tsan
  ctest --preset tsan -j "$(nproc)"
}
case "$which" in
  debug | sanitize) run "$which" ;;
  fuzz) fuzz ;;
  tsan) tsan ;;
  web) web ;;
  web-threads) web_threads ;;
  all) run debug; fuzz; run sanitize; tsan; web ;;
  *) echo "unknown test kind: $which (debug, sanitize, fuzz, tsan, web, web-threads or all)" >&2; exit 2 ;;
esac
