#!/usr/bin/env bash
# A smoke run in a real host: jalv plays the TB303 plugin on a private JACK server (dummy
# driver), takes a control from its command line and one from its console, is silent while
# the new server's transport stands still, and once the JACK transport rolls (jalv hands it to the plugin as the host's time) the plugin's
# output, recorded from its JACK ports, is sound. Its console lists the factory presets
# and loads one.
set -euo pipefail
source "${SYNTH_SOURCE:?}/tests/lib/jack_server.sh"
work=$(mktemp -d)
JALV_PID=""
cleanup() {
    [ -n "$JALV_PID" ] && kill "$JALV_PID" 2>/dev/null && wait "$JALV_PID" 2>/dev/null
    exec 3>&- 2>/dev/null || true
    stop_jack_server
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; cat "$work/jalv.log" >&2 2>/dev/null; exit 1; }

JACK_LOG=$work/jack.log start_jack_server "synthrack-lv2-$$" 44100 512 || fail "no JACK server"
mkfifo "$work/console"
# Line-buffered, so its answers reach the log as it gives them.
LV2_PATH=${SYNTH_BUILD:?}/lv2 stdbuf -oL jalv -x -n lv2smoke -c filter=1 urn:synthrack:lv2:TB303 \
    <"$work/console" >"$work/jalv.log" 2>&1 &
JALV_PID=$!
exec 3>"$work/console"  # jalv's console stays open until the end
wait_for_port lv2smoke:out_l 20 || fail "jalv shows no output port"
wait_for_port lv2smoke:out_r 10 || fail "no right output port"
jack_lsp lv2smoke:events >/dev/null || fail "no MIDI and time input port"
echo "set volume 0.8" >&3

# A fresh server's transport stands still and jalv sends no position: silence.
(cd "$work" && timeout "$(patience 20)" jack_rec -f still.wav -d 1 -b 16 lv2smoke:out_l lv2smoke:out_r) >"$work/rec.log" 2>&1 ||
    fail "jack_rec: $(cat "$work/rec.log")"
still=$(sox "$work/still.wav" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
awk -v p="$still" 'BEGIN { exit !(p == 0) }' || fail "the plugin sounds before the transport rolls (peak $still)"

(echo play; sleep 0.2; echo quit) | timeout "$(patience 10)" jack_transport >/dev/null 2>&1 || fail "jack_transport"

(cd "$work" && timeout "$(patience 20)" jack_rec -f out.wav -d 2 -b 16 lv2smoke:out_l lv2smoke:out_r) >"$work/rec.log" 2>&1 ||
    fail "jack_rec: $(cat "$work/rec.log")"
peak=$(sox "$work/out.wav" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
awk -v p="$peak" 'BEGIN { exit !(p > 0.01) }' || fail "the plugin is silent (peak $peak)"
kill -0 "$JALV_PID" || fail "jalv ended early"

# The presets as jalv lists them, and one loaded: its cut-off shows among the controls.
in_log() {
    local end=$((SECONDS + $(source "$SYNTH_SOURCE/tests/lib/patience.sh"; patience 10)))
    until grep -q -- "$1" "$work/jalv.log"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.05
    done
}
echo "presets" >&3
in_log "Acid line" || fail "jalv lists no preset Acid line"
echo "preset urn:synthrack:lv2:preset:TB303:acid-line" >&3
echo "controls" >&3
in_log "filter_hicutoff = 800" || fail "the preset Acid line did not load"
echo "quit" >&3
echo "jalv: the TB303 plugin plays on a JACK server (peak $peak) and loads a preset"
