#!/usr/bin/env bash
# The live display's timed figures (the window's appear time, key latency while a big file
# indexes, idle CPU) against their goals: the live test run under its own Xvfb, which adds
# each figure to the closing table. The test alone fails only at ten times a goal.
# Usage: bench/live.sh BUILD_DIR.
set -euo pipefail
build="$1"
live="$build/tests/live/live_tests"
[ -x "$live" ] || { echo "live.sh: $live is not built"; exit 0; }
"$live" --gtest_filter='LiveTest.ResponsiveWhileIndexing:LiveTest.IdleKeysWheelResizeAndClose' |
    grep -E '^\[ live|^\[  (PASSED|FAILED|SKIPPED)' || true
