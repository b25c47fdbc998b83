#!/usr/bin/env bash
# wine-loader.sh [PROGRAM | --x86]: prints the Wine loader that starts PROGRAM (with --x86: any
# x86 program) on this machine.
#
# - An x64 program gets Wine's 64-bit loader. With Wine's 32-bit side installed, the `wine`
#   script always starts the 32-bit loader, which hands an x64 program to start.exe, and that
#   fails once the program's full path reaches 260 characters; the 64-bit loader starts it
#   directly.
# - An x86 program gets the 32-bit loader. Where that cannot run (a kernel without 32-bit
#   emulation says "Exec format error"), nothing can start it: the script says so on stderr and
#   exits 77, which ctest counts as a skipped test.
# - Anything else (wineboot, reg, a Windows path) gets the 32-bit loader where it runs, as the
#   `wine` script would do, and the 64-bit loader where it does not.
# - PELLORIN_X86_GUEST=1 takes this machine for one whose kernel cannot run the 32-bit loader,
#   so that the way such a machine goes (tools/test-x86.sh: the x86 tests in a guest) can be
#   taken here too; the guest itself is not told.
# - PELLORIN_WINE_SKIP=REASON starts nothing: every program is skipped for REASON (the x86 tests
#   that the guest did not get to).
set -u
program=${1:-}
skip=77
if [ -n "${PELLORIN_WINE_SKIP:-}" ]; then
  echo "wine-loader: skipped: $PELLORIN_WINE_SKIP" >&2
  exit $skip
fi

# The PE machine field: e_lfanew at offset 0x3C, then "PE\0\0" and the 16-bit machine.
machine() {
  [ -f "$1" ] || return 0
  local header
  header=$(od -An -tu4 -j60 -N4 "$1" 2>/dev/null | tr -d ' ')
  [ -n "$header" ] && od -An -tx2 -j$((header + 4)) -N2 "$1" 2>/dev/null | tr -d ' '
}

# Debian's `wine` script names both loaders; other layouts keep them elsewhere or on PATH.
named_in_wine_script() {
  local script
  for script in /usr/bin/wine-stable /usr/bin/wine; do
    [ -f "$script" ] && sed -n "s/^$1=//p" "$script" 2>/dev/null | head -n 1
  done
}

first_runnable() {
  local candidate
  for candidate in "$@"; do
    if [ -n "$candidate" ] && [ -f "$candidate" ] && [ -x "$candidate" ] &&
       "$candidate" --version >/dev/null 2>&1; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

wine64_loader() {
  first_runnable "${PELLORIN_WINE64:-}" /usr/lib/wine/wine64 "$(named_in_wine_script wine64)" \
    "$(dpkg -L wine64 2>/dev/null | grep '/wine64$' | head -n 1)"
}

wine32_loader() {
  [ "${PELLORIN_X86_GUEST:-}" = 1 ] && return 1
  first_runnable "${PELLORIN_WINE32:-}" /usr/lib/wine/wine "$(named_in_wine_script wine32)"
}

kind=$(machine "$program") what="the x86 program $(basename -- "$program")"
[ "$program" = --x86 ] && kind=014c what="an x86 program"
case $kind in
  8664)
    wine64_loader && exit 0
    ;;
  014c)
    wine32_loader && exit 0
    if [ "${PELLORIN_X86_GUEST:-}" = 1 ]; then
      echo "wine-loader: PELLORIN_X86_GUEST=1 takes this machine for one that cannot run Wine's" \
           "32-bit side, so $what is not started here: skipped." >&2
    else
      echo "wine-loader: Wine's 32-bit side cannot run on this machine, so $what" \
           "cannot be started: skipped. (Install wine32:i386; a kernel booted" \
           "without 32-bit emulation, ia32_emulation=off, cannot run it at all.)" >&2
    fi
    exit $skip
    ;;
  *)
    wine32_loader && exit 0
    wine64_loader && exit 0
    ;;
esac
# Wine installed some other way: its own `wine` decides.
for candidate in /usr/bin/wine-stable /usr/bin/wine /usr/local/bin/wine; do
  [ -x "$candidate" ] && { echo "$candidate"; exit 0; }
done
echo "wine-loader: Wine is not installed (tools/setup.sh)" >&2
exit 127
