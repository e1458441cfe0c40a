#!/usr/bin/env bash
# The viewer as a whole program, against the usual tools and against itself:
#  0. whole-file dumps in every byte mode against xxd and hexyl (binary also against xxd -b),
#     on all processors and on two (the whole pipeline under taskset -c 0,1), find against
#     grep -c and --compare against cmp, the two of each pair run in turn, each into a pipe
#     that is read ($ZQ_BENCH_DUMP_MB MiB, default 256);
#  1. the dumps of a 1 GiB file (hex, binary, user records) against xxd, in turns, into a pipe, and the stream's peak
#     memory there and at the smaller size (it should not grow with the file);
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
peak_piped() { # the same, its output into a pipe that is read
    /usr/bin/time -f %M -o "$tmp/peak" "$@" 2>/dev/null | cat >/dev/null
    tail -1 "$tmp/peak" | awk '{printf "%.1f", $1 / 1024}'
}

# One figure for the closing table (bench/run collects them): name, value, unit, goal, met.
figure() {
    printf '  figure  %-44s %10s %-5s %-10s %s\n' "$1" "$2" "$3" "${4:-}" "${5:-}"
    [ -n "${ZQ_BENCH_TABLE:-}" ] && printf '%s\t%s %s\t%s\t%s\n' "$1" "$2" "$3" "${4:--}" "${5:--}" \
        >>"$ZQ_BENCH_TABLE"
    return 0
}
# Wall seconds of one run of a shell command line, its output into a pipe that is read; the
# whole pipeline on the processors $pin names (a taskset -c list) when it is set.
pin=""
wall() {
    local t0 t1 on=()
    [ -n "$pin" ] && on=(taskset -c "$pin")
    t0=$(date +%s.%N)
    "${on[@]}" bash -c "$1 | cat >/dev/null" 2>/dev/null || true
    t1=$(date +%s.%N)
    echo "$t1 - $t0" | bc -l
}
# Median of B's time over A's, the two run in turn (A B A B ...) after one warm-up each.
alternated() { # A B runs
    local ratios=() a b i
    wall "$1" >/dev/null
    wall "$2" >/dev/null
    for ((i = 0; i < $3; ++i)); do
        a=$(wall "$1")
        b=$(wall "$2")
        ratios+=("$(echo "$b / $a" | bc -l)")
    done
    printf '%s\n' "${ratios[@]}" | sort -n | awk '{a[NR]=$1} END {printf "%.2f", a[int((NR+1)/2)]}'
}
met() { # value goal-minimum
    if [ "$(echo "$1 >= $2" | bc -l)" = 1 ]; then echo MET; else echo "NOT MET"; fi
}

mib="${ZQ_BENCH_DUMP_MB:-256}"
dumpfile="$tmp/random-dump.bin"
head -c $((mib << 20)) /dev/urandom >"$dumpfile"
# User records: a layout of a number of each width and two bytes.
layouts="$tmp/layouts.txt"
printf 'layout Record\nint32 1 0 0 A\nuint16 1 0 0 B\nuint8 2 0 0 C\n' >"$layouts"
# and one of text fields among numbers and digits (the text alone goes through the glyphs).
texts="$tmp/texts.txt"
printf 'layout Text\nchars 1 6 0 Name\nint16 1 0 0 N\nhex 1 4 0 Id\nuint8 2 0 0 C\n' >"$texts"
dumps() { # file cores-label
    local mode ours r
    for mode in hex dump binary fixed user; do
        ours="$viewer --dump --all --mode $mode --layouts $layouts $1"
        r=$(alternated "$ours" "xxd $1" "$runs")
        figure "dump $mode, $2: speed / xxd" "$r" "x" ">= 5" "$(met "$r" 5)"
        if command -v hexyl >/dev/null; then
            r=$(alternated "$ours" "hexyl --color never $1" "$runs")
            figure "dump $mode, $2: speed / hexyl" "$r" "x"
        fi
    done
    r=$(alternated "$viewer --dump --all --mode user --layouts $texts $1" "xxd $1" "$runs")
    figure "dump user, text fields, $2: speed / xxd" "$r" "x" ">= 5" "$(met "$r" 5)"
    r=$(alternated "$viewer --dump --all --mode binary $1" "xxd -b $1" "$runs")
    figure "dump binary, $2: speed / xxd -b" "$r" "x" ">= 5" "$(met "$r" 5)"
}
echo "== whole-file dumps of $mib MiB of random bytes into a pipe, each mode against xxd and hexyl, alternated"
dumps "$dumpfile" "all cores"
if [ "$(nproc)" -ge 2 ]; then
    echo "== the same on two processors (taskset -c 0,1, the reading cat too)"
    pin=0,1
    dumps "$dumpfile" "2 cores"
    pin=""
fi
for mode in hex binary; do
    figure "dump $mode, $mib MiB: peak memory" "$(peak_piped "$viewer" --dump --all --mode "$mode" "$dumpfile")" "MiB"
done
rm -f "$dumpfile"

echo "== find in a $mib MiB log against grep -c, alternated"
log="$tmp/log.txt"
awk -v size=$((mib << 20)) 'BEGIN { srand(1); split("alpha beta gamma delta service request INFO WARN DEBUG user id time value", w, " ");
    while (n < size) { l = sprintf("2027-01-02 12:%02d:%02d", int(rand() * 60), int(rand() * 60));
        k = 3 + int(rand() * 12); for (i = 0; i < k; ++i) l = l " " w[1 + int(rand() * 13)];
        print l; n += length(l) + 1 } }' >"$log"
r=$(alternated "$viewer --find 'ERROR 42' $log" "grep -c -F 'ERROR 42' $log" "$runs")
figure "find absent literal: speed / grep -c -F" "$r" "x" ">= 1" "$(met "$r" 1)"
r=$(alternated "$viewer --find 'ERROR 42' --ignore-case $log" "grep -c -i -F 'ERROR 42' $log" "$runs")
figure "find absent, ignore case: speed / grep -c -i -F" "$r" "x" ">= 1" "$(met "$r" 1)"
r=$(alternated "$viewer --dump --all --filter 'WARN alpha delta' $log" "grep -c -F 'WARN alpha delta' $log" "$runs")
figure "filter, literal: speed / grep -c -F" "$r" "x" ">= 0.5" "$(met "$r" 0.5)"
r=$(alternated "$viewer --dump --all --filter-regex --filter 'WARN (alpha|beta) de[lt]+a' $log" \
    "grep -c -E 'WARN (alpha|beta) de[lt]+a' $log" "$runs")
figure "filter, regex: speed / grep -c -E" "$r" "x" ">= 0.5" "$(met "$r" 0.5)"
r=$(alternated "$viewer --find-regex 'WARN (alpha|beta) de[lt]+a' $log" \
    "grep -b -o -E 'WARN (alpha|beta) de[lt]+a' $log" "$runs")
figure "find-regex: speed / grep -b -o -E" "$r" "x"
rm -f "$log"

echo "== compare two $mib MiB files that differ only in their last byte, against cmp, alternated"
ca="$tmp/compare-a.bin"
cb="$tmp/compare-b.bin"
head -c $((mib << 20)) /dev/urandom >"$ca"
cp "$ca" "$cb"
printf '\x00' | dd of="$cb" bs=1 seek=$(((mib << 20) - 1)) conv=notrunc 2>/dev/null
cmp -s "$ca" "$cb" && printf '\x01' | dd of="$cb" bs=1 seek=$(((mib << 20) - 1)) conv=notrunc 2>/dev/null
r=$(alternated "$viewer --compare $ca $cb" "cmp $ca $cb" "$runs")
figure "compare, last byte differs: speed / cmp" "$r" "x" ">= 0.5" "$(met "$r" 0.5)"
rm -f "$ca" "$cb"

echo "== whole-file dumps of 1 GiB into a pipe against xxd, alternated"
big="$tmp/random-1g.bin"
head -c 1073741824 /dev/urandom >"$big"
for mode in hex binary user; do
    r=$(alternated "$viewer --dump --all --mode $mode --layouts $layouts $big" "xxd $big" 3)
    figure "dump $mode, 1 GiB: speed / xxd" "$r" "x" ">= 5" "$(met "$r" 5)"
    figure "dump $mode, 1 GiB: peak memory" "$(peak_piped "$viewer" --dump --all --mode "$mode" --layouts "$layouts" "$big")" "MiB"
done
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
