#!/usr/bin/env bash
# The recovery rack against another local user (nobody here), in a private mount
# namespace with a /tmp of its own: a state directory another user owns or may write in is
# refused with one line and nothing is written or offered there; a link planted at the
# directory's place is not followed; with no home the rack goes to XDG_RUNTIME_DIR, or
# nowhere, never to a directory under /tmp anyone could have made first. Needs root.
set -uo pipefail
if [ -z "${RECOVERY_NS:-}" ]; then
    [ "$(id -u)" = 0 ] || { echo "SKIP: needs root for a mount namespace and a second user"; exit 0; }
    exec env RECOVERY_NS=1 unshare -m --propagation private bash "$0" "$@"
fi
# The program is copied out first: the build tree itself may live under /tmp (a fresh
# clone there), which the tmpfs below hides.
bin=$(mktemp -d /dev/shm/recovery-bin.XXXXXX) || exit 1
trap 'rm -rf "$bin"' EXIT
chmod 755 "$bin" && cp "$SYNTH_BUILD/run/synthterm" "$bin/" || exit 1
run=$bin/synthterm
mount -t tmpfs -o mode=1777 tmpfs /tmp || exit 1
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
as_other() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
# One start with "0" typed (a change: the power of the selected instrument), then the end
# of input, which quits as x does. The screen as plain text.
one_run() { printf 0 | "$run" --output nosound 2>&1 | tr -d '\033' | tr '\r' '\n'; }

mkdir -m 700 /tmp/victim /tmp/victim/home && echo notes >/tmp/victim/notes.txt
planted=/tmp/planted.rack
out=$(XDG_STATE_HOME=/tmp/victim/st one_run)
cp /tmp/victim/st/synthrack/synthterm-*.rack "$planted" || fail "no rack to plant"
chmod 644 "$planted"

echo "-- a directory of another user's is refused; its rack is not offered"
as_other mkdir -p /tmp/theirs/synthrack
as_other cp "$planted" /tmp/theirs/synthrack/synthterm.rack
out=$(XDG_STATE_HOME=/tmp/theirs one_run)
grep -qF "Unsaved changes are not kept: /tmp/theirs/synthrack belongs to another user" <<<"$out" ||
    fail "no refusal for a foreign directory: $(grep -a Unsaved <<<"$out" | head -n2)"
grep -qF "earlier run" <<<"$out" && fail "a rack planted by another user was offered"
[ "$(ls -A /tmp/theirs/synthrack)" = synthterm.rack ] || fail "written in a foreign directory: $(ls -A /tmp/theirs/synthrack)"

echo "-- the user's own directory that others may write in is refused"
mkdir -p /tmp/open/synthrack && chmod 777 /tmp/open/synthrack
as_other ln -s /tmp/victim/notes.txt /tmp/open/synthrack/synthterm-1.rack
out=$(XDG_STATE_HOME=/tmp/open one_run)
grep -qF "Unsaved changes are not kept: /tmp/open/synthrack may be written by others (chmod go-w)" <<<"$out" ||
    fail "no refusal for a directory open to others"
[ "$(cat /tmp/victim/notes.txt)" = notes ] || fail "the victim's file was overwritten"
[ "$(ls -A /tmp/open/synthrack)" = synthterm-1.rack ] || fail "written in a directory open to others"

echo "-- a link at the directory's place is not followed"
as_other mkdir -m 777 /tmp/linked
as_other ln -s /tmp/victim /tmp/linked/synthrack
out=$(XDG_STATE_HOME=/tmp/linked one_run)
grep -qF "Unsaved changes are not kept: /tmp/linked/synthrack is not a directory (a link?)" <<<"$out" ||
    fail "a linked state directory was used"
[ -z "$(ls /tmp/victim | grep -v 'notes.txt\|home\|st')" ] || fail "written through the link: $(ls /tmp/victim)"

echo "-- no home: XDG_RUNTIME_DIR, or nowhere; never /tmp"
as_other mkdir -p /tmp/.local/state/synthrack
as_other cp "$planted" /tmp/.local/state/synthrack/synthterm.rack
out=$(cd /tmp && as_other env -u HOME -u XDG_STATE_HOME -u XDG_RUNTIME_DIR bash -c "$(declare -f one_run); run=$run; one_run")
grep -qF "Unsaved changes are not kept: no home directory and no XDG_RUNTIME_DIR to keep them in" <<<"$out" ||
    fail "no refusal without a home: $(grep -a Unsaved <<<"$out" | head -n2)"
grep -qF "earlier run" <<<"$out" && fail "a rack under /tmp was offered"
mkdir -m 700 /tmp/runtime && chown 65534:65534 /tmp/runtime
out=$(cd /tmp && as_other env -u HOME -u XDG_STATE_HOME XDG_RUNTIME_DIR=/tmp/runtime bash -c "$(declare -f one_run); run=$run; one_run")
grep -qF "Unsaved changes are kept in /tmp/runtime/synthrack/synthterm-" <<<"$out" || fail "not kept in XDG_RUNTIME_DIR"
[ "$(ls /tmp/.local/state/synthrack)" = synthterm.rack ] || fail "written under /tmp/.local"

[ $fails = 0 ] && echo "recovery against another user: all checks passed"
exit $((fails > 0))
