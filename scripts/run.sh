#!/usr/bin/env bash
# Sets everything up, builds what the game needs to run (the program, its
# content and the desktop host; no tests, tools or benchmarks) and starts it:
# in a window when there is a display ($DISPLAY or $WAYLAND_DISPLAY),
# otherwise the headless demo, which writes its screenshots to
# ./mendora-demo/. Extra arguments go to the program (see
# build/release/app/mendora --help).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh release mendora mendora_host
bin=build/release/app/mendora
args=(--assets build/release/assets)
# The desktop host answers the game's ad, video, photo and mail calls.
host=build/release/host/mendora-host.jar
[ -f "$host" ] && args+=(--java-host "$host")
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" "${args[@]}" "$@"
fi
echo "no display: running the demo headless" >&2
exec "$bin" --headless "${args[@]}" "$@"
