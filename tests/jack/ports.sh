#!/usr/bin/env bash
# The rack's JACK ports: names, types, the master pair joined to the system playback,
# --no-connect leaving it free, and the ports gone once the rack quits.
TEST_NAME=jack_ports
source "$(dirname "$0")/rack_session.sh"
start_jack_server "ports$$"
start_rack

expected="master_L master_R midi_in midi_out TB303-0_L TB303-0_R TB303-1_L TB303-1_R
          TB808-2_L TB808-2_R TB808-3_L TB808-3_R OSC-4_L OSC-4_R"
for port in $expected; do
    jack_lsp | grep -qxF "$RACK:$port" || fail "no port $RACK:$port"
done
types=$(jack_lsp -t "$RACK:")
grep -A1 -xF "$RACK:midi_in" <<<"$types" | grep -q "midi" || fail "midi_in is not a MIDI port"
grep -A1 -xF "$RACK:TB303-0_L" <<<"$types" | grep -q "audio" || fail "TB303-0_L is not an audio port"
connections=$(jack_lsp -c "$RACK:master_")
grep -A1 -xF "$RACK:master_L" <<<"$connections" | grep -qF "system:playback_1" || fail "master_L not on playback_1"
grep -A1 -xF "$RACK:master_R" <<<"$connections" | grep -qF "system:playback_2" || fail "master_R not on playback_2"
quit_rack
for _ in $(seq 100); do jack_lsp | grep -q "^$RACK:" || break; sleep 0.05; done
jack_lsp | grep -q "^$RACK:" && fail "ports left behind after quitting"

echo "-- --no-connect and --jack-name"
tm kill-server
SOCK=$SOCK-again  # a new tmux server on the old socket can race the old one's exit
RACK=free$$
start_rack --no-connect
[ -z "$(jack_lsp -c "$RACK:master_L" | tail -n +2)" ] || fail "--no-connect: master_L is connected"
quit_rack
finish
