#!/usr/bin/env bash
# Makes the Debian package of the build with CPack and checks it without installing it on
# this machine: its control fields, that every file lies under /usr, and that the program
# unpacked from it runs on its own. (`./zq package` then `dpkg -i` / `dpkg -P` install and
# remove it for real.)
# Usage: package_test.sh BUILD_DIR
set -uo pipefail
build="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

(cd "$tmp" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out") >"$tmp/cpack.log" 2>&1 \
    || { cat "$tmp/cpack.log"; echo "FAIL: cpack"; exit 1; }
deb=$(ls "$tmp"/out/*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { cat "$tmp/cpack.log"; echo "FAIL: no .deb made"; exit 1; }

info=$(dpkg-deb -f "$deb" Package Version Architecture Depends Section)
grep -q '^Package: zqviewer$' <<<"$info" || fail "package name: $info"
grep -q '^Depends:.*libsdl2' <<<"$info" || fail "no SDL2 among the dependencies: $info"
grep -q '^Depends:.*fonts-dejavu-core' <<<"$info" || fail "no font among the dependencies"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
outside=$(echo "$contents" | grep -v '^\./usr/' | grep -v '^\./$')
[ -z "$outside" ] || fail "files outside /usr: $outside"
for f in usr/bin/zqviewer usr/share/applications/zqviewer.desktop \
    usr/share/man/man1/zqviewer.1.gz usr/share/icons/hicolor/48x48/apps/zqviewer.png \
    usr/share/icons/hicolor/scalable/apps/zqviewer.svg usr/share/doc/zqviewer/README.md \
    $([ -f "$build/lib/libzqlive.so" ] && grep -o 'usr/lib/.*libzqplatform.so' <<<"$contents" |
        sed 's/libzqplatform/libzqlive/'); do
    grep -qx "\./$f" <<<"$contents" || fail "the package lacks /$f"
done

dpkg-deb -x "$deb" "$tmp/root"
out=$(env -u LD_LIBRARY_PATH -u DISPLAY -u WAYLAND_DISPLAY ZQ_HOME="$tmp/home" \
    "$tmp/root/usr/bin/zqviewer" --version) || fail "the unpacked program exits $?"
[ "$out" = "zqviewer (ZQ Viewer) 1.0" ] || fail "the unpacked program says \"$out\""

[ "$failures" -eq 0 ] && echo "package complete: $(basename "$deb")"
exit $((failures > 0))
