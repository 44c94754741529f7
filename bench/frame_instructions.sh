#!/usr/bin/env bash
# Instructions per frame of the play-frame benchmarks, counted by callgrind: a count that
# does not depend on what else the machine runs, for figures before and after a change.
#
#   bench/frame_instructions.sh [BUILD_FOLDER] [FILTER] [FRAMES]
#
# BUILD_FOLDER holds a Release build of bench_play_frame (default build/release); FILTER
# picks benchmarks as --benchmark_filter does (default every BM_PlayFrame*, BM_PlayScreen16*
# and BM_GameFrame*); each runs FRAMES frames (default 300). Only what runs inside one frame
# is counted (PlayFrameOnce, GameFrameOnce): instructions of those, divided by their calls.
# With FRAMES_PROFILES=FOLDER the callgrind files stay there, for callgrind_annotate.
# Needs valgrind.
set -euo pipefail

cd "$(dirname "$0")/.."
build=${1:-build/release}
filter=${2:-'BM_(PlayFrame|PlayScreen16|GameFrame)'}
frames=${3:-300}
bench="$build/bench_play_frame"
if [ ! -x "$bench" ]; then
    echo "frame_instructions: no $bench; build the Release configuration first" >&2
    exit 1
fi
if [ -n "${FRAMES_PROFILES:-}" ]; then
    mkdir -p "$FRAMES_PROFILES"
    out=$FRAMES_PROFILES
else
    out=$(mktemp -d)
    trap 'rm -rf "$out"' EXIT
fi

names=$(VELA_BENCH_FRAMES=$frames "$bench" --benchmark_list_tests --benchmark_filter="$filter")
printf '%-36s %14s %8s\n' benchmark instructions frames
for name in $names; do
    file="$out/${name//[^A-Za-z0-9_]/_}"
    VELA_BENCH_FRAMES=$frames valgrind --tool=callgrind --callgrind-out-file="$file.out" \
        --toggle-collect='*PlayFrameOnce*' --toggle-collect='*GameFrameOnce*' \
        "$bench" --benchmark_filter="^$name\$" > "$file.log" 2>&1 || {
        echo "frame_instructions: $name failed" >&2
        tail -n 20 "$file.log" >&2
        exit 1
    }
    # The calls of the frame function, read from the lines that call it, and the total.
    awk -v name="${name%%/*}" '
        # Names are written once, then named by their number alone.
        function named(line, eq,    rest, id) {
            rest = substr(line, eq + 1)
            if (match(rest, /^\([0-9]+\)/)) {
                id = substr(rest, 1, RLENGTH)
                if (length(rest) > RLENGTH) names[id] = substr(rest, RLENGTH + 2)
                return names[id]
            }
            return rest
        }
        /^fn=/ { caller = named($0, 3) }
        /^cfn=/ { callee = named($0, 4); frame = callee ~ /FrameOnce/ && caller !~ /FrameOnce/ }
        /^calls=/ { if (frame) { split($1, c, "="); calls += c[2] } frame = 0 }
        /^(summary|totals):/ { total = $2 }
        END {
            if (calls == 0) { print name ": no frame counted" > "/dev/stderr"; exit 1 }
            printf "%-36s %14.0f %8d\n", name, total / calls, calls
        }' "$file.out"
done
