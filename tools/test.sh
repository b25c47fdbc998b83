#!/usr/bin/env bash
# Sets up, builds and tests everything: the native core under ASan/UBSan, a bounded fuzz run,
# then the two Windows builds (x64 and x86) with their tests under Wine. Ends with the ctest
# summaries.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh

# The machine's cores: presets cannot count them, so every build and test run is told.
jobs=$(nproc)
cmake --preset native-asan >/dev/null
cmake --build --preset native-asan -j "$jobs"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$jobs"
cmake --preset windows-x86 >/dev/null
cmake --build --preset windows-x86 -j "$jobs"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
bash tests/fuzz/run.sh build/fuzz "${FUZZ_SECONDS:-60}"

status=0
echo "== native tests (AddressSanitizer, UndefinedBehaviorSanitizer) =="
ctest --preset native-asan -j "$jobs" || status=1
echo "== Windows x64 tests under Wine =="
ctest --preset windows -j "$jobs" || status=1
echo "== Windows x86 tests under Wine's 32-bit side =="
probe=build/windows-x86/apps/purgelet/Purgelet.exe
if ! bash cmake/wine-loader.sh "$probe" >/dev/null 2>&1; then
  echo "Wine's 32-bit side cannot run on this machine: the x86 programs are built and their package is checked; their tests under Wine are skipped."
fi
ctest --preset windows-x86 -j "$jobs" || status=1
exit $status
