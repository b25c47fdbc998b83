# Sourced by every script that runs Windows programs under Wine (ctest's runners, the end-to-end
# sessions, the demo, the timing script):
#   . cmake/wine-env.sh PREFIX
# sets the surroundings of a private prefix (WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES, HOME, TZ)
# and puts cmake/wine-shim first on PATH, so that every `wine` and `wineboot` goes to a loader
# that can run here (cmake/wine-loader.sh). WINEDEBUG and WINEDLLOVERRIDES from the caller are
# kept (the latter after our own).

# PELLORIN_WINE_SKIP=REASON ends the script at once as skipped (77), as cmake/wine-loader.sh
# does every program: for tests that must show as skipped before anything of theirs runs.
if [ -n "${PELLORIN_WINE_SKIP:-}" ]; then
  echo "$(basename "$0"): skipped: $PELLORIN_WINE_SKIP" >&2
  exit 77
fi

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

# Every prefix of a build tree is a copy of one template, made by wineboot once for each test
# run (the ctest fixture wine.template; a script run on its own makes it when it is missing):
# wineboot takes seconds on the host and a minute or more in the x86 guest, a copy a second or
# two. The template lives in the build tree that holds the prefix, the nearest folder above it
# with a CMakeCache.txt; a prefix outside any build tree is made by wineboot itself.
wine_template_of() {
  local dir=$WINEPREFIX
  case $dir in /*) ;; *) dir=$PWD/$dir ;; esac
  while dir=$(dirname "$dir") && [ "$dir" != / ]; do
    [ -f "$dir/CMakeCache.txt" ] && { echo "$dir/wine-template"; return 0; }
  done
  return 1
}

# wine_make_template TEMPLATE [again]: makes TEMPLATE unless it is there whole (with "again":
# anew in any case). The lock lets tests started together make it once. Its home folder is its
# own: the shell folders are links to it, which every copy points at the copy's own home.
wine_make_template() {
  local template=$1 again=${2:-}
  mkdir -p "$(dirname "$template")"
  (
    flock 9
    [ -z "$again" ] && [ -f "$template/.pellorin-template" ] && exit 0
    export WINEPREFIX=$template HOME=$template/home
    rm -rf "$template"
    mkdir -p "$HOME"
    # Wine's servers outlive wineboot: they must not hold the lock. The menu builder is kept
    # out: it only writes desktop menu entries for the prefix's programs, and would be cut short.
    WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d" wineboot -i >"$template.log" 2>&1 9>&- ||
      { cat "$template.log" >&2; exit 1; }
    # The registry is on disk once the servers have ended; only then can the template be copied.
    # Left alone they idle on for 5 s, which every test of the run would wait for; ended, they
    # write the same registry.
    wineserver -k 9>&-
    wineserver -w 9>&-
    touch "$template/.pellorin-template"
  ) 9>"$template.lock"
}

# wine_remove_prefix: $WINEPREFIX gone (an overlay copy unmounted first).
wine_remove_prefix() {
  if mountpoint -q "$WINEPREFIX" 2>/dev/null; then umount -l "$WINEPREFIX" || return 1; fi
  rm -rf "$WINEPREFIX"
}

# wine_copy_template TEMPLATE: $WINEPREFIX afresh as a copy of TEMPLATE. Hard links would let a
# test that writes a file in place (the Crashpost driver copies its Notepad recorder over
# system32\notepad.exe; the wineserver saves the registry into the same files) change the template
# and every later copy. So it is a real copy: 1.3 GB, about 2.5 s here, where the file system
# shares no blocks.
# With PELLORIN_WINE_COPY_LAYERS=DIR (a folder on a file system that is no overlay) it is an
# overlay instead, whose every write, in place or not, goes to a layer of its own in DIR: for
# the x86 guest, whose RAM holds every copy and whose mounts end with it. Here mounts need root
# and would outlive a test that is killed.
wine_copy_template() {
  local template=$1 link target
  wine_remove_prefix || return 1
  if [ -n "${PELLORIN_WINE_COPY_LAYERS:-}" ]; then
    local layer=$PELLORIN_WINE_COPY_LAYERS/${WINEPREFIX//\//_}
    rm -rf "$layer"
    mkdir -p "$layer/upper" "$layer/work" "$WINEPREFIX"
    mount -t overlay -o "lowerdir=$template,upperdir=$layer/upper,workdir=$layer/work" prefix-copy "$WINEPREFIX" ||
      return 1
  else
    cp -a --reflink=auto "$template" "$WINEPREFIX" || return 1
  fi
  rm -f "$WINEPREFIX/.pellorin-template"
  # Links that wineboot made to the template's home or into the template: the copy's own.
  find "$WINEPREFIX" -type l -print0 | while IFS= read -r -d '' link; do
    target=$(readlink "$link")
    case $target in
      "$template/home" | "$template/home/"*) ln -sfn "$HOME${target#"$template/home"}" "$link" ;;
      "$template" | "$template/"*) ln -sfn "$WINEPREFIX${target#"$template"}" "$link" ;;
    esac
  done
  [ "$HOME" = "$WINEPREFIX/home" ] || rm -rf "$WINEPREFIX/home"
  mkdir -p "$HOME"
}

# wine_setup_prefix: the prefix, made once and kept between runs.
wine_setup_prefix() {
  mkdir -p "$HOME"
  [ -f "$WINEPREFIX/system.reg" ] && return 0
  local template
  if template=$(wine_template_of); then
    wine_make_template "$template" && wine_copy_template "$template"
    return
  fi
  wineboot -i >"$WINEPREFIX.log" 2>&1 || { cat "$WINEPREFIX.log"; return 1; }
  wineserver -w
}

# wine_fresh_prefix: a new prefix without its Z: drive (the whole host file system), so that a
# fault in a program under test cannot reach a host file; no Wine server of it runs after.
wine_fresh_prefix() {
  wine_remove_prefix || return 1
  wine_setup_prefix || return 1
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
