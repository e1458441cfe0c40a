#!/usr/bin/env bash
# How fast the viewer answers where a person feels it:
#  1. batch --dump of a 1 KiB file: wall time and peak memory (goals: 20 ms, 20 MiB);
#  2. the live window under an X server of its own (Xvfb): start to the first whole picture
#     (goal 100 ms), and for cursor keys sent through the server, key to the changed screen
#     (goal 16 ms) and the viewer's processor time per key (goal 8 ms), in Text and in Hex
#     mode (bench/live_probe.cpp measures).
# With ZQ_BENCH_BASELINE=/path/to/another/zqviewer the same figures are taken of that program
# too, in turns with this one, so that both see the same load (the machine may be shared).
# Usage: bench/respond.sh BUILD_DIR [ROUNDS]
set -euo pipefail
build="$1"
rounds="${2:-5}"
viewer="$build/apps/zqviewer/zqviewer"
probe="$build/bench/live_probe"
[ -x "$viewer" ] || { echo "respond.sh: $viewer is not built"; exit 0; }
base="${ZQ_BENCH_BASELINE:-}"
tmp="$(mktemp -d "${TMPDIR:-/tmp}/zqrespond-XXXXXX")"
xpid=""
cleanup() {
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

median() { sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]; else print "nan"}'; }
figure() { # name value unit goal-max
    local verdict="-" goal="-"
    if [ -n "${4:-}" ]; then
        goal="<= $4"
        verdict=$(awk -v v="$2" -v g="$4" 'BEGIN { print (v <= g) ? "MET" : "NOT MET" }')
    fi
    printf '  figure  %-44s %10s %-5s %-10s %s\n' "$1" "$2" "$3" "$goal" "$verdict"
    [ -n "${ZQ_BENCH_TABLE:-}" ] && printf '%s\t%s %s\t%s\t%s\n' "$1" "$2" "$3" "$goal" "$verdict" >>"$ZQ_BENCH_TABLE"
    return 0
}
programs=("$viewer")
[ -n "$base" ] && programs+=("$base")
label() { [ "$1" = "$viewer" ] && echo "" || echo " (baseline)"; }

small="$tmp/small-1k.txt"
head -c 1024 /dev/urandom | base64 -w 64 | head -c 1024 >"$small"
log="$tmp/log.txt"
seq 1 100000 | sed 's/^/2027-01-02 12:00:00 INFO request served, line /' >"$log"
bin="$tmp/data.bin"
head -c 4000000 /dev/urandom >"$bin"

echo "== batch --dump of a 1 KiB file ($rounds rounds, programs in turns)"
declare -A dumpTimes dumpPeaks
for ((r = 0; r < rounds * 4; ++r)); do
    for p in "${programs[@]}"; do
        home="$tmp/home-dump"; rm -rf "$home"; mkdir -p "$home"
        # The shell's own clock: starting `date` would be counted too.
        t0=${EPOCHREALTIME/./}
        ZQ_HOME="$home" "$p" --dump "$small" >/dev/null
        t1=${EPOCHREALTIME/./}
        dumpTimes[$p]+="$((t1 - t0)) "
        dumpPeaks[$p]+="$(ZQ_HOME="$home" /usr/bin/time -f %M "$p" --dump "$small" 2>&1 >/dev/null | tail -1) "
    done
done
for p in "${programs[@]}"; do
    ms=$(printf '%s\n' ${dumpTimes[$p]} | median | awk '{printf "%.1f", $1 / 1000}')
    mib=$(printf '%s\n' ${dumpPeaks[$p]} | median | awk '{printf "%.1f", $1 / 1024}')
    figure "dump 1 KiB: wall time$(label "$p")" "$ms" ms "$([ "$p" = "$viewer" ] && echo 20)"
    figure "dump 1 KiB: peak memory$(label "$p")" "$mib" MiB "$([ "$p" = "$viewer" ] && echo 20)"
done

if ! command -v Xvfb >/dev/null || [ ! -x "$probe" ]; then
    echo "respond.sh: no Xvfb or no live_probe: the live figures are left out"
    exit 0
fi
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$tmp/display" 2>"$tmp/xvfb.log" &
xpid=$!
for ((i = 0; i < 100; ++i)); do [ -s "$tmp/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$tmp/display")"

echo "== live window on $DISPLAY ($rounds rounds, programs in turns)"
declare -A first keyT keyC
for ((r = 0; r < rounds; ++r)); do
    for p in "${programs[@]}"; do
        for mode in text hex; do
            home="$tmp/home-live"; rm -rf "$home"; mkdir -p "$home"
            file="$log"
            [ "$mode" = hex ] && file="$bin"
            out=$(ZQ_HOME="$home" "$probe" "$p" "$file" 30 2>/dev/null || true)
            f=$(awk '$1 == "first_picture_ms" {print $2}' <<<"$out")
            k=$(awk '$1 == "key_to_screen_ms" {print $2}' <<<"$out")
            c=$(awk '$1 == "cpu_per_key_ms" {print $2}' <<<"$out")
            [ "$mode" = text ] && first[$p]+="$f "
            keyT[$p,$mode]+="$k "
            keyC[$p,$mode]+="$c "
        done
    done
done
for p in "${programs[@]}"; do
    goal() { [ "$p" = "$viewer" ] && echo "$1" || true; }
    figure "live: first whole picture$(label "$p")" "$(printf '%s\n' ${first[$p]} | median)" ms "$(goal 100)"
    for mode in text hex; do
        figure "live $mode: key to changed screen$(label "$p")" \
            "$(printf '%s\n' ${keyT[$p,$mode]} | median)" ms "$(goal 16)"
        figure "live $mode: processor time per key$(label "$p")" \
            "$(printf '%s\n' ${keyC[$p,$mode]} | median)" ms "$(goal 8)"
    done
done
