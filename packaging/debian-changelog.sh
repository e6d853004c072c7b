#!/bin/sh
# Writes CHANGELOG.md as a Debian changelog to standard output: each
# "## VERSION (YYYY-MM-DD)" heading becomes an entry, each "- " item (and the
# lines that carry it on) a change, signed by MAINTAINER on that day.
#   packaging/debian-changelog.sh CHANGELOG.md PACKAGE "NAME <MAIL>" > changelog
set -eu
changelog=$1 package=$2 maintainer=$3
awk -v package="$package" -v maintainer="$maintainer" -v wrap="fold -s -w 76 | sed 's/ *$//;1s/^/  * /;1!s/^/    /'" '
# An item is folded to 76 columns, its first line marked "  * ", the rest indented.
function flush() { if (item != "") { print item | wrap; close(wrap); item = "" } }
function close_entry() {
    flush()
    if (version != "") {
        cmd = "LC_ALL=C date -u -R -d " date "T12:00:00Z"
        cmd | getline stamp; close(cmd)
        printf "\n -- %s  %s\n", maintainer, stamp
    }
}
/^## / {
    close_entry()
    if (match($0, /^## [^ ]+ \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/) == 0) {
        print "debian-changelog.sh: " FILENAME ":" NR ": expected \"## VERSION (YYYY-MM-DD)\"" > "/dev/stderr"
        failed = 1; exit 1
    }
    version = $2; date = substr($3, 2, 10)
    if (entries++) print ""
    printf "%s (%s) unstable; urgency=medium\n\n", package, version
    next
}
version == "" { next }
/^- / { flush(); item = substr($0, 3); next }
/^  +[^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
/^$/ { flush(); next }
END { if (failed) exit 1; close_entry(); if (!entries) { print "debian-changelog.sh: no version in " FILENAME > "/dev/stderr"; exit 1 } }
' "$changelog"
