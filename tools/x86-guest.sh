#!/usr/bin/env bash
# x86-guest.sh [OPTIONS] -- COMMAND [ARG...]
#
# Runs COMMAND as root inside a throw-away virtual machine whose kernel runs 32-bit x86
# programs, for a machine whose own kernel cannot (booted without 32-bit emulation: every ELF32
# program fails with "Exec format error", Wine's 32-bit loader among them).
#
# The guest is Debian's own kernel (linux-image-amd64) under qemu, with no disk image: a small
# initramfs (busybox and the kernel's virtio and 9p modules) mounts this machine's root file
# system read-only over 9p, lays a layer of RAM over it so that every path can be written (and
# every write is lost when the guest ends), gives it fresh /tmp, /run and /dev (but for COMMAND's
# working folder, where it lies there), and runs COMMAND
# there in a chroot. So the guest has exactly this machine's programs (Wine, cmake, ctest, Xvfb)
# and build trees, and changes none of this machine's files. COMMAND's output comes here as it
# is written.
#
# Options:
#   --cd DIR          COMMAND's working folder (default: the current one)
#   --env NAME=VALUE  a variable for COMMAND, which otherwise sees only PATH, HOME=/root, LANG,
#                     LC_* and TERM from here
#   --timeout S       the guest is ended after S seconds, boot included (exit 124)
#   --cpus N          the guest's processors (default 6: this machine is shared)
#   --memory SIZE     the guest's memory (default 8G; the RAM layer holds what it writes)
# Environment:
#   PELLORIN_GUEST_ACCEL  kvm, tcg, or auto (default): KVM when its guest boots within
#                         PELLORIN_GUEST_KVM_BOOT seconds (default 20), else qemu's software
#                         emulation (TCG). Some hosts offer a /dev/kvm whose guests never boot (a
#                         nested hypervisor that runs only kernels made for it): no failure is
#                         reported there, the guest just never starts, hence the boot deadline.
#   PELLORIN_GUEST_CACHE  the cached packages and boot files (default /var/cache/pellorin-guest;
#                         tools/setup.sh puts the kernel and busybox packages in its debs/)
#
# Exit status: COMMAND's own; 124 when the time ran out; 125 when the guest could not start or
# ended without a status (the reason on stderr). Needs root: the root file system is shared as
# it is, every file of it, and qemu must read them all.
set -euo pipefail

usage() { sed -n '2,/^set -euo/p' "$0" | sed -e '$d' -e 's/^# \{0,1\}//' >&2; exit 2; }
say() { echo "x86-guest: $*" >&2; }

envs=() rundir=$PWD timeout=0 cpus=6 memory=8G
while [ $# -gt 0 ]; do
  case $1 in
    --cd) rundir=$(realpath -e -- "$2") || exit 2; shift 2 ;;
    --env) case $2 in [A-Za-z_]*=*) envs+=("$2") ;; *) usage ;; esac; shift 2 ;;
    --timeout) timeout=$2; shift 2 ;;
    --cpus) cpus=$2; shift 2 ;;
    --memory) memory=$2; shift 2 ;;
    --) shift; break ;;
    *) usage ;;
  esac
done
[ $# -gt 0 ] || usage
case $timeout$cpus in *[!0-9]*) usage ;; esac

cache=${PELLORIN_GUEST_CACHE:-/var/cache/pellorin-guest}
accel=${PELLORIN_GUEST_ACCEL:-auto}
kvm_boot=${PELLORIN_GUEST_KVM_BOOT:-20}
self=$(realpath -e -- "${BASH_SOURCE[0]}")

cannot_start() { say "the guest cannot start: $*"; exit 125; }
[ "$(id -u)" -eq 0 ] || cannot_start "it needs root, to share every file of the root file system"
command -v qemu-system-x86_64 >/dev/null || cannot_start "qemu-system-x86_64 is not installed (tools/setup.sh)"

# The kernel modules the initramfs loads, in an order that satisfies their dependencies (read
# from each module's own "depends=" field, so another kernel version needs no change here).
wanted_modules="virtio_pci 9pnet_virtio 9p overlay"

# ------------------------------------------------------------------ the guest's first process
# Written into the initramfs; runs under busybox with the guest's kernel.
guest_init() {
  cat <<'EOF'
#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
stop() { sync; poweroff -f; sleep 10; echo o >/proc/sysrq-trigger; }
fail() { echo "x86-guest init: $*" >/dev/console; stop; }
for m in $(cat /modules.order); do insmod /modules/$m.ko || fail "cannot load module $m"; done
p9="trans=virtio,version=9p2000.L,msize=512000"
mkdir -p /ctl /lower /ram /new
mount -t 9p -o $p9,cache=none ctl /ctl || fail "no control share"
. /ctl/config
# This machine's files are read through the 9p cache: nothing changes them during the run.
mount -t 9p -o $p9,ro,cache=loose root /lower || fail "cannot mount the root file system"
mount -t tmpfs -o mode=755,size=95% ram /ram
mkdir -p /ram/upper /ram/work
mount -t overlay -o lowerdir=/lower,upperdir=/ram/upper,workdir=/ram/work root /new ||
  fail "cannot lay the RAM layer over the root file system"
mount -t proc proc /new/proc
mount -t sysfs sys /new/sys
mount -t devtmpfs dev /new/dev
mkdir -p /new/dev/pts /new/dev/shm
mount -t devpts -o gid=5,mode=620,ptmxmode=666 devpts /new/dev/pts
mount -t tmpfs -o mode=1777 shm /new/dev/shm
mount -t tmpfs -o mode=1777 tmp /new/tmp
mount -t tmpfs -o mode=755 run /new/run
mkdir -p /new/run/x86-guest
mount --bind /ctl /new/run/x86-guest
# The command's own folder, where it lies in one of those fresh folders (a clone in /tmp): a
# RAM layer of its own over this machine's.
case $RUNDIR in
  /tmp/* | /run/* | /dev/shm/*)
    mkdir -p "/new$RUNDIR" /ram/rundir/upper /ram/rundir/work
    mount -t overlay -o "lowerdir=/lower$RUNDIR,upperdir=/ram/rundir/upper,workdir=/ram/rundir/work" rundir "/new$RUNDIR" ||
      fail "cannot lay a RAM layer over $RUNDIR"
    ;;
esac
touch /ctl/started
chroot /new /usr/bin/env -i /bin/bash /run/x86-guest/command </dev/null >/ctl/out 2>&1
echo $? >/ctl/status.new
# Daemons left running (a wineserver saves its registry on SIGTERM) get a moment to end.
kill -TERM -1 2>/dev/null
i=0
while [ $i -lt 30 ] && [ -n "$(ls -d /proc/[0-9]* | grep -v '^/proc/1$' | while read p; do [ -s $p/cmdline ] && echo x; done)" ]; do
  sleep 0.1
  i=$((i + 1))
done
kill -KILL -1 2>/dev/null
sync
mv /ctl/status.new /ctl/status
stop
EOF
}

# ------------------------------------------------------------------ boot files, made once
# From the packages in $cache/debs: the kernel as an ELF file, which qemu starts directly (no
# firmware, and no decompression, which takes seconds under software emulation), and the
# initramfs. Made again when the packages or this script change.
prepare_boot() {
  local kernel_deb busybox_deb key
  kernel_deb=$(ls "$cache"/debs/linux-image-*.deb 2>/dev/null | sort -V | tail -n 1) || true
  busybox_deb=$(ls "$cache"/debs/busybox-static_*.deb 2>/dev/null | sort -V | tail -n 1) || true
  [ -n "$kernel_deb" ] && [ -n "$busybox_deb" ] ||
    cannot_start "no kernel or busybox package in $cache/debs (tools/setup.sh downloads them)"
  key=$( (basename "$kernel_deb"; basename "$busybox_deb"; echo "$wanted_modules"; guest_init) | sha256sum | cut -c1-16)
  boot=$cache/boot-$key
  [ -f "$boot/ready" ] && return 0
  mkdir -p "$cache"
  exec 8>"$cache/.lock"
  flock 8
  if [ ! -f "$boot/ready" ]; then
    say "preparing the guest's kernel and initramfs in $boot"
    local work
    work=$(mktemp -d "$cache/.prepare.XXXXXX")
    dpkg -x "$kernel_deb" "$work/kernel" && dpkg -x "$busybox_deb" "$work/busybox" ||
      { rm -rf "$work"; cannot_start "cannot unpack the packages in $cache/debs"; }
    if ! make_boot_files "$work"; then
      rm -rf "$work"
      cannot_start "cannot make the boot files from $(basename "$kernel_deb")"
    fi
    rm -rf "$boot"
    mv "$work/boot" "$boot"
    rm -rf "$work"
    touch "$boot/ready"
    # Boot files of older packages or of an older version of this script.
    find "$cache" -maxdepth 1 -name 'boot-*' ! -name "boot-$key" -exec rm -rf {} +
  fi
  exec 8>&-
}

make_boot_files() {
  local work=$1 vmlinuz modules root order=() seen=" " offset
  vmlinuz=$(ls "$work"/kernel/boot/vmlinuz-* | head -n 1)
  modules=$(ls -d "$work"/kernel/lib/modules/*/kernel | head -n 1)
  [ -f "$vmlinuz" ] && [ -d "$modules" ] || return 1
  mkdir -p "$work/boot"
  # Debian's kernel is an xz stream inside the bzImage; out of it comes the ELF kernel.
  offset=$(LC_ALL=C grep -obUaP '\xfd7zXZ\x00' "$vmlinuz" | head -n 1 | cut -d: -f1)
  if [ -n "$offset" ] && tail -c +$((offset + 1)) "$vmlinuz" | xz -dc --single-stream >"$work/boot/kernel" 2>/dev/null &&
     [ "$(head -c 4 "$work/boot/kernel" | od -An -tx1 | tr -d ' ')" = 7f454c46 ]; then
    :
  else
    cp "$vmlinuz" "$work/boot/kernel"  # qemu boots the bzImage too, only more slowly
  fi

  root=$work/initramfs
  mkdir -p "$root/bin" "$root/modules" "$root/proc" "$root/sys" "$root/dev"
  cp "$work/busybox/bin/busybox" "$root/bin/busybox"
  module_file() { find "$modules" -name "$1.ko" -o -name "$(echo "$1" | tr _ -).ko" | head -n 1; }
  add_module() {
    case $seen in *" $1 "*) return 0 ;; esac
    local file dep
    file=$(module_file "$1")
    [ -n "$file" ] || { say "module $1 is not in the kernel package"; return 1; }
    seen="$seen$1 "
    for dep in $(tr '\0' '\n' <"$file" | sed -n 's/^depends=//p' | tr , ' '); do
      add_module "$dep" || return 1
    done
    cp "$file" "$root/modules/$1.ko"
    order+=("$1")
  }
  local m
  for m in $wanted_modules; do add_module "$m" || return 1; done
  printf '%s\n' "${order[@]}" >"$root/modules.order"
  guest_init >"$root/init"
  chmod 755 "$root/init"
  (cd "$root" && find . | "$root/bin/busybox" cpio -o -H newc 2>/dev/null) | gzip -1 >"$work/boot/initrd.gz"
}

prepare_boot

# ------------------------------------------------------------------ one run
ctl=$(mktemp -d "${TMPDIR:-/tmp}/x86-guest.XXXXXX")
printf 'RUNDIR=%q\n' "$rundir" >"$ctl/config"
qemu_pid='' tail_pid=''
end_qemu() {
  [ -n "$qemu_pid" ] || return 0
  kill -TERM "$qemu_pid" 2>/dev/null || true
  local i
  for i in $(seq 50); do kill -0 "$qemu_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$qemu_pid" 2>/dev/null || true
  wait "$qemu_pid" 2>/dev/null || true
  qemu_pid=''
}
clean_up() {
  end_qemu
  [ -z "$tail_pid" ] || kill "$tail_pid" 2>/dev/null || true
  rm -rf "$ctl"
}
trap clean_up EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

{
  echo 'export PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root USER=root LOGNAME=root'
  printf 'export TERM=%q\n' "${TERM:-dumb}"
  for name in $(compgen -e); do
    case $name in LANG | LC_*) printf 'export %s=%q\n' "$name" "${!name}" ;; esac
  done
  for pair in "${envs[@]}"; do printf 'export %s=%q\n' "${pair%%=*}" "${pair#*=}"; done
  printf 'cd %q || exit 125\n' "$rundir"
  printf 'exec'
  printf ' %q' "$@"
  printf '\n'
} >"$ctl/command"

# start_qemu ACCEL: the guest in the background; its console goes to a file, for a failed boot.
start_qemu() {
  local accel_opts=(-accel tcg,thread=multi -cpu qemu64)
  # KVM runs the host's processor; software emulation a plain x86-64 one (with "max", Wine's
  # processes were seen to crash in the guest's kernel under qemu 7.2).
  [ "$1" = kvm ] && accel_opts=(-accel kvm -cpu host)
  qemu-system-x86_64 "${accel_opts[@]}" -smp "$cpus" -m "$memory" \
    -display none -vga none -nodefaults -no-reboot -monitor none -nic none \
    -serial "file:$ctl/console.log" \
    -kernel "$boot/kernel" -initrd "$boot/initrd.gz" \
    -append "console=ttyS0 panic=-1 rdinit=/init quiet loglevel=1 mitigations=off" \
    -virtfs local,path=/,mount_tag=root,security_model=none,readonly=on,multidevs=remap \
    -virtfs "local,path=$ctl,mount_tag=ctl,security_model=none" </dev/null >"$ctl/qemu.log" 2>&1 &
  qemu_pid=$!
}

# wait_for FILE SECONDS: 0 once FILE is there, 1 when SECONDS passed first (0: no bound), 2 when
# the guest ended without it.
wait_for() {
  local file=$1 limit=$2 start=$SECONDS
  while [ ! -e "$file" ]; do
    kill -0 "$qemu_pid" 2>/dev/null || { [ -e "$file" ] && return 0; return 2; }
    [ "$limit" -eq 0 ] || [ $((SECONDS - start)) -lt "$limit" ] || return 1
    sleep 0.2
  done
}

# boot ACCEL SECONDS: the guest started under ACCEL within SECONDS; else why not, on stderr.
boot() {
  local waited=0
  rm -f "$ctl/console.log"
  start_qemu "$1"
  wait_for "$ctl/started" "$2" || waited=$?
  [ "$waited" -eq 0 ] && return 0
  end_qemu
  if [ "$waited" -eq 1 ]; then
    say "$1: the guest did not start within $2 s"
  else
    say "$1: qemu ended before the guest started; it said:"
    grep -v 'terminating on signal' "$ctl/qemu.log" | tail -n 5 >&2
  fi
  return 1
}

began=$SECONDS
booted=''
case $accel in
  auto | kvm)
    if [ -r /dev/kvm ] && [ -w /dev/kvm ]; then
      boot kvm "$kvm_boot" && booted=kvm
    else
      say "kvm: /dev/kvm cannot be used here"
    fi
    [ -n "$booted" ] || [ "$accel" = auto ] || cannot_start "KVM was asked for (PELLORIN_GUEST_ACCEL=kvm)"
    ;;
esac
if [ -z "$booted" ]; then
  # Software emulation boots in seconds on a quiet machine.
  limit=300
  [ "$timeout" -eq 0 ] || [ $((timeout - (SECONDS - began))) -ge "$limit" ] || limit=$((timeout - (SECONDS - began)))
  [ "$limit" -gt 0 ] || limit=1
  if ! boot tcg "$limit"; then
    [ -s "$ctl/console.log" ] && { say "its console said:"; tail -n 20 "$ctl/console.log" >&2; }
    exit 125
  fi
  booted=tcg
fi
say "guest started in $((SECONDS - began)) s ($booted, $cpus processors, $memory)"

touch "$ctl/out"
tail -c +1 -f --pid="$qemu_pid" "$ctl/out" &
tail_pid=$!
left=0
if [ "$timeout" -gt 0 ]; then
  left=$((timeout - (SECONDS - began)))
  [ "$left" -gt 0 ] || left=1
fi
waited=0
wait_for "$ctl/status" "$left" || waited=$?
if [ "$waited" -eq 1 ]; then
  end_qemu
  sleep 0.5
  say "the time ran out after $((SECONDS - began)) s: the guest was ended"
  exit 124
fi
wait "$qemu_pid" 2>/dev/null || true
qemu_pid=''
wait "$tail_pid" 2>/dev/null || true
tail_pid=''
status=$(cat "$ctl/status" 2>/dev/null)
case $status in
  '' | *[!0-9]*) say "the guest ended without a status; its console said:"; tail -n 20 "$ctl/console.log" >&2; exit 125 ;;
esac
say "guest ended after $((SECONDS - began)) s"
exit "$status"
