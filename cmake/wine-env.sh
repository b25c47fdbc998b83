# Sourced by every script that runs Windows programs under Wine (ctest's runners, the end-to-end
# sessions, the demo, the timing script):
#   . cmake/wine-env.sh PREFIX
# sets the surroundings of a private prefix (WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, HOME, TZ)
# and puts cmake/wine-shim first on PATH, so that every `wine` and `wineboot` goes to a loader
# that can run here (cmake/wine-loader.sh). WINEDEBUG and WINEDLLOVERRIDES from the caller are
# kept (the latter after our own).

wine_env_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
PATH=$wine_env_dir/wine-shim:$PATH
export WINEPREFIX=$1 HOME=$1/home
export WINEDEBUG=${WINEDEBUG:--all}
# No offers to install Mono or Gecko.
export WINEDLLOVERRIDES="mscoree,mshtml=${WINEDLLOVERRIDES:+;$WINEDLLOVERRIDES}"
# A Unix TZ name can be misread by the Windows C runtime; the prefix has its own zone. A run in
# another zone names it in the POSIX form that both sides read alike (PELLORIN_WINE_TZ=CST-8).
if [ -n "${PELLORIN_WINE_TZ:-}" ]; then export TZ=$PELLORIN_WINE_TZ; else unset TZ; fi

# wine_require NAME [TOOL...]: ends the script (127) when Wine or another tool is missing.
wine_require() {
  local who=$1 tool
  shift
  for tool in wine "$@"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$who: $tool is not installed (tools/setup.sh)" >&2; exit 127; }
  done
}

# wine_setup_prefix: the prefix, made once and kept between runs.
wine_setup_prefix() {
  mkdir -p "$HOME"
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  wineboot -i >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log"; return 1; }
}

# wine_fresh_prefix: a new prefix without its Z: drive (the whole host file system), so that a
# fault in a program under test cannot reach a host file; its Wine servers are idle after.
wine_fresh_prefix() {
  rm -rf "$WINEPREFIX"
  wine_setup_prefix || return 1
  wineserver -w
  rm -f "$WINEPREFIX/dosdevices/z:"
}

# wine_run OUT PROGRAM [ARGS...]: runs the program with its output sent to the file OUT, then
# prints that file; returns the program's exit code. Output goes through a file because Wine's
# background services inherit the first process's output and would hold a pipe open for ever.
wine_run() {
  local out=$1 rc=0
  shift
  wine "$@" >"$out" 2>&1 || rc=$?
  cat "$out"
  return $rc
}
