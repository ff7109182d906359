#!/usr/bin/env bash
# The plugins in Ardour 7, driven headless by its Lua session tool with its JACK backend on
# a private JACK server (dummy driver, 1024-frame blocks), at 44.1, 48 and 96 kHz: a session
# whose tempo map goes from 127 BPM to 97 at beat 8, with a TB808 track and a TB303 track as
# inserted, each exported. Ardour sends
# its position in every block, the beat rounded to a tick; the exports must have no
# waveform leap at a block start that the render with exact positions lacks (no step begun
# again inside its step) and the kick on every beat of the tempo map within a few frames.
# Skipped where Ardour is not installed. bench/lv2/ardour_reattacks.sh runs it on another
# bundle (SYNTH_LV2_DIR) for figures only (SYNTH_REPORT=1: nothing fails on a re-attack).
set -euo pipefail
command -v ardour7-lua >/dev/null || { echo "SKIP: no ardour7-lua (apt-get install ardour)"; exit 77; }
source "${SYNTH_SOURCE:?}/tests/lib/jack_server.sh"
work=$(mktemp -d)
cleanup() {
    stop_jack_server
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

bpm=127 then=8:97 seconds=6 block=1024
mkdir -p "$work/config/ardour7/export"
cp "$SYNTH_SOURCE"/tests/lv2/ardour_export/synthrack.* "$work/config/ardour7/export/"
# One run of Ardour's Lua tool: a new session, one track exported. Ardour 7.3's tool dies
# now and then of its own heap corruption (it does without these plugins too), mostly as
# it closes the session after the export is written; a run that dies before is run again.
# Each run has a JACK server of its own: a server that outlived a client's crash can leave
# the next Ardour waiting.
export_track() {
    local rate=$1 kind=$2 try
    for try in 1 2 3; do
        rm -rf "$work/s$rate$kind"
        JACK_LOG=$work/jack.log start_jack_server "synthrack-ardour-$$" "$rate" "$block" ||
            fail "no JACK server at $rate Hz"
        JACK_NO_START_SERVER=1 XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache HOME=$work \
            LV2_PATH=${SYNTH_LV2_DIR:-${SYNTH_BUILD:?}/lv2} timeout "$(patience 120)" \
            ardour7-lua "$SYNTH_SOURCE/tests/lv2/ardour_session.lua" "$work/s$rate$kind" "$rate" \
            "$bpm" "$seconds" "$kind" "$then" >"$work/ardour.log" 2>&1 || true
        stop_jack_server
        grep -qx "exported $kind" "$work/ardour.log" && return 0
        echo "Ardour's run $try for $kind at $rate Hz ended before its export:" >&2
        grep -v call-slot "$work/ardour.log" | tail -5 | sed 's/^/  /' >&2
    done
    return 1
}

for rate in 44100 48000 96000; do
    for kind in TB808 TB303; do
        export_track "$rate" "$kind" || fail "Ardour exports no $kind at $rate Hz"
        sox "$work/s$rate$kind/$kind.wav" -t f32 -c 1 "$work/$kind.raw" remix 1 2>/dev/null
        "$SYNTH_BUILD/tests/lv2/lv2_exact_render" "$kind" "$rate" "$bpm" "$seconds" "$block" "$work/exact.raw" "then=$then"
        python3 "$SYNTH_SOURCE/tests/lv2/export_check.py" "$kind" "$rate" "$bpm" "$block" \
            "$work/$kind.raw" "$work/exact.raw" "then=$then" ${SYNTH_REPORT:+--report} || fail "$kind in Ardour at $rate Hz"
    done
done
echo "Ardour: the TB808 and TB303 exports follow the tempo map with no re-attack"
