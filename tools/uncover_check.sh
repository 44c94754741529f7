#!/usr/bin/env bash
# Checks that the game's window shows its own picture again once another window
# that lay over it has gone. On a virtual X display the game runs from a copy
# of its data to the main menu (full screen, as a first start is, or in a
# window with --window); a 500 x 300 window of one colour no game picture
# holds (magenta) is mapped over the middle of the game for 3 seconds and
# closed; 8 seconds later the pixels of the covered part that still show that
# colour are counted. Prints the count before the cover (0), under it and
# after it; exits with 1 when any are left after it.
#
#   tools/uncover_check.sh [--window] [BUILD_FOLDER]
#
# BUILD_FOLDER holds the birds program and its generated data (default
# build/release). Settings through the environment:
#   CHECK_DISPLAY  the X display number to use (default 89)
#   CHECK_WAIT     seconds of the logo screens and loading (default 14)
# Needs Xvfb, xdotool, xdpyinfo and ImageMagick, which it installs when
# missing, as scripts/play does.
set -euo pipefail

cd "$(dirname "$0")/.."
windowed=0
if [ "${1:-}" = "--window" ]; then
    windowed=1
    shift
fi
build=${1:-build/release}
display=":${CHECK_DISPLAY:-89}"
wait_loading=${CHECK_WAIT:-14}

tool=uncover_check
source tools/lib/game_on_xvfb.sh
start_xvfb 1024x768
start_game
sleep "$wait_loading"
if [ "$windowed" = 1 ]; then
    # Alt+Enter leaves full screen; the first key after the focus moves is lost.
    xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool key shift
    sleep 0.5
    xdotool key alt+Return
    sleep 3
    # The window may be made anew for the change.
    find_window
fi

# The cover sits over the middle of the game's client area.
eval "$(xdotool getwindowgeometry --shell "$window")"
left=$((X + (WIDTH - 500) / 2))
top=$((Y + (HEIGHT - 300) / 2))
area="500x300+${left}+${top}"
convert -size 500x300 xc:'#ff00ff' "$run/cover.png"

# The magenta pixels of the covered part of the screen now.
magenta() {
    import -window root -crop "$area" +repage "$run/shot.png"
    convert "$run/shot.png" -fill black +opaque '#ff00ff' -fill white -opaque '#ff00ff' \
        -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}

before=$(magenta)
display -title cover -geometry "+${left}+${top}" "$run/cover.png" &
cover_pid=$!
extra_pids=$cover_pid
timeout 10 xdotool search --sync --onlyvisible --pid "$cover_pid" > /dev/null || true
sleep 3
under=$(magenta)
kill "$cover_pid"
wait "$cover_pid" 2> /dev/null || true
extra_pids=""
sleep 8
after=$(magenta)
mode=$([ "$windowed" = 1 ] && echo "in a ${WIDTH}x${HEIGHT} window" || echo "full screen")
echo "uncover_check: game $mode; magenta pixels of the 150000 covered: before $before," \
    "under the cover $under, 8 s after it closed $after"
[ "$after" = 0 ]
