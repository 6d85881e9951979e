#!/bin/sh
# Opens the game's window (run under Xvfb) and checks that the desktop knows it: its class is
# the launcher's StartupWMClass, so a dock groups it under the launcher's icon; it carries its own
# icon; and the launcher claims no startup notification that the window would never end.
# usage: check-window.sh BINARY DESKTOP_FILE
set -eu
bin=$1
desktop=$2
fail() { echo "window check: $*" >&2; exit 1; }
class=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$class" ] || fail "the desktop entry names no StartupWMClass"
! grep -q '^StartupNotify=true' "$desktop" || fail "the desktop entry claims startup notification"

dir=$(mktemp -d /tmp/lilyhop-window.XXXXXX)
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    [ -z "$pid" ] || wait "$pid" 2>/dev/null || true
    rm -rf "$dir"
}
trap cleanup EXIT
# The window's settings go to a folder of the check's own, never the player's.
XDG_CONFIG_HOME="$dir/config" XDG_STATE_HOME="$dir/state" SDL_AUDIODRIVER=dummy \
    "$bin" --windowed --size 640x360 --time-url http://127.0.0.1:1/ --data-dir "$dir/data" \
    >"$dir/out.txt" 2>&1 &
pid=$!
found=
for _ in $(seq 1 300); do
    if xprop -name Lilyhop WM_CLASS >"$dir/class.txt" 2>/dev/null; then
        found=1
        break
    fi
    kill -0 "$pid" 2>/dev/null || { cat "$dir/out.txt" >&2; fail "the game ended before its window showed"; }
    sleep 0.1
done
[ -n "$found" ] || fail "no window named Lilyhop within 30 s"
grep -q "= \"$class\", \"$class\"\$" "$dir/class.txt" ||
    fail "the window's class is $(cat "$dir/class.txt"), not $class"
xprop -name Lilyhop _NET_WM_ICON | head -n 2 | grep -q 'Icon (128 x 128)' ||
    fail "the window has no 128-pixel icon"
echo "window check: class $class, with its icon"
