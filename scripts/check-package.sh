#!/usr/bin/env bash
# Builds the Debian package and checks it as a packager and a new user would:
# lintian finds no error or warning, the menu entry and the software centre's
# metainfo validate, and the package installed on this machine (it needs
# root: CI is) starts from its menu entry, tells its version, plays the
# documented demo headless with every screenshot, finds its content sound,
# and leaves nothing behind once removed but the player's data folder.
# Usage: scripts/check-package.sh [build-folder]   (default build/package,
#        built first by scripts/build.sh package)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/package}
say() { echo "check-package: $*"; }
fail() {
  echo "check-package: $*" >&2
  exit 1
}
if [ -z "${1:-}" ]; then
  built=$(./scripts/build.sh package 2>&1) || {
    echo "$built" >&2
    fail "scripts/build.sh package failed"
  }
fi

rm -f "$build"/mendora_*.deb
(cd "$build" && cpack -G DEB >/dev/null 2>&1) || (cd "$build" && cpack -G DEB)
deb=$(ls "$build"/mendora_*.deb)
version=$(dpkg-deb -f "$deb" Version)

# lintian: no error, no warning. Info tags are allowed only when explained
# here, so a new one is looked at before it is let through.
declare -A explained=(
  # The content pack (pictures, sounds, layouts; about 5.5 MB) sits in the
  # one architecture-dependent package. Debian's archive would split it into
  # an arch-all mendora-data; a package installed from a file gains nothing
  # from that.
  [arch-dep-package-has-big-usr-share]=1
)
lintian_out=$(lintian --display-info --fail-on error,warning "$deb" 2>&1) || {
  echo "$lintian_out" >&2
  fail "lintian reports errors or warnings on $deb"
}
while read -r level _ tag _; do
  [ "$level" = "I:" ] || continue
  [ -n "${explained[$tag]:-}" ] || fail "lintian info $tag is not explained in $0: $lintian_out"
done <<<"$lintian_out"
say "lintian: $(grep -c '^[EWI]:' <<<"$lintian_out" || true) tag(s), all explained info"

unpacked=$(mktemp -d)
play=$(mktemp -d)
installed=""
as_root=()
cleanup() {
  if [ -n "$installed" ]; then "${as_root[@]}" dpkg --purge mendora >/dev/null || true; fi
  rm -rf "$unpacked" "$play"
}
trap cleanup EXIT
dpkg-deb -x "$deb" "$unpacked"

desktop="$unpacked/usr/share/applications/mendora.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
program=${exec_line%% *}
[ "${program#/}" = "$program" ] || fail "Exec names a path ($program): the entry must not depend on the prefix"
[ -x "$unpacked/usr/games/$program" ] || fail "the program of Exec=$exec_line is not in the package's /usr/games"
metainfo=$(ls "$unpacked"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "$metainfo" >/dev/null || {
  appstreamcli validate --no-net "$metainfo" >&2 || true
  fail "appstreamcli refuses $(basename "$metainfo")"
}
grep -q "<launchable type=\"desktop-id\">mendora.desktop</launchable>" "$metainfo" ||
  fail "$(basename "$metainfo") does not launch mendora.desktop"
say "the menu entry and the metainfo validate; Exec runs /usr/games/$program"

# Installed for real, as a user's apt would.
if [ "$(id -u)" -ne 0 ]; then
  sudo -n true 2>/dev/null || fail "installing the package needs root or sudo without a password (CI runs as root)"
  as_root=(sudo -n)
fi
if dpkg-query -W -f='${Status}' mendora 2>/dev/null | grep -q "install ok installed"; then
  fail "a mendora package is installed already; remove it first (apt remove mendora)"
fi
listing=$(dpkg-deb -c "$deb" | awk '{print substr($6, 2)}')
"${as_root[@]}" dpkg -i "$deb" >/dev/null
installed=yes
export PATH="/usr/games:$PATH"
[ "$(mendora --version)" = "mendora $version" ] || fail "mendora --version says '$(mendora --version)', not 'mendora $version'"

# The headless demo, as a new user without a display runs it: a home of its
# own, so every file it writes can be looked for afterwards, with the
# pictures folder a desktop session's user-dirs.dirs names.
home="$play/home"
mkdir -p "$home/.config" "$play/run"
# shellcheck disable=SC2016 # the file holds $HOME itself, as xdg-user-dirs writes it
echo 'XDG_PICTURES_DIR="$HOME/Pictures"' >"$home/.config/user-dirs.dirs"
demo=/usr/share/mendora/demo.mendora
wanted=$(grep -c '^screenshot ' "$demo")
(cd "$play/run" && env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" \
  mendora >"$play/demo.out" 2>"$play/demo.err") || {
  cat "$play/demo.err" >&2
  fail "the installed demo failed"
}
if grep -q "playing without it" "$play/demo.err"; then
  cat "$play/demo.err" >&2
  fail "the installed program did not start its desktop host"
fi
shots=$(find "$play/run/mendora-demo" -name '*.png' | wc -l)
[ "$shots" -eq "$wanted" ] || fail "the demo wrote $shots screenshots, its script takes $wanted"
for shot in "$play"/run/mendora-demo/*.png; do
  file -b "$shot" | grep -q '^PNG image data' || fail "$shot is no PNG picture"
done
HOME="$home" mendora --validate >"$play/validate.out" 2>&1 || {
  cat "$play/validate.out" >&2
  fail "mendora --validate finds the installed content unsound"
}
say "installed: mendora $version, the demo took its $shots screenshots, the content is sound"

# Started from its menu entry in a window (a virtual display), the game
# opens its window; it is then closed by the process id its window gives.
if command -v dex >/dev/null && command -v xvfb-run >/dev/null; then
  # shellcheck disable=SC2016 # the inner script expands its own variables
  HOME="$home" xvfb-run -a -s '-screen 0 1024x1024x24' bash -c '
    dex /usr/share/applications/mendora.desktop >/dev/null
    pid=$(timeout 30 xdotool search --sync --limit 1 --class mendora getwindowpid) || exit 1
    kill -TERM "$pid"
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.2; done
    exit 1' >"$play/window.log" 2>&1 || {
    cat "$play/window.log" >&2
    fail "started from its menu entry, the game opened no window within 30 s (or did not close)"
  }
  say "started from the menu entry, the game opened its window"
fi

# Removed, nothing of the package stays; the player's data folder does.
"${as_root[@]}" dpkg --purge mendora >/dev/null
installed=""
while read -r path; do
  [ -n "$path" ] || continue
  if [ -e "$path" ] && [ ! -d "$path" ]; then fail "$path is left after the package was removed"; fi
done <<<"$listing"
for dir in /usr/share/mendora /usr/share/doc/mendora; do
  [ ! -e "$dir" ] || fail "$dir is left after the package was removed"
done
left=$(cd "$home" && find . -mindepth 1 -type f ! -path './.local/share/mendora/*' ! -path './Pictures/*' \
  ! -path ./.config/user-dirs.dirs)
[ -z "$left" ] || fail "the game wrote outside its data and pictures folders: $left"
say "$deb is clean, installs, runs and removes without a trace"
