#!/usr/bin/env bash
# deep_folder.sh STATE CRASHPOST.EXE HARROWICK.DLL QUENLOP.DLL
# Crashpost in a folder whose full path passes 260 characters, with the modules beside it and
# copies of them in the working folder (one named ".dll", what loading an empty path looks
# for), started in the automatic mode. The system hands the program a cut path of itself, so it
# has no folder to load from: it must load no module at all, from anywhere, and end by itself.
# A program inside Wine cannot start one at such a path, so this runs from here, in the
# session's prefix and on its display, through the loader of the program's own architecture.
set -u
state=$1 crashpost=$2 harrowick=$3 quenlop=$4
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "deep_folder: $*" >&2
  [ -f "$root/run.log" ] && cat "$root/run.log" >&2
  exit 1
}

root=$state/prefix/drive_c/deep-folder
rm -rf "$root"
mkdir -p "$root/work"
folder=$root windows='C:\deep-folder' name='\Crashpost.exe'
segment=$(printf 'd%.0s' $(seq 100))
while [ $((${#windows} + ${#name})) -lt 300 ]; do
  folder=$folder/$segment windows=$windows\\$segment
done
mkdir -p "$folder"
cp "$crashpost" "$folder/Crashpost.exe"
cp "$harrowick" "$folder/Harrowick.dll"
cp "$quenlop" "$folder/Quenlop.dll"
cp "$harrowick" "$root/work/.dll"
cp "$harrowick" "$root/work/Harrowick.dll"
cp "$quenlop" "$root/work/Quenlop.dll"
program=$windows$name
echo "program path: ${#program} characters"

# Every module Wine loads is named on standard error; the stand-ins also journal their loading.
(cd "$root/work" &&
  WINEDEBUG=+loaddll PELLORIN_MODULE_JOURNAL='C:\deep-folder\journal.txt' \
    timeout -k 5 120 "$here/session.sh" run "$state" "$folder/Crashpost.exe" Pellorin) >"$root/run.log" 2>&1
rc=$?
# No loader on this machine can start the program (an x86 build where Wine's 32-bit side cannot run).
[ $rc -eq 77 ] && { cat "$root/run.log" >&2; rm -rf "$root"; exit 77; }
[ $rc -eq 124 ] && fail "Crashpost did not end by itself"
[ $rc -eq 0 ] || fail "Crashpost ended with exit code $rc"
natives=$(grep -c 'trace:loaddll:.*: native$' "$root/run.log")
[ "$natives" -eq 1 ] || fail "$natives modules loaded from files; only Crashpost.exe itself may be"
grep -q 'trace:loaddll:.*deep-folder' "$root/run.log" || fail "Wine named no module: cannot tell what was loaded"
[ -s "$root/journal.txt" ] && fail "a stand-in module was loaded: $(cat "$root/journal.txt")"
echo "deep_folder: nothing loaded, ended by itself"
rm -rf "$root"
