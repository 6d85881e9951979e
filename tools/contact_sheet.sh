#!/bin/sh
# One picture of every screen the screen-flow explorer walks, at each size and language.
# The explorer (tests/content/screen_flow_test.cpp) writes, for every state it found, an
# automation script that reaches it by the same presses; each script is played here in a window
# under Xvfb, stepping 1/60 s a frame, and its last frame saved as OUT/state_NNN_SIZE_LANG.png.
#
#   tools/contact_sheet.sh [BUILD_DIR] [OUT_DIR]      (defaults: build, build/contact-sheet)
#
# SIZES and LANGS choose what is drawn (defaults "1280x720 1920x1080 800x1280" and "en zh");
# JOBS runs that many windows at once (default 4).
set -eu
build=${1:-build}
out=${2:-$build/contact-sheet}
sizes=${SIZES:-"1280x720 1920x1080 800x1280"}
langs=${LANGS:-"en zh"}
jobs=${JOBS:-4}
scripts="$out/scripts"
rm -rf "$scripts"
mkdir -p "$scripts"
LILYHOP_SCREEN_SCRIPTS="$scripts" "$build/lilyhop_tests" --gtest_filter='ScreenFlow.*' |
    grep '^screen flow' || true
one() {
    s=$1 size=$2 lang=$3
    n=$(basename "$s" .lhs)
    d=$(mktemp -d)
    { cat "$s"; printf 'frames 30\nscreenshot %s/%s_%s_%s.png\n' "$out" "$n" "$size" "$lang"; } \
        >"$d/run.lhs"
    timeout 120 xvfb-run -a -s "-screen 0 1920x1280x24" env SDL_AUDIODRIVER=dummy \
        "$build/lilyhop" --seed 7 --time-url http://127.0.0.1:1/ --size "$size" --lang "$lang" \
        --fixed-step --data-dir "$d/data" --script "$d/run.lhs" >/dev/null 2>&1 ||
        echo "contact sheet: $n at $size $lang did not finish"
    rm -rf "$d"
}
running=0
for size in $sizes; do
    for lang in $langs; do
        for s in "$scripts"/state_*.lhs; do
            one "$s" "$size" "$lang" &
            running=$((running + 1))
            if [ "$running" -ge "$jobs" ]; then
                wait
                running=0
            fi
        done
    done
done
wait
echo "contact sheet: $(ls "$out"/*.png 2>/dev/null | wc -l) pictures in $out"
