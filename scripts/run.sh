#!/usr/bin/env bash
# Sets everything up, builds and starts the game: in a window when there is a
# display, otherwise the headless demo, which writes its screenshots to
# ./mendora-demo/. Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
./scripts/build.sh release
bin=build/release/app/mendora
if [ ! -x "$bin" ]; then
  echo "the game program is not built yet (no app/ target)" >&2
  exit 1
fi
exec "$bin" --assets build/release/assets "$@"
