#!/usr/bin/env bash
# run_e2e.sh PREFIX DRIVER.exe PROGRAM.exe...
# Runs the Purgelet end-to-end driver, with the programs it starts beside it, in a fresh Wine
# prefix of its own (gtest options through GTEST_* variables). The prefix loses its
# Z: drive (the whole host file system) before anything runs, and every folder the tests touch
# lies in its drive_c, so a fault in the program under test cannot delete a host file.
set -u
prefix=$1 driver=$2
shift 2
. "$(dirname "$0")/../../../cmake/wine-env.sh" "$prefix"
wine_require run_e2e
# The driver starts from its Windows path below, so its loader is chosen by its file here.
loader=$("$wine_env_dir/wine-loader.sh" "$driver") || exit $?
wine_fresh_prefix || exit 1

bin=$prefix/drive_c/e2e/bin
mkdir -p "$bin"
cp "$driver" "$@" "$bin/"

# Names that only the host's file system can hold, for the driver's rows that name these
# folders: old files whose one name holds backslashes, and two files whose names differ only
# in a byte that is no UTF-8, so that Wine lists both as "c\ufffd.tmp" (one old, one young;
# made in both orders).
e2e=$prefix/drive_c/e2e
mkdir -p "$e2e/hostnames" "$e2e/lossy-oldfirst" "$e2e/lossy-youngfirst"
touch -d '40 days ago' "$e2e/hostnames/..\\outside.txt" "$e2e/hostnames/x\\y" \
  "$e2e/hostnames/sub\\..\\..\\app\\Purgelet.exe"
fe=$(printf 'c\376.tmp') ff=$(printf 'c\377.tmp')
touch -d '40 days ago' "$e2e/lossy-oldfirst/$fe" && touch -d '2 days ago' "$e2e/lossy-oldfirst/$ff"
touch -d '2 days ago' "$e2e/lossy-youngfirst/$ff" && touch -d '40 days ago' "$e2e/lossy-youngfirst/$fe"
# Host names are UTF-8 to Wine only in a UTF-8 locale.
export LC_ALL=C.UTF-8
cd "$prefix/drive_c/e2e"
# Output through a file: Wine's background services would hold a pipe open.
out=$prefix.out
"$loader" "C:\\e2e\\bin\\$(basename "$driver")" >"$out" 2>&1
rc=$?
wineserver -k >/dev/null 2>&1 || true
cat "$out"
exit $rc
