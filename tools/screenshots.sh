#!/usr/bin/env bash
# Takes screenshots of the game on a virtual X display, as PNG files: the name
# dialog with a typed name, the main menu, options, high scores, help, the
# level result screen, the stage map and a level in play of each mode.
#
#   tools/screenshots.sh [BUILD_FOLDER [OUT_FOLDER]]
#
# BUILD_FOLDER holds the birds program and its generated data (default
# build/release); the pictures go to OUT_FOLDER (default screenshots). The
# game runs from a copy of the build folder's data with no player files, so
# it starts as on a first run: it asks for a name, which the script types.
# The level result screen is reached through the play screen's developer word
# that wins the level at once.
# Settings through the environment:
#   SHOT_DISPLAY  the X display number to use (default 47)
#   SHOT_WAIT     seconds of the logo screens and loading (default 14)
#   SHOT_STEP     seconds to let a screen slide in and settle (default 3)
# Needs Xvfb, xdotool, xwd and ImageMagick's convert (Debian packages xvfb,
# xdotool, x11-apps and imagemagick).
set -euo pipefail

build=${1:-build/release}
out=${2:-screenshots}
display=":${SHOT_DISPLAY:-47}"
wait_loading=${SHOT_WAIT:-14}
step=${SHOT_STEP:-3}

for tool in Xvfb xdotool xwd convert; do
    if ! command -v "$tool" > /dev/null; then
        echo "screenshots: $tool is missing (Debian: xvfb xdotool x11-apps imagemagick)" >&2
        exit 1
    fi
done
if [ ! -x "$build/birds" ] || [ ! -f "$build/data/.generated" ]; then
    echo "screenshots: no game with its data in $build; build it first" >&2
    exit 1
fi
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The game writes its player files beside itself: it runs from a copy.
run=$(mktemp -d)
cp "$build/birds" "$run/"
cp -r "$build/data" "$build/play.url" "$run/"
mkdir -p "$run/save"

xvfb_pid=""
game_pid=""
cleanup() {
    if [ -n "$game_pid" ]; then kill "$game_pid" 2> /dev/null || true; fi
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2> /dev/null || true; fi
    rm -rf "$run"
}
trap cleanup EXIT

# A screen of the game's own size: a first run starts in full screen, which
# then shows the game unscaled, at the coordinates the clicks below use.
Xvfb "$display" -screen 0 800x600x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY="$display"
for _ in $(seq 50); do
    if xdpyinfo > /dev/null 2>&1 || xwd -root -silent > /dev/null 2>&1; then break; fi
    sleep 0.1
done

# Starts the game with the given options and waits for its window. The game
# keeps its one-copy check and its settings in folders of its own, so that
# games run elsewhere on the machine neither stop it nor change its first run.
mkdir -m 700 "$run/runtime" "$run/config"
start_game() {
    (cd "$run" && SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$run/runtime" \
        XDG_CONFIG_HOME="$run/config" exec ./birds "$@" > game.log 2>&1) &
    game_pid=$!
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1 || true)
    if [ -z "$window" ]; then
        echo "screenshots: the game's window did not appear" >&2
        cat "$run/game.log" >&2 || true
        exit 1
    fi
    focus
}

stop_game() {
    kill "$game_pid" 2> /dev/null || true
    wait "$game_pid" 2> /dev/null || true
    game_pid=""
}

# The window's client area in screen coordinates.
geometry() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
    left=$X
    top=$Y
    width=$WIDTH
    height=$HEIGHT
}

shot() {
    geometry
    xwd -root -silent | convert xwd:- -crop "${width}x${height}+${left}+${top}" +repage \
        -resize '800x600!' "$out/$1.png"
    echo "screenshots: $out/$1.png"
}

# A click at a point of the 800 x 600 game screen, wherever the window lies.
click() {
    xdotool mousemove --window "$window" "$1" "$2" sleep 0.3 click 1
    sleep "$step"
}

# Keys go through the X server's test extension to the window holding the
# keyboard focus: events sent to a window directly are not always taken. The
# first key after the focus moves is lost: a lone Shift takes that place.
focus() {
    xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool key shift
    sleep 0.5
}

key() {
    xdotool key "$@"
    sleep "$step"
}

typed() {
    xdotool type --delay 60 "$1"
}

# The centres of the buttons the clicks press: the main menu's mode starts
# and its buttons down the right, the menu screens' buttons along the bottom
# of the board, the difficulty screen's first choice.
start_adventure=(310 243)
options=(622 159)
high_scores=(622 207)
help=(622 317)
bottom_left=(245 542)
bottom_right=(554 542)
beginner=(400 218)

# Logos and loading; a first run then asks for the player's name.
start_game
sleep "$wait_loading"
focus
typed "Robin"
sleep "$step"
shot name_dialog
key Return
shot main_menu

click "${options[@]}"
shot options
click "${bottom_left[@]}"

click "${high_scores[@]}"
shot high_scores
click "${bottom_right[@]}"

click "${help[@]}"
shot help
click "${bottom_right[@]}"

# Adventure: its start button, then the beginner level of difficulty; a first
# run shows the help, whose button begins the first level.
click "${start_adventure[@]}"
click "${beginner[@]}"
key Return
sleep "$wait_loading"
shot level_adventure

# Won at once; the rows of the result appear one by one. Its button leads on
# to the stage map.
typed "sulka"
sleep $((step * 2 + 3))
shot level_result
key Return
sleep "$step"
shot stage_map
stop_game

# The other two modes open their first level directly.
for mode in 1 2; do
    names=(adventure arcade action)
    start_game "-level=$mode,0,1,1"
    sleep $((wait_loading + step * 2))
    shot "level_${names[$mode]}"
    stop_game
done
