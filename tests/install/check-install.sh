#!/bin/sh
# Installs the build into a temporary prefix and checks what lands there: the binary runs, the
# desktop entry and the AppStream metainfo pass their validators, the icons are PNGs of their
# sizes, the manual page (compressed) names every option --help lists, and the licence and the
# news are in the documentation folder.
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

for size in 16 24 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/lilyhop.png"
    [ -f "$icon" ] || fail "no ${size}px icon"
    # The PNG header: the signature, then IHDR with the width and height as 32-bit numbers.
    head -c 8 "$icon" | od -An -tx1 | tr -d ' \n' | grep -q '^89504e470d0a1a0a$' ||
        fail "the ${size}px icon is not a PNG"
    w=$(od -An -tu1 -j16 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    h=$(od -An -tu1 -j20 -N4 "$icon" | awk '{print $1*16777216 + $2*65536 + $3*256 + $4}')
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}px icon is ${w}x${h}"
done

svg="$prefix/share/icons/hicolor/scalable/apps/lilyhop.svg"
grep -q '<svg ' "$svg" 2>/dev/null || fail "no scalable icon"

man="$prefix/share/man/man6/lilyhop.6.gz"
[ -f "$man" ] || fail "no compressed manual page in section 6"
page=$(gzip -dc "$man")
# The names of each option line of --help: "  -h, --help  ...", "      --seed=SEED  ...".
flags=$("$bin" --help | grep -E '^(  |      )-' | sed 's/^ *//; s/  .*//; s/,//g' |
    awk '{ for (i = 1; i <= NF; ++i) if ($i ~ /^-/) { sub(/=.*/, "", $i); print $i } }')
[ -n "$flags" ] || fail "no options found in --help"
for flag in $flags; do
    escaped=$(printf '%s' "$flag" | sed 's/-/\\\\-/g')
    printf '%s\n' "$page" | grep -q -- "$escaped" || fail "the manual page does not name $flag"
done

doc="$prefix/share/doc/lilyhop"
grep -q '^License: Expat' "$doc/copyright" || fail "no licence in $doc/copyright"
gzip -dc "$doc/changelog.gz" | grep -q '^lilyhop (' || fail "no changelog in $doc"
[ ! -e "$prefix/share/lilyhop/screenshots" ] || fail "screenshots installed that nothing reads"
echo "install check: binary, desktop entry, metainfo, icons, manual page and licence in place"
