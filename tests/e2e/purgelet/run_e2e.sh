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
cd "$prefix/drive_c/e2e"
# Output through a file: Wine's background services would hold a pipe open.
out=$prefix.out
"$loader" "C:\\e2e\\bin\\$(basename "$driver")" >"$out" 2>&1
rc=$?
wineserver -k >/dev/null 2>&1 || true
cat "$out"
exit $rc
