# The song rack the sync tests play, and synthterm started on it. Sourced after the
# script's session helpers (rack_session.sh or link_run.sh: RUN, WORK, RACK, tm,
# start_jack_server, wait_for_port, wait_screen, fail, screen, finish).

# A rack of the five instruments at 120 BPM, every one powered and TB808-3 a hit on each
# of its steps, whose song is the JSON $1 (rack_file.py song); kept as the recovery rack
# an earlier run left, so that synthterm --restore plays it from the start.
make_song_rack() {
    local rackpy members=() m s hits
    rackpy="python3 $(dirname "${BASH_SOURCE[0]}")/rack_file.py"
    for m in TB303-0 TB303-1 TB808-2 TB808-3 OSC-4; do
        hits=(); [ "$m" = TB808-3 ] && for s in 0 1 2 3 4 5 6 7; do hits+=(--set "Hits[$s]=1"); done
        "$RUN/synthrender" --kind "${m%-*}" --bpm 120 --frames 0 --set Power=1 "${hits[@]}" \
            -o "$WORK/x.wav" --save "$WORK/$m.sta" >/dev/null
        members+=("$m=$WORK/$m.sta")
    done
    $rackpy build synthterm 120 "$WORK/base.rack" "${members[@]}"
    $rackpy song "$WORK/base.rack" "$WORK/song.rack" "$1"
    mkdir -p "$WORK/state/synthrack"; chmod 700 "$WORK/state" "$WORK/state/synthrack"
    cp "$WORK/song.rack" "$WORK/state/synthrack/synthterm-1.rack"
}

# A JACK server named $1, and synthterm on it restoring the song rack, with the options
# that follow; returns once the rack's ports are there.
start_song_synthterm() {
    start_jack_server "$1"; shift
    tm new-session -d -s s -x 200 -y 60 "cd '$RUN' && exec bash --norc --noprofile"
    tm set-option -t s remain-on-exit on >/dev/null
    tm send-keys -t s "XDG_STATE_HOME='$WORK/state' ./synthterm --output jack --jack-name $RACK $* --restore; echo EXIT=\$?" Enter
    wait_for_port "$RACK:OSC-4_R" 15 || { fail "the rack's ports did not appear"; screen | tail -n 5; finish; }
}
