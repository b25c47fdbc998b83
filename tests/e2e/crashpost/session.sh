#!/usr/bin/env bash
# The surroundings of Crashpost's end-to-end run and of the demo: a private Wine prefix whose
# dialog fonts are linked to a CJK font, and an Xvfb display on a free number.
#   session.sh start STATE          make STATE/prefix (once) and start Xvfb
#   session.sh run STATE PROG ARGS  run a Windows program there (output through a file)
#   session.sh dpi STATE N          set the prefix's display DPI (96 is 100 %, 144 is 150 %)
#   session.sh stop STATE           end the prefix's Wine processes and the Xvfb we started
set -u
action=${1:-} state=${2:-}
if [ -z "$action" ] || [ -z "$state" ]; then
  echo "usage: session.sh start|run|dpi|stop STATE [program args... | N]" >&2
  exit 2
fi
shift 2
mkdir -p "$state"
state=$(cd "$state" && pwd)
. "$(dirname "$0")/../../../cmake/wine-env.sh" "$state/prefix"
wine_require session Xvfb
# The prefix's home stays beside it, out of the prefix's own folder.
export HOME=$state/home LC_ALL=C.UTF-8

# Without a window manager there is no title bar, unless Wine draws the frames itself.
prepare_prefix() {
  [ -f "$WINEPREFIX/.crashpost-ready" ] && return 0
  wine_setup_prefix || return 1
  local link='HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink'
  for face in "Microsoft Sans Serif" "Tahoma" "MS Shell Dlg" "MS Shell Dlg 2"; do
    wine reg add "$link" /v "$face" /t REG_MULTI_SZ /d 'wqy-microhei.ttc,WenQuanYi Micro Hei' /f \
      >>"$state/reg.log" 2>&1 || { cat "$state/reg.log"; return 1; }
  done
  # Wine draws caption buttons with its Marlett font, which it keeps in its own data folder
  # (/usr/share/wine/fonts); this Wine does not load fonts from there, so without a copy in the
  # prefix the close box shows a plain "r" from whatever font stands in.
  local marlett
  marlett=$(dpkg -L fonts-wine 2>/dev/null | grep -i '/marlett\.ttf$' | head -n 1)
  [ -n "$marlett" ] || marlett=/usr/share/wine/fonts/marlett.ttf
  mkdir -p "$WINEPREFIX/drive_c/windows/Fonts"
  [ -f "$marlett" ] && cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/"
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >>"$state/reg.log" 2>&1
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f >>"$state/reg.log" 2>&1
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
    wine_run "$out" "$@"
    rc=$?
    rm -f "$out"
    exit $rc
    ;;
  dpi)
    case ${1:-} in
      '' | *[!0-9]*) echo "usage: session.sh dpi STATE N" >&2; exit 2 ;;
    esac
    # The DPI as Windows keeps it: Wine scales fonts and dialogs by it. Its processes read it
    # when they start (the desktop process too, which would keep the old value), so every Wine
    # process of the prefix is ended and the next program starts them afresh.
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >>"$state/reg.log" 2>&1 ||
      { cat "$state/reg.log"; exit 1; }
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w
    ;;
  stop)
    wineserver -k >/dev/null 2>&1 || true
    if [ -f "$state/xvfb.pid" ]; then
      kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
      rm -f "$state/xvfb.pid" "$state/display"
    fi
    ;;
  *) echo "usage: session.sh start|run|dpi|stop STATE [program args... | N]" >&2; exit 2 ;;
esac
