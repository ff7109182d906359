#!/usr/bin/env bash
# The rack's JACK ports: names, types, the master pair joined to the system playback,
# --no-connect leaving it free, the ports gone once the rack quits, and a second rack
# asking for a name already taken told the name the server gave it.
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

echo "-- a --jack-name already taken"
# A second rack under the same name, its input at its end: it starts, then quits as "x" does.
(cd "$RUN" && XDG_STATE_HOME="$WORK/state2" timeout "$(patience 60)" ./synthterm --output jack --jack-name "$RACK" --no-connect \
    </dev/null >"$WORK/second.txt" 2>&1) || fail "the second rack did not run: $(tail -n 3 "$WORK/second.txt")"
line=$(grep -ao "The JACK client name \"$RACK\" is taken: the server named this rack \"$RACK-[0-9]*\"\." "$WORK/second.txt" | head -n1 || true)
echo "note $line"
[ -n "$line" ] || fail "the taken name is not told with the server's one: $(tail -c 300 "$WORK/second.txt")"
quit_rack
finish
