#!/usr/bin/env bash
# `cmake --install` into a temporary prefix, then the installed programs as a user runs
# them: from the PATH, in an empty directory. synthdesk finds its layout scripts,
# pictures and font in PREFIX/share/synthrack, draws its panels, and writes nothing
# into the working directory.
set -euo pipefail
source "${SYNTH_SOURCE:?}/tests/panels/desk_session.sh"
fail() { echo "FAIL: $*" >&2; grep -av 'INSTANCIE' "$DESK_LOG" 2>/dev/null | tail -40 >&2; exit 1; }

prefix=$DESK_TMP/prefix
cmake --install "${SYNTH_BUILD:?}" --prefix "$prefix" >/dev/null || fail "install"
data=$prefix/share/synthrack
for f in bin/synthterm bin/synthdesk bin/synthrender share/synthrack/OPENGL.TXP \
         share/synthrack/Test.ttf share/synthrack/RC/OSC.RC share/synthrack/RC/TB303.RC \
         share/synthrack/RC/TB808.RC share/man/man1/synthterm.1.gz share/man/man1/synthdesk.1.gz \
         share/man/man1/synthrender.1.gz share/applications/synthdesk.desktop; do
    [ -f "$prefix/$f" ] || fail "$f not installed"
done
# Every picture the archive names is installed with it.
for picture in $(awk '$3 == "SIMPLEPART" { gsub(/"/, "", $2); print $2 }' "$data/OPENGL.TXP"); do
    [ -f "$data/$picture" ] || fail "picture $picture not installed"
done

export PATH=$prefix/bin:$PATH
empty=$DESK_TMP/empty
mkdir "$empty"
cd "$empty"
[ "$(command -v synthrender)" = "$prefix/bin/synthrender" ] || fail "synthrender not on the PATH"
synthterm --version | grep -q synthterm || fail "synthterm --version"
synthrender --kind TB808 --frames 100 -o /dev/null || fail "installed synthrender"

DESK_RUN=$empty DESK_PROGRAM=synthdesk DESK_ARGS="--output nosound --driver 1" desk_start
for complaint in "Error opening" "Unable to load" "could not be loaded" "Erreur"; do
    log_has "$complaint" && fail "data not found: $complaint"
done
# The five panels are drawn with their pictures and text: many colours, not a blank window.
colours() { desk_shot "$DESK_TMP/shot.png"; convert "$DESK_TMP/shot.png" -format %k info:; }
drawn() { [ "$(colours)" -gt 20 ]; }
wait_until 10 drawn || fail "window nearly blank ($(colours) colours)"
xdotool mousemove 400 300 key F2
wait_until 10 log_has "BEGIN OSC" || fail "no layout dump"
desk_escape
wait_until 10 log_has "^EXIT=" || fail "Escape did not quit"
[ "$(desk_exit_status)" = 0 ] || fail "exit status $(desk_exit_status)"
[ -z "$(ls -A "$empty")" ] || fail "files written into the working directory: $(ls -A "$empty")"
echo "installed programs: all checks passed"
