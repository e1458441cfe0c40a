#!/usr/bin/env bash
# A pipe as the file: `cmd | zqviewer --dump --all -` against the same lines read from a file,
# in turns, and its peak memory for 10 and 100 times the lines: streaming keeps it constant.
# Usage: bench/pipe.sh BUILD_DIR [RUNS].
set -euo pipefail
build="$1"
runs="${2:-5}"
viewer="$build/apps/zqviewer/zqviewer"
[ -x "$viewer" ] || { echo "pipe.sh: $viewer is not built"; exit 0; }
tmp="$(mktemp -d "${TMPDIR:-/tmp}/zqbench-XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
export ZQ_HOME="$tmp/home"
mkdir -p "$ZQ_HOME"

lines="$tmp/lines.txt"
seq 1 10000000 >"$lines"
piped=() direct=()
"$viewer" --dump --all "$lines" >/dev/null # warm-up: the file in the page cache
for ((i = 0; i < runs; ++i)); do
    t1=$(date +%s.%N)
    cat "$lines" | "$viewer" --dump --all - >/dev/null
    t2=$(date +%s.%N)
    "$viewer" --dump --all "$lines" >/dev/null
    t3=$(date +%s.%N)
    piped+=("$(echo "$t2 - $t1" | bc -l)")
    direct+=("$(echo "$t3 - $t2" | bc -l)")
done
med() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
p=$(med "${piped[@]}") d=$(med "${direct[@]}")
mib=$(( $(stat -c %s "$lines") / 1048576 ))
echo "== text of 10 million lines ($mib MiB), median of $runs alternated runs"
printf '  through a pipe %6.3f s   from the file %6.3f s   pipe / file %.2fx\n' "$p" "$d" \
    "$(echo "$p / $d" | bc -l)"
echo "== peak memory of a pipe streamed whole"
for n in 1000000 10000000 100000000; do
    kib=$( { seq 1 "$n" | /usr/bin/time -f %M "$viewer" --dump --all - >/dev/null; } 2>&1 | tail -1)
    printf '  %9d lines  peak %6.1f MiB\n' "$n" "$(echo "$kib / 1024" | bc -l)"
done
