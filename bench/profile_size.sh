#!/usr/bin/env bash
# Start and close of the viewer (--dump of a one-line file) against the size of its profile:
# none, the largest the viewer writes itself (nine recent files, a hundred remembered files
# with layouts and paths: about 30 KB), just under the 1 MiB past which a profile is ignored,
# and 5 MB (ignored). The sizes take turns within each round, so that all meet the same load;
# prints the median of each and its ratio to the run without a profile.
# Usage: bench/profile_size.sh BUILD_DIR [RUNS].
set -euo pipefail
build="$1"
runs="${2:-9}"
viewer="$build/apps/zqviewer/zqviewer"
[ -x "$viewer" ] || { echo "profile_size.sh: $viewer is not built"; exit 0; }
tmp="$(mktemp -d "${TMPDIR:-/tmp}/zqbench-XXXXXX")"
trap 'rm -rf "$tmp"' EXIT
printf 'one line\n' >"$tmp/t.txt"

# A profile of about $1 bytes: [Frame], then a padding section of 100-character values.
profile() {
    awk -v want="$1" 'BEGIN {
        printf "[Frame]\r\nMaximized=0\r\n[Pad]\r\n"; n = 30
        for (i = 0; n < want; ++i) { line = sprintf("k%d=%0100d\r\n", i, 0); printf "%s", line; n += length(line) }
    }'
}

sizes=(0 30000 1048000 5000000)
names=("none" "30 KB (the viewer's largest)" "1 MiB (the limit)" "5 MB (ignored)")
declare -A times
for ((r = 0; r < runs; ++r)); do
    for i in "${!sizes[@]}"; do
        home="$tmp/home$i"
        mkdir -p "$home"
        chmod 700 "$home"
        if [ "${sizes[$i]}" -gt 0 ]; then profile "${sizes[$i]}" >"$home/zqviewer.INI"; else rm -f "$home/zqviewer.INI"; fi
        t0=$(date +%s.%N)
        ZQ_HOME="$home" DISPLAY= WAYLAND_DISPLAY= "$viewer" --dump "$tmp/t.txt" >/dev/null 2>&1 || true
        t1=$(date +%s.%N)
        times[$i]+="$(echo "$t1 - $t0" | bc -l) "
    done
done
median() { printf '%s\n' $1 | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
base=$(median "${times[0]}")
for i in "${!sizes[@]}"; do
    m=$(median "${times[$i]}")
    ratio=$(echo "$m / $base" | bc -l)
    printf '%-30s median %6.1f ms   %.2f x the run without a profile\n' "${names[$i]}" \
        "$(echo "$m * 1000" | bc -l)" "$ratio"
    if [ -n "${ZQ_BENCH_TABLE:-}" ] && [ "$i" -gt 0 ]; then
        verdict=$(echo "$ratio <= 1.5" | bc -l)
        printf 'start with a %s profile, x none\t%.2f\t<= 1.50\t%s\n' "${names[$i]}" "$ratio" \
            "$([ "$verdict" = 1 ] && echo ok || echo MISSED)" >>"$ZQ_BENCH_TABLE"
    fi
done
