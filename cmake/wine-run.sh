#!/usr/bin/env bash
# Runs one Windows program under Wine in the given private prefix:
#   wine-run.sh PREFIX program.exe [args...]
# Standard input is passed through; output goes through a file, because Wine's background
# services inherit the first process's output and would hold a pipe open for ever.
set -u
prefix=$1; shift
# Every wine and wineboot through a loader that can run here (cmake/wine-loader.sh).
PATH=$(cd "$(dirname "$0")/wine-shim" && pwd):$PATH
if ! command -v wine >/dev/null 2>&1; then
  echo "wine-run: Wine is not installed (apt-get install wine wine64); cannot run $1" >&2
  exit 127
fi
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME=$prefix/home
# A Unix TZ name can be misread by the Windows C runtime; the prefix has its own zone. A run in
# another zone names it in the POSIX form that both sides read alike (PELLORIN_WINE_TZ=CST-8).
if [ -n "${PELLORIN_WINE_TZ:-}" ]; then export TZ=$PELLORIN_WINE_TZ; else unset TZ; fi
mkdir -p "$HOME"
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
wine "$@" >"$out" 2>&1
rc=$?
cat "$out"
rm -f "$out"
exit $rc
