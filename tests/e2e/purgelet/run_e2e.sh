#!/usr/bin/env bash
# run_e2e.sh PREFIX DRIVER.exe PROGRAM.exe...
# Runs the Purgelet end-to-end driver, with the programs it starts beside it, in a fresh Wine
# prefix of its own (gtest options through GTEST_* variables). The prefix loses its
# Z: drive (the whole host file system) before anything runs, and every folder the tests touch
# lies in its drive_c, so a fault in the program under test cannot delete a host file.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../../cmake/wine-loader.sh"
prefix=$1 driver=$2
shift 2
if ! command -v wine >/dev/null 2>&1; then
  echo "run_e2e: Wine is not installed (apt-get install wine wine64)" >&2
  exit 127
fi
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME=$prefix/home
# A Unix TZ name can be misread by the Windows C runtime; the prefix has its own zone.
unset TZ

rm -rf "$prefix"
mkdir -p "$HOME"
if ! wine_tool wineboot -i >"$prefix.log" 2>&1; then
  cat "$prefix.log"
  exit 1
fi
wineserver -w
rm -f "$prefix/dosdevices/z:"

bin=$prefix/drive_c/e2e/bin
mkdir -p "$bin"
cp "$driver" "$@" "$bin/"
cd "$prefix/drive_c/e2e"
# Output through a file: Wine's background services would hold a pipe open.
out=$prefix.out
wine_run "C:\\e2e\\bin\\$(basename "$driver")" >"$out" 2>&1
rc=$?
wineserver -k >/dev/null 2>&1 || true
cat "$out"
exit $rc
