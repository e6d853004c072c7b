#!/usr/bin/env bash
# Runs every fuzz target (fuzz/, built by `scripts/build.sh fuzz`) for a
# given time each, starting from a seed corpus gathered from the shipped
# content, and prints per target the executions, executions per second and
# findings. A finding (crash, leak, timeout, sanitizer report) is kept under
# build/fuzz/findings/ and makes the script exit 1.
#
# Usage: scripts/fuzz.sh [SECONDS_EACH] [TARGET...]   (default 60 s, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
build=build/fuzz
all=(config layout armature plist sheet particle png script)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

# Shipped content: the hand-written assets and, where a build made them, the
# drawn sheets and pictures of a built asset folder.
content=(assets)
for built in build/*/assets; do [ -d "$built" ] && [ "$built" != "$build/assets" ] && content+=("$built"); done

seeds() {  # TARGET -> the files that seed it
  case "$1" in
    config) find "${content[@]}" -path '*/Config/*.json' ;;
    layout) find "${content[@]}" -path '*/UI/*.json' ;;
    armature) find "${content[@]}" -name '*.ExportJson' ;;
    plist) find "${content[@]}" -name '*.plist' ;;
    sheet) find "${content[@]}" -name '*.plist' -not -path '*/Particles/*' ;;
    particle) find "${content[@]}" -path '*/Particles/*.plist' ;;
    png) find "${content[@]}" -name '*.png' -size -64k ;;
    script) find app/scripts tests -name '*.mendora' ;;
  esac
}

export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:suppressions=$PWD/cmake/ubsan.supp"
failed=0
printf '%-10s %8s %12s %10s %s\n' target seconds executions 'exec/s' findings
for t in "${targets[@]}"; do
  bin=$build/fuzz/fuzz_$t
  [ -x "$bin" ] || { echo "no $bin: run scripts/build.sh fuzz first" >&2; exit 2; }
  corpus=$build/corpus/$t
  findings=$build/findings/$t
  mkdir -p "$corpus" "$findings"
  seeds "$t" 2>/dev/null | while read -r f; do cp -n "$f" "$corpus/$(echo "$f" | tr '/' '_')"; done
  max_len=()
  [ "$t" = png ] && max_len=(-max_len=65536)
  log=$build/fuzz-$t.log
  set +e
  "$bin" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "${max_len[@]}" >"$log" 2>&1
  rc=$?
  set -e
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  found=$(find "$findings" -type f | wc -l)
  rate=$(awk -v r="${runs:-0}" -v s="$seconds" 'BEGIN { printf "%d", r / s }')
  printf '%-10s %8s %12s %10s %s\n' "$t" "$seconds" "${runs:-?}" "$rate" "$found"
  if [ $rc -ne 0 ] || [ "$found" -gt 0 ]; then
    failed=1
    echo "  $t: exit code $rc; see $log and $findings/" >&2
    grep -m5 -E 'ERROR|SUMMARY|runtime error' "$log" | sed 's/^/  | /' >&2 || true
  fi
done
exit $failed
