#!/usr/bin/env bash
# Sets up, builds and tests everything: the native core under ASan/UBSan, a bounded fuzz run,
# then the two Windows builds (x64 and x86) with their tests under Wine (the x86 ones in a guest
# where this machine's kernel cannot run 32-bit programs). Ends with the ctest summaries.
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
# Here, or in a guest where this machine's kernel cannot run 32-bit programs (tools/test-x86.sh).
began=$SECONDS
bash tools/test-x86.sh -j "$jobs" || status=1
echo "== Windows x86 tests took $((SECONDS - began)) s"
exit $status
