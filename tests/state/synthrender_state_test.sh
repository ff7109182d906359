#!/usr/bin/env bash
# synthrender with state files: --state loads a record before the --set options, --save
# writes the record after rendering, --status prints the status text.
set -uo pipefail
source "$(dirname "$0")/../lib/patience.sh"  # limits that only call a failure
render=$SYNTH_BUILD/run/synthrender
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
size() { stat -c %s "$1"; }

# Record sizes of each kind in both generations, and a byte-identical round trip.
for case in "OSC  1232" "TB303  1204" "TB808  1216" \
            "OSC --desk 1304" "TB303 --desk 260348" "TB808 --desk 260356"; do
    set -- $case
    kind=$1
    want=${!#}
    [ "$#" = 3 ] && gen=--desk || gen=""
    "$render" --kind "$kind" $gen --frames 0 -o "$work/x.wav" --save "$work/a.sta" \
        || fail "$kind $gen save"
    [ "$(size "$work/a.sta")" = "$want" ] || fail "$kind $gen record of $(size "$work/a.sta") bytes"
    "$render" --kind "$kind" $gen --frames 0 -o "$work/x.wav" --state "$work/a.sta" \
        --save "$work/b.sta" || fail "$kind $gen load"
    cmp -s "$work/a.sta" "$work/b.sta" || fail "$kind $gen round trip differs"
done

# The loaded record comes before the --set options, the status after rendering.
"$render" --kind TB808 --set Volume=0.25 --set DRUM_FACTOR_1=900 --frames 0 -o "$work/x.wav" \
    --save "$work/drum.sta" || fail "drum save"
out=$("$render" --kind TB808 --state "$work/drum.sta" --set DRUM_FACTOR_1=1100 --frames 4974 \
    --block $((4974 * 4)) -o "$work/x.wav" --status)
echo "$out" | grep -q 'VOLUME\[0.25\]' || fail "loaded volume not shown: $out"
echo "$out" | grep -q 'FX1 \[1100\]' || fail "--set after --state: $out"
echo "$out" | head -1 | grep -q '^TB808-0  8:  -      ' || fail "step 1 after one step: $out"

# Files that cannot be opened: one line on stderr naming the file, status 2.
refused() {
    local what=$1; shift
    "$render" --kind OSC --frames 10 -o "$work/r.wav" "$@" 2>"$work/err"
    local status=$?
    [ $status = 2 ] || fail "$what: status $status"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$what: stderr '$(cat "$work/err")'"
    grep -qF "$work" "$work/err" || fail "$what: file not named: $(cat "$work/err")"
}
refused "missing state" --state "$work/missing.sta"
refused "state is a directory" --state "$work"
# Loading follows the programs' one rule: a regular file holding exactly one record of the
# kind, or nothing changes. A pipe or a device is refused without waiting on it.
"$render" --kind TB303 --frames 0 -o "$work/x.wav" --save "$work/bass.sta" || fail "bass save"
head -c 1000 "$work/bass.sta" >"$work/cut.sta"
mkfifo "$work/in.sta"
refused "state of another kind" --state "$work/bass.sta"
refused "truncated state" --state "$work/cut.sta"
timeout "$(patience 10)" "$render" --kind OSC --frames 10 -o "$work/r.wav" --state "$work/in.sta" 2>"$work/err"
[ $? = 2 ] && grep -qxF "synthrender: Cannot open $work/in.sta: not a regular file" "$work/err" \
    || fail "state from a pipe: $(cat "$work/err")"
"$render" --kind OSC --frames 10 -o "$work/r.wav" --state /dev/zero 2>"$work/err"
[ $? = 2 ] && grep -qxF "synthrender: Cannot open /dev/zero: not a regular file" "$work/err" \
    || fail "state from /dev/zero: $(cat "$work/err")"
refused "save into a missing directory" --save "$work/nodir/x.sta"
mkfifo "$work/pipe.sta"
refused "save into a pipe" --save "$work/pipe.sta"  # refused at once: no reader awaited
[ -p "$work/pipe.sta" ] || fail "the pipe was replaced"

# A file that is not a record of ours is never replaced: a picture, a text.
printf '\x89PNG\r\n\x1a\n picture' >"$work/pic.png"
printf 'notes for tomorrow\n' >"$work/notes.txt"
for foreign in "pic.png:a PNG picture" "notes.txt:a text file of 19 bytes"; do
    name=${foreign%%:*}
    cp "$work/$name" "$work/before"
    refused "save over $name" --save "$work/$name"
    grep -qxF "synthrender: [$work/$name] is ${foreign#*:}, not a state or rack record: left as it is" \
        "$work/err" || fail "save over $name: $(cat "$work/err")"
    cmp -s "$work/before" "$work/$name" || fail "$name was changed"
done

# A saved link stays a link and its target receives the record.
ln -s b.sta "$work/link.sta"
"$render" --kind OSC --frames 0 -o "$work/x.wav" --save "$work/link.sta" || fail "save through a link"
[ -L "$work/link.sta" ] || fail "the link was replaced"
[ "$(size "$work/b.sta")" = 1232 ] || fail "the link's target was not written"

[ $fails = 0 ] && echo "synthrender state files: all checks passed"
exit $((fails > 0))
