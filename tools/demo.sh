#!/usr/bin/env bash
# The main job, shown: installs what is needed, builds Purgelet.exe for Windows, sets up a
# sample Pellorin client in a private Wine prefix and runs one cleanup pass on it.
#
# It shows what Purgelet would do (purgelet-inspect plan: which old files go, which are kept and
# by which task), runs the real Purgelet.exe, then what was deleted, what is left, the new
# LastCleanTime, and the pass's own record in its journal (purgelet-inspect history). Nothing outside the prefix is touched: the prefix has no Z: drive, so Wine
# programs cannot reach the host's files.
#
#   bash tools/demo.sh          (PELLORIN_BUILD_DIR chooses another build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/setup.sh

build=${PELLORIN_BUILD_DIR:-$root/build/windows}
echo "== building Purgelet.exe (mingw-w64, Windows x86_64) in $build"
cmake --preset windows -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target Purgelet purgelet-inspect purgelet-demo-client >/dev/null

prefix=$build/demo-prefix
. "$root/cmake/wine-env.sh" "$prefix"
out=$prefix.out

echo "== a private Wine prefix: $prefix"
wine_fresh_prefix

client=$prefix/drive_c/Pellorin
mkdir -p "$client"
cp "$build/apps/purgelet/Purgelet.exe" "$build/apps/inspect/purgelet-inspect.exe" \
   "$build/tests/e2e/purgelet/purgelet-demo-client.exe" "$client/"
cd "$client"

run() { wine_run "$out" "$@"; }

echo
echo "== the sample client in C:\\Pellorin"
run 'C:\Pellorin\purgelet-demo-client.exe' setup 'C:\Pellorin'
echo "settings (config\\preferences.ini, section Ormel):"
iconv -f UTF-16 -t UTF-8 config/preferences.ini | tr -d '\r' | sed 's/^/  /'
echo "temporary folder C:\\Pellorin\\Temp:"
before=$(cd Temp && find . -mindepth 1 | sed 's|^\./||' | sort)
(cd Temp && find . -mindepth 1 -printf '  %TY-%Tm-%Td  %p\n' | sed 's|\./||' | sort -k2)

echo
echo "== what Purgelet will do (purgelet-inspect plan: a dry run, it changes nothing)"
run 'C:\Pellorin\purgelet-inspect.exe' plan
plan=$prefix.plan
cp "$out" "$plan"

echo
echo "== running Purgelet.exe (no window, no arguments)"
start=$(date +%s%N)
rc=0
run 'C:\Pellorin\Purgelet.exe' >/dev/null || rc=$?
end=$(date +%s%N)
echo "exit code $rc, $(( (end - start) / 1000000 )) ms under Wine"

echo
echo "== the result"
after=$(cd Temp && find . -mindepth 1 | sed 's|^\./||' | sort)
echo "deleted:"
comm -23 <(echo "$before") <(echo "$after") | sed 's/^/  /'
echo "kept, and why:"
while IFS= read -r item; do
  [ -n "$item" ] || continue
  if [[ $item == */* ]]; then
    reason="inside the subfolder ${item%%/*}: never looked into"
  else
    line=$(grep -F "\\$item" "$plan" | head -n 1)
    case $line in
      *"kept by"*) reason="old, but ${line##*   }" ;;
      *young*) reason="young: $(awk '{print $2, $3}' <<<"$line") old" ;;
      *subfolder*) reason="a subfolder: never looked into" ;;
      *) reason="not listed by the plan" ;;
    esac
  fi
  printf '  %-30s %s\n' "$item" "$reason"
done < <(comm -12 <(echo "$before") <(echo "$after"))
run 'C:\Pellorin\purgelet-demo-client.exe' report

echo
echo "== what the pass recorded (purgelet-inspect history: its journal in the user's local application data)"
run 'C:\Pellorin\purgelet-inspect.exe' history
wineserver -k >/dev/null 2>&1 || true
