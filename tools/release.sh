#!/usr/bin/env bash
# Release packages: builds Purgelet.exe, Crashpost.exe and purgelet-inspect.exe for Windows x86
# and x64 (Release: optimised, stripped, no debug information) and writes
#   dist/pellorin-<version>-windows-x86.zip, dist/pellorin-<version>-windows-x64.zip, dist/SHA256SUMS
# The version is the one of project() in CMakeLists.txt. The stand-in modules are not part of
# the product and are not packed.
#
# The same commit gives the same bytes in any folder: the link leaves the time out of the PE
# headers, release builds map the source and build folders away, and every zip entry has the
# commit's time, fixed attributes and a fixed place.
#
#   bash tools/release.sh          (PELLORIN_RELEASE_BUILD_DIR chooses the build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

bash tools/setup.sh

version=$(sed -n 's/^project(Pellorin VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt" >&2; exit 1; }
build=${PELLORIN_RELEASE_BUILD_DIR:-$root/build/release}
dist=$root/dist
# Entry times: the commit's own time (2000-01-01 outside a git checkout).
stamp=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 946684800)

rm -rf "$dist"
mkdir -p "$dist"
for arch in x86 x64; do
  preset=windows
  [ $arch = x86 ] && preset=windows-x86
  dir=$build/$arch
  echo "== Release build, Windows $arch, in $dir"
  cmake --preset $preset -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXE_LINKER_FLAGS=-s >/dev/null
  cmake --build "$dir" -j "$(nproc)" --target Purgelet crashpost purgelet-inspect >/dev/null

  programs=("$dir/apps/purgelet/Purgelet.exe" "$dir/apps/crashpost/Crashpost.exe" "$dir/apps/inspect/purgelet-inspect.exe")
  # Nothing ships that a client's Windows would refuse or that breaks in 2038.
  objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$dir/CMakeCache.txt")
  python3 tools/check_package.py --objdump "$objdump" --arch $arch "${programs[@]}"

  package=pellorin-$version-windows-$arch
  sed -e "s/@VERSION@/$version/g" -e "s/@ARCH@/$arch/g" tools/release-readme.txt | sed 's/$/\r/' >"$dir/README.txt"
  python3 - "$dist/$package.zip" "$stamp" "$package" \
      "${programs[@]}" "$dir/README.txt" <<'PY'
import os, sys, time, zipfile
target, stamp, folder, files = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
when = time.gmtime(max(stamp, 315532800))[:6]  # zip times start in 1980
with zipfile.ZipFile(target, "w") as archive:
    for path in files:  # in the order given
        entry = zipfile.ZipInfo(folder + "/" + os.path.basename(path), date_time=when)
        entry.create_system = 3
        entry.external_attr = 0o100644 << 16
        entry.compress_type = zipfile.ZIP_DEFLATED
        with open(path, "rb") as source:
            archive.writestr(entry, source.read(), compresslevel=9)
PY
done

(cd "$dist" && sha256sum -- *.zip >SHA256SUMS)
echo "== $dist"
(cd "$dist" && ls -l -- *.zip SHA256SUMS | awk '{printf "%10d  %s\n", $5, $9}')
for zip in "$dist"/*.zip; do
  echo "-- $(basename "$zip")"
  unzip -Zl "$zip" | awk 'NR > 2 && $1 ~ /^-/ {printf "%10d  %s\n", $4, $10}'
done
