#!/usr/bin/env bash
# synthterm in a real terminal (tmux), run by an unprivileged user (nobody) from an
# interactive bash: saving never destroys what it should not (a write-protected file, a
# link, a pipe, a file in a locked directory), the name prompt backs out on Escape and
# Ctrl-D and the program goes on, a cut name is confirmed, a key right after Escape acts, the
# scrollback stays empty, single keys act after Ctrl-Z and fg, and the terminal is back
# in line mode after Ctrl-\ and after a broken pipe.
set -uo pipefail
work=$(mktemp -d)
export XDG_STATE_HOME=$work/state  # a recovery rack of its own: another run's never asks here
sock=terminal-e2e-$$
cleanup() {
    tmux -L "$sock" kill-server 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
source "$(dirname "$0")/../lib/tmux_session.sh"

nobody=65534
chmod 755 "$work"
# nobody runs its own copy: the build tree may sit in a directory only its owner enters.
run=$work/synthterm
cp "$SYNTH_BUILD/run/synthterm" "$run"
chmod 755 "$run"
home=$work/home
mkdir -p "$home/locked"
# The files to replace are records of ours (any other file is never replaced): a TB808
# record with a volume of 0.25, told from the one the program saves.
"$SYNTH_BUILD/run/synthrender" --kind TB808 --set Volume=0.25 --frames 0 -o /dev/null --save "$work/old.sta"
cp "$work/old.sta" "$home/protected.sta"
chmod 444 "$home/protected.sta"
cp "$work/old.sta" "$home/real.sta"
ln -s real.sta "$home/link.sta"
mkfifo "$home/pipe.sta"
cp "$work/old.sta" "$home/locked/mine.sta"
chown -R "$nobody:$nobody" "$home"
chown root:root "$home/locked"  # nobody may write the file, not the directory
chmod 755 "$home/locked"
locked_inode=$(stat -c %i "$home/locked/mine.sta")

# The terminal's mode after the program: from a script, so that no interactive shell
# touches the terminal first. SIGQUIT ends only the program.
# Each run starts without the recovery rack an earlier one kept (asked about at start).
cat >"$work/after.sh" <<EOF
trap : QUIT
rm -rf "\$HOME/.local/state/synthrack"
"\$@"
echo "EXIT=\$?"
stty -a | grep -o -- '-\\?icanon' | sed 's/^/MODE=/'
EOF

tm new-session -d -s s -x 250 -y 50 \
    "cd '$home' && exec setpriv --reuid=$nobody --regid=$nobody --clear-groups env HOME='$home' PS1='$ ' bash --norc --noprofile -i"
tm set-option -t s remain-on-exit on >/dev/null
wait_for '$' || exit 1

# The selected instrument's status lines.
selected() { screen | grep -A1 -F -- '-->'; }
volume_is() { wait_for_selected "VOLUME[$1]"; }
wait_for_selected() {
    local deadline=$((SECONDS + $(patience 10)))
    while ((SECONDS < deadline)); do
        selected | grep -qF -- "$1" && return 0
        sleep 0.05
    done
    fail "timed out waiting for '$1' on the selected instrument"
    return 1
}
# prompt KEY: F1 or F2 once the last dialogue's prompt has gone (the status screen that
# follows a dialogue may still show it for a moment), then its own prompt.
prompt() {
    wait_gone "Entrez le nom du fichier svp : " || return 1
    key "$1"; wait_for "Entrez le nom du fichier svp : "
}
# save NAME: F2, then NAME and Enter at the prompt.
save() {
    prompt F2 || return 1
    key -l "$1"; key Enter
}
# answer TEXT: waits for TEXT, then Enter, then for the key loop.
answer() {
    wait_for "$1" && key Enter && wait_for "-->TB808-3"
}

echo "-- saving as nobody"
# The status screen is back before the record is on disk: poll the size with a deadline.
size_is() {  # FILE BYTES
    local end=$((SECONDS + $(patience 5)))
    until [ "$(stat -c %s "$1" 2>/dev/null)" = "$2" ]; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}
key "clear; sh '$work/after.sh' '$run' --output nosound" Enter
wait_for "-->TB808-3" || exit 1
key F2; wait_for "Escape or an empty line goes back." && key Escape
# yes NAME: answers y to the question whether to replace NAME.
yes() { wait_for "[$1] exists (a TB808 state record (synthterm)). Replace it? (y/n)" && key y Enter; }
differs_from_old() {  # FILE: the program's record replaced the old one
    local end=$((SECONDS + $(patience 5)))
    while cmp -s "$1" "$work/old.sta"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.1
    done
}
save protected.sta && yes protected.sta && answer "Cannot save state file [protected.sta]: the file is write-protected"
cmp -s "$home/protected.sta" "$work/old.sta" || fail "the write-protected file changed"
save link.sta && yes link.sta && wait_for "-->TB808-3"
[ -L "$home/link.sta" ] || fail "the link was replaced"
differs_from_old "$home/real.sta" || fail "the link's target did not get the record"
save pipe.sta && answer "Cannot save state file [pipe.sta]: not a regular file"
[ -p "$home/pipe.sta" ] || fail "the pipe was replaced"
save locked/mine.sta && yes locked/mine.sta && wait_for "-->TB808-3"
differs_from_old "$home/locked/mine.sta" || fail "the file in a locked directory was not written"
[ "$(stat -c %i "$home/locked/mine.sta")" = "$locked_inode" ] || fail "the file in a locked directory was replaced"
save "cut.sta and more" && wait_for "The name was cut at the first blank or 79 characters: save as [cut.sta]? (y/n)" &&
    key y Enter && wait_for "-->TB808-3"
size_is "$home/cut.sta" 1216 || fail "cut.sta was not saved"

echo "-- backing out of the prompt, then single keys still act"
key 0; wait_for_selected "[PWR [*] VOLUME[0.50]]"
prompt F2
key -l "typed"; key Escape
wait_for "-->TB808-3"
key b; volume_is 0.51
[ -e "$home/typed" ] && fail "Escape at the prompt saved a file"
prompt F1
key C-d
wait_for "-->TB808-3"
key b; volume_is 0.52

echo "-- a key 50 ms after Escape, and Alt+key"
key Escape; sleep 0.05; key b; volume_is 0.53
key M-b; volume_is 0.54

echo "-- scrollback"
tm clear-history -t s
sleep 5
history=$(tm display -p -t s '#{history_size}')
echo "history after 5 s: $history lines"
[ "$history" = 0 ] || fail "the scrollback grew by $history lines in 5 s"

echo "-- x: status 0, line mode"
quit_x; wait_for "EXIT=0"; wait_for "MODE=icanon"

echo "-- Ctrl-Z and fg in an interactive bash"
key "clear; rm -rf ~/.local/state/synthrack; '$run' --output nosound" Enter
wait_for "-->TB808-3" || exit 1
key C-z; wait_for "Stopped"
key "fg" Enter
wait_gone "Stopped"  # the next pass has cleared the screen
key 0; wait_for_selected "[PWR [*]"
key b; volume_is 0.51
quit_x; wait_for '$'

echo "-- Ctrl-\\ restores the terminal"
# The rack kept by the quit above would be offered first: once that copy has ended (its
# last words, the kept rack, come after the shell's prompt may already show), start from none.
rack_running() { pgrep -P "$(tm display -p -t s '#{pane_pid}')" -x synthterm >/dev/null; }
wait_until 10 eval '! rack_running' || fail "the quit synthterm did not end"
key "clear; rm -rf ~/.local/state/synthrack; sh '$work/after.sh' '$run' --output nosound" Enter
wait_for "-->TB808-3" || exit 1
key -H 1c
wait_for "EXIT=131"; wait_for "MODE=icanon"

echo "-- a broken pipe restores the terminal"
key "clear; sh '$work/after.sh' sh -c \"'$run' --output nosound | head -c 20000 >/dev/null\"" Enter
wait_for "EXIT=" 20; wait_for "MODE=icanon"

[ $fails = 0 ] && echo "synthterm terminal and saving: all checks passed"
exit $((fails > 0))
