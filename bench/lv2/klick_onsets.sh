#!/usr/bin/env bash
# How far the TB808's steps land from klick's clicks when klick is the JACK transport's
# master: jalv hosts the plugin (its default pattern, a kick on every beat) on a private
# JACK server (dummy driver, 1024-frame periods), klick plays 120 BPM as the timebase
# master, and jack_rec records the click and the kick side by side for 6 seconds, at 44.1,
# 48 and 96 kHz. Prints, per rate, the kick's offset from each click in frames (positive:
# the kick is later). Needs klick (apt-get install klick); not part of the test command.
#   bench/lv2/klick_onsets.sh [BUNDLE_PARENT_DIR]   (default build/release/lv2)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
lv2=$(realpath "${1:-$root/build/release/lv2}")
source "$root/tests/lib/jack_server.sh"
command -v klick >/dev/null || { echo "klick is not installed (apt-get install klick)" >&2; exit 1; }
work=$(mktemp -d)
trap 'exec 3>&-; stop_jack_server; rm -rf "$work"' EXIT
mkfifo "$work/console"

for rate in 44100 48000 96000; do
    JACK_LOG=$work/jack.log start_jack_server "synthrack-klick-$$" "$rate" 1024
    # jalv's console stays open while it plays (it quits at the end of its input).
    LV2_PATH=$lv2 jalv -n kit urn:synthrack:lv2:TB808 <"$work/console" >"$work/jalv.log" 2>&1 &
    jack_client $!
    exec 3>"$work/console"
    wait_for_port kit:out_l 20 || { cat "$work/jalv.log" >&2; exit 1; }
    klick -T -n click 120 >"$work/klick.log" 2>&1 &
    jack_client $!
    wait_for_port click:out 20 || { cat "$work/klick.log" >&2; exit 1; }
    # klick masters the timebase once the transport rolls.
    (echo play; sleep 0.2; echo quit) | timeout "$(patience 10)" jack_transport >/dev/null 2>&1
    (cd "$work" && timeout "$(patience 30)" jack_rec -f both.wav -d 6 -b 32 click:out kit:out_l) >/dev/null 2>&1
    stop_jack_server
    exec 3>&-
    sox "$work/both.wav" -t f32 "$work/both.raw"
    python3 - "$work/both.raw" "$rate" <<'PY'
import array, sys
both = array.array("f")
both.frombytes(open(sys.argv[1], "rb").read())
click, kick = both[0::2], both[1::2]
def onsets(x):
    found, quiet = [], 0
    for n, v in enumerate(x):
        if abs(v) > 1e-3 and quiet >= 64:
            found.append(n)
        quiet = quiet + 1 if abs(v) < 1e-4 else 0
    return found
clicks, kicks = onsets(click), onsets(kick)
offsets = []
for c in clicks:
    near = [k - c for k in kicks if abs(k - c) < 2000]
    if near:
        offsets.append(min(near, key=abs))
print("%s Hz: %d clicks, %d kicks, offsets (frames) %s" % (sys.argv[2], len(clicks), len(kicks), offsets))
PY
done
