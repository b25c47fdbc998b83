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
# Given a key, every program is signed (Authenticode, SHA-256) before it is packed, and checked:
# the signature verifies, and apart from it the program is the one that was built and checked.
#   PELLORIN_SIGN_PKCS12           the PKCS#12 file: the key, its certificate and their chain
#   PELLORIN_SIGN_PASSWORD_FILE    a file holding its password (never the password itself)
#   PELLORIN_SIGN_TIMESTAMP_URL    optional: an RFC 3161 time-stamping service; without it the
#                                  signature carries the commit's time and is byte-reproducible
#
#   bash tools/release.sh          (PELLORIN_RELEASE_BUILD_DIR chooses the build folder)
set -euo pipefail

# The signing files as the caller named them, before the working folder changes.
sign_pkcs12=${PELLORIN_SIGN_PKCS12:-}
sign_password=${PELLORIN_SIGN_PASSWORD_FILE:-}
sign_timestamp=${PELLORIN_SIGN_TIMESTAMP_URL:-}
if [ -n "$sign_pkcs12$sign_password$sign_timestamp" ]; then
  if [ -z "$sign_pkcs12" ] || [ -z "$sign_password" ]; then
    echo "release: signing needs both PELLORIN_SIGN_PKCS12 and PELLORIN_SIGN_PASSWORD_FILE" >&2
    exit 1
  fi
  for file in "$sign_pkcs12" "$sign_password"; do
    [ -f "$file" ] && [ -r "$file" ] || { echo "release: cannot read $file" >&2; exit 1; }
  done
  sign_pkcs12=$(realpath -- "$sign_pkcs12")
  sign_password=$(realpath -- "$sign_password")
fi

cd "$(dirname "$0")/.."
root=$PWD

bash tools/setup.sh

version=$(sed -n 's/^project(Pellorin VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt" >&2; exit 1; }
build=${PELLORIN_RELEASE_BUILD_DIR:-$root/build/release}
dist=$root/dist
# Entry times: the commit's own time (2000-01-01 outside a git checkout).
stamp=$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 946684800)
sign_when=(--time "$stamp")
[ -z "$sign_timestamp" ] || sign_when=(--timestamp-url "$sign_timestamp")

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

  shipped=("${programs[@]}")
  if [ -n "$sign_pkcs12" ]; then
    rm -rf "$dir/signed"
    python3 tools/sign_programs.py --pkcs12 "$sign_pkcs12" --password-file "$sign_password" \
        --out "$dir/signed" "${sign_when[@]}" "${programs[@]}"
    shipped=()
    unsigned=()
    for program in "${programs[@]}"; do
      shipped+=("$dir/signed/$(basename "$program")")
      unsigned+=(--unsigned "$program")
    done
    echo "signed: $(openssl x509 -in "$dir/signed/signer.pem" -noout -subject)"
    python3 tools/check_package.py --objdump "$objdump" --arch $arch \
        --signer "$dir/signed/signer.pem" "${unsigned[@]}" "${shipped[@]}"
  fi

  package=pellorin-$version-windows-$arch
  sed -e "s/@VERSION@/$version/g" -e "s/@ARCH@/$arch/g" tools/release-readme.txt | sed 's/$/\r/' >"$dir/README.txt"
  python3 - "$dist/$package.zip" "$stamp" "$package" \
      "${shipped[@]}" "$dir/README.txt" <<'PY'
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
# The README's table gives the sizes of an unsigned release. Every change of code moves them, so
# a table that lags is said, with the rows to paste, and fails nothing: the packages are made.
if [ -z "$sign_pkcs12" ]; then
  python3 tools/check_release_sizes.py README.md "$dist"/*.zip ||
    echo "release: warning: README.md's table of release sizes is not this release's (the rows to paste are above)"
fi
