#!/usr/bin/env bash
# What the window shows, as a person sees it under a private Xvfb:
#   1. the step lights of a powered drum and bass panel run with the music;
#   2. after a resize to 640 x 500 a click on a power switch where it is drawn works;
#   3. with the back buffer filled with magenta after every frame (as a page-flipping
#      driver may leave it), no shown frame has any magenta, with partial frames, with
#      the off-screen rack swapped whole and with whole redraws.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desk_session.sh"
DESK_RUN=${SYNTH_BUILD:?}/run
fail() { echo "FAIL: $*" >&2; grep -av 'INSTANCIE' "$DESK_LOG" | tail -20 >&2; exit 1; }

region_sum() {  # W H X Y of the screen
    import -window root -crop "$1x$2+$3+$4" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
region_changes() {  # W H X Y BEFORE
    [ "$(region_sum "$1" "$2" "$3" "$4")" != "$5" ]
}
away() { xdotool mousemove 1000 740; }  # off the window: no hover label anywhere
powered_off() { grep -ac "L objet.*BUTTON_TOGGLE_POWER_INSTRUMENT_" "$DESK_LOG" || true; }
clicks_above() { [ "$(powered_off)" -gt "$1" ]; }
# Clicks a power switch at window (x, y) and waits until the program reports the click,
# so that every click is taken before the next (the first may wait for start-up).
power_click() {
    local seen
    seen=$(powered_off)
    xdotool mousemove "$1" "$2" click 1
    wait_until 60 clicks_above "$seen" || fail "power switch at $1,$2 not clicked"
}

# 1. Every panel starts powered: switch all five off, then the top drum panel (band 0)
#    and the bass panel below it (band 1) on again. Their step-light areas change.
desk_start
for band in 0 1 2 3 4; do power_click 384 $((11 + 125 * band)); done
for band in 0 1; do power_click 384 $((11 + 125 * band)); done
away
drum=(300 40 20 18)     # W H X Y: the drum panel's step lights
bass=(215 60 28 147)    # the bass panel's step lights
# Lights that follow the steps show a new picture at every step: the drum panel's 8
# lights (for 8 of its 16 steps, plus all dark in the other half) give up to 9 pictures,
# the bass panel's 16 up to 16. Lights redrawn only at pattern ends show the same one or
# two pictures however long one looks. Counting pictures, not changes per second, keeps
# the verdict the same on a machine busy enough to slow the looks or the program.
follows_steps() {  # W H X Y
    local -A seen=()
    local looks=0
    while ((looks < 150)); do
        seen[$(region_sum "$@")]=1
        looks=$((looks + 1))
        if [ ${#seen[@]} -ge 4 ]; then
            echo "${#seen[@]} pictures in $looks looks" >&2
            return 0
        fi
        sleep 0.05
    done
    echo "${#seen[@]} pictures in $looks looks" >&2
    return 1
}
for area in drum bass; do
    declare -n a=$area
    follows_steps "${a[@]}" || fail "$area step lights do not follow the steps"
done

# 2. Resized to 640 x 500, the layout is stretched by 0.8: the top power switch at
#    (384, 11) is drawn at (307, 8). A click there switches the drum panel off again.
xdotool windowsize "$DESK_WIN" 640 500
wait_until 60 sh -c "xwininfo -id $DESK_WIN | grep -q 'Width: 640'" || fail "no resize"
sleep 0.3
switch=(12 12 301 3)
before=$(region_sum "${switch[@]}")
power_click 307 9
away
grep -a "L objet" "$DESK_LOG" | tail -n1 | grep -q "BUTTON_TOGGLE_POWER_INSTRUMENT_0" ||
    fail "click after resize reached another widget"
wait_until 30 region_changes "${switch[@]}" "$before" || fail "switch picture did not change"

# 3. The loud back buffer, with every frame path. Hover changes and the running lights
#    show many frames; none may let magenta through. Where the display can copy parts
#    of the back buffer (Xvfb's GLX can), the first run must really show partial frames.
magenta_pixels() {
    import -window root -crop 800x625+0+0 -depth 8 rgb:- |
        python3 -c 'import sys; d = sys.stdin.buffer.read(); print(sum(1 for i in range(0, len(d), 3) if d[i:i+3] == b"\xff\x00\xff"))'
}
for mode in "" SYNTHDESK_WHOLE_PRESENT=1 SYNTHDESK_WHOLE_REDRAW=1; do
    DESK_ENV="SYNTHDESK_DIRTY_BACK_BUFFER=1 $mode" desk_start
    hover_shots() {  # SCALE (percent of the layout's size)
        for shot in 1 2 3; do
            for x in 388 416 450 500 560; do
                xdotool mousemove $((x * $1 / 100)) $(((44 + 125 * shot) * $1 / 100))
            done
            sleep 0.2
            n=$(magenta_pixels)
            [ "$n" -eq 0 ] || fail "${mode:-partial frames} at $1%: $n magenta pixels shown"
        done
    }
    hover_shots 100
    if [ -z "$mode" ]; then  # partial frames of a stretched rack
        xdotool windowsize "$DESK_WIN" 640 500
        wait_until 60 sh -c "xwininfo -id $DESK_WIN | grep -q 'Width: 640'" || fail "no resize"
        hover_shots 80
    fi
    desk_escape
    wait_until 60 log_has "^EXIT=" || fail "no exit"
    shown=$(grep -a "^Frames shown:" "$DESK_LOG") || fail "${mode:-partial}: no frame report"
    echo "${mode:-partial frames}: $shown" >&2
    if [ -z "$mode" ]; then
        [[ ! "$shown" =~ " 0 partial" ]] || fail "no partial frame shown"
    else
        [[ "$shown" =~ " 0 partial" ]] || fail "$mode: partial frames shown"
    fi
done
echo "OK"
