#!/bin/sh
# usage: check-generated.sh SOURCE_ROOT GENERATOR
#
# Runs one generator of tools/contentgen into an empty folder and compares
# every file it writes with the committed one under assets/, byte for byte:
# a change to a generator that was not run (or an output edited by hand)
# fails. GENERATOR is armatures, particles or choosers.
set -eu
root=$1
name=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
case $name in
  armatures) "$root/tools/contentgen/armatures.py" --frames "$root/tools/assetgen/frames.txt" "$out"; base= ;;
  particles) "$root/tools/contentgen/particles.py" "$out"; base=Particles/ ;;
  choosers) "$root/tools/contentgen/choosers.py" "$out"; base=UI/ ;;
  *) echo "check-generated.sh: no generator '$name'" >&2; exit 2 ;;
esac
written=$(cd "$out" && find . -type f | sed 's|^\./||' | sort)
[ -n "$written" ] || { echo "$name wrote nothing" >&2; exit 1; }
status=0
for f in $written; do
  if ! cmp -s "$out/$f" "$root/assets/$base$f"; then
    echo "assets/$base$f differs from what tools/contentgen/$name.py writes; run it and commit the output" >&2
    status=1
  fi
done
[ $status -eq 0 ] && echo "$name: $(echo "$written" | wc -l) files as committed"
exit $status
