#!/usr/bin/env bash
# synthrender as a user runs it: files written, notices printed, bad input refused.
set -uo pipefail
source "$(dirname "$0")/common.sh"

size() { stat -c %s "$1"; }
# sample N of a WAV (left channel), as a signed integer
sample() { python3 -c "import struct,sys; d=open(sys.argv[1],'rb').read(); print(struct.unpack_from('<h', d, 44 + 4 * int(sys.argv[2]))[0])" "$1" "$2"; }

# Default length, and exactly --frames frames whatever the block size.
"$render" --kind OSC --set Power=1 -o "$work/a.wav" || fail "default render"
[ "$(size "$work/a.wav")" = $((44 + 44100 * 4)) ] || fail "default length $(size "$work/a.wav")"
[ "$(sample "$work/a.wav" 0)" = 30 ] || fail "first OSC sample $(sample "$work/a.wav" 0)"
"$render" --kind TB303 --frames 1001 --block 100 -o "$work/b.wav" || fail "odd block"
[ "$(size "$work/b.wav")" = $((44 + 1001 * 4)) ] || fail "1001 frames gave $(size "$work/b.wav")"

# Array fields and the desk generation.
"$render" --kind TB808 --desk --set 'Patterns[0][0]=1' --set DRUM_FACTOR_2=0.9995 --frames 100 \
    -o "$work/c.wav" || fail "desk pattern cell"
[ "$(sample "$work/c.wav" 0)" != 0 ] || fail "desk drum silent"

# Notices: frame, code, text; a pattern end gives the pattern notice then the step notice.
out=$("$render" --kind TB808 --desk --notices --frames 40000 -o "$work/d.wav")
echo "$out" | head -1 | grep -qx '4973 0 0_BEEP_1' || fail "first step notice: $(echo "$out" | head -1)"
echo "$out" | grep -A1 ' 1 ' | tr '\n' '|' | grep -q '^39791 1 0_BEEP_0|39791 0 0_BEEP_0|' \
    || fail "pattern end notices: $out"
[ "$(echo "$out" | wc -l)" = 9 ] || fail "notice count $(echo "$out" | wc -l)"
[ -z "$("$render" --kind TB808 --notices -o "$work/e.wav")" ] || fail "console generation posts notices"

# Streaming: to a pipe the header states the largest sizes (a reader cannot be told
# later); to standard output redirected to a file it gets the real ones; the frames are
# those of a file render either way.
"$render" --kind OSC --set Power=1 --frames 1001 --block 100 -o "$work/f.wav" || fail "file render"
"$render" --kind OSC --set Power=1 --frames 1001 --block 100 -o - | cat >"$work/p.wav"
[ "$($check sizes "$work/p.wav")" = "4294967292 4294967256" ] || fail "pipe sizes $($check sizes "$work/p.wav")"
$check same "$work/f.wav" "$work/p.wav" || fail "piped frames differ"
"$render" --kind OSC --set Power=1 --frames 1001 --block 100 -o - >"$work/r.wav"
cmp -s "$work/f.wav" "$work/r.wav" || fail "redirected file differs: $($check sizes "$work/r.wav")"
: >"$work/a.wav"  # appending: every write lands at the end, so the header stays as streamed
"$render" --kind OSC --set Power=1 --frames 1001 --block 100 -o - >>"$work/a.wav"
cmp -s "$work/p.wav" "$work/a.wav" || fail "appended file: $($check sizes "$work/a.wav"), $(size "$work/a.wav") bytes"

"$render" --kind OSC --notices -o - 2>"$work/err" >"$work/out"
[ $? = 2 ] && [ ! -s "$work/out" ] || fail "notices into the piped WAV: $(cat "$work/err")"

# An output that cannot be written: one line naming it, status 1.
"$render" --kind OSC -o /dev/full 2>"$work/err"
[ $? = 1 ] && grep -q "/dev/full" "$work/err" || fail "full device: $(cat "$work/err")"
"$render" --kind OSC -o "$work/nodir/x.wav" 2>"$work/err"
[ $? = 1 ] && grep -q "nodir" "$work/err" || fail "missing directory: $(cat "$work/err")"

# Bad input: one line on stderr, status 2, no output file.
bad() {
    local what=$1; shift
    rm -f "$work/bad.wav"
    "$render" "$@" -o "$work/bad.wav" 2>"$work/err"
    local status=$?
    [ $status = 2 ] || fail "$what: status $status"
    [ -e "$work/bad.wav" ] && fail "$what: output file written"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$what: stderr '$(cat "$work/err")'"
}
bad "unknown kind" --kind TB909
bad "unknown field" --kind OSC --set Bogus=1
bad "desk field in console generation" --kind OSC --set LFO=1
bad "console field in desk generation" --kind TB303 --desk --set 'Notes[0]=1'
bad "index out of range" --kind OSC --set 'Notes[255]=1'
bad "missing index" --kind OSC --set 'Notes=1'
bad "second index out of range" --kind TB303 --desk --set 'Patterns[2][255]=1'
bad "real for an int" --kind OSC --set Power=1.5
bad "not a number" --kind OSC --set Volume=loud
bad "text field" --kind OSC --set kind_name=x
bad "bad bpm" --kind OSC --bpm fast
bad "bad block" --kind OSC --block 2
bad "unknown option" --kind OSC --loud
bad "longer than a WAV holds" --kind OSC --frames 1073741815

# --help: the usage on standard output, status 0, nothing rendered. Every option it lists
# is one the parser takes (whatever it then says of the missing rest of the command line).
"$render" --help >"$work/help" 2>"$work/err"
[ $? = 0 ] && [ ! -s "$work/err" ] || fail "--help: status or stderr '$(cat "$work/err")'"
grep -q '^usage: synthrender --kind' "$work/help" || fail "--help: no usage: $(head -3 "$work/help")"
listed=$(awk '/^  -/ { print $1 }' "$work/help")
[ -n "$listed" ] || fail "--help lists no option"
"$render" --version | grep -q '^synthrender (synthrack) [0-9]' || fail "--version: $("$render" --version 2>&1)"
for option in $listed; do
    [ "$option" = --help ] && continue
    "$render" "$option" 2>"$work/err" >/dev/null
    grep -q "unknown option" "$work/err" && fail "$option is in --help but not known: $(cat "$work/err")"
done

finish "synthrender"
