#!/bin/sh
# Plays SEEDS autoplays of SECONDS game seconds each (in parallel, JOBS at a time) and prints,
# per seed: the runs, the causes of death, the median and best run scores, and the stuck runs
# the autopilot's referee reported; then the totals and the paths taken through the death prompt
# and the menu. Exits 1 when any run was stuck or any autoplay failed, so it can guard against
# soft-locks.
#
#   tools/autoplay_check.sh [BINARY]        (environment: SEEDS="1 2 3", SECONDS=600, JOBS=5,
#                                            SKILL=expert|casual|novice, START=fresh|mixed|NAME)
#   make autoplay-check SEEDS="1 2" SECONDS=600 SKILL=novice START=mixed
#
# START is the player each seed starts as: fresh (a new player), the name of a tools/starts
# script (savings, rerir), or mixed: a new player, savings and rerir in turn by seed.
set -u
bin=${1:-build/lilyhop}
seeds=${SEEDS:-$(seq 1 20)}
secs=${SECONDS:-600}
jobs=${JOBS:-5}
skill=${SKILL:-expert}
start=${START:-fresh}
starts=$(cd "$(dirname "$0")/starts" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT INT TERM

# The start script of seed $1, or nothing for a new player.
startOf() {
    case "$start" in
        fresh) ;;
        mixed) case $(($1 % 3)) in 1) ;; 2) echo "$starts/savings.lhs" ;; 0) echo "$starts/rerir.lhs" ;; esac ;;
        *) echo "$starts/$start.lhs" ;;
    esac
}

play() {
    d=$(mktemp -d)
    script=$(startOf "$1")
    # The log (standard error) joins the transcript after the run, so its lines never split one.
    "$bin" --headless --autoplay --autoplay-skill "$skill" --seed "$1" --seconds "$secs" \
        --data-dir "$d" ${script:+--script "$script"} >"$out/seed$1.txt" 2>"$out/seed$1.err"
    code=$?
    cat "$out/seed$1.err" >>"$out/seed$1.txt"
    echo "exit=$code" >>"$out/seed$1.txt"
    rm -rf "$d"
}

n=0
for s in $seeds; do
    play "$s" &
    n=$((n + 1))
    if [ "$n" -ge "$jobs" ]; then
        wait
        n=0
    fi
done
wait

status=0
for s in $seeds; do
    awk -v seed="$s" -v allScores="$out/scores.txt" '
        /^run [0-9]+:/ {
            runs++
            score = $3; sub("score=", "", score); scores[runs] = score + 0
            if (score + 0 > best) best = score + 0
            if ($0 ~ /then /) finished++
            if ($0 ~ /deaths=[1-9]/ || $0 ~ /then /) {
                cause = $0; sub(/.*end="/, "", cause); sub(/".*/, "", cause)
                if (cause != "still hopping") causes[cause]++
            }
            if ($0 ~ / stuck$/) stuck++
        }
        /^stuck: / { print "  " $0 }
        /autoplay stuck: / { hard = 1; print "  " $0 }
        /^autoplay: / {
            d = $0; sub(/.*deathsByCause="/, "", d); sub(/".*/, "", d)
            if ($0 !~ /deathsByCause=/) d = "?"
            dist = $0; sub(/.* distance=/, "", dist); sub(/ .*/, "", dist)
        }
        /^autoplay paths: / { print > pathsFile }
        /^exit=/ { code = substr($0, 6) + 0 }
        END {
            # Median of the run scores, the run under way included.
            for (i = 1; i <= runs; i++) print scores[i] >> allScores
            for (i = 1; i <= runs; i++)
                for (j = i + 1; j <= runs; j++)
                    if (scores[j] < scores[i]) { t = scores[i]; scores[i] = scores[j]; scores[j] = t }
            median = runs == 0 ? 0 : (runs % 2 ? scores[(runs + 1) / 2] : (scores[runs / 2] + scores[runs / 2 + 1]) / 2)
            line = ""
            for (c in causes) line = line sprintf("%s%s=%d", line == "" ? "" : ", ", c, causes[c])
            printf("seed %s: runs=%d median=%g best=%d stuck=%d exit=%d distance=%s deaths: %s; runs ended by: %s\n",
                   seed, runs, median, best, stuck + hard, code, dist, d == "" ? "none" : d,
                   line == "" ? "none" : line)
        }' pathsFile="$out/paths$s.txt" "$out/seed$s.txt"
done | tee "$out/summary.txt"

awk '
    /^seed / {
        seeds++
        for (i = 1; i <= NF; i++) {
            if ($i ~ /^stuck=/) { v = $i; sub("stuck=", "", v); stuck += v }
            if ($i ~ /^exit=/) { v = $i; sub("exit=", "", v); if (v + 0 != 0) failed++ }
        }
        c = $0; sub(/.*runs ended by: /, "", c)
        n = split(c, parts, ", ")
        for (k = 1; k <= n; k++) if (parts[k] != "none") {
            split(parts[k], kv, "="); ends[kv[1]] += kv[2]
        }
        c = $0; sub(/.* deaths: /, "", c); sub(/; runs ended by: .*/, "", c)
        n = split(c, parts, ", ")
        for (k = 1; k <= n; k++) if (parts[k] != "none" && parts[k] != "?") {
            split(parts[k], kv, "="); deaths[kv[1]] += kv[2]
        }
    }
    END {
        # The median of the scores of all runs, all seeds together.
        n = 0
        while ((getline v < scoresFile) > 0) all[++n] = v + 0
        for (i = 1; i <= n; i++)
            for (j = i + 1; j <= n; j++)
                if (all[j] < all[i]) { t = all[i]; all[i] = all[j]; all[j] = t }
        median = n == 0 ? 0 : (n % 2 ? all[(n + 1) / 2] : (all[n / 2] + all[n / 2 + 1]) / 2)
        line = ""
        for (d in deaths) line = line sprintf("%s%s=%d", line == "" ? "" : ", ", d, deaths[d])
        endLine = ""
        for (d in ends) endLine = endLine sprintf("%s%s=%d", endLine == "" ? "" : ", ", d, ends[d])
        printf("total: seeds=%d runs=%d median=%g stuck=%d failed=%d deaths: %s; runs ended by: %s\n",
               seeds, n, median, stuck, failed, line == "" ? "none" : line,
               endLine == "" ? "none" : endLine)
        exit (stuck > 0 || failed > 0) ? 1 : 0
    }' scoresFile="$out/scores.txt" "$out/summary.txt" || status=1
# The paths of all seeds added up: every count of the paths lines but the level's name.
cat "$out"/paths*.txt 2>/dev/null | awk '
    {
        for (i = 3; i <= NF; i++) {
            split($i, kv, "=")
            if (kv[1] == "skill") { level = kv[2]; continue }
            if (!(kv[1] in sum)) order[++n] = kv[1]
            sum[kv[1]] += kv[2]
        }
    }
    END {
        line = "paths: skill=" level
        for (i = 1; i <= n; i++) line = line " " order[i] "=" sum[order[i]]
        if (n > 0) print line
    }'
exit $status
