#!/usr/bin/env bash
# time_purgelet_pass.sh [WINDOWS_BUILD_DIR] [FILES]
# The time of whole Purgelet.exe passes under Wine on a temporary folder of FILES files (10,000),
# next to a bare listing of the same folder by a program that only calls FindFirstFileW and
# FindNextFileW. Every figure is a whole run (Wine start included) with the wineserver kept
# running, the best of RUNS (3). Needs the windows preset built (Purgelet,
# purgelet-timing-helper). The prefix is private and has no Z: drive.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(realpath "${1:-build/windows}")
files=${2:-10000}
runs=${RUNS:-3}

prefix=$build/timing-prefix
. cmake/wine-env.sh "$prefix"
out=$prefix.out
wine_fresh_prefix

client=$prefix/drive_c/Pellorin
mkdir -p "$client/config" "$client/Data"
cp "$build/apps/purgelet/Purgelet.exe" "$build/tests/e2e/purgelet/purgelet-timing-helper.exe" "$client/"
cd "$client"
printf '[Ormel]\r\nCleanTime=10\r\nCleanSpace=100000\r\nTempDir=C:\\Pellorin\\Temp\r\n' >config/preferences.ini

wineserver -p  # one server for all runs, so that each run pays only its own start
wine reg add 'HKCU\Software\Trumvale\Pellorin' /v AppDataPath /t REG_SZ /d 'C:\Pellorin\Data' /f >"$out" 2>&1
# Half of the files belong to a task: file-00000.bin, file-00002.bin, ...
wine 'C:\Pellorin\purgelet-timing-helper.exe' tasklist 'C:\Pellorin\Data\TaskList.pqx' $((files / 2)) >"$out" 2>&1

fill() {  # fill AGE: the temporary folder afresh, every file last written AGE
  rm -rf Temp
  mkdir Temp
  seq -f 'file-%05g.bin' 0 $((files - 1)) | (cd Temp && xargs touch -d "$1")
}
never_cleaned() { wine reg delete 'HKCU\Software\Trumvale\Pellorin' /v LastCleanTime /f >"$out" 2>&1 || true; }
timed() {  # milliseconds of one whole run
  local start end
  start=$(date +%s%N)
  wine "$@" >"$out" 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}
best() { sort -n | head -n 1; }

fill '40 days ago'
list=$(for _ in $(seq "$runs"); do timed 'C:\Pellorin\purgelet-timing-helper.exe' list 'C:\Pellorin\Temp'; done | best)
listed=$(tr -d '\r' <"$out")

fill '2 days ago'
young=$(for _ in $(seq "$runs"); do never_cleaned; timed 'C:\Pellorin\Purgelet.exe'; done | best)

half=$(for _ in $(seq "$runs"); do
  fill '40 days ago'
  never_cleaned
  timed 'C:\Pellorin\Purgelet.exe'
  left=$(find Temp -type f | wc -l)
  [ "$left" -eq $((files / 2)) ] || { echo "expected $((files / 2)) files left, found $left" >&2; exit 1; }
done | best)

wineserver -k >/dev/null 2>&1 || true
echo "folder of $files files, best of $runs whole runs under Wine:"
printf '  %-62s %6s ms\n' "bare listing (FindFirstFileW/FindNextFileW, $listed)" "$list"
printf '  %-62s %6s ms\n' "Purgelet pass, all files young (scan only)" "$young"
printf '  %-62s %6s ms\n' "Purgelet pass, all old, $((files / 2)) protected by tasks, $((files / 2)) deleted" "$half"
