#!/usr/bin/env bash
# time_purgelet_pass.sh [BUILD_ROOT]
#
# Whole Purgelet.exe passes under Wine, against the floor: a program that lists the temporary
# folder once and makes, for each file the pass deletes, the same system calls the pass makes
# for it, and nothing else (tests/bench/floor_pass.cpp). Two floors: the deletion through the
# handle that judged the file (open, FileBasicInfo, disposition, close), which is what the pass
# does, and DeleteFileW on the path.
#
# The folder holds FILES old files, "file-<n>.bin"; a task of the client's task list names each
# even-numbered one, so a pass deletes half of them. Every variant runs once per round, in an
# order that turns from round to round, each run from a fresh folder, no LastCleanTime and no
# journal; a run is the whole process, Wine's start included, with the wineserver kept running.
# What holds on a shared machine is the ratio within a round: the script prints the median of
# the per-round ratios to each floor beside the median times, and the cost per deleted file.
#
# Then start-up: a pass that does nothing (space not low) against a program that does nothing
# at all (tests/bench/bare_program.cpp), interleaved the same way.
#
# Needs the windows and windows-x86 presets built (Purgelet, purgelet-timing-helper,
# purgelet-floor, purgelet-bare); an architecture that is not built, or that Wine cannot run
# here, is left out with a word. The programs run stripped of their debug information, as the
# release packages ship them: the presets' builds carry megabytes of it, which Wine reads in at
# every start. Each architecture gets a private prefix without a Z: drive, in
# its build folder.
#
# Environment: ROUNDS (9), FILES ("1000 10000 100000"; empty for start-up alone), ARCHES
# ("x64 x86"), STARTUP_ROUNDS (ROUNDS; 0 for no start-up); HELPER=1 adds the timing helper's passes (tests/e2e/purgelet/timing_helper.cpp):
# with its journal, without (--no-journal), and deleting by name (--by-name).
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
root=$(realpath "${1:-build}")
rounds=${ROUNDS:-9}
sizes=${FILES-1000 10000 100000}
arches=${ARCHES:-x64 x86}
startup_rounds=${STARTUP_ROUNDS:-$rounds}
helper=${HELPER:-0}

# The median of the numbers in a text separated by spaces, for the awk programs below.
awk_median='
  function median(list, n,   i, j, t, a) {
    n = split(list, a, " ")
    for (i = 2; i <= n; i++) for (j = i; j > 1 && a[j - 1] + 0 > a[j] + 0; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
    return n % 2 ? a[(n + 1) / 2] : (a[n / 2] + a[n / 2 + 1]) / 2
  }'

build_of() { case $1 in x64) echo "$root/windows" ;; x86) echo "$root/windows-x86" ;; *) return 1 ;; esac; }
strip_of() { case $1 in x64) echo x86_64-w64-mingw32-strip ;; x86) echo i686-w64-mingw32-strip ;; esac; }

# The variants, one per line: name, then the program and its arguments (Windows paths).
variants() {
  echo "floor        C:\\Pellorin\\purgelet-floor.exe handle C:\\Pellorin\\Temp"
  echo "floorByName  C:\\Pellorin\\purgelet-floor.exe by-name C:\\Pellorin\\Temp"
  echo "purgelet     C:\\Pellorin\\Purgelet.exe"
  if [ "$helper" = 1 ]; then
    echo "helper       C:\\Pellorin\\purgelet-timing-helper.exe pass"
    echo "helperNoJ    C:\\Pellorin\\purgelet-timing-helper.exe pass --no-journal"
    echo "helperByName C:\\Pellorin\\purgelet-timing-helper.exe pass --by-name"
  fi
}

# summarize FILE DELETED: the table of one folder size from lines "round variant microseconds".
summarize() {
  awk -v deleted="$2" -v kinds="$(variants | awk '{ printf "%s ", $1 }')" "$awk_median"'
    { us[$1, $2] = $3; rounds[$1] = 1 }
    END {
      count = split(kinds, order, " ")
      label["floor"] = "floor: the listing, then open, FileBasicInfo, disposition, close"
      label["floorByName"] = "floor: the listing, then DeleteFileW"
      label["purgelet"] = "Purgelet.exe (journal included)"
      label["helper"] = "timing helper pass, with its journal"
      label["helperNoJ"] = "timing helper pass, no journal"
      label["helperByName"] = "timing helper pass, deleting by name (DeleteFileW)"
      printf "  %-66s %9s %10s %8s %8s %9s\n", "", "median ms", "us a file", "x floor", "x byName", "over floor"
      for (k = 1; k <= count; k++) {
        v = order[k]; times = ""; r1 = ""; r2 = ""; over = ""
        for (r in rounds) {
          if (!((r, v) in us)) continue
          times = times " " us[r, v]
          if ((r, "floor") in us) { r1 = r1 " " us[r, v] / us[r, "floor"]; over = over " " (us[r, v] - us[r, "floor"]) / deleted }
          if ((r, "floorByName") in us) r2 = r2 " " us[r, v] / us[r, "floorByName"]
        }
        m = median(times)
        printf "  %-66s %9.0f %10.1f %8.3f %8.3f %8.1fus\n", label[v], m / 1000, m / deleted, median(r1), median(r2), median(over)
      }
    }' "$1"
}

load() { cut -d' ' -f1-3 /proc/loadavg; }

measure_arch() {
  local arch=$1 build prefix client out loader results
  build=$(build_of "$arch")
  for program in apps/purgelet/Purgelet.exe tests/e2e/purgelet/purgelet-timing-helper.exe \
                 tests/bench/purgelet-floor.exe tests/bench/purgelet-bare.exe; do
    [ -f "$build/$program" ] || { echo "$arch: $build/$program is not built: left out"; return 0; }
  done
  # The loader that starts this architecture's programs; x86 may have none here.
  loader=$("$repo/cmake/wine-loader.sh" "$build/apps/purgelet/Purgelet.exe" 2>&1) || {
    echo "$arch: $loader"
    return 0
  }
  case $loader in */wine64) export WINELOADER=$loader ;; esac

  prefix=$build/timing-prefix
  . "$repo/cmake/wine-env.sh" "$prefix"
  out=$prefix.out
  results=$prefix.results
  wine_fresh_prefix
  trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
  client=$prefix/drive_c/Pellorin
  mkdir -p "$client/config" "$client/Data"
  cp "$build/apps/purgelet/Purgelet.exe" "$build/tests/e2e/purgelet/purgelet-timing-helper.exe" \
     "$build/tests/bench/purgelet-floor.exe" "$build/tests/bench/purgelet-bare.exe" "$client/"
  "$(strip_of "$arch")" "$client"/*.exe
  cd "$client"
  wineserver -p  # one server for every run, so that each run pays only its own start
  wine reg add 'HKCU\Software\Trumvale\Pellorin' /v AppDataPath /t REG_SZ /d 'C:\Pellorin\Data' /f >"$out" 2>&1

  fill() {  # fill N: the temporary folder afresh, N files last written 40 days ago
    rm -rf Temp
    mkdir Temp
    seq -f 'file-%05g.bin' 0 $(($1 - 1)) | (cd Temp && xargs touch -d '40 days ago')
  }
  fresh_state() {  # never cleaned, no journal
    wine reg delete 'HKCU\Software\Trumvale\Pellorin' /v LastCleanTime /f >"$out" 2>&1 || true
    rm -rf "$prefix"/drive_c/users/*/AppData/Local/Trumvale
  }
  timed() {  # timed PROGRAM [ARGS...]: microseconds of one whole run
    local start end
    start=$(date +%s%N)
    "$loader" "$@" >"$out" 2>&1 || true
    end=$(date +%s%N)
    echo $(((end - start) / 1000))
  }

  echo "== $arch ($(basename "$loader")), load before: $(load)"
  printf '[Ormel]\r\nCleanTime=10\r\nCleanSpace=100000\r\nTempDir=C:\\Pellorin\\Temp\r\n' >config/preferences.ini
  local files deleted round name command left count
  count=$(variants | wc -l)
  for files in $sizes; do
    deleted=$((files / 2))
    wine 'C:\Pellorin\purgelet-timing-helper.exe' tasklist 'C:\Pellorin\Data\TaskList.pqx' "$deleted" >"$out" 2>&1
    : >"$results"
    for round in $(seq 0 "$rounds"); do  # round 0 warms up and is not counted
      # Each round starts one variant further on.
      variants | awk -v s=$((round % count)) -v n="$count" '{ line[NR - 1] = $0 } END { for (i = 0; i < n; i++) print line[(i + s) % n] }' |
        while read -r name command; do
          fill "$files"
          fresh_state
          # Nothing of the set-up left to write back during the timed run: the folder's making
          # (and the last run's deletions) would otherwise land in one run or the next by chance.
          sync
          # shellcheck disable=SC2086 # the command's words are its arguments
          us=$(timed $command)
          left=$(find Temp -type f | wc -l)
          [ "$left" -eq $((files - deleted)) ] || { echo "$arch $name: expected $((files - deleted)) files left, found $left" >&2; exit 1; }
          [ "$round" -eq 0 ] || echo "$round $name $us" >>"$results"
        done
    done
    echo "$arch, $files files, $deleted of them deleted, $rounds rounds (load now $(load)):"
    summarize "$results" "$deleted"
  done

  [ "$startup_rounds" -gt 0 ] || return 0
  # Start-up: space is not low, so the pass reads its settings and the drive's free space,
  # leaves its one record and ends.
  rm -rf "$prefix"/drive_c/users/*/AppData/Local/Trumvale
  printf '[Ormel]\r\nCleanSpace=1.5\r\nTempDir=C:\\Pellorin\\Temp\r\n' >config/preferences.ini
  : >"$results"
  for round in $(seq 0 "$startup_rounds"); do
    order="bare purgelet"
    [ $((round % 2)) -eq 0 ] || order="purgelet bare"
    for name in $order; do
      if [ "$name" = bare ]; then us=$(timed 'C:\Pellorin\purgelet-bare.exe'); else us=$(timed 'C:\Pellorin\Purgelet.exe'); fi
      [ "$round" -eq 0 ] || echo "$round $name $us" >>"$results"
    done
  done
  tail -n 1 "$prefix"/drive_c/users/*/AppData/Local/Trumvale/Pellorin/purgelet-journal.jsonl | grep -q '"spaceNotLow"' ||
    { echo "$arch: the start-up pass did not stop at the free-space test (is the disk short of 1.5 GB?)" >&2; exit 1; }
  echo "$arch, start-up of a pass that does nothing (space not low), $startup_rounds rounds:"
  awk "$awk_median"'
    { us[$1, $2] = $3; rounds[$1] = 1 }
    END {
      for (r in rounds) { b = b " " us[r, "bare"]; p = p " " us[r, "purgelet"]; d = d " " us[r, "purgelet"] - us[r, "bare"]; q = q " " us[r, "purgelet"] / us[r, "bare"] }
      printf "  a program that does nothing %.1f ms, Purgelet.exe %.1f ms: %.1f ms more (median of the per-round differences), x%.3f\n", median(b) / 1000, median(p) / 1000, median(d) / 1000, median(q)
    }' "$results"
  echo "  load after: $(load)"
}

for arch in $arches; do
  (measure_arch "$arch")
done
