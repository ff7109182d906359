# The JACK end-to-end tests of synthdesk: the window program on a private JACK server
# under Xvfb, the peer client, the measurements, and a cleanup on every exit path. Exits
# at once (status 0) when synthdesk is not built. Source it first.
set -euo pipefail
BUILD=${SYNTH_BUILD:?}
[ -x "$BUILD/run/synthdesk" ] || { echo "synthdesk not built: skipped"; exit 0; }
PEER=$BUILD/tests/jack/jack_peer
ANALYSE="python3 $(dirname "${BASH_SOURCE[0]}")/analyse.py"
source "$(dirname "${BASH_SOURCE[0]}")/../lib/jack_server.sh"
source "$(dirname "${BASH_SOURCE[0]}")/checks.sh"
DESK_RUN=$BUILD/run
RACK=desk$$
DESK_ARGS="--output jack --jack-name $RACK"
source "$(dirname "${BASH_SOURCE[0]}")/../panels/desk_session.sh"
WORK=$DESK_TMP
# The window program is a JACK client: it leaves the server before the server stops.
trap 'tmux -L "$DESK_SOCK" kill-server 2>/dev/null || true; stop_jack_server_after "$RACK"; desk_stop' EXIT INT TERM
