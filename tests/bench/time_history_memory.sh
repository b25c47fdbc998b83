#!/usr/bin/env bash
# time_history_memory.sh [PROGRAM...]
# Peak memory and time of `purgelet-inspect history` (text, and --json) over hostile journal
# files of SIZE_MB (100) MiB each, none of which Purgelet would ever write:
#   cut      records cut short, each naming a pass of its own
#   passes   whole `pass` records, each of a pass of its own
#   deep     lines nested far deeper than any record
#   line     one line of the whole size
# Each PROGRAM is a native purgelet-inspect or a purgelet-inspect.exe, which runs under Wine in a
# private prefix (its x86 or x64 loader by the program's own machine). Without arguments: the
# optimised native build (build/native). Prints one line per program, file and form: elapsed
# seconds, peak resident memory (for Wine, of the whole Windows process) and the exit code.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
size_mb=${SIZE_MB:-100}
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(build/native/apps/inspect/purgelet-inspect)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$size_mb" <<'PY'
import os, sys
work, size = sys.argv[1], int(sys.argv[2]) * 1048576

def fill(name, line_of):
    with open(os.path.join(work, name), "wb") as f:
        written, i = 0, 0
        while written < size:
            chunk = b"".join(line_of(i + k) for k in range(1000))
            f.write(chunk)
            written += len(chunk)
            i += 1000

fill("cut.jsonl", lambda i: b'{"time":%d,"offset":0,"pass":"%d-4242","event":"deletion","name":"download-%08d.part' % (i, i, i) + b"\n")
fill("passes.jsonl", lambda i: (
    b'{"time":%d,"offset":28800,"pass":"%d-4242","event":"pass","outcome":"notDue","thresholdBytes":1610612736,'
    b'"freeBytes":1073741824,"cleanTimeDays":10,"lastCleanTime":%d,"daysSince":3,"tempDir":"D:\\\\Temp",'
    b'"tempDirState":"set"}\n') % (i, i, i))
fill("deep.jsonl", lambda i: b'{"time":%d,"offset":0,"pass":"%d","event":"x","n":' % (i, i) + b"[" * 4000 + b"]" * 4000 + b"}\n")
with open(os.path.join(work, "line.jsonl"), "wb") as f:
    f.write(b'{"time":1,"offset":0,"pass":"1-1","event":"pass","outcome":"ran","tempDir":"')
    block = b"x" * 1048576
    for _ in range(size // len(block)):
        f.write(block)
    f.write(b'"}\n')
PY

wine_ready=""
wine_prepare() {
  [ -n "$wine_ready" ] && return 0
  . "$root/cmake/wine-env.sh" "$work/prefix"
  wine_setup_prefix
  wineserver -p 2>/dev/null || true  # one server for all runs; wineboot may have left it running
  wine_ready=1
}

measure() {  # measure PROGRAM FILE [ARGS...]
  local program=$1 file=$2 rc=0
  shift 2
  if [[ $program == *.exe ]]; then
    wine_prepare
    /usr/bin/time -o "$work/time" -f '%e s, %M KiB peak' wine "$program" history --file "Z:$file" "$@" \
        >"$work/out" 2>"$work/err" || rc=$?
  else
    /usr/bin/time -o "$work/time" -f '%e s, %M KiB peak' "$program" history --file "$file" "$@" \
        >"$work/out" 2>"$work/err" || rc=$?
  fi
  printf '  %-9s %-7s %s, exit %s, %s bytes out\n' "$(basename "$file" .jsonl)" "${1:-text}" \
      "$(tail -n 1 "$work/time")" "$rc" "$(wc -c <"$work/out")"
}

for program in "${programs[@]}"; do
  program=$(realpath "$program")
  echo "$program, files of $size_mb MiB:"
  for kind in cut passes deep line; do
    measure "$program" "$work/$kind.jsonl"
    measure "$program" "$work/$kind.jsonl" --json
  done
done
[ -z "$wine_ready" ] || wineserver -k >/dev/null 2>&1 || true
