#!/usr/bin/env bash
# No server: both programs say so in one line and end with a failure status, at once.
# Server gone mid-play: the screen says so, and "x" still quits with status 0.
TEST_NAME=jack_server
source "$(dirname "$0")/rack_session.sh"

for program in synthterm synthdesk; do
    [ -x "$RUN/$program" ] || continue
    status=0
    (cd "$RUN" && JACK_DEFAULT_SERVER=absent$$ SDL_VIDEODRIVER=dummy timeout "$(patience 10)" ./$program --output jack \
        </dev/null >"$WORK/out" 2>"$WORK/err") || status=$?
    [ "$status" = 1 ] || fail "$program without a server: status $status"
    grep -qF "No JACK server is running" "$WORK/out" || fail "$program: no clear line: $(cat "$WORK/out" "$WORK/err")"
    # Progress lines may come first (synthdesk's banner); of the failure, one line only.
    [ "$(grep -c "JACK\|Erreur\|Error" "$WORK/out")" = 1 ] || fail "$program: more than one line: $(cat "$WORK/out")"
done

start_jack_server "gone$$"
start_rack
wait_screen "Nbr channel 5"
stop_jack_server
wait_screen "JACK server gone" 10
quit_rack
finish
