# Sourced by the synthrender test scripts: the program, the WAV checker, a private work
# directory removed on exit, and failure counting (`finish NAME` reports and exits).
render=$SYNTH_BUILD/run/synthrender
check="python3 $(dirname "${BASH_SOURCE[0]}")/wav_check.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }
finish() {
    [ $fails = 0 ] && echo "$1: all checks passed"
    exit $((fails > 0))
}
