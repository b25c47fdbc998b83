#!/usr/bin/env bash
# Installs what building and testing need on a fresh Debian 12 machine (as root, or with sudo).
set -euo pipefail

packages=(
  cmake g++ clang libclang-rt-14-dev make
  libgtest-dev libgmock-dev googletest libbenchmark-dev nlohmann-json3-dev
  g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
  g++-mingw-w64-i686-posix mingw-w64-i686-dev
  wine wine64 wine32:i386 xvfb x11-apps imagemagick fonts-wqy-microhei locales
  python3 unzip osslsigncode openssl
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# Wine's 32-bit side (x86 programs) comes from Debian's i386 architecture.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "setup: adding the i386 architecture"
  $sudo dpkg --add-architecture i386
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
fi

# Where this machine's kernel cannot run Wine's 32-bit loader (or PELLORIN_X86_GUEST=1 asks for
# that way), the x86 tests run in a guest (tools/x86-guest.sh): qemu, and Debian's kernel and
# busybox as packages in the guest's cache, which it makes its boot files from. A failure here
# leaves a guest that cannot start, whose tests show as skipped: it stops nothing else.
kernel_package() {
  apt-cache depends linux-image-amd64 2>/dev/null | sed -n 's/^ *Depends: \(linux-image-[0-9][^ ]*\)$/\1/p' | head -n 1
}
if ! bash "$(dirname "$0")/../cmake/wine-loader.sh" --x86 >/dev/null 2>&1; then
  if ! command -v qemu-system-x86_64 >/dev/null || ! command -v xz >/dev/null; then
    echo "setup: installing qemu-system-x86 for the x86 guest"
    { $sudo apt-get update -qq &&
      DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends qemu-system-x86 xz-utils >/dev/null; } ||
      echo "setup: qemu-system-x86 could not be installed: the x86 guest cannot start"
  fi
  debs=${PELLORIN_GUEST_CACHE:-/var/cache/pellorin-guest}/debs
  if ! ls "$debs"/linux-image-*.deb "$debs"/busybox-static_*.deb >/dev/null 2>&1; then
    kernel=$(kernel_package)
    [ -n "$kernel" ] || { $sudo apt-get update -qq || true; kernel=$(kernel_package); }
    echo "setup: downloading ${kernel:-the kernel} and busybox-static for the x86 guest into $debs"
    # apt's download sandbox user could not write there; the folder is root's own.
    { [ -n "$kernel" ] && $sudo mkdir -p "$debs" &&
      (cd "$debs" && $sudo apt-get download -qq -o APT::Sandbox::User=root "$kernel" busybox-static); } ||
      echo "setup: the guest's packages could not be downloaded: the x86 guest cannot start"
  fi
fi

# A Chinese locale gives Wine the ANSI code page 936 for the narrow-text tests.
if ! locale -a 2>/dev/null | grep -qi '^zh_CN.utf8$'; then
  $sudo sed -i 's/^# *zh_CN.UTF-8 UTF-8/zh_CN.UTF-8 UTF-8/' /etc/locale.gen
  $sudo locale-gen >/dev/null
fi
