#!/usr/bin/env bash
# synthdesk on JACK when the server is killed and started again with the same name: the
# caption (and the console) says the server is gone while it is, and the window joins the
# new server by itself, with its ports and the master pair on the playback ports, and
# says the sound is back.
source "$(dirname "$0")/desk_jack_session.sh"

caption() { xwininfo -id "$DESK_WIN" 2>/dev/null | sed -n 's/^xwininfo: Window id: [^ ]* "\(.*\)"$/\1/p'; }
caption_has() { caption | grep -qF -- "$1"; }

start_jack_server "deskback$$"
desk_start || { fail "synthdesk did not open its window"; exit 1; }
wait_for_port "$RACK:TB808-4_R" 15 || fail "no ports"
desk_window_found || fail "no window"
kill -9 "$JACK_PID"
wait "$JACK_PID" 2>/dev/null || true
wait_until 10 caption_has "JACK server gone" || fail "the caption does not say the server is gone: $(caption)"
start_jack_server "deskback$$"
wait_for_port "$RACK:TB808-4_R" 15 || fail "the window did not join the server again"
wait_until 10 caption_has "Sound output back" || fail "the caption does not say the sound is back: $(caption)"
jack_lsp -c "$RACK:master_L" | grep -qxF "   system:playback_1" || fail "master_L not on playback_1 again"
log_has "JACK server gone" || fail "the console does not say the server went"

desk_escape_quits || fail "Escape did not quit synthdesk"
[ "$fails" = 0 ] && echo "jack_desk_return: all checks passed"
exit $((fails > 0))
