#!/bin/sh
# Installs the build into a temporary prefix and checks what lands there: the binary runs, the
# desktop entry and the AppStream metainfo pass their validators, the icons are PNGs of their
# sizes, and the manual page names every option --help lists.
# usage: check-install.sh BUILD_DIR
set -eu
build=$1
prefix=$(mktemp -d /tmp/lilyhop-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() { echo "install check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
bin="$prefix/bin/lilyhop"
[ -x "$bin" ] || fail "no binary at bin/lilyhop"
"$bin" --version | grep -q '^lilyhop ' || fail "the installed binary does not run"

desktop="$prefix/share/applications/org.lilyhop.Lilyhop.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the desktop entry"

metainfo="$prefix/share/metainfo/org.lilyhop.Lilyhop.metainfo.xml"
[ -f "$metainfo" ] || fail "no metainfo"
appstreamcli validate --no-net "$metainfo" >/dev/null || {
    appstreamcli validate --no-net "$metainfo" >&2
    fail "appstreamcli refuses the metainfo"
}

for size in 48 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/lilyhop.png"
    [ -f "$icon" ] || fail "no ${size}px icon"
    # The PNG header: the signature, then IHDR with the width and height as 32-bit numbers.
    head -c 8 "$icon" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$' ||
        fail "the ${size}px icon is not a PNG"
    w=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    h=$(od -An -tu1 -j20 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x${h}"
done

man="$prefix/share/man/man6/lilyhop.6"
[ -f "$man" ] || fail "no manual page in section 6"
for flag in $("$bin" --help | sed -n 's/^  \(-[^ ]*\).*/\1/p' | tr ',' ' '); do
    escaped=$(printf '%s' "$flag" | sed 's/-/\\\\-/g')
    grep -q -- "$escaped" "$man" || fail "the manual page does not name $flag"
done
echo "install check: binary, desktop entry, metainfo, icons and manual page in place"
