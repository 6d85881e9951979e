#!/bin/sh
# A long autoplay at one level, judged by the referee (exit 1 on a soft-lock or a game that stops
# answering), that must also have taken the given paths through the death prompt and the menu and
# met the given causes of death: a path that stops working shows as a count of 0.
#
#   long_play.sh BINARY LEVEL SECONDS START "PATH ..." "CAUSE|..."
#
# START is a tools/starts script, or "fresh"; PATH names a count of the "autoplay paths:" line
# (reviveFlies, replay, ...); CAUSE a death of the summary's deathsByCause, "|" between them.
set -u
bin=$1 level=$2 secs=$3 start=$4 paths=$5 causes=$6
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
script=
[ "$start" = fresh ] || script=$start
"$bin" --headless --autoplay --autoplay-skill "$level" --seed 1 --seconds "$secs" \
    --data-dir "$d/store" ${script:+--script "$script"} >"$d/out.txt" 2>&1
code=$?
status=0
if [ "$code" -ne 0 ]; then
    echo "the autoplay exited $code"
    grep -E '^stuck|autoplay stuck' "$d/out.txt"
    status=1
fi
line=$(grep '^autoplay paths: ' "$d/out.txt")
summary=$(grep '^autoplay: ' "$d/out.txt")
echo "$summary"
echo "$line"
for p in $paths; do
    n=$(echo "$line" | tr ' ' '\n' | sed -n "s/^$p=//p")
    if [ -z "$n" ] || [ "$n" -eq 0 ]; then
        echo "path $p: ${n:-missing}, expected some"
        status=1
    fi
done
old_ifs=$IFS
IFS='|'
for c in $causes; do
    case "$summary" in
        *"deathsByCause=\""*"$c="*) ;;
        *) echo "no death by \"$c\""; status=1 ;;
    esac
done
IFS=$old_ifs
exit $status
