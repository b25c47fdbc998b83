#!/usr/bin/env bash
# time_purgelet_pass.sh [WINDOWS_BUILD_DIR] [FILES]
# The time of whole Purgelet.exe passes under Wine on a temporary folder of FILES files (10,000),
# next to a bare listing of the same folder by a program that only calls FindFirstFileW and
# FindNextFileW. Every figure is a whole run (Wine start included) with the wineserver kept
# running, the best of RUNS (3). The journal's cost: the same pass made by the timing helper
# with its journal and without (--no-journal), each starting from no journal. The deletion's
# cost: the pass deletes each file through a handle that judged it again; the same pass with
# DeleteFileW on the path instead (--by-name), and the floor, a program that lists the folder
# and calls DeleteFileW on the same files and does nothing else. Needs the windows preset built
# (Purgelet, purgelet-timing-helper). The prefix is private and has no Z: drive.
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
journal_folders() { find "$prefix/drive_c/users" -maxdepth 4 -type d -path '*/AppData/Local' 2>/dev/null; }
no_journal() { journal_folders | while read -r local; do rm -rf "$local/Trumvale"; done; }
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

half_pass() {  # half_pass PROGRAM [ARGS...]: best of RUNS passes that delete half the files
  for _ in $(seq "$runs"); do
    fill '40 days ago'
    never_cleaned
    no_journal
    timed "$@"
    left=$(find Temp -type f | wc -l)
    [ "$left" -eq $((files / 2)) ] || { echo "expected $((files / 2)) files left, found $left" >&2; exit 1; }
  done | best
}
half=$(half_pass 'C:\Pellorin\Purgelet.exe')
journal_bytes=$(journal_folders | while read -r local; do cat "$local"/Trumvale/Pellorin/*.jsonl 2>/dev/null; done | wc -c)
with_journal=$(half_pass 'C:\Pellorin\purgelet-timing-helper.exe' pass)
without_journal=$(half_pass 'C:\Pellorin\purgelet-timing-helper.exe' pass --no-journal)
by_name=$(half_pass 'C:\Pellorin\purgelet-timing-helper.exe' pass --by-name)
by_name_no_journal=$(half_pass 'C:\Pellorin\purgelet-timing-helper.exe' pass --no-journal --by-name)
floor=$(half_pass 'C:\Pellorin\purgelet-timing-helper.exe' floor 'C:\Pellorin\Temp')

wineserver -k >/dev/null 2>&1 || true
echo "folder of $files files, best of $runs whole runs under Wine:"
printf '  %-62s %6s ms\n' "bare listing (FindFirstFileW/FindNextFileW, $listed)" "$list"
printf '  %-62s %6s ms\n' "Purgelet pass, all files young (scan only)" "$young"
printf '  %-62s %6s ms\n' "Purgelet pass, all old, $((files / 2)) protected by tasks, $((files / 2)) deleted" "$half"
printf '  %-62s %6s ms\n' "  the same pass by the timing helper, with its journal" "$with_journal"
printf '  %-62s %6s ms\n' "  the same pass by the timing helper, without a journal" "$without_journal"
printf '  %-62s %6s ms\n' "  the same pass deleting by name (DeleteFileW), with its journal" "$by_name"
printf '  %-62s %6s ms\n' "  the same pass deleting by name, without a journal" "$by_name_no_journal"
printf '  %-62s %6s ms\n' "floor: the listing and DeleteFileW of the same files, nothing else" "$floor"
echo "  journal written by one such pass: $journal_bytes bytes"
deleted=$((files / 2))
per_file() { awk -v a="$1" -v b="$2" -v n="$deleted" 'BEGIN { printf "%.3f ms per file (%.2fx)", (a - b) / n, a / b }'; }
echo "  judging each file again through its handle, against deleting it by name: $(per_file "$with_journal" "$by_name")"
echo "    without a journal: $(per_file "$without_journal" "$by_name_no_journal")"
echo "  the pass against the floor: $(per_file "$with_journal" "$floor")"
