#!/usr/bin/env bash
# The window's key reference under a private Xvfb: "?" over the top drum panel draws the
# reference over it and prints its page, "?" turns the pages and past the last one closes
# it, a click or Escape closes it (without quitting); together the pages list every key of
# the window.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/desk_session.sh"
DESK_RUN=${SYNTH_BUILD:?}/run
DESK_ARGS="--output nosound"
fail() { echo "FAIL: $*" >&2; grep -a -A16 "^KEYS" "$DESK_LOG" | head -60 >&2; exit 1; }

crop_sum() {  # checksum of a window region W H X Y
    desk_shot "$DESK_TMP/shot.png"
    convert "$DESK_TMP/shot.png" -crop "$1x$2+$3+$4" -depth 8 rgb:- | md5sum | cut -d' ' -f1
}
region_is() { [ "$(crop_sum "$1" "$2" "$3" "$4")" = "$5" ]; }
region_changes() { [ "$(crop_sum "$1" "$2" "$3" "$4")" != "$5" ]; }
KNOB="26 24 375 78"  # the top drum panel's volume knob, under the reference when it is open

desk_start
wait_until 10 desk_drawn || fail "nothing drawn"
xdotool mousemove 300 60  # over the top panel, away from its controls
panel=$(crop_sum $KNOB)

xdotool key question
wait_until 10 log_has "^KEYS 1/" || fail "? printed no reference page"
wait_until 10 region_changes $KNOB "$panel" || fail "? drew nothing over the panel"
pages=$(sed -n 's|^KEYS 1/\([0-9]*\) .*|\1|p' "$DESK_LOG" | tail -n1)
[ "${pages:-0}" -ge 2 ] || fail "the reference has ${pages:-no} pages"
for ((n = 2; n <= pages; n++)); do
    xdotool key question
    wait_until 10 log_has "^KEYS $n/$pages" || fail "? did not turn to page $n"
done
xdotool key question  # past the last page
wait_until 10 region_is $KNOB "$panel" || fail "? past the last page left the reference open"

# Every key of the window, as its keys and the README name them, is on a page.
for key in '?' Escape p 'l / m' '{ / }' = F1 F2 'F3 / F4' F9 F10 'Ctrl+Z / Ctrl+Y' \
    C V X '(' ')' '[' ']' '<' '>' L M B N O P , ';' '!'; do
    grep -qaF -- "  $(printf '%-16s' "$key") " "$DESK_LOG" || fail "no reference line for $key"
done

# A click on the reference closes it, and does not reach the knob under it.
xdotool key question
wait_until 10 region_changes $KNOB "$panel" || fail "? did not open the reference again"
xdotool mousemove 388 92 click 1 mousemove 300 60
wait_until 10 region_is $KNOB "$panel" || fail "a click did not close the reference"

xdotool key question
wait_until 10 region_changes $KNOB "$panel" || fail "? did not open the reference again"
xdotool key Escape
wait_until 10 region_is $KNOB "$panel" || fail "Escape did not close the reference"
log_has "again to quit" && fail "the Escape that closed the reference also asked to quit"
log_has "^EXIT=" && fail "the Escape that closed the reference quit"
desk_escape_quits || fail "Escape did not quit once the reference was closed"
echo "key reference: $pages pages"
