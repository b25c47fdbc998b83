#!/usr/bin/env bash
# link_command_pipe.sh COMMAND...: pipes link texts through "COMMAND link" and compares the
# output byte for byte, so the program's own standard streams are covered: a carriage return
# must reach the parser, and no line end may be translated on the way out.
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf 'ed2k://|server|h|80|/\r\nmivra://|xtp|x/y\n\xff\nmivra://|xtp|a' >"$work/in"
printf '%s\n' \
  '{"link":null}' \
  '{"link":{"kind":5,"text":"mivra://|xtp|x/y|/","ed2k":null,"url":"x/y","fileName":"y"}}' \
  '{"error":"bad input"}' \
  '{"link":{"kind":5,"text":"mivra://|xtp|a|/","ed2k":null,"url":"a","fileName":""}}' >"$work/expected"

"$@" link <"$work/in" >"$work/out"
rc=$?
[ $rc -eq 77 ] && { cat "$work/out"; exit 77; }  # the program cannot run on this machine
if [ $rc -ne 0 ] || ! cmp -s "$work/out" "$work/expected"; then
  echo "link: exit code $rc, output differs:"
  diff <(od -c "$work/expected") <(od -c "$work/out")
  exit 1
fi

"$@" link --no-such-option </dev/null >"$work/usage"
rc=$?
if [ $rc -ne 2 ]; then
  echo "link --no-such-option: exit code $rc, expected 2"
  exit 1
fi
echo "inspect link: ok"
