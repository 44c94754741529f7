#!/usr/bin/env bash
# Takes screenshots of every screen and dialog of the game on a virtual X
# display, as PNG files named after what they show, the way a new player
# meets them: the first start's name dialog, the main menu and every screen
# it opens, the players screen and its dialogs, a level of each mode with its
# win and loss texts, the level result of each mode, the stage map and its
# dialog, the continue screen, the in-game menu, the stage complete screen
# and the game over with its high-score dialog.
#
#   tools/screenshots.sh [BUILD_FOLDER [OUT_FOLDER]]
#
# BUILD_FOLDER holds the birds program and its generated data (default
# build/release); the pictures go to OUT_FOLDER (default screenshots). The
# game runs from a copy of the build folder's data with no player files, so
# it starts as on a first run: full screen, asking for a name, which the
# script types. Levels are won and lost at once through the play screen's
# developer words.
# Settings through the environment:
#   SHOT_DISPLAY  the X display number to use (default 47)
#   SHOT_SIZE     the virtual screen (default 1024x768; the game fills it)
#   SHOT_WAIT     seconds of the logo screens and loading (default 14)
#   SHOT_STEP     seconds to let a screen slide in and settle (default 3)
# Needs Xvfb, xdotool, xdpyinfo and ImageMagick (Debian packages xvfb,
# xdotool, x11-utils and imagemagick), which it installs when missing, as
# scripts/play does.
set -euo pipefail

cd "$(dirname "$0")/.."
build=${1:-build/release}
out=${2:-screenshots}
display=":${SHOT_DISPLAY:-47}"
size=${SHOT_SIZE:-1024x768}
wait_loading=${SHOT_WAIT:-14}
step=${SHOT_STEP:-3}

tool=screenshots
source tools/lib/game_on_xvfb.sh
mkdir -p "$out"
out=$(cd "$out" && pwd)
start_xvfb "$size"

# Starts the game with the given options, lets it load and gives it the keys.
open_game() {
    start_game "$@"
    sleep "$wait_loading"
    focus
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
    import -window root -crop "${width}x${height}+${left}+${top}" +repage "$out/$1.png"
    echo "screenshots: $out/$1.png"
}

# A click at a point of the 800 x 600 game screen, wherever the window lies
# and however large it shows the game.
click() {
    geometry
    xdotool mousemove --window "$window" $(($1 * width / 800)) $(($2 * height / 600)) \
        sleep 0.3 click 1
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

# The centres of what the clicks press, in the game's 800 x 600: the main
# menu's mode starts, its buttons down the right and the change-player
# button; the menu boards' buttons along the bottom (left, middle, right)
# and their page arrows; the difficulty screen's first choice, the continue
# screen's two; a dialog's two buttons and its single one; the play screen's
# menu button; the in-game menu's resume and quit; the players screen's add,
# delete and cancel; the stage map's first level spot and its two buttons.
start_adventure=(310 243)
options=(622 159)
high_scores=(622 207)
help=(622 317)
exit_game=(622 365)
change_player=(625 507)
bottom_left=(245 542)
bottom_middle=(399 542)
bottom_right=(554 542)
next_page=(633 125)
beginner=(400 218)
continue_saved=(400 348)
start_new=(400 418)
dialog_first=(309 354)
dialog_second=(489 354)
dialog_single=(394 354)
play_menu=(750 16)
game_menu_resume=(245 469)
game_menu_quit=(554 542)
add_player=(400 439)
delete_player=(400 542)
cancel_players=(578 542)
map_first_spot=(285 210)
map_play=(245 538)
map_menu=(554 538)

# Takes the picture once the play screen's banner ("Try again", "Game over")
# shows across its middle, at most 12 seconds on: the loss texts come once
# the chains have run into their watcher, sooner or later as the machine is
# busy. The banner's letters run from gold to a deep orange, which the birds
# and the scenery do not show.
shot_banner() {
    geometry
    local crop="$((300 * width / 800))x$((70 * height / 600))"
    crop="$crop+$((left + 250 * width / 800))+$((top + 230 * height / 600))"
    for _ in $(seq 24); do
        sleep 0.5
        local gold
        gold=$(import -window root -crop "$crop" +repage png:- |
            convert - -fuzz 0 -fill black -opaque white -fuzz 10% -fill white -opaque "#C07818" \
                -fuzz 6% -opaque "#F0C040" -fuzz 0 -fill black +opaque white \
                -format "%[fx:mean > 0.02]" info:)
        if [ "$gold" = 1 ]; then break; fi
    done
    shot "$1"
}

# A level is won when points fill its bar and more points come after the bar
# shows full, in the list modes once their chains are gone too; developer
# words bring the points and take the chains' colours off the board. Another
# word loses it at once.
win_level() {
    typed "goltera"
    sleep 12
    typed "goltera"
    if [ "$1" != arcade ]; then
        for _ in $(seq 6); do
            sleep 1.5
            typed "linkut"
        done
    fi
    sleep 1
}

# Logos and loading; a first run then asks for the player's name.
open_game
typed "Robin"
sleep "$step"
shot name_dialog
key Return
shot main_menu

click "${options[@]}"
shot options
click "${bottom_right[@]}"
shot credits
click "${bottom_middle[@]}"

click "${high_scores[@]}"
shot high_scores
click "${bottom_left[@]}"
shot dialog_clear_scores
click "${dialog_second[@]}"
click "${bottom_right[@]}"

click "${help[@]}"
shot help_adventure
click "${next_page[@]}"
shot help_arcade
click "${next_page[@]}"
shot help_action
click "${bottom_right[@]}"

click "${change_player[@]}"
shot players
click "${add_player[@]}"
typed "Robin"
sleep "$step"
key Return
shot dialog_name_taken
click "${dialog_single[@]}"
click "${dialog_second[@]}"
click "${delete_player[@]}"
shot dialog_delete_player
click "${dialog_second[@]}"
click "${cancel_players[@]}"

click "${exit_game[@]}"
shot dialog_exit
click "${dialog_second[@]}"

# Adventure: the difficulty, then on a first run the help before the level.
click "${start_adventure[@]}"
shot difficulty
click "${beginner[@]}"
shot help_before_level
key Return
sleep 1
shot loading
sleep "$wait_loading"
shot level_adventure

# The in-game menu and its quit question, not taken.
click "${play_menu[@]}"
shot game_menu
click "${game_menu_quit[@]}"
shot dialog_quit
click "${dialog_second[@]}"
click "${game_menu_resume[@]}"
sleep "$step"

# Won: the win texts over the board, then the result's rows one by one,
# then the stage map.
focus
win_level adventure
shot level_adventure_won
sleep 12
shot level_result_adventure
key Return
sleep "$step"
shot stage_map
# Another spot than the current one, with a game under way, asks first.
click "${map_first_spot[@]}"
click "${map_play[@]}"
shot dialog_map
click "${dialog_second[@]}"
# The map's menu button opens the in-game menu between levels; quitting
# there leads to the main menu.
click "${map_menu[@]}"
click "${game_menu_quit[@]}"
click "${dialog_first[@]}"
sleep "$step"

# A game under way: the continue screen, and its new game question.
click "${start_adventure[@]}"
shot continue
click "${start_new[@]}"
shot dialog_new_game
click "${dialog_second[@]}"
# The game went on to the map after its won level; the map plays the next.
click "${continue_saved[@]}"
click "${map_play[@]}"
sleep "$wait_loading"

# Lost at once until the lives run out: the loss texts, then game over and
# the high-score dialog over it.
focus
typed "nubrik"
shot_banner level_adventure_lost
for _ in $(seq 3); do
    sleep 9
    focus
    typed "nubrik"
done
shot_banner game_over
sleep 4
shot dialog_high_score
click "${dialog_single[@]}"
shot high_scores_after
stop_game

# The other two modes open their first level directly, are won, and once
# more, lost.
names=(adventure arcade action)
for mode in 1 2; do
    name=${names[$mode]}
    open_game "-level=$mode,0,1,1"
    sleep $((step * 2))
    shot "level_$name"
    win_level "$name"
    shot "level_${name}_won"
    sleep 12
    shot "level_result_$name"
    stop_game
    open_game "-level=$mode,0,1,1"
    sleep $((step * 2))
    typed "nubrik"
    shot_banner "level_${name}_lost"
    stop_game
done

# The last level of a stage leads from its result to the stage complete screen.
open_game "-level=0,0,1,10"
sleep $((step * 2))
typed "sulka"
sleep 15
key Return
sleep "$step"
shot stage_complete
stop_game
