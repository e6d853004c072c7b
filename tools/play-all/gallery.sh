#!/bin/sh
# Writes a picture of every screen of the game to a folder, named by window
# id and form: plays gallery.mendora (the loading, home and selection
# screens, the dialogs, the video offer, the brush chooser) and the whole
# game (play-all.mendora, with the desktop host when its jar is given, for
# the photo's saved notice), then copies the screenshots it needs.
#   tools/play-all/gallery.sh MENDORA OUTPUT_DIR [HOST_JAR]
# MENDORA is the built program; its build folder holds play-all.mendora.
set -eu
# A preload meant for the program (the sanitizer build's tests set one) is
# kept for it alone: the helpers below are not built for it.
preload=${LD_PRELOAD:-}
unset LD_PRELOAD
if [ $# -lt 2 ]; then
    echo "usage: $0 MENDORA OUTPUT_DIR [HOST_JAR]" >&2
    exit 2
fi
mendora=$(realpath "$1")
out=$2
jar=${3:+$(realpath "$3")}
scripts=$(realpath "$(dirname "$0")/../../app/scripts")
play_all=$(dirname "$mendora")/play-all.mendora
[ -f "$play_all" ] || { echo "gallery.sh: $play_all is not built" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"
out=$(realpath "$out")

run() {  # SCRIPT [ARGS...]: headless from a fresh data folder in $work
    script=$1
    shift
    data=$(mktemp -d "$work/data-XXXXXX")
    (cd "$work" && env ${preload:+LD_PRELOAD="$preload"} XDG_PICTURES_DIR="$work/pictures" "$mendora" --headless --skip-draws --seed 1 \
        --data "$data" --script "$script" "$@" >/dev/null)
}

run "$scripts/gallery.mendora"
if [ -n "$jar" ]; then
    run "$play_all" --java-host "$jar" --trace "$work/trace.txt"
else
    run "$play_all"
fi

cp "$work"/gallery/*.png "$out"/
copy() { cp "$work/$1" "$out/$2"; }
copy play-0/04-rub.png 03-GameForm.png
copy play-0/23-painted.png 04-DrawForm.png
copy play-0/23b-photo.png 05-PhotoForm.png
copy play-0/06b-band-aid-chooser.png 06-BandAidForm.png
copy play-2/03-zoom.png 07-ZoomForm.png
copy play-0/02-case.png 11-CaseForm.png
copy play-0/24-adorn-chooser.png 12-AdornForm.png
copy play-0/22-picture-chooser.png 14-PictureForm.png
copy play-0/07-perfect.png 15-PerfectForm.png
copy play-1/02-gauze-chooser.png 16-ShaBuForm.png
copy play-3/02-germs-a.png 17-BacteriaForm.png
copy play-0/01-loading.png 19-NativeAdForm.png
copy play-0/28-welldone.png 20-WellDoneForm.png
copy play-0/27-menu.png menu.png
copy play-0/21-tool-panel.png draw-tool-panel.png
copy play-0/29-selection.png select-next-patient.png
[ -z "$jar" ] || copy play-0/26-photo-saved.png 09-Dialog_Yes-photo-saved.png
echo "gallery: $(ls "$out" | wc -l) pictures in $out"
