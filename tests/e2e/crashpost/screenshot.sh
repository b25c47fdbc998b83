#!/usr/bin/env bash
# Shows Crashpost's dialog under Xvfb, beside the stand-in modules, and saves a picture of it:
#   screenshot.sh WINDOWS_BUILD_DIR OUT.png [DPI]
# e.g. tests/e2e/crashpost/screenshot.sh build/windows docs/crashpost-dialog.png
#      tests/e2e/crashpost/screenshot.sh build/windows docs/crashpost-dialog-144dpi.png 144
set -eu
build=$(cd "$1" && pwd) out=$2 dpi=${3:-96}
here=$(cd "$(dirname "$0")" && pwd)
command -v import >/dev/null 2>&1 || { echo "screenshot: ImageMagick is not installed" >&2; exit 127; }
state=$(mktemp -d "${TMPDIR:-/tmp}/crashpost-shot.XXXXXX")
trap '"$here/session.sh" stop "$state"; rm -rf "$state"' EXIT

"$here/session.sh" start "$state"
"$here/session.sh" dpi "$state" "$dpi"
app=$state/prefix/drive_c/Pellorin
mkdir -p "$app"
cp "$build/apps/crashpost/Crashpost.exe" "$build/apps/crashpost/Harrowick.dll" "$build/apps/crashpost/Quenlop.dll" "$app/"
"$here/session.sh" run "$state" 'C:\Pellorin\Crashpost.exe' >/dev/null 2>&1 &

# The dialog is the only window on an otherwise black screen: wait until something is drawn.
display=$(cat "$state/display")
for _ in $(seq 120); do  # a first start at a new DPI can take half a minute
  sleep 0.5
  DISPLAY=$display import -window root "$state/screen.png"
  if [ "$(convert "$state/screen.png" -trim -format '%w' info: 2>/dev/null || echo 0)" -gt 100 ]; then break; fi
done
sleep 1
DISPLAY=$display import -window root "$state/screen.png"
convert "$state/screen.png" -trim +repage "$out"
echo "screenshot: $out"
