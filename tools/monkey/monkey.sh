#!/usr/bin/env bash
# Runs the monkey (mendora --monkey SEED) headless for each seed given, side
# by side, and fails when any run crashes, asserts or draws a sanitizer
# report, or (with --check-memory) when its resident memory grew by more than
# a tenth between the end of the first full patient (the end of the warm-up
# when no patient was finished) and the end of the run.
#
# Usage: tools/monkey/monkey.sh [--program PATH] [--assets DIR] [--frames N]
#                               [--jobs N] [--check-memory] [--guided]
#                               [--skip-draws] [--require-patient] [--window WxH] SEED...
# --guided plays the guided monkey; --skip-draws draws no frame (the game and
# its trace are the same, many times faster); --require-patient fails a run
# that did not reach the perfect, decoration, photo and well-done screens or
# did not unlock a patient.
# --window plays on a screen of that shape (mendora's --window).
# A failed seed is printed with the command that replays it.
set -uo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
program=$here/build/release/app/mendora
assets=
frames=3000
jobs=$(nproc)
check_memory=0
guided=0
skip_draws=0
require_patient=0
window=
seeds=()
while [ $# -gt 0 ]; do
  case "$1" in
    --program) program=$2; shift 2 ;;
    --assets) assets=$2; shift 2 ;;
    --frames) frames=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --check-memory) check_memory=1; shift ;;
    --guided) guided=1; shift ;;
    --skip-draws) skip_draws=1; shift ;;
    --require-patient) require_patient=1; shift ;;
    --window) window=$2; shift 2 ;;
    -*) echo "unknown option $1" >&2; exit 2 ;;
    *) seeds+=("$1"); shift ;;
  esac
done
[ ${#seeds[@]} -gt 0 ] || { echo "usage: $0 [options] SEED..." >&2; exit 2; }
[ -x "$program" ] || { echo "no program at $program (build it, or give --program)" >&2; exit 2; }
program=$(realpath "$program")
[ -n "$assets" ] || assets=$(dirname "$(dirname "$program")")/assets
assets=$(realpath "$assets")
# A sanitizer build's preload is for the program, not for the tools around it.
preload=${LD_PRELOAD:-}
unset LD_PRELOAD
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

one() {
  local seed=$1 dir=$work/$1
  mkdir -p "$dir"
  local args=(--headless --monkey "$seed" --frames "$frames" --assets "$assets" --data "$dir/data")
  if [ "$guided" = 1 ]; then args+=(--guided); fi
  if [ "$skip_draws" = 1 ]; then args+=(--skip-draws); fi
  [ -z "$window" ] || args+=(--window "$window")
  (cd "$dir" && env -u DISPLAY -u WAYLAND_DISPLAY ${preload:+LD_PRELOAD=$preload} "$program" "${args[@]}" --trace trace.txt \
     >stdout.txt 2>stderr.txt </dev/null)
  local rc=$? why=
  if [ $rc -ne 0 ]; then why="exit code $rc"; fi
  if grep -q ' assert ' "$dir/trace.txt" 2>/dev/null; then why="${why:+$why, }an assert line"; fi
  if grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$dir/stderr.txt"; then
    why="${why:+$why, }a sanitizer report"
  fi
  local summary
  summary=$(grep 'monkey seed .*events over' "$dir/stderr.txt" | sed 's/^mendora: //')
  if [ "$check_memory" = 1 ] && [ -n "$summary" ]; then
    local early late
    early=$(sed -E 's/.*memory ([0-9.]+) MiB after.*/\1/' <<<"$summary")
    late=$(sed -E 's/.* ([0-9.]+) MiB at the end.*/\1/' <<<"$summary")
    if awk -v a="$early" -v b="$late" 'BEGIN { exit !(b > a * 1.10) }'; then
      why="${why:+$why, }resident memory grew from $early to $late MiB"
    fi
  fi
  if [ "$require_patient" = 1 ]; then
    local screen
    for screen in perfect decoration photo well-done; do
      if ! grep -qE "[ :]$screen=[1-9]" <<<"$summary"; then why="${why:+$why, }never reached the $screen screen"; fi
    done
    if ! grep -qE '^[0-9.]+ setting [A-Za-z]+IsOpen true$' "$dir/trace.txt" 2>/dev/null; then
      why="${why:+$why, }unlocked no patient"
    fi
  fi
  if [ -n "$why" ]; then
    echo "seed $seed: FAILED ($why)"
    echo "  replay: $program ${args[*]}"
    tail -n 20 "$dir/stderr.txt" | sed 's/^/  | /'
    return 1
  fi
  echo "${summary:-monkey seed $seed: no summary}"
}
export -f one
export work program assets frames check_memory guided skip_draws require_patient window preload
printf '%s\n' "${seeds[@]}" | xargs -P "$jobs" -I{} bash -c 'one {}' || exit 1
