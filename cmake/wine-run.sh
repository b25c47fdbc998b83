#!/usr/bin/env bash
# Runs one Windows program under Wine in the given private prefix:
#   wine-run.sh PREFIX program.exe [args...]
# Standard input is passed through; output goes through a file, because Wine's background
# services inherit the first process's output and would hold a pipe open for ever.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine-loader.sh"
prefix=$1; shift
if ! command -v wine >/dev/null 2>&1; then
  echo "wine-run: Wine is not installed (apt-get install wine wine64); cannot run $1" >&2
  exit 127
fi
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME=$prefix/home
# A Unix TZ name can be misread by the Windows C runtime; the prefix has its own zone.
unset TZ
mkdir -p "$HOME"
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
wine_run "$@" >"$out" 2>&1
rc=$?
cat "$out"
rm -f "$out"
exit $rc
