#!/usr/bin/env bash
# Soak run: both programs built with AddressSanitizer + UBSan play through a private
# PulseAudio server for SOAK_SECONDS (default 1800) while a seeded random stream of what
# a person does is fed to them:
#   synthterm  in tmux: every character key but "x" (only at the end), TAB, F5-F8, and
#              the F1 / F2 dialogues with good, missing and hostile names, their questions
#              answered yes or no
#   synthdesk  under Xvfb with xdotool: clicks, knob drags, right-drags, pattern and bank
#              keys, every character key anywhere in the window, LOAD / SAVE through the
#              name box, resizes, F1 (twice) and F2
#   JACK       when jackd is installed (SOAK_JACK=0 skips it): a second synthterm on a
#              private JACK server, fed MIDI clock, Control Change and Program Change
# Each program passes when: no sanitizer report, no crash or hang, its live heap grows by
# less than 1 MB from the end of the first minute to the end (medians, see below), sound is still there at the
# end (RMS of a recording above SOAK_FLOOR with a known state loaded), and quitting ("x" /
# Escape) ends it with status 0. One line per program; exit status 1 on any failure.
#
# Memory is judged on the live heap, the bytes of blocks the program has not freed, which
# bench/soak_heap.c (preloaded) reads from the sanitizer's allocator every 10 ms, keeping
# the low point of each second: a container, history or queue that keeps something per
# action grows there, while the GL driver's blocks for the frame being drawn (up to 36 MB
# in synthdesk, there and gone within the frame) do not make a reading a lottery. Resident
# memory is printed beside it (a leak outside the heap, such as mappings or threads,
# would show there) but not judged: under AddressSanitizer it also rises on the
# sanitizer's own account, with the shadow and the records of every new allocation
# stack. On seed 139334875, with the per-thread quarantine still on, synthterm's resident
# memory rose 18384 -> 20020 KB in 5 minutes while its live heap stayed at 166-168 KB;
# the same input on a build without sanitizers stayed at 8220-8256 KB.
#
#   SOAK_SECONDS=1800  SOAK_SEED=N (printed; the same seed replays the same input)
#   SOAK_BUILD=build/soak  SOAK_FLOOR=0.001  SOAK_CMAKE_ARGS="..." (e.g. a compiler launcher)
#   SOAK_KEEP=1 keeps the work directory (logs, recordings, the window's last picture)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
# The random clicks and keys reach the LINK switch too: the whole run stays in a network
# namespace of its own, where Link's multicast cannot leave the machine.
source tests/link/netns.sh
private_netns || exec unshare -n bash "$root/tests/link/in_netns.sh" bash "$root/bench/soak.sh" "$@"
# A JACK of the run's own (its own /dev/shm): entered here, before anything is decided.
source tests/lib/jack_server.sh
secs=${SOAK_SECONDS:-1800}
seed=${SOAK_SEED:-$((RANDOM * 32768 + RANDOM))}
build=$root/${SOAK_BUILD:-build/soak}
floor=${SOAK_FLOOR:-0.001}
use_jack=${SOAK_JACK:-1}
command -v jackd >/dev/null || use_jack=0
echo "soak: ${secs} s, seed $seed (SOAK_SEED=$seed replays this input)"

# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DSYNTH_SANITIZE=address -DCMAKE_BUILD_TYPE=Debug \
    ${SOAK_CMAKE_ARGS:-} >/dev/null
targets=(synthterm synthdesk synth_rundata)
[ "$use_jack" = 0 ] || targets+=(jack_peer)
cmake --build "$build" -j "$(nproc)" --target "${targets[@]}" >/dev/null
"${CC:-cc}" -shared -fPIC -O2 -o "$build/soak_heap.so" bench/soak_heap.c -lpthread

work=$(mktemp -d /tmp/soak.XXXXXX)
run=$build/run
term_sock=soakterm$$
jack_sock=soakjack$$
drivers=()
failed=0
source tests/lib/pulse_server.sh
DESK_RUN=$run
source tests/panels/desk_session.sh  # Xvfb, synthdesk in tmux, xdotool helpers

cleanup() {
    local p
    for p in "${drivers[@]}"; do kill "$p" 2>/dev/null || true; done
    tmux -L "$term_sock" kill-server 2>/dev/null || true
    tmux -L "$jack_sock" kill-server 2>/dev/null || true
    cp "$DESK_LOG" "$work/desk.log" 2>/dev/null || true  # the window program's output, kept with the logs
    desk_stop
    stop_jack_server
    stop_pulse_server
    if [ "$failed" = 0 ] && [ -z "${SOAK_KEEP:-}" ]; then rm -rf "$work"; else echo "soak: logs kept in $work"; fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mkdir -p "$work/san" "$work/term" "$work/desk" "$work/jack"
start_pulse_server "$work/xdg"
pactl load-module module-null-sink sink_name=soak_term >/dev/null
pactl load-module module-null-sink sink_name=soak_desk >/dev/null

# The program's driver number of a sink: drivers are listed when the one asked for is missing.
driver_of() {  # SINK
    { "$run/synthterm" --output pulse --driver 999 2>&1 || true; } | sed -n "s/^\([0-9]*\) - .*($1)\$/\1/p"
}
term_driver_nr=$(driver_of soak_term)
desk_driver_nr=$(driver_of soak_desk)

# Sanitizer reports go to files: any file there is a failure. No quarantine, neither the
# global one nor the one each thread keeps (1 MB by default, filled by the dialogue's
# 32 KB directory buffers): freed blocks held back by ASan would read as growth. The
# window program's GL and X libraries keep memory to the end, so leaks are checked in
# synthterm only. The heap reader is preloaded after the sanitizer's runtime when that is
# a library of its own (gcc), which must come first.
preload=$(ldd "$run/synthterm" | awk '/libasan/ {printf "%s:", $3}')$build/soak_heap.so
san_env() {  # NAME LEAKS
    echo "ASAN_OPTIONS=log_path=$work/san/$1:quarantine_size_mb=0:thread_local_quarantine_size_kb=0:detect_leaks=$2" \
        "UBSAN_OPTIONS=log_path=$work/san/$1:print_stacktrace=1:halt_on_error=1" \
        "LD_PRELOAD=$preload SOAK_HEAP_FILE=$work/heap_$1"
}

rss_kb() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status" 2>/dev/null || echo 0; }
heap_kb() { awk '{print int($1 / 1024)}' "$work/heap_$1" 2>/dev/null || echo 0; }  # NAME

# RMS of SECONDS of a sink's monitor.
sink_rms() {  # SINK SECONDS
    local wav=$work/rec_$1.wav
    timeout $(($2 + 5)) parecord --device="$1.monitor" --latency-msec=20 --file-format=wav "$wav" &
    local rec=$!
    sleep "$(($2 + 1))"
    kill "$rec" 2>/dev/null || true
    wait "$rec" 2>/dev/null || true
    sox "$wav" -n trim 1 "$2" stat 2>&1 | awk '/RMS +amplitude/ {print $3}'
}

# --- synthterm -------------------------------------------------------------------
tt() { tmux -L "$term_sock" "$@"; }
tscreen() { tt capture-pane -p -J -t s 2>/dev/null || true; }
twait() {  # TEXT SECONDS: polls the screen
    local end=$((SECONDS + $2))
    until tscreen | grep -qF -- "$1"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.05
    done
}

term_start() {
    tt new-session -d -s s -x 200 -y 60 \
        "cd '$work/term' && env XDG_STATE_HOME='$work/term/state' $(san_env synthterm 1) '$run/synthterm' --output pulse --driver $term_driver_nr; echo \$? > '$work/term.exit'; sleep 86400"
    twait "Nbr channel 5" "$(patience 60)" || { echo "synthterm did not start"; tscreen; return 1; }
    term_pid=$(pgrep -P "$(tt display -p -t s '#{pane_pid}')" -x synthterm)
    # Every instrument on (they start off); TB808-3 gets hits on its first steps and is
    # saved as the state that proves the sound at the end.
    local _
    for _ in $(seq 12); do
        if tscreen | grep -A1 -F -- "-->" | grep -qF "PWR [ ]"; then
            tt send-keys -t s 0
            sleep 0.3
        fi
        tt send-keys -t s Tab
        sleep 0.3
    done
    [ "$(tscreen | grep -cF "PWR [*]")" = 5 ] || echo "synthterm: not every instrument is on"
    term_select TB808-3
    tt send-keys -t s a e t u
    term_dialogue F2 drums.sta
}

term_select() {  # NAME: TAB until it is the selected instrument
    local _
    for _ in $(seq 8); do
        tscreen | grep -qF -- "-->$1" && return 0
        tt send-keys -t s Tab
        sleep 0.3
    done
    echo "synthterm: $1 cannot be selected"
    return 1
}

# One dialogue: F1 or F2, then a name (or Escape / Ctrl-D), then any message answered.
term_dialogue() {  # KEY NAME|--escape|--eof
    tt send-keys -t s "$1"
    twait "Entrez le nom du fichier svp" "$(patience 10)" || { echo "synthterm: no dialogue after $1"; return 1; }
    case $2 in
    --escape) tt send-keys -t s Escape ;;
    --eof) tt send-keys -t s C-d ;;
    *) tt send-keys -t s -l -- "$2"; tt send-keys -t s Enter ;;
    esac
    # A question (a cut name, a file to replace) is answered once, yes or no at random.
    local end=$((SECONDS + $(patience 10))) asked="" question
    while [ "$SECONDS" -lt "$end" ]; do
        if tscreen | grep -qF "Press Enter to continue"; then tt send-keys -t s Enter; fi
        question=$(tscreen | grep -F "(y/n)" | tail -n1 || true)
        if [ -n "$question" ] && [ "$question" != "$asked" ]; then
            tt send-keys -t s "$([ $((RANDOM % 2)) = 0 ] && echo y || echo n)" Enter
        fi
        asked=$question
        tscreen | grep -qF "Nbr channel 5" && return 0
        sleep 0.05
    done
    echo "synthterm: the dialogue did not come back ($1 '$2')"
    return 1
}

long_name=$(printf 'n%.0s' $(seq 200))
load_names=(drums.sta saved.sta missing.sta /dev/zero /dev/null /etc/passwd / .. "$long_name"
            "two words" "$(printf 'esc\033[2Jape')" --escape --eof)
# Saves stay in the working directory: the program runs as root here.
save_names=(saved.sta saved.sta nodir/x.sta . "$long_name" "two words" --escape --eof)
# Every printable character but x (quit), l and m (the tempo, kept in bounds below) and 0
# (the power switch, rarely); p stops and plays, so the end plays again if it stopped.
term_keys=()
for code in $(seq 32 126); do
    k=$(printf "\\$(printf %03o "$code")")
    case $k in x | l | m | 0) ;; *) term_keys+=("$k") ;; esac
done

term_driver() {
    RANDOM=$1
    local end=$(($2)) tempo=0 k r actions=0 dialogues=0
    while [ "$SECONDS" -lt "$end" ]; do
        r=$((RANDOM % 100))
        actions=$((actions + 1))
        [ $r -lt 89 ] || dialogues=$((dialogues + 1))
        if [ $r -lt 70 ]; then
            k=${term_keys[RANDOM % ${#term_keys[@]}]}
            tt send-keys -t s -l -- "$k"
        elif [ $r -lt 78 ]; then
            tt send-keys -t s Tab
        elif [ $r -lt 84 ]; then  # the tempo, kept within 40 BPM of where it started
            if [ $((RANDOM % 2)) = 0 ] && [ $tempo -lt 40 ] || [ $tempo -le -40 ]; then
                tt send-keys -t s l; tempo=$((tempo + 1))
            else
                tt send-keys -t s m; tempo=$((tempo - 1))
            fi
        elif [ $r -lt 88 ]; then
            tt send-keys -t s "F$((5 + RANDOM % 4))"
        elif [ $r -lt 89 ]; then
            tt send-keys -t s 0  # power: rarely, as a person switches one off
        elif [ $r -lt 95 ]; then
            term_dialogue F1 "${load_names[RANDOM % ${#load_names[@]}]}" || return 1
        else
            term_dialogue F2 "${save_names[RANDOM % ${#save_names[@]}]}" || return 1
        fi
        sleep "0.0$((2 + RANDOM % 8))"
    done
    echo "$actions actions, $dialogues of them dialogues" >"$work/term_actions"
}

# Types x into a console program through its tmux wrapper (tt, jj) and prints the exit
# status its pane writes to EXIT-FILE, waiting at most 15 s for it.
# With changes unsaved, the first x asks ("x again quits") and a second one quits.
quit_with_x() {  # WRAPPER EXIT-FILE
    "$1" send-keys -t s x
    local end=$((SECONDS + 15)) asked=0
    until [ -s "$2" ] || [ "$SECONDS" -ge "$end" ]; do
        if [ $asked = 0 ] && "$1" capture-pane -p -J -t s 2>/dev/null | grep -qF "x again quits"; then
            "$1" send-keys -t s x
            asked=1
        fi
        sleep 0.1
    done
    cat "$2" 2>/dev/null || echo "none (still running after x)"
}

# The random keys leave tracker entry on or off and the master level anywhere from -40 to
# +6 dB: tracker entry off, then the start level back (-8 dB) one key at a time, each
# waited for on the screen (keys sent at once are one held key).
level_back() {  # WRAPPER
    local db
    level_screen() { "$1" capture-pane -p -J -t s 2>/dev/null || true; }
    if level_screen "$1" | grep -qF "TRACKER [*]"; then "$1" send-keys -t s W; sleep 0.5; fi
    for _ in $(seq 60); do
        db=$(level_screen "$1" | sed -n 's/.*Master \([-+][0-9]*\) dB.*/\1/p' | head -n1)
        [ -n "$db" ] || return 0
        db=$((db))
        [ "$db" = -8 ] && return 0
        if [ "$db" -lt -8 ]; then "$1" send-keys -t s '}'; else "$1" send-keys -t s '{'; fi
        local until=$((SECONDS + 5))
        while level_screen "$1" | grep -qF "$(printf 'Master %+d dB' "$db")" && [ "$SECONDS" -lt "$until" ]; do sleep 0.05; done
    done
}

# The known state back on TB808-3, then x.
term_finish() {
    level_back tt
    term_select TB808-3
    term_dialogue F1 drums.sta
    if tscreen | grep -qF "stopped"; then tt send-keys -t s p; twait "   playing" 10; fi
    sleep 1
    term_rms=$(sink_rms soak_term 3)
    term_rss_end=$(rss_kb "$term_pid")
    term_exit=$(quit_with_x tt "$work/term.exit")
}

# --- synthdesk -------------------------------------------------------------------
# Panels top to bottom: drums, bass line, OSC, bass line, drums, 125 pixels each.
panel_y=(0 125 250 375 500)
bass_panels=(1 3)

# LOAD (84) or SAVE (104) on a bass panel, a name typed into the box, then Enter; or a
# name typed and erased, and Enter on nothing (the box stays open with its message).
# Escape is kept for the end: on the bare window it quits, and a box that failed to open
# would make it do so.
desk_disk() {  # PANEL load|save NAME|--erase
    local y
    y=$((panel_y[$1] + $([ "$2" = load ] && echo 84 || echo 104)))
    xdotool mousemove 344 "$y" click 1
    sleep 0.2
    if [ "$3" = --erase ]; then
        xdotool type --delay 20 "back"
        xdotool key BackSpace BackSpace BackSpace BackSpace BackSpace Return
    else
        xdotool type --delay 20 -- "$3"
        xdotool key Return
    fi
    sleep 0.2
}

window_drawn() {  # the first frames take a while under the sanitizers
    [ "$(import -window root -crop 1x1+400+12 txt:- 2>/dev/null | tail -n1 | awk '{print $3}')" != "#000000" ]
}

desk_begin() {
    DESK_ARGS="--output pulse --driver $desk_driver_nr"
    # llvmpipe rasterizes in the window's own thread: with its threads a frame still being
    # drawn holds its binned blocks past the next one, and no second is free of them.
    DESK_ENV="LP_NUM_THREADS=0 $(san_env synthdesk 0)"
    DESK_RUN=$work/desk
    cp -r "$run"/. "$work/desk/"
    desk_start
    desk_pid=$(pgrep -P "$(tmux -L "$DESK_SOCK" display -p -t desk '#{pane_pid}')" -x synthdesk)
    wait_until 60 window_drawn || echo "synthdesk: the window stays black"
    xdotool mousemove 344 $((panel_y[1] + 104)) click 1
    sleep 0.5
    xdotool type --delay 20 bass.sta
    xdotool key Return
    sleep 0.3
}

desk_chars=()
for code in $(seq 32 126); do desk_chars+=("$(printf "\\$(printf %03o "$code")")"); done
desk_names=(bass.sta saved.sta missing.sta /dev/zero /etc/passwd .. "$long_name" --erase)
desk_save_names=(saved.sta nodir/x.sta . "$long_name" --erase)

desk_driver() {
    RANDOM=$1
    local end=$(($2)) r x y p w h actions=0 boxes=0
    while [ "$SECONDS" -lt "$end" ]; do
        r=$((RANDOM % 100))
        actions=$((actions + 1))
        [ $r -lt 70 ] || [ $r -ge 78 ] || boxes=$((boxes + 1))
        x=$((RANDOM % 800)); y=$((RANDOM % 625))
        if [ $r -lt 30 ]; then
            xdotool mousemove "$x" "$y" click 1
        elif [ $r -lt 50 ]; then  # a knob or slider dragged up or down
            xdotool mousemove "$x" "$y" mousedown 1 mousemove_relative -- 0 $((RANDOM % 80 - 40)) mouseup 1
        elif [ $r -lt 55 ]; then  # right-drag, on the panels without disk buttons
            p=$((RANDOM % 3 * 2))
            xdotool mousemove "$x" $((panel_y[p] + RANDOM % 125)) mousedown 3 \
                mousemove_relative -- $((RANDOM % 20 - 10)) $((RANDOM % 20 - 10)) mouseup 3
        elif [ $r -lt 62 ]; then  # a character key, over a control or none
            xdotool mousemove "$x" "$y" type -- "${desk_chars[RANDOM % ${#desk_chars[@]}]}"
        elif [ $r -lt 70 ]; then  # pattern 1-8 or bank A-D
            p=$((RANDOM % 5)); w=$((RANDOM % 12))
            if [ $w -lt 8 ]; then x=$((660 + w % 4 * 18)); y=$((w < 4 ? 40 : 68))
            else x=$((700 + (w - 8) * 18)); y=104; fi
            xdotool mousemove "$x" $((panel_y[p] + y)) click 1
        elif [ $r -lt 78 ]; then
            p=${bass_panels[RANDOM % 2]}
            if [ $((RANDOM % 2)) = 0 ]; then desk_disk "$p" load "${desk_names[RANDOM % ${#desk_names[@]}]}"
            else desk_disk "$p" save "${desk_save_names[RANDOM % ${#desk_save_names[@]}]}"; fi
        elif [ $r -lt 81 ]; then  # a resize, a few clicks, and back
            w=$((200 + RANDOM % 824)); h=$((150 + RANDOM % 618))
            xdotool windowsize "$DESK_WIN" "$w" "$h"
            xdotool mousemove $((RANDOM % w)) $((RANDOM % h)) click 1
            sleep 0.3
            xdotool windowsize "$DESK_WIN" 800 625
        elif [ $r -lt 82 ]; then
            xdotool mousemove 400 300 key F1; sleep 0.5; xdotool key F1
        elif [ $r -lt 83 ]; then
            xdotool mousemove 400 300 key F2
        else
            xdotool mousemove "$x" "$y"  # hover
        fi
        sleep "0.0$((2 + RANDOM % 8))"
    done 2>/dev/null
    echo "$actions actions, $boxes of them through the name box" >"$work/desk_actions"
}

desk_finish() {
    # The master level back to its start (-8 dB) from wherever the random keys left it.
    local k
    for k in $(seq 46); do xdotool mousemove 400 300 key braceright; done
    for k in $(seq 14); do xdotool key braceleft; done
    desk_disk 1 load bass.sta
    sleep 1
    desk_rms=$(sink_rms soak_desk 3)
    # Random clicks reach the PLAY switch and random keys p: a stopped rack plays again.
    if ! awk -v r="$desk_rms" -v f="$floor" 'BEGIN { exit !(r + 0 > f + 0) }'; then
        echo "synthdesk: silent at the end (rms $desk_rms), p pressed to play"
        xdotool mousemove 400 300 key p
        desk_rms=$(sink_rms soak_desk 3)
    fi
    desk_rss_end=$(rss_kb "$desk_pid")
    desk_shot "$work/desk_end.png" 2>/dev/null || true
    local i
    for _ in 1 2 3; do  # the box may be open: its Escape closes it first
        xdotool mousemove 400 300 key Escape
        wait_until 5 log_has "^EXIT=" && break
    done
    desk_exit=$(desk_exit_status)
    desk_exit=${desk_exit:-none (still running after Escape)}
}

# --- JACK: synthterm as a JACK client, MIDI from the test peer --------------------
jj() { tmux -L "$jack_sock" "$@"; }
jack_begin() {
    JACK_LOG=$work/jackd.log start_jack_server "soak$$"
    jj new-session -d -s s -x 200 -y 60 \
        "cd '$work/jack' && env XDG_STATE_HOME='$work/jack/state' $(san_env synthterm_jack 1) '$run/synthterm' --output jack --jack-name soakrack; echo \$? > '$work/jack.exit'; sleep 86400"
    wait_for_port soakrack:OSC-4_R 60 || { echo "the JACK rack did not start"; return 1; }
    jack_pid=$(pgrep -P "$(jj display -p -t s '#{pane_pid}')" -x synthterm)
}

cc_hex() { printf 'B%X%02X%02X' "$1" "$2" "$3"; }

# Rounds of a few seconds: clock at a random tempo, Control Changes (power on first)
# and Program Changes on the five channels, the master recorded.
jack_driver() {
    RANDOM=$1
    local end=$(($2)) args ch n
    while [ $((SECONDS + 6)) -lt "$end" ]; do
        args=(--clock "$((60 + RANDOM % 120)):0:$((44100 * 4))")
        for ch in 0 1 2 3 4; do args+=(--send "0:$(cc_hex $ch 80 127)"); done
        for _ in $(seq 20); do
            args+=(--send "$((RANDOM * 4 % 176400)):$(cc_hex $((RANDOM % 5)) $((RANDOM % 128)) $((RANDOM % 128)))")
        done
        args+=(--send "$((RANDOM * 4 % 176400)):$(printf 'C%X%02X' $((RANDOM % 5)) $((RANDOM % 8)))")
        # A peer stuck on a server that drops it must not stall the soak.
        timeout 30 "$build/tests/jack/jack_peer" soakrack 4 "$work/jack" "${args[@]}" >>"$work/jack/peer.log" 2>&1 || true
    done
}

jack_finish() {
    local args=() ch
    for ch in 0 1 2 3 4; do args+=(--send "0:$(cc_hex $ch 80 127)" --send "0:$(cc_hex $ch 7 127)"); done
    jack_rms=$(timeout 30 "$build/tests/jack/jack_peer" soakrack 3 "$work/jack" --record master_L "${args[@]}" \
        >>"$work/jack/peer.log" 2>&1 && python3 -c '
import array, math, sys
a = array.array("f", open(sys.argv[1], "rb").read())
print("%.6f" % math.sqrt(sum(x * x for x in a) / max(len(a), 1)))' "$work/jack/master_L.f32" || echo 0)
    jack_rss_end=$(rss_kb "$jack_pid")
    jack_exit=$(quit_with_x jj "$work/jack.exit")
}

# --- the run ------------------------------------------------------------------------
term_start
xvfb_start
desk_begin
[ "$use_jack" = 0 ] || jack_begin
start=$SECONDS
stop=$((start + secs))
term_driver "$seed" "$stop" >"$work/term_driver.log" 2>&1 &
drivers+=($!)
desk_driver $((seed + 1)) "$stop" >"$work/desk_driver.log" 2>&1 &
drivers+=($!)
if [ "$use_jack" = 1 ]; then jack_driver $((seed + 2)) "$stop" & drivers+=($!); fi

# Every five seconds the live heap of each program and a look at whether each still runs;
# resident memory at the end of the first minute (or earlier in a shorter run).
term_rss_1=""; desk_rss_1=""; jack_rss_1=""
alive() { kill -0 "$1" 2>/dev/null; }
while [ "$SECONDS" -lt "$stop" ]; do
    sleep 5
    echo "$((SECONDS - start)) $(heap_kb synthterm) $(heap_kb synthdesk) $(heap_kb synthterm_jack)" >>"$work/heap_series"
    if [ -z "$term_rss_1" ] && [ $((SECONDS - start)) -ge $((secs < 120 ? secs / 3 : 60)) ]; then
        term_rss_1=$(rss_kb "$term_pid"); desk_rss_1=$(rss_kb "$desk_pid")
        [ "$use_jack" = 0 ] || jack_rss_1=$(rss_kb "$jack_pid")
    fi
    alive "$term_pid" && alive "$desk_pid" || break
    [ "$use_jack" = 0 ] || alive "$jack_pid" || break
done
ran=$((SECONDS - start))
# The heap is judged from the median of the readings over 15 s after the warm-up (the
# first minute, a third of a shorter run) against the median of the last 15 s of play: a
# single reading may fall in a moment when the window program has let go of a block it
# holds again at once (up to 1.3 MB below its level in a 60 s run), and compared with such
# a low the level itself would read as growth.
heap_median() {  # COLUMN FROM TO
    awk -v c="$1" -v a="$2" -v b="$3" '$1 >= a && $1 <= b { print $c }' "$work/heap_series" 2>/dev/null |
        sort -n | awk '{ v[NR] = $1 } END { print NR ? v[int((NR + 1) / 2)] : 0 }'
}
warm=$((secs < 120 ? secs / 3 : 60))
term_heap_1=$(heap_median 2 "$warm" $((warm + 15))); term_heap_end=$(heap_median 2 $((ran - 15)) "$ran")
desk_heap_1=$(heap_median 3 "$warm" $((warm + 15))); desk_heap_end=$(heap_median 3 $((ran - 15)) "$ran")
jack_heap_1=$(heap_median 4 "$warm" $((warm + 15))); jack_heap_end=$(heap_median 4 $((ran - 15)) "$ran")
driver_status=0
for p in "${drivers[@]}"; do wait "$p" || driver_status=1; done
drivers=()

term_finish || true
desk_finish || true
[ "$use_jack" = 0 ] || jack_finish || true

# verdict NAME EXIT RSS1 RSS2 HEAP1 HEAP2 RMS: one line, and failed=1 on any failure.
# OUTPUT, when given, is the program's own output: a report written there counts too.
verdict() {
    local name=$1 status=$2 rss1=${3:-0} rss2=${4:-0} heap1=${5:-0} heap2=${6:-0} rms=${7:-0} output=${8:-} why=() reports
    reports=$(find "$work/san" -name "$name.*" | wc -l)
    [ "$reports" = 0 ] || why+=("sanitizer reports: $(find "$work/san" -name "$name.*" | tr '\n' ' ')")
    if [ -n "$output" ] && grep -qaE "runtime error:|ERROR: (Address|Leak)Sanitizer" "$output" 2>/dev/null; then
        reports=$((reports + 1))
        why+=("a sanitizer report in its output: $(grep -aE -m1 "runtime error:|ERROR: (Address|Leak)Sanitizer" "$output")")
    fi
    [ "$status" = 0 ] || why+=("exit status $status")
    [ "$heap1" -gt 0 ] && [ "$heap2" -gt 0 ] || why+=("no heap figures from the preloaded reader")
    [ $((heap2 - heap1)) -lt 1024 ] || why+=("the heap grew")
    awk -v r="$rms" -v f="$floor" 'BEGIN { exit !(r + 0 > f + 0) }' || why+=("no sound at the end")
    printf '%-15s %s  %d s  seed %s  sanitizer reports %d  heap %s -> %s KB (%+d KB)  rss %s -> %s KB (%+d KB)  rms %s (floor %s)  exit %s\n' \
        "$name" "$([ ${#why[@]} = 0 ] && echo PASS || echo FAIL)" "$ran" "$seed" "$reports" \
        "$heap1" "$heap2" $((heap2 - heap1)) "$rss1" "$rss2" $((rss2 - rss1)) "$rms" "$floor" "$status"
    if [ ${#why[@]} -gt 0 ]; then
        failed=1
        printf '    %s\n' "${why[@]}"
    fi
}
echo "synthterm input: $(cat "$work/term_actions" 2>/dev/null)"
echo "synthdesk input: $(cat "$work/desk_actions" 2>/dev/null)"
# The live heap every 5 s (seconds, then KB of synthterm, synthdesk, the JACK synthterm):
# growth that levels off is a warm-up, growth that goes on is what the verdict is for.
echo "heap over the run (s: term desk jack KB): $(awk '{ printf "%s: %s %s %s, ", $1, $2, $3, $4 }' "$work/heap_series" 2>/dev/null)"
verdict synthterm "${term_exit:-none}" "$term_rss_1" "${term_rss_end:-0}" "$term_heap_1" "${term_heap_end:-0}" "${term_rms:-0}"
verdict synthdesk "${desk_exit:-none}" "$desk_rss_1" "${desk_rss_end:-0}" "$desk_heap_1" "${desk_heap_end:-0}" "${desk_rms:-0}" "$DESK_LOG"
[ "$use_jack" = 0 ] ||
    verdict synthterm_jack "${jack_exit:-none}" "$jack_rss_1" "${jack_rss_end:-0}" "$jack_heap_1" "${jack_heap_end:-0}" "${jack_rms:-0}"
if [ "$ran" -lt "$secs" ]; then echo "a program ended before the time was up"; failed=1; fi
if [ "$driver_status" != 0 ]; then
    echo "a driver stopped early:"; cat "$work/term_driver.log"; failed=1
fi
exit "$failed"
