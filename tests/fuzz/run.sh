#!/usr/bin/env bash
# run.sh BUILD_DIR SECONDS: runs every fuzz target of the build for SECONDS in total,
# each from a copy of its seed corpus, and fails on the first finding.
set -euo pipefail
build=$(cd "$1" && pwd) total=$2
here=$(cd "$(dirname "$0")" && pwd)
targets=()
for t in "$build"/tests/fuzz/fuzz_*; do
  [ -x "$t" ] && targets+=("$t")
done
if [ ${#targets[@]} -eq 0 ]; then
  echo "fuzz: no targets built"
  exit 0
fi
each=$(( total / ${#targets[@]} ))
[ "$each" -ge 5 ] || each=5
for t in "${targets[@]}"; do
  name=$(basename "$t")
  corpus=$(mktemp -d)
  [ -d "$here/corpus/${name#fuzz_}" ] && cp -r "$here/corpus/${name#fuzz_}/." "$corpus/"
  echo "fuzz: $name for ${each}s"
  (cd "$corpus" && "$t" -max_total_time="$each" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" >"$corpus.log" 2>&1) || {
    tail -n 60 "$corpus.log"; echo "fuzz: $name found a fault"; exit 1; }
  tail -n 1 "$corpus.log"
  rm -rf "$corpus" "$corpus.log"
done
