#!/usr/bin/env bash
# Builds the Debian package from a configured build and checks it: it holds
# the program, the assets, the host jar, the menu entry and the icon, and the
# program unpacked anywhere runs on its own installed assets.
# Usage: scripts/check-package.sh [build-folder]   (default build/debug)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/debug}
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls -t "$build"/mendora_*.deb | head -1)
listing=$(dpkg -c "$deb")
for want in ./usr/games/mendora ./usr/share/mendora/assets/UI/UI_Home.json ./usr/share/mendora/mendora-host.jar \
  ./usr/share/applications/mendora.desktop ./usr/share/icons/hicolor/256x256/apps/mendora.png; do
  if ! grep -q " $want\$" <<<"$listing"; then
    echo "check-package: $deb lacks $want" >&2
    exit 1
  fi
done
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
dpkg -x "$deb" "$unpacked"
"$unpacked/usr/games/mendora" --version
"$unpacked/usr/games/mendora" --validate
echo "check-package: $deb is complete and runs from $unpacked"
