#!/usr/bin/env bash
# fresh_prefix_test.sh FOLDER: a copy of the template prefix is a fresh prefix. A first copy is
# changed the ways tests change theirs (a registry value through Wine, a file of the prefix
# rewritten in place, a file in its user's documents, its Z: drive gone), and the next copy,
# made in the same place, has none of it, nor has the template. FOLDER lies in the build tree,
# whose template the copies come from.
set -u
folder=$1
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
. "$(dirname "$0")/../../cmake/wine-env.sh" "$folder/prefix"
rm -rf "$folder"/home-*
wine_require fresh_prefix_test
# The copies' registry is changed through the default loader: skipped where none can run.
bash "$wine_env_dir/wine-loader.sh" >/dev/null || exit $?
template=$(wine_template_of) || { echo "fresh_prefix_test: $folder lies in no build tree" >&2; exit 1; }
status=0
fail() { echo "fresh_prefix_test: $*" >&2; status=1; }

key='HKCU\Software\Trumvale\PrefixCopyCheck'
marker() {  # the value that the first copy wrote, if this prefix has it
  wine reg query "$key" /v Marker >"$folder/query.log" 2>&1 && grep -q 'first-copy' "$folder/query.log"
}
# The copy's documents folder, through its shell-folder link.
documents() { echo "$WINEPREFIX/drive_c/users/$(id -un)/Documents"; }

# Each copy with a home of its own outside the prefix, as the Crashpost session has.
export HOME=$folder/home-first
wine_fresh_prefix || exit 1
[ -e "$WINEPREFIX/dosdevices/z:" ] && fail "a fresh prefix still has its Z: drive"
wine reg add "$key" /v Marker /t REG_SZ /d first-copy /f >"$folder/add.log" 2>&1 || { cat "$folder/add.log"; exit 1; }
ini=$WINEPREFIX/drive_c/windows/win.ini
echo '[changed-by-the-first-copy]' >>"$ini"  # in place: the same file, not a new one
echo note >"$(documents)/note.txt"
wineserver -w  # its registry on disk
marker || fail "the first copy did not keep the value written into it: the check would see nothing"
grep -q changed-by-the-first-copy "$ini" || fail "the first copy's win.ini was not changed"
[ -f "$HOME/note.txt" ] || fail "the first copy's documents are not in its own home ($HOME)"

export HOME=$folder/home-next
rm -rf "$HOME"
wine_fresh_prefix || exit 1
marker && fail "the next copy has the registry value the first one wrote"
grep -q changed-by-the-first-copy "$WINEPREFIX/drive_c/windows/win.ini" && fail "the next copy has the first one's win.ini"
grep -q changed-by-the-first-copy "$template/drive_c/windows/win.ini" && fail "the template's win.ini was changed"
grep -rq first-copy "$template"/*.reg && fail "the template's registry has the value the first copy wrote"
[ -e "$(documents)/note.txt" ] && fail "the next copy sees the first one's documents"
[ -e "$template/home/note.txt" ] && fail "the first copy's documents went into the template's home"
[ -e "$WINEPREFIX/dosdevices/z:" ] && fail "the next copy has its Z: drive"
# Every link of the copy stays inside it or leaves for where Wine itself points (devices).
while IFS= read -r -d '' link; do
  case $(readlink "$link") in "$template" | "$template/"*) fail "$link points into the template" ;; esac
done < <(find "$WINEPREFIX" -type l -print0)
wineserver -k >/dev/null 2>&1
[ $status -eq 0 ] && echo "fresh_prefix_test: the next copy and the template have none of the first copy's changes"
exit $status
