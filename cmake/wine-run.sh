#!/usr/bin/env bash
# Runs one Windows program under Wine in the given private prefix:
#   wine-run.sh PREFIX program.exe [args...]
# Standard input is passed through; output goes through a file (cmake/wine-env.sh).
set -u
. "$(dirname "$0")/wine-env.sh" "$1"
shift
wine_require wine-run
mkdir -p "$HOME"
out=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
wine_run "$out" "$@"
rc=$?
rm -f "$out"
exit $rc
