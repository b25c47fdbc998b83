#!/usr/bin/env bash
# The surroundings of Crashpost's end-to-end run and of the demo: a private Wine prefix whose
# dialog fonts are linked to a CJK font, and an Xvfb display on a free number.
#   session.sh start STATE          make STATE/prefix (once) and start Xvfb
#   session.sh run STATE PROG ARGS  run a Windows program there (output through a file)
#   session.sh stop STATE           end the prefix's Wine processes and the Xvfb we started
set -u
source "$(dirname "${BASH_SOURCE[0]}")/../../../cmake/wine-loader.sh"
action=${1:-} state=${2:-}
if [ -z "$action" ] || [ -z "$state" ]; then
  echo "usage: session.sh start|run|stop STATE [program args...]" >&2
  exit 2
fi
shift 2
for tool in wine Xvfb; do
  command -v $tool >/dev/null 2>&1 || { echo "session: $tool is not installed (tools/setup.sh)" >&2; exit 127; }
done
mkdir -p "$state"
state=$(cd "$state" && pwd)
export WINEPREFIX=$state/prefix WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}" HOME=$state/home LC_ALL=C.UTF-8
unset TZ

# Without a window manager there is no title bar, unless Wine draws the frames itself.
prepare_prefix() {
  [ -f "$WINEPREFIX/.crashpost-ready" ] && return 0
  mkdir -p "$HOME"
  wine_tool wineboot -i >"$state/wineboot.log" 2>&1 || { cat "$state/wineboot.log"; return 1; }
  local link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
  for face in "Microsoft Sans Serif" "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2"; do
    wine_tool reg add "$link" /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f \
      >>"$state/reg.log" 2>&1 || { cat "$state/reg.log"; return 1; }
  done
  wine_tool reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >>"$state/reg.log" 2>&1
  wine_tool reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >>"$state/reg.log" 2>&1
  wineserver -w
  touch "$WINEPREFIX/.crashpost-ready"
}

start_xvfb() {
  local n
  for n in $(seq 91 160); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 1024x768x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
    local pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$n" ] && break
      kill -0 $pid 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 $pid 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      echo $pid >"$state/xvfb.pid"
      echo ":$n" >"$state/display"
      return 0
    fi
    # Another run took this number at the same moment: try the next.
    kill $pid 2>/dev/null
    wait $pid 2>/dev/null
  done
  echo "session: no free X display found" >&2
  return 1
}

case $action in
  start)
    prepare_prefix || exit 1
    if [ -f "$state/xvfb.pid" ] && kill -0 "$(cat "$state/xvfb.pid")" 2>/dev/null; then exit 0; fi
    start_xvfb
    ;;
  run)
    [ -f "$state/display" ] || { echo "session: not started" >&2; exit 1; }
    DISPLAY=$(cat "$state/display")
    export DISPLAY
    out=$(mktemp "$state/run.XXXXXX")
    wine_run "$@" >"$out" 2>&1
    rc=$?
    cat "$out"
    rm -f "$out"
    exit $rc
    ;;
  stop)
    wineserver -k >/dev/null 2>&1 || true
    if [ -f "$state/xvfb.pid" ]; then
      kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
      rm -f "$state/xvfb.pid" "$state/display"
    fi
    ;;
  *) echo "usage: session.sh start|run|stop STATE [program args...]" >&2; exit 2 ;;
esac
