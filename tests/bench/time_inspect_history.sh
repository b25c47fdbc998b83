#!/usr/bin/env bash
# time_inspect_history.sh [PURGELET_INSPECT] [FILES_PER_PASS]
# Time and peak memory of `purgelet-inspect history` (text, and --json) over a full journal: the
# older and the current file both filled to just under 1 MiB by passes of FILES_PER_PASS (400)
# deletions each, written and rotated as Purgelet writes them; the last pass cut mid-record.
# The best of RUNS (3) runs. Build the optimised native preset first (build/native).
set -euo pipefail
cd "$(dirname "$0")/../.."
inspect=$(realpath "${1:-build/native/apps/inspect/purgelet-inspect}")
files=${2:-400}
runs=${RUNS:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" "$files" <<'PY'
import json, os, sys
work, per_pass = sys.argv[1], int(sys.argv[2])
limit = 1048576
current, older = os.path.join(work, "purgelet-journal.jsonl"), os.path.join(work, "purgelet-journal.1.jsonl")
size = 0
head_lines = []  # the running pass's head, which a new file gets again first
def append(record, head=False):
    global size
    line = (json.dumps(record, separators=(",", ":"), ensure_ascii=False) + "\n").encode()
    if size + len(line) > limit:  # the writer's rotation: the file never passes 1 MiB
        os.replace(current, older)
        size = 0
        with open(current, "ab") as f:
            for h in head_lines:
                f.write(h)
                size += len(h)
    with open(current, "ab") as f:
        f.write(line)
    size += len(line)
    if head:
        head_lines.append(line)
    return size
t, rotations = 1765957410, 0
while True:
    pid, t = f"{t}-{4000 + t % 997}", t + 86400 * 10
    head = lambda event: {"time": t, "offset": 28800, "pass": pid, "event": event}
    names = [f"download-{i:05d}-电影.avi.part" for i in range(per_pass)]
    head_lines = []
    append({**head("pass"), "outcome": "ran", "thresholdBytes": 1610612736, "freeBytes": 1073741824,
            "cleanTimeDays": 10, "lastCleanTime": t - 864000, "daysSince": 10,
            "tempDir": "D:\\Downloads\\Pellorin\\Temp", "tempDirState": "set"}, True)
    append({**head("decision"), "taskList": "read", "taskListReason": None, "taskListError": None,
            "taskListTries": 1, "names": 12, "fates": {"subfolder": 1, "undated": 0, "young": 30, "keptByName": 12,
            "keptByTaskList": 0, "keptAsJournal": 0, "unreachable": 0, "delete": per_pass},
            "deleteFiles": per_pass, "deleteBytes": per_pass * 7340032}, True)
    for first in range(0, per_pass, 256):
        append({**head("planned"), "first": first,
                "files": [{"name": n, "size": 7340032} for n in names[first:first + 256]]})
    before = os.path.getsize(older) if os.path.exists(older) else 0
    for i, n in enumerate(names):
        deleted = i % 50 != 0
        append({**head("deletion"), "name": n, "size": 7340032, "outcome": "deleted" if deleted else "scheduled",
                **({} if deleted else {"error": 32})})
    if os.path.exists(older) and size > limit - 80000:
        # The last pass dies in the middle of a record.
        with open(current, "ab") as f:
            f.write(json.dumps({**head("end")}, separators=(",", ":"))[:70].encode())
        break
    append({**head("end"), "deleted": {"files": per_pass - per_pass // 50, "bytes": 0},
            "scheduled": {"files": per_pass // 50, "bytes": 0}, "left": {"files": 0, "bytes": 0},
            "lastCleanTime": t})
PY
ls -l "$work"

measure() {  # measure ARGS...: the best elapsed seconds and its peak resident memory
  local best="" line
  for _ in $(seq "$runs"); do
    line=$(/usr/bin/time -f '%e s, %M KiB peak' "$inspect" history --file "$work/purgelet-journal.jsonl" "$@" \
           2>&1 >"$work/out" | tail -n 1)
    if [ -z "$best" ] || awk -v a="${line%% *}" -v b="${best%% *}" 'BEGIN { exit !(a < b) }'; then best=$line; fi
  done
  echo "history $*: $best, $(wc -c <"$work/out") bytes out"
}
measure
measure --json
head -n 4 "$work/out" | cut -c1-160
