#!/usr/bin/env bash
# text_fit.sh STATE DRIVER CRASHPOST.EXE HARROWICK.DLL QUENLOP.DLL TEXT_PROBE.DLL
# Crashpost's dialog at the display scales users have (100, 125, 150 and 200 %): at each, the
# driver measures every visible text in the dialog's own process and fails on any that is cut.
# Wine reads the scale when its processes start, so each scale starts the prefix's Wine afresh;
# the prefix (in STATE, kept between runs) and the X display are this check's own, since the
# other end-to-end runs must not see their DPI change under them.
set -u
state=$1 driver=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
# No loader here can start the driver (an x86 build where Wine's 32-bit side cannot run):
# skipped, with the reason, before a prefix is made for nothing.
bash "$here/../../../cmake/wine-loader.sh" "$driver" >/dev/null || exit $?

"$here/session.sh" start "$state" || exit 1
trap '"$here/session.sh" stop "$state"' EXIT
status=0
for dpi in 96 120 144 192; do
  "$here/session.sh" dpi "$state" "$dpi" || exit 1
  begin=$(date +%s%N)
  "$here/session.sh" run "$state" "$driver" "$dpi" "$@"
  rc=$?
  [ $rc -eq 77 ] && exit 77
  [ $rc -eq 0 ] || status=1
  echo "text_fit: $dpi DPI checked in $((($(date +%s%N) - begin) / 1000000)) ms"
done
exit $status
