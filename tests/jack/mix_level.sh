#!/usr/bin/env bash
# The master level: synthterm's rack with its five instruments powered at their defaults
# (and both drums struck on every step) does not clip at the start level; the master pair is the sum of the instruments' pairs at
# that level (they stay as they are); "}" raises the level up to +6 dB, where the mix
# clips and the clip lamp lights, and goes out a second after the last clip once "{"
# brings the level down. Prints the peak and the clipped samples at each level.
TEST_NAME=jack_mix_level
source "$(dirname "$0")/rack_session.sh"
parts="TB303-0_L TB303-1_L TB808-2_L TB808-3_L OSC-4_L"
record() {  # the master pair's left side and every instrument's
    local args="" p
    for p in master_L $parts; do args="$args --record $p"; done
    peer 2 "$@" $args
}
# How far the master is from the instruments' sum at GAIN dB, saturated, in 16-bit steps.
from_sum() {
    python3 - "$WORK" "$1" $parts <<'PY'
import array, sys
def load(name):
    a = array.array("f")
    a.frombytes(open("%s/%s.f32" % (sys.argv[1], name), "rb").read())
    return a
gain = 10 ** (float(sys.argv[2]) / 20)
master, parts = load("master_L"), [load(p) for p in sys.argv[3:]]
worst = 0.0
for i, m in enumerate(master):
    want = max(-1.0, min(32767 / 32768, sum(p[i] for p in parts) * gain))
    worst = max(worst, abs(m - want) * 32768)
print("%.1f" % worst)
PY
}

start_jack_server "level$$"
start_rack
wait_screen "Master -8 dB"
power=""
for ch in 1 2 3 4 5; do power="$power --send 0:$(cc $ch 80 127)"; done
for ch in 3 4; do for step in $(seq 102 109); do power="$power --send 0:$(cc $ch "$step" 127)"; done; done
record $power
read -r peak clipped total <<<"$($ANALYSE clip "$WORK/master_L.f32" 0 88200)"
echo "start level -8 dB: peak $peak dBFS, $clipped of $total samples clipped"
[ "$clipped" = 0 ] || fail "the rack clips at the start level"
check "master from the instruments' sum at -8 dB (16-bit steps)" "$(from_sum -8)" 0 1
read -r part _ <<<"$($ANALYSE clip "$WORK/TB303-0_L.f32" 0 88200)"

# level_to KEY FROM TO: one key at a time (keys sent at once look like a held key), each
# waited for on the screen.
level_to() {
    local db by=1
    [ "$2" -le "$3" ] || by=-1
    for db in $(seq "$2" "$by" "$3"); do
        tm send-keys -t s "$1"
        wait_screen "$(printf 'Master %+d dB' "$db")" 10 || return 1
    done
}
level_to '}' -7 6
wait_screen "Master +6 dB   CLIP" 10
record
read -r peak clipped total <<<"$($ANALYSE clip "$WORK/master_L.f32" 0 88200)"
echo "at +6 dB: peak $peak dBFS, $clipped of $total samples clipped"
[ "$clipped" -gt 0 ] || fail "no clip at +6 dB"
check "master from the instruments' sum at +6 dB (16-bit steps)" "$(from_sum 6)" 0 1
read -r same _ <<<"$($ANALYSE clip "$WORK/TB303-0_L.f32" 0 88200)"
check "an instrument's own pair, whatever the level (peak dBFS)" "$same" "$part" 0.01

level_to '{' 5 -40
end=$((SECONDS + $(patience 10)))
while screen | grep -qF "CLIP"; do
    [ "$SECONDS" -lt "$end" ] || { screen >&2; fail "the clip lamp stays lit at -40 dB"; break; }
    sleep 0.05
done
quit_rack
finish
