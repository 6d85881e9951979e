#!/usr/bin/env bash
# Prints the seeded autoplay transcript of a build: seeds 1..N, each a headless autoplay of S
# game seconds on a fresh save folder, one after the other in the output. Two builds that behave
# the same print the same bytes, so a refactor compares its transcript before and after:
#   tools/transcript.sh build/lilyhop > /tmp/after.txt
# Environment: SEEDS (default 20), SECONDS_EACH (default 600), JOBS (parallel runs, default 4).
# Each run ends with the dump of the store it left.
set -euo pipefail
bin=${1:?usage: tools/transcript.sh PATH/TO/lilyhop}
seeds=${SEEDS:-20}
seconds=${SECONDS_EACH:-600}
jobs=${JOBS:-4}
work=$(mktemp -d /tmp/lilyhop-transcript.XXXXXX)
trap 'rm -rf "$work"' EXIT
export bin seconds work
seq 1 "$seeds" | xargs -P "$jobs" -I{} bash -c '
  mkdir -p "$work/data{}"
  # The save folder differs per run: its line is left out.
  "$bin" --headless --autoplay --seed {} --seconds "$seconds" --data-dir "$work/data{}" \
    2>&1 | grep -v "save store: /" > "$work/out{}" || true
  # What the runs left in the store belongs to the behaviour too.
  "$bin" --dump-save --data-dir "$work/data{}" 2>&1 | grep -v "save store: /" >> "$work/out{}" || true'
for s in $(seq 1 "$seeds"); do
  echo "== seed $s"
  cat "$work/out$s"
done
