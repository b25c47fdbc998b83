#!/usr/bin/env bash
# test-x86.sh [-j N]: the tests of the x86 build (build/windows-x86, built before), run where
# this machine can run them.
#
# - Where its kernel runs Wine's 32-bit loader: here, as the x64 tests run.
# - Where it cannot (a kernel booted without 32-bit emulation): every test that starts a Windows
#   program runs inside a guest whose kernel can (tools/x86-guest.sh), in one ctest run there;
#   the tests that start none (label no-wine: the package checks) run here.
#
# The guest has PELLORIN_X86_GUEST_BUDGET seconds (default 1800), its boot included, and N
# processors (default 6). It starts the x86-specific risks first (the order below). A guest that
# cannot start, or whose time runs out, turns nothing red by itself: the tests it did not finish
# are handed to ctest here once more with PELLORIN_WINE_SKIP saying why, so that they exit 77
# and show as skipped. A test that ran in the guest and failed fails this run.
#
#   PELLORIN_X86_GUEST=1   the guest's way on any machine (so it can be tried where the host
#                          would do); PELLORIN_X86_GUEST=0 the host's way, skipped where it
#                          cannot run
set -u
cd "$(dirname "$0")/.."
root=$PWD
jobs=6
case ${1:-} in
  -j) jobs=$2 ;;
  -j*) jobs=${1#-j} ;;
  '') ;;
  *) echo "usage: test-x86.sh [-j N]" >&2; exit 2 ;;
esac
build=$root/build/windows-x86
budget=${PELLORIN_X86_GUEST_BUDGET:-1800}

where=host
case ${PELLORIN_X86_GUEST:-} in
  1) where=guest ;;
  0) ;;
  *) bash cmake/wine-loader.sh --x86 >/dev/null 2>&1 || where=guest ;;
esac
if [ $where = host ]; then
  bash cmake/wine-loader.sh --x86 >/dev/null ||
    echo "The x86 programs are built and their package is checked; their tests under Wine are skipped."
  exec ctest --preset windows-x86 -j "$jobs"
fi

# The order in which the guest starts its tests, when it cannot know their times: what x86 does
# differently from x64 first (file times and 64-bit time where time_t has 32 bits, the
# registry's 32-bit view, loading the modules), then the programs end to end, then the rest in
# ctest's own order. Written as the times of an earlier run, which ctest orders by (longest
# first) and which the guest would otherwise take from this machine's runs.
first=(platform_tests platform_tests.utc+8 report_tests report_tests.utc+8 cleanup_tests
       cleanup_tests.utc+8 purgelet.e2e crashpost.e2e crashpost.e2e.deep_folder inspect_tests
       inspect_tests.utc+8 crashpost.e2e.text_fit)

# tests_of CTEST-ARGS...: the names of the tests ctest would run, the fixtures' own set-up and
# clean-up left out (they test nothing, and run again wherever their tests do).
tests_of() {
  ctest --preset windows-x86 --show-only=json-v1 "$@" | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    names = {p["name"] for p in test.get("properties", [])}
    if not names & {"FIXTURES_SETUP", "FIXTURES_CLEANUP"}:
        print(test["name"])'
}

echo "The x86 tests that start Windows programs run in a guest whose kernel runs 32-bit programs" \
     "(budget ${budget} s, $jobs processors)."
results=$build/x86-guest
rm -rf "$results"
mkdir -p "$results"
{
  cost=1000
  for test in "${first[@]}"; do echo "$test 1 $cost"; cost=$((cost - 1)); done
  echo ---
} >"$results/CTestCostData.txt"
began=$SECONDS
# The guest makes its own template prefix (the fixture wine.template runs there, about a minute).
# One made here could not serve: wineboot has only the 64-bit loader here, so the prefix's 32-bit
# half fails (syswow64 stays empty) while the prefix is marked up to date, and in the guest every
# x86 program then fails with "could not load kernel32.dll". The guest's copies of the template
# are overlays in its /tmp: its RAM holds them, and six whole copies of 1.3 GB would not fit.
bash tools/x86-guest.sh --cd "$root" --timeout "$budget" --cpus "$jobs" \
    --env PELLORIN_WINE_COPY_LAYERS=/tmp/prefix-copies -- \
    bash -c 'mkdir -p "$1/Testing/Temporary" && cp "$1/x86-guest/CTestCostData.txt" "$1/Testing/Temporary/" &&
             exec ctest --preset windows-x86 -LE no-wine -j "$2"' - "$build" "$jobs" 2>&1 |
  tee "$results/guest.log"
guest=${PIPESTATUS[0]}
took=$((SECONDS - began))

# What the guest's ctest said of each test it finished: "12/35 Test #9: name .....   Passed".
finished=$(sed -n 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*/\1/p' "$results/guest.log")
failed=$(grep -E '^ *[0-9]+/[0-9]+ Test +#[0-9]+: [^ ]+ [.]*\*\*\*(Failed|Timeout|Exception|Not Run)' "$results/guest.log" |
         sed 's/^ *[0-9]*\/[0-9]* Test *#[0-9]*: \([^ ]*\) .*/\1/')
status=0
# The runner says when the guest has started; before that, any failure is the guest's.
if ! grep -q '^x86-guest: guest started' "$results/guest.log"; then
  reason="the x86 guest could not start"
elif [ "$guest" -eq 124 ]; then
  reason="the x86 guest's time (${budget} s) ran out before this test ended"
elif [ "$guest" -eq 125 ]; then
  reason="the x86 guest ended without a status"
else
  reason=''
fi
if [ -z "$reason" ]; then
  echo "x86 tests in the guest: ctest ended with $guest after $took s"
  [ "$guest" -eq 0 ] || status=1
else
  echo "x86 tests in the guest: $reason (after $took s); the tests it did not finish are skipped"
  [ -z "$failed" ] || status=1
fi

echo "== x86 tests that start no Windows program, here =="
ctest --preset windows-x86 -L no-wine -j "$jobs" || status=1

left=()
while IFS= read -r test; do
  [ -n "$test" ] && ! grep -qxF -- "$test" <<<"$finished" && left+=("$test")
done < <(tests_of -LE no-wine)
if [ ${#left[@]} -gt 0 ]; then
  echo "== x86 tests the guest did not finish: ${left[*]} =="
  [ -n "$reason" ] || reason="the x86 guest did not get to this test"
  pattern=$(printf '%s\n' "${left[@]}" | sed 's/[.+]/\\&/g' | paste -sd '|')  # names: [A-Za-z0-9_.+-]
  # Their fixtures would make prefixes here for nothing: left out (-FA).
  PELLORIN_WINE_SKIP=$reason ctest --preset windows-x86 -R "^($pattern)\$" -FA '.*' || status=1
fi
exit $status
