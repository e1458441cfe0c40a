#!/usr/bin/env bash
# Installs the build into a DESTDIR, moves the installed tree elsewhere and checks that it is
# a complete program on its own: it runs with none of the build tree's libraries on its path,
# and its desktop entry, man page, icons and documents are in place and valid.
# Usage: install_test.sh BUILD_DIR
set -uo pipefail
build="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR="$tmp/stage" cmake --install "$build" --prefix /opt/zq >"$tmp/install.log" 2>&1 \
    || { cat "$tmp/install.log"; echo "FAIL: cmake --install"; exit 1; }
[ -d "$tmp/stage/opt/zq" ] || { echo "FAIL: nothing installed under DESTDIR"; exit 1; }
# Wherever the tree lands, it runs: moved from where it was installed to.
mv "$tmp/stage/opt/zq" "$tmp/moved"
root="$tmp/moved"
viewer="$root/bin/zqviewer"
[ -x "$viewer" ] || { echo "FAIL: no bin/zqviewer"; exit 1; }

# Every library of the program is the installed one; none comes from the build tree.
libs=$(find "$root" -name 'libzq*.so' | wc -l)
built=$(find "$build/lib" -maxdepth 1 -name 'libzq*.so' | wc -l)
[ "$libs" -ge 6 ] && [ "$libs" -eq "$built" ] \
    || fail "expected the build's $built libraries and modules in the installed tree, found $libs"
# The live display module, when there is one, lies beside the platform and finds it there.
live=$(find "$root" -name libzqlive.so | head -1)
if [ -f "$build/lib/libzqlive.so" ]; then
    if [ -z "$live" ]; then
        fail "no live display module installed"
    elif [ "$(dirname "$live")" != "$(dirname "$(find "$root" -name libzqplatform.so)")" ]; then
        fail "the live display module is not beside the platform"
    else
        where=$(env -u LD_LIBRARY_PATH ldd "$live" | awk '/libzqplatform/ {print $3}')
        case "$where" in "$root"/*) ;; *) fail "the live module finds the platform at $where" ;; esac
    fi
fi
resolved=$(env -u LD_LIBRARY_PATH ldd "$viewer")
grep -q "not found" <<<"$resolved" && fail "unresolved libraries: $resolved"
while read -r lib; do
    case "$lib" in "$root"/*) ;; *) fail "library from outside the installed tree: $lib" ;; esac
done < <(echo "$resolved" | awk '/libzq/ {print $3}')
if readelf -d "$viewer" "$root"/lib*/libzqview.so | grep -E 'R(UN)?PATH' | grep -q "$build"; then
    fail "a run path names the build tree"
fi

export ZQ_HOME="$tmp/home"
unset LD_LIBRARY_PATH DISPLAY WAYLAND_DISPLAY
out=$("$viewer" --version) || fail "--version exits $?"
[ "$out" = "zqviewer (ZQ Viewer) 1.0" ] || fail "--version says \"$out\""
printf 'ABCDEFGHIJKLMNOP' >"$tmp/data.bin"
out=$("$viewer" --dump --mode hex --size 80x1 "$tmp/data.bin") || fail "--dump exits $?"
[ "$out" = "0000000000  41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50  ABCDEFGHIJKLMNOP" ] \
    || fail "--dump printed \"$out\""

desktop="$root/share/applications/zqviewer.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
report=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $report"
[ -z "$report" ] || fail "desktop-file-validate says: $report"
grep -q '^Exec=zqviewer %F$' "$desktop" || fail "the desktop entry's Exec is not 'zqviewer %F'"

[ -f "$root/share/man/man1/zqviewer.1.gz" ] || { echo "FAIL: no man page"; exit 1; }
page="$tmp/zqviewer.1"
gzip -dc "$root/share/man/man1/zqviewer.1.gz" >"$page" || fail "the man page is no gzip file"
warnings=$(groff -ww -man -z "$page" 2>&1)
[ -z "$warnings" ] || fail "groff -ww: $warnings"
text=$(MANWIDTH=100 man -l "$root/share/man/man1/zqviewer.1.gz" 2>"$tmp/man.err") \
    || fail "man -l exits $?"
[ -s "$tmp/man.err" ] && fail "man -l says: $(cat "$tmp/man.err")"
for heading in SYNOPSIS OPTIONS KEYS FILES "EXIT STATUS" EXAMPLES; do
    grep -q "^$heading" <<<"$text" || fail "the man page has no $heading section"
done
# Every option of --help and every row of the keys table is in the page.
for option in $("$viewer" --help | grep -o -- '--[a-z-]*' | sort -u); do
    grep -q -- "$option" <<<"$text" || fail "the man page lacks $option"
done
rows=$("$viewer" --keys-help | grep -c '^  ')
tps=$(sed -n '/^\.SH KEYS/,/^\.SH FILES/p' "$page" | grep -c '^\.TP')
[ "$rows" -eq "$tps" ] || fail "the man page lists $tps keys, --keys-help $rows"

# The icons: each PNG of the size its folder names (the width and height in the PNG header).
for size in 16 22 24 32 48 64 128 256; do
    png="$root/share/icons/hicolor/${size}x${size}/apps/zqviewer.png"
    if [ ! -f "$png" ]; then fail "no ${size}x${size} icon"; continue; fi
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
    [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done
[ -f "$root/share/icons/hicolor/scalable/apps/zqviewer.svg" ] || fail "no scalable icon"

doc="$root/share/doc/zqviewer"
[ -f "$doc/README.md" ] || fail "no README in $doc"
# The example layouts read without an error, and one of them shows a record.
printf 'ZQVIEWERTXT\x20' >"$tmp/entry.bin"
head -c 20 /dev/zero >>"$tmp/entry.bin"
out=$("$viewer" --dump --all --mode user --layouts "$doc/zqviewer.layouts" \
    --layout "Directory entry" "$tmp/entry.bin" 2>"$tmp/layouts.err") || fail "user dump exits $?"
[ -s "$tmp/layouts.err" ] && fail "the example layouts: $(cat "$tmp/layouts.err")"
grep -q "ZQVIEWER" <<<"$out" || fail "the example layout showed \"$out\""

[ "$failures" -eq 0 ] && echo "installed tree complete: $root"
exit $((failures > 0))
