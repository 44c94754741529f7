#!/usr/bin/env bash
# Takes screenshots of the game on a virtual X display: the main menu, the
# stage map and a level in play, as PNG files.
#
#   tools/screenshots.sh [BUILD_FOLDER [OUT_FOLDER]]
#
# BUILD_FOLDER holds the birds program and its generated data (default
# build/release); the pictures go to OUT_FOLDER (default screenshots). The
# game runs from a copy of the build folder's data with no player files, so
# it starts as on a first run: it asks for a name, which the script types.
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

(cd "$run" && SDL_AUDIODRIVER=dummy exec ./birds > game.log 2>&1) &
game_pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1 || true)
if [ -z "$window" ]; then
    echo "screenshots: the game's window did not appear" >&2
    cat "$run/game.log" >&2 || true
    exit 1
fi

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

key() {
    xdotool key --window "$window" "$@"
    sleep "$step"
}

# Logos and loading; a first run then asks for the player's name.
sleep "$wait_loading"
xdotool type --window "$window" --delay 60 "Robin"
key Return
shot main_menu

# Adventure: its start button on the first board, then the beginner level of
# difficulty; a first run shows the help, whose button leads on.
click 310 243
click 400 218
key Return
shot stage_map

# The map's start button begins the selected level.
key Return
sleep "$wait_loading"
shot level
