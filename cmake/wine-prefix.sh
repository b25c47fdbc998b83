#!/usr/bin/env bash
# wine-prefix.sh setup|teardown PREFIX: the private Wine prefix of a test run.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/wine-loader.sh"
action=$1 prefix=$2
if ! command -v wine >/dev/null 2>&1; then
  echo "wine-prefix: Wine is not installed (apt-get install wine wine64)" >&2
  exit 127
fi
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" HOME=$prefix/home
unset TZ
case $action in
  setup)
    mkdir -p "$HOME"
    log=$prefix.log
    if [ ! -f "$prefix/system.reg" ]; then
      wine_tool wineboot -i >"$log" 2>&1 || { cat "$log"; exit 1; }
    fi
    ;;
  teardown)
    wineserver -k >/dev/null 2>&1 || true
    ;;
  *) echo "usage: wine-prefix.sh setup|teardown PREFIX" >&2; exit 2 ;;
esac
