#!/bin/sh
# Writes the demo script to standard output: demo.mendora (the selection's
# tour, ending with patient 0 in the middle), then play-0.mendora from its
# tap on the middle card on, with its screenshots moved from play-0/ to the
# demo's folder as patient-0-*.png.
#   tools/play-all/demo.sh > demo.mendora
set -eu
scripts=${1:-$(dirname "$0")/../../app/scripts}
if ! grep -q '^tap @Image_current' "$scripts/play-0.mendora"; then
    echo "demo.sh: $scripts/play-0.mendora: no 'tap @Image_current' line to start from" >&2
    exit 1
fi
cat "$scripts/demo.mendora"
echo
echo "# ==== play-0.mendora from the selection"
sed -n '/^tap @Image_current/,$p' "$scripts/play-0.mendora" |
    sed 's#^screenshot play-0/#screenshot mendora-demo/patient-0-#'
