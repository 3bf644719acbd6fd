#!/usr/bin/env bash
# The game's own figures, as `leapline --bench` prints them: headless race logic pinned
# to one core (levels 1, 12 and 23), and windowed races under a private Xvfb on the
# software rasteriser with two cores (each preset and the one the game picks) and with
# every core at 1080x1920. Each figure is the median of RUNS runs (default 3), since
# the machine is shared. Prints one line per figure; asserts nothing.
#   bench/game/run.sh [build dir]        RUNS=5 FRAMES=1500 CORES=0,1 bench/game/run.sh
# GAME=binary and GAME_ARGS="--assets DIR" measure another build against its own assets.
set -euo pipefail
build=${1:-build/release}
game=${GAME:-$build/app/leapline}
read -r -a extra <<<"${GAME_ARGS:-}"
runs=${RUNS:-3}
frames=${FRAMES:-1200}
cores=${CORES:-0,1}
onecore=${ONECORE:-${cores%%,*}}
work=$(mktemp -d)
xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

# The middle value (the mean of the middle two for an even count).
median() {
    sort -g | awk '{v[NR]=$1} END {if (!NR) print "-"; else if (NR % 2) print v[(NR+1)/2]; else printf "%.1f\n", (v[NR/2]+v[NR/2+1])/2}'
}
# field SUFFIX FILE...: the median of the number right before SUFFIX in each output.
field() {
    local suffix=$1; shift
    for f in "$@"; do grep -oP "[0-9.]+(?=\Q$suffix\E)" "$f" | head -1; done | median
}

run() {  # run TAG ARGS...: RUNS runs of the game, outputs in $work/TAG.N
    local tag=$1; shift
    for i in $(seq "$runs"); do
        rm -rf "$work/data"; mkdir -p "$work/data"
        "$@" "${extra[@]}" --bench --autoplay --seed 1 --data-dir "$work/data" >"$work/$tag.$i" 2>&1 || true
    done
}

report() {  # report TAG LABEL
    local tag=$1 label=$2 files=("$work/$1".*)
    printf '%-34s %8s us/frame %6s x real time %7s allocs/frame %5s MB peak' "$label" \
        "$(field ' us a frame' "${files[@]}")" "$(field 'x real' "${files[@]}")" \
        "$(field ' heap allocations' "${files[@]}")" "$(field ' MB at the peak' "${files[@]}")"
    if grep -q "bench window" "${files[0]}"; then
        local preset
        preset=$(grep -ohE 'preset [^,]+' "${files[@]}" | sort | uniq -c | sort -rn | head -1 | awk '{print $3}')
        local preload
        preload=$(for f in "${files[@]}"; do grep -oP 'preload bar ended \K[0-9.]+' "$f" | head -1; done | median)
        printf ' | %5s fps (%5s uncapped, %5s ms cpu) %6s ms worst %5s calls, %s, first frame %s s, preload ends %s s' \
            "$(field ' frames per second presented' "${files[@]}")" "$(field ' fps uncapped' "${files[@]}")" \
            "$(field ' ms of processor' "${files[@]}")" \
            "$(field ' ms,' "${files[@]}")" \
            "$(field ' draw calls' "${files[@]}")" "$preset" "$(field ' s after start' "${files[@]}")" "$preload"
    fi
    echo
}

for level in 1 12 23; do
    run "headless$level" taskset -c "$onecore" "$game" --headless --level "$level" --frames 3600
    report "headless$level" "headless level $level, 1 core"
done

Xvfb -displayfd 3 -screen 0 1280x2048x24 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

for preset in picked ${PRESETS:-ultra high medium low}; do
    q=(); [ "$preset" = picked ] || q=(--quality "$preset")
    run "window$preset" env LP_NUM_THREADS=2 taskset -c "$cores" "$game" --frames "$frames" "${q[@]}"
    report "window$preset" "window 540x960 2 cores, $preset"
done
run windowbig "$game" --frames "$frames" --window 1080x1920
report windowbig "window 1080x1920 all cores, picked"
