# Sourced by the scripts that run Windows programs under Wine.
#
# With Wine's 32-bit side installed, the `wine` script always starts the 32-bit loader. That
# loader hands an x64 program on through start.exe, which fails for a full path of 260
# characters or more, and on a kernel without 32-bit support it does not start at all. So each
# program is started by the loader of its own architecture, read from its PE header, and Wine's
# own tools (wineboot, reg) by the 64-bit loader.
#   wine_run PROGRAM [ARGS...]   PROGRAM as a Unix path or a drive path inside $WINEPREFIX
#   wine_tool TOOL [ARGS...]     wineboot, reg, ...

# The 64-bit loader: the wine64 file of the wine64 package, else the one the wine script names,
# else a wine64 on the PATH (an upstream installation).
wine64_loader() {
  local candidate
  for candidate in $(dpkg -L wine64 2>/dev/null | grep '/wine64$') \
                   $(grep -a -s '^wine64=' "$(command -v wine)" | cut -d= -f2) \
                   $(command -v wine64); do
    if [ -f "$candidate" ] && [ -x "$candidate" ]; then
      echo "$candidate"
      return 0
    fi
  done
  return 1
}

# The Unix file behind PROGRAM: a Unix path as it is, C:\x\y.exe through the prefix's drives.
wine_unix_path() {
  case $1 in
    [A-Za-z]:\\*)
      local drive rest
      drive=$(printf '%s' "${1:0:1}" | tr 'A-Z' 'a-z')
      rest=${1:3}
      echo "${WINEPREFIX:-$HOME/.wine}/dosdevices/$drive:/${rest//\\//}"
      ;;
    *) echo "$1" ;;
  esac
}

# The machine field of a PE file's header as four hex digits (8664 x64, 014c x86); empty when
# the file is not one.
pe_machine() {
  local file=$1 offset
  [ -f "$file" ] || return 0
  [ "$(head -c 2 "$file")" = MZ ] || return 0
  offset=$(od -An -t u4 -j 60 -N 4 "$file" | tr -d ' ')
  [ "$(od -An -c -j "$offset" -N 4 "$file" | tr -d ' ')" = 'PE\0\0' ] || return 0
  od -An -t x2 -j $((offset + 4)) -N 2 "$file" | tr -d ' '
}

wine_loader_for() {
  local loader
  if [ "$(pe_machine "$(wine_unix_path "$1")")" = 8664 ] && loader=$(wine64_loader); then
    echo "$loader"
  else
    command -v wine
  fi
}

wine_run() {
  local loader
  loader=$(wine_loader_for "$1")
  "$loader" "$@"
}

wine_tool() {
  local loader
  loader=$(wine64_loader) || loader=$(command -v wine)
  "$loader" "$@"
}
