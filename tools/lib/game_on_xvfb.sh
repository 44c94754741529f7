# What the tools that run the game on a virtual X display share, sourced by
# them from the repository's root: the packages, a copy of the game with its
# data (the game writes its player files beside itself), the X server, and
# the game started with its one-copy check and its settings in folders of its
# own, so that games run elsewhere on the machine neither stop it nor change
# its first run. The tool sets `tool` (its name in messages), `build` and
# `display` first; the functions set `run`, `xvfb_pid`, `game_pid` and
# `window`, and the exit stops the game and the server and removes the copy.

source scripts/lib/packages.sh
VELA_PACKAGES=(xvfb xdotool x11-utils imagemagick)
vela_install_packages

if [ ! -x "$build/birds" ] || [ ! -f "$build/data/.generated" ]; then
    echo "$tool: no game with its data in $build; build it first" >&2
    exit 1
fi

run=$(mktemp -d)
cp "$build/birds" "$run/"
cp -r "$build/data" "$build/play.url" "$run/"
mkdir -p "$run/save"
mkdir -m 700 "$run/runtime" "$run/config"

xvfb_pid=""
game_pid=""
# Other processes of the tool's own that the exit ends.
extra_pids=""
game_on_xvfb_cleanup() {
    for pid in $extra_pids $game_pid $xvfb_pid; do kill "$pid" 2> /dev/null || true; done
    rm -rf "$run"
}
trap game_on_xvfb_cleanup EXIT

# Starts the X server with a screen of the size (WIDTHxHEIGHT) and waits for it.
start_xvfb() {
    Xvfb "$display" -screen 0 "${1}x24" -nolisten tcp > /dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY="$display"
    for _ in $(seq 50); do
        if xdpyinfo > /dev/null 2>&1; then break; fi
        sleep 0.1
    done
}

# Starts the game with the given options and waits for its window.
start_game() {
    (cd "$run" && SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$run/runtime" \
        XDG_CONFIG_HOME="$run/config" exec ./birds "$@" > game.log 2>&1) &
    game_pid=$!
    find_window
}

# The game's visible window, which a switch of the display mode may make anew.
find_window() {
    window=$(timeout 30 xdotool search --sync --onlyvisible --pid "$game_pid" | head -n 1 || true)
    if [ -z "$window" ]; then
        echo "$tool: the game's window did not appear" >&2
        cat "$run/game.log" >&2 || true
        exit 1
    fi
}

stop_game() {
    kill "$game_pid" 2> /dev/null || true
    wait "$game_pid" 2> /dev/null || true
    game_pid=""
}
