#!/usr/bin/env bash
# The viewer as a whole program, against the usual tools and against itself:
#  1. --dump --all --mode hex over a 1 GiB file against xxd on the same file, in turns;
#  2. time from start to the first painted screen (--dump prints it and ends) and peak memory,
#     for a 1 KiB file, a 4 GiB sparse file and a 4 GiB file with no line feed, in Hex and
#     in Text mode: a view reads only what it shows, so the figures should not grow with the
#     file.
# Usage: bench/viewer.sh BUILD_DIR [RUNS]. The big files live in $TMPDIR (sparse where they
# can be) and are deleted at the end.
set -euo pipefail
build="$1"
runs="${2:-5}"
viewer="$build/apps/zqviewer/zqviewer"
[ -x "$viewer" ] || { echo "viewer.sh: $viewer is not built"; exit 0; }
tmp="$(mktemp -d "${TMPDIR:-/tmp}/zqbench-XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
export ZQ_HOME="$tmp/home"
mkdir -p "$ZQ_HOME"

# Median wall seconds of a command's runs (output thrown away), one run of warm-up.
median() {
    local times=() t0 t1 i
    "$@" >/dev/null 2>&1 || true
    for ((i = 0; i < runs; ++i)); do
        t0=$(date +%s.%N)
        "$@" >/dev/null 2>&1 || true
        t1=$(date +%s.%N)
        times+=("$(echo "$t1 - $t0" | bc -l)")
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}
peak() { # peak resident set of one run, MiB
    /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1 | awk '{printf "%.1f", $1 / 1024}'
}

echo "== hex dump of 1 GiB: zqviewer --dump --all --mode hex against xxd"
big="$tmp/random-1g.bin"
head -c 1073741824 /dev/urandom >"$big"
zq_s=$(median "$viewer" --dump --all --mode hex "$big")
xxd_s=$(median xxd "$big")
printf '  zqviewer %6.2f s  %7.1f MiB/s  peak %s MiB\n' "$zq_s" "$(echo "1024 / $zq_s" | bc -l)" \
    "$(peak "$viewer" --dump --all --mode hex "$big")"
printf '  xxd      %6.2f s  %7.1f MiB/s\n' "$xxd_s" "$(echo "1024 / $xxd_s" | bc -l)"
printf '  throughput zqviewer / xxd: %.2fx (at least 2x wanted)\n' "$(echo "$xxd_s / $zq_s" | bc -l)"
rm -f "$big"

echo "== first painted screen: start to --dump's screen and exit"
small="$tmp/small-1k.txt"
head -c 1024 /dev/urandom | base64 -w 64 | head -c 1024 >"$small"
sparse="$tmp/sparse-4g.bin"
truncate -s 4G "$sparse"
nolf="$tmp/nolf-4g.txt"
head -c 65536 /dev/zero | tr '\0' 'a' >"$nolf"
truncate -s 4G "$nolf"
for mode in hex text; do
    for f in "$small" "$sparse" "$nolf"; do
        printf '  %-4s %-14s %6.3f s  peak %s MiB\n' "$mode" "$(basename "$f")" \
            "$(median "$viewer" --dump --mode "$mode" "$f")" \
            "$(peak "$viewer" --dump --mode "$mode" "$f")"
    done
done
