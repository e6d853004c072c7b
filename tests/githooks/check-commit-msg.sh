#!/bin/sh
# Runs .githooks/commit-msg on each message below and fails when it accepts
# one it should refuse or refuses one it should accept.
#   check-commit-msg.sh HOOK
hook=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
long=$(printf 'x%.0s' $(seq 73))
exactly=$(printf 'x%.0s' $(seq 72))
# expected exit (0 accept, 1 refuse) | message, \n for a new line
while IFS='|' read -r expected message; do
  printf "$message" > "$work/msg"
  sh "$hook" "$work/msg" 2>/dev/null
  got=$?
  [ "$got" -eq 0 ] || got=1
  if [ "$got" -ne "$expected" ]; then
    echo "expected exit $expected, got $got for: $message"
    failed=1
  fi
done <<CASES
0|Subject\n\nThe body says why.\n
0|$exactly\n\nA subject of exactly 72 characters.\n
1|$long\n\nA subject of 73 characters.\n
1|Subject only\n
1|Subject\nno blank line before the body\n
1|Subject\n\n   \n
1|\n\nA body without a subject.\n
0|# a comment from git's template\nSubject\n\nBody.\n
0|Merge branch 'main' into house\n
0|fixup! Subject\n
CASES
exit $failed
