#!/usr/bin/env bash
# synthdesk's data files damaged or replaced: each start ends at once with one line that
# names the file and what it seems to be, and status -1 (255), never a white window with
# status 0. The picture archive replaced by a state record (what a SAVE over it used to
# do), an archive lacking a picture the panels need, a layout script without its section,
# and a font file that is not a font. And each data file a FIFO (which would block
# start-up) or a link to /dev/zero (which never ends): the same one line, at once.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
DESK_RUN=unused
source "$here/desk_session.sh"
set +e  # the session helpers stop at the first error; this test counts its failures
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
xvfb_start || { echo "no Xvfb"; exit 1; }

# CASE-NAME EXPECTED-LINE SETUP...: a fresh copy of the run directory, SETUP run in it,
# then synthdesk started there.
try() {
    local name=$1 expected=$2; shift 2
    local dir=$DESK_TMP/$name
    cp -r "$SYNTH_BUILD/run" "$dir"
    (cd "$dir" && "$@")
    (cd "$dir" && timeout "$(patience 60)" ./synthdesk --output nosound >"$dir/out" 2>"$dir/err")
    local status=$?
    [ $status = 255 ] || fail "$name: status $status, not 255"
    grep -qxF -- "$expected" "$dir/err" || fail "$name: no line '$expected' in: $(cat "$dir/err")"
    [ "$(wc -l <"$dir/err")" = 1 ] || fail "$name: more than the one line: $(cat "$dir/err")"
}

state_record() { "$SYNTH_BUILD/run/synthrender" --kind TB303 --desk --frames 0 -o /dev/null --save "$1"; }
replace_archive() { rm OPENGL.TXP && state_record OPENGL.TXP; }
drop_picture() { grep -v '^DISP_TRI ' OPENGL.TXP >a && mv a OPENGL.TXP; }
empty_script() { printf 'BEGIN OTHER\nEND\nEOF\n' >RC/TB303.RC; }
# Test.ttf is a link to the system's font: the bad font replaces the link, never writes through it.
not_a_font() { rm -f Test.ttf && printf 'not a font\n' >Test.ttf; }

try archive-replaced "Picture archive OPENGL.TXP holds no pictures (it is a TB303 state record (synthdesk)): damaged or not a picture archive" replace_archive
try picture-missing "Picture archive OPENGL.TXP lacks the picture DISP_TRI: damaged, incomplete or another program's" drop_picture
try layout-section "Layout script RC/TB303.RC has no section TB303 (it is a text file of 20 bytes): damaged or not a layout script" empty_script
try font "Font [Test.ttf] could not be loaded: FT_New_Face failed (there is probably a problem with your font file)" not_a_font

# A FIFO nobody writes and an endless device, in place of each data file.
fifo() { rm -f "$1" && mkfifo "$1"; }
zero() { rm -f "$1" && ln -s /dev/zero "$1"; }
for make in fifo zero; do
    try "archive-$make" "Picture archive OPENGL.TXP cannot be read: not a regular file" $make OPENGL.TXP
    try "layout-$make" "Layout script RC/TB303.RC cannot be read: not a regular file" $make RC/TB303.RC
    try "font-$make" "Font [Test.ttf] could not be loaded: FT_New_Face failed (there is probably a problem with your font file)" $make Test.ttf
done

[ $fails = 0 ] && echo "desk_data_e2e: all checks passed"
exit $((fails > 0))
