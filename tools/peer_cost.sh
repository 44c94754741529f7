#!/usr/bin/env bash
# What the game costs in play beside a peer game, frozen-bubble, one program at a time, each
# alone under an X server of its own: the processor share of the program (user and system
# time of all its threads, from /proc/PID/stat, as a percentage of one core) over a few
# windows after a settle time, its resident memory, the X server's share, and the load
# average of the machine when the case began. Load from other programs raises every figure:
# compare the cases of one run, on a machine at a load under 1.
#
#   tools/peer_cost.sh [BUILD_FOLDER [OUT_FOLDER]]
#
# BUILD_FOLDER holds the birds program and its generated data (default build/release); a
# screenshot of every case at the end of each of its windows in each round goes to OUT_FOLDER
# (default peer_cost, NAME-roundR-windowW.png), to show that each window measured play, and
# one of a paired frozen-bubble at the end of its last window. The cases:
#   menu                the main menu, full screen
#   adventure, arcade, action
#                       the first level of the mode (-level=MODE,0,1,1), full screen and
#                       windowed (the in-game menu's "Full screen" box unticked)
#   adventure-3d        the adventure level full screen with the in-game menu's
#                       "3D acceleration" box ticked
#   frozen-bubble       its one-player game at its first level (--solo --level 1), which
#                       shoots by itself when the player waits; its launcher is swung
#                       left and right now and then
# Settings through the environment:
#   PEER_DISPLAY   the X display number (default 142), which nothing else may use
#   PEER_SIZE      the virtual screen (default 1024x768)
#   PEER_SETTLE    seconds from the start of the program to the first window (default 20;
#                  the level opens and the options are set inside them)
#   PEER_WINDOW    seconds of each window (default 30)
#   PEER_WINDOWS   windows per case (default 3)
#   PEER_CASES     the cases to run, separated by spaces (default all, in the order above)
#   PEER_SHOOT     seconds between the game's shots in its level cases (default 0: none, the
#                  grid or chains fill as the level goes on); as the peer shoots by itself,
#                  a few seconds makes the two play alike
#   PEER_PAIRED    1: each case other than frozen-bubble runs at the same time as a
#                  frozen-bubble of its own (under the next display), both measured over the
#                  same windows, so that the machine's state of the moment weighs on both
#                  alike; the ratios are then those of each pair (default 0: one program at
#                  a time)
#   PEER_ROUNDS    times the cases are run, one round after another (default 1); with more
#                  than one, the mean of each case over the rounds follows: one run of a
#                  program on a virtual machine can stray from the next by a fifth
# With frozen-bubble among the cases, each other case's share is also given as a multiple of
# frozen-bubble's in the same round (a round's cases share the machine's state of the moment)
# and of its mean over the rounds.
# Needs Xvfb, xdotool, xdpyinfo, ImageMagick and frozen-bubble (Debian packages xvfb,
# xdotool, x11-utils, imagemagick, frozen-bubble), which it installs when missing, as
# scripts/play does; frozen-bubble is needed by this script only.
set -euo pipefail

cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-peer_cost}
display_number=${PEER_DISPLAY:-142}
display=":$display_number"
size=${PEER_SIZE:-1024x768}
settle=${PEER_SETTLE:-20}
window_seconds=${PEER_WINDOW:-30}
windows=${PEER_WINDOWS:-3}
rounds=${PEER_ROUNDS:-1}
shoot=${PEER_SHOOT:-0}
paired=${PEER_PAIRED:-0}
all_cases="menu adventure adventure-windowed arcade arcade-windowed action action-windowed
adventure-3d frozen-bubble"
cases=${PEER_CASES:-$all_cases}

source scripts/lib/packages.sh
VELA_PACKAGES=(xvfb xdotool x11-utils imagemagick frozen-bubble)
vela_install_packages

peer=/usr/games/frozen-bubble
if [ ! -x "$build/birds" ] || [ ! -f "$build/data/.generated" ]; then
    echo "peer_cost: no game with its data in $build; build it first" >&2
    exit 1
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
ticks=$(getconf CLK_TCK)

xvfb_pid=""
program_pid=""
aimer_pid=""
peer_xvfb_pid=""
peer_pid=""
# A program that does not end on its own soon (the game may ask at exit whether to keep 3D
# acceleration) is ended by force.
stop_program() {
    kill "$1" 2> /dev/null || return 0
    for _ in $(seq 50); do
        case "$(ps -o stat= -p "$1" 2> /dev/null)" in
            "" | Z*) break ;;
        esac
        sleep 0.1
    done
    kill -KILL "$1" 2> /dev/null || true
    wait "$1" 2> /dev/null || true
}
stop_case() {
    if [ -n "$aimer_pid" ]; then
        kill "$aimer_pid" 2> /dev/null || true
        wait "$aimer_pid" 2> /dev/null || true
    fi
    for pid in "$program_pid" "$peer_pid"; do
        if [ -n "$pid" ]; then
            stop_program "$pid"
        fi
    done
    for pid in "$xvfb_pid" "$peer_xvfb_pid"; do
        if [ -n "$pid" ]; then
            kill "$pid" 2> /dev/null || true
            wait "$pid" 2> /dev/null || true
        fi
    done
    program_pid=""
    xvfb_pid=""
    aimer_pid=""
    peer_pid=""
    peer_xvfb_pid=""
}
cleanup() {
    stop_case
    rm -rf "$work"
}
trap cleanup EXIT

# User plus system time of a process and all its threads, in clock ticks; the fields after
# the command's closing parenthesis, which may itself hold spaces.
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$1/stat" 2> /dev/null) || return 1
    stat=${stat##*) }
    set -- $stat
    echo $((${12} + ${13}))
}

# TICKS of processor time over SECONDS as a percentage of one core.
share_of() {
    awk -v t="$1" -v hz="$ticks" -v s="$2" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

# The mean of the numbers in $1.
mean_of() {
    echo "$1" | awk '{ s = 0; for (i = 1; i <= NF; ++i) s += $i; printf "%.1f", s / NF }'
}

resident_mb() {
    awk '/^VmRSS:/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status" 2> /dev/null
}

# The scripted input of a case: clicks in the game's window, whose client area the first
# start fills with the 1024x768 screen (positions are the game's 800x600 ones times 1.28),
# and which a window shows 800x600. The in-game menu opens from the play screen's menu
# button once the level's introduction is over; its boxes stand at 556,198 ("Full screen") and 556,288 ("3D acceleration"), and
# its resume button at 245,469.
click_line() {
    echo "$1 move $2 $3"
    echo "$(($1 + 1)) down $2 $3 left"
    echo "$(($1 + 3)) up $2 $3 left"
}
input_script() {
    echo "after level"
    case "$1" in
        *-windowed)
            click_line 500 960 20
            click_line 700 712 253
            click_line 1000 245 469
            ;;
        *-3d)
            click_line 500 960 20
            click_line 700 712 369
            click_line 1000 314 600
            ;;
    esac
    # Shots from after the options are set to past the last window, aimed at the upper half
    # of the play field in turn; the first start fills the screen (positions times 1.28).
    if [ "$shoot" -gt 0 ] && [ "$1" != menu ]; then
        local aims=("200 150" "400 120" "600 150" "300 200" "500 200") at=1200 i=0 x y
        while [ "$at" -le $(((settle + windows * window_seconds) * 100 + 1000)) ]; do
            read -r x y <<< "${aims[i % ${#aims[@]}]}"
            case "$1" in
                *-windowed) click_line "$at" "$x" "$y" ;;
                *) click_line "$at" $((x * 128 / 100)) $((y * 128 / 100)) ;;
            esac
            at=$((at + shoot * 100))
            i=$((i + 1))
        done
    fi
}

# An X server on display :NUMBER; its process id goes to the variable named PID_VARIABLE.
start_xvfb() {
    local number=$1 pid
    if [ -e "/tmp/.X$number-lock" ]; then
        echo "peer_cost: display :$number is in use; choose another with PEER_DISPLAY" >&2
        exit 1
    fi
    Xvfb ":$number" -screen 0 "${size}x24" -nolisten tcp > /dev/null 2>&1 &
    pid=$!
    printf -v "$2" '%s' "$pid"
    for _ in $(seq 100); do
        if kill -0 "$pid" 2> /dev/null && DISPLAY=":$number" xdpyinfo > /dev/null 2>&1; then
            return 0
        fi
        sleep 0.1
    done
    echo "peer_cost: the X server on :$number did not start" >&2
    exit 1
}

# The game from a fresh copy of its data, with no player files and settings of its own,
# so that it starts as on a first run.
start_birds() {
    local name=$1 run="$work/$1"
    rm -rf "$run"
    mkdir -p "$run/save"
    cp "$build/birds" "$run/"
    cp -r "$build/data" "$build/play.url" "$run/"
    mkdir -m 700 "$run/runtime" "$run/config"
    local args=()
    case "$name" in
        menu) ;;
        adventure*) args=(-level=0,0,1,1) ;;
        arcade*) args=(-level=1,0,1,1) ;;
        action*) args=(-level=2,0,1,1) ;;
    esac
    input_script "$name" > "$run/input.txt"
    (cd "$run" && DISPLAY="$2" SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$run/runtime" \
        XDG_CONFIG_HOME="$run/config" exec ./birds "${args[@]}" -inputscript=input.txt \
        > game.log 2>&1) &
    program_pid=$!
}

# The peer shoots by itself when the player waits, straight up unless turned: its launcher is
# swung left and right every few seconds (the arrow keys held, with the pointer over its
# window, which has the keyboard without a window manager), so that its field fills as a
# game's does and it stays in play through the windows.
# On display $1; its process id goes to the variable named $2.
start_peer() {
    local run="$work/frozen-bubble$1"
    rm -rf "$run"
    mkdir -p "$run"
    (cd "$run" && DISPLAY="$1" SDL_AUDIODRIVER=dummy HOME="$run" \
        exec "$peer" --solo --level 1 > game.log 2>&1) &
    printf -v "$2" '%s' "$!"
    (
        export DISPLAY="$1"
        while sleep 4; do
            for key in Left Right Right Left; do
                xdotool mousemove 320 240 keydown "$key" sleep 0.5 keyup "$key" > /dev/null 2>&1
                sleep 4
            done
        done
    ) &
    aimer_pid=$!
}

for name in $cases; do
    case " $all_cases " in
        *[[:space:]]"$name"[[:space:]]*) ;;
        *)
            echo "peer_cost: no case $name" >&2
            exit 1
            ;;
    esac
done
if ! [[ "$shoot" =~ ^[0-9]+$ ]]; then
    echo "peer_cost: PEER_SHOOT must be a whole number of seconds" >&2
    exit 1
fi
if ! [[ "$paired" =~ ^[01]$ ]]; then
    echo "peer_cost: PEER_PAIRED must be 0 or 1" >&2
    exit 1
fi
if ! [[ "$rounds" =~ ^[1-9][0-9]*$ ]]; then
    echo "peer_cost: PEER_ROUNDS must be a whole number above 0" >&2
    exit 1
fi

# One case: its program alone under its own X server, measured over the windows.
run_case() {
    local name=$1
    load=$(cut -d' ' -f1 /proc/loadavg)
    local beside=0
    if [ "$paired" = 1 ] && [ "$name" != frozen-bubble ]; then
        beside=1
    fi
    start_xvfb "$display_number" xvfb_pid
    if [ "$name" = frozen-bubble ]; then
        start_peer "$display" program_pid
    else
        start_birds "$name" "$display"
    fi
    if [ "$beside" = 1 ]; then
        start_xvfb $((display_number + 1)) peer_xvfb_pid
        start_peer ":$((display_number + 1))" peer_pid
    fi
    sleep "$settle"
    for pid in "$program_pid" "$peer_pid"; do
        if [ -n "$pid" ] && ! kill -0 "$pid" 2> /dev/null; then
            echo "peer_cost: $name or its peer ended before the first window" >&2
            exit 1
        fi
    done
    shares=()
    peer_shares=()
    total=0
    peer_total=0
    x_total=0
    for window in $(seq "$windows"); do
        x_before=$(cpu_ticks "$xvfb_pid")
        before=$(cpu_ticks "$program_pid")
        if [ "$beside" = 1 ]; then
            peer_before=$(cpu_ticks "$peer_pid")
        fi
        sleep "$window_seconds"
        after=$(cpu_ticks "$program_pid")
        x_after=$(cpu_ticks "$xvfb_pid")
        shares+=("$(share_of $((after - before)) "$window_seconds")")
        total=$((total + after - before))
        x_total=$((x_total + x_after - x_before))
        if [ "$beside" = 1 ]; then
            peer_after=$(cpu_ticks "$peer_pid")
            peer_shares+=("$(share_of $((peer_after - peer_before)) "$window_seconds")")
            peer_total=$((peer_total + peer_after - peer_before))
        fi
        # Between windows, so that its cost falls in none, the X server's included: a level
        # won or lost in a window shows here, and that window measured a board, not play.
        DISPLAY="$display" import -window root "$out/$name-round$round-window$window.png"
    done
    rss=$(resident_mb "$program_pid")
    mean=$(share_of "$total" $((window_seconds * windows)))
    x_share=$(share_of "$x_total" $((window_seconds * windows)))
    printf '%-20s %6s %-24s %8s %8s %7s\n' "$name" "$load" "${shares[*]}" "$mean" "$rss" \
        "$x_share"
    round_means[$name]="${round_means[$name]:-} $mean"
    if [ "$beside" = 1 ]; then
        DISPLAY=":$((display_number + 1))" import -window root \
            "$out/frozen-bubble-beside-$name-round$round.png"
        mean=$(share_of "$peer_total" $((window_seconds * windows)))
        printf '%-20s %6s %-24s %8s %8s\n' "  frozen-bubble" "" "${peer_shares[*]}" "$mean" \
            "$(resident_mb "$peer_pid")"
        peer_means[$name]="${peer_means[$name]:-} $mean"
    fi
    stop_case
}

# Each case's share in every round, for the means at the end.
declare -A round_means
# With PEER_PAIRED, the share of each case's own frozen-bubble in every round.
declare -A peer_means
printf '%-20s %6s %-24s %8s %8s %7s\n' case load "cpu % of a core, each window" "mean %" \
    "rss MB" "X %"
for round in $(seq "$rounds"); do
    if [ "$rounds" -gt 1 ]; then
        echo "round $round of $rounds"
    fi
    for name in $cases; do
        run_case "$name"
    done
done
if [ "$rounds" -gt 1 ]; then
    printf '\n%-20s %-32s %8s\n' case "mean % of each round" "mean %"
    for name in $cases; do
        printf '%-20s %-32s %8s\n' "$name" "${round_means[$name]# }" \
            "$(mean_of "${round_means[$name]}")"
        if [ -n "${peer_means[$name]:-}" ]; then
            printf '%-20s %-32s %8s\n' "  frozen-bubble" "${peer_means[$name]# }" \
                "$(mean_of "${peer_means[$name]}")"
        fi
    done
fi
# The ratios need a case of the game, and a frozen-bubble beside it or among the cases.
if [ "$cases" != frozen-bubble ] &&
    { [ "$paired" = 1 ] || [ -n "${round_means[frozen-bubble]:-}" ]; }; then
    if [ "$paired" = 1 ]; then
        printf '\n%-20s %-32s %8s\n' case "times its frozen-bubble, each round" "of means"
    else
        printf '\n%-20s %-32s %8s\n' case "times frozen-bubble, each round" "of means"
    fi
    for name in $cases; do
        [ "$name" = frozen-bubble ] && continue
        if [ "$paired" = 1 ]; then
            peer_of_case=${peer_means[$name]}
        else
            peer_of_case=${round_means[frozen-bubble]}
        fi
        echo "${round_means[$name]}|$peer_of_case" | awk -F'|' -v name="$name" '{
            n = split($1, own, " "); split($2, peer, " ")
            line = ""; ownSum = 0; peerSum = 0
            for (i = 1; i <= n; ++i) {
                ratio = peer[i] > 0 ? own[i] / peer[i] : 0
                line = line sprintf("%s%.2f", (i > 1 ? " " : ""), ratio)
                ownSum += own[i]; peerSum += peer[i]
            }
            printf "%-20s %-32s %8.2f\n", name, line, (peerSum > 0 ? ownSum / peerSum : 0)
        }'
    done
fi
echo "screenshots: $out"
