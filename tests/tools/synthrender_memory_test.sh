#!/usr/bin/env bash
# synthrender streams: the peak memory of a 300 s render is that of a 10 s one (held
# whole, 300 s of audio would be 53 MB), for one instrument and for the rack, and the
# long file gets its real sizes at the end.
set -uo pipefail
source "$(dirname "$0")/common.sh"

# Peak resident set in KB of a render of $1 seconds; the rest are synthrender's options.
peak_kb() {
    local seconds=$1; shift
    /usr/bin/time -f %M -o "$work/peak" "$render" "$@" --frames $((44100 * seconds)) \
        -o "$work/long.wav" || fail "render of $seconds s: $*"
    cat "$work/peak"
}

for job in "--kind TB303 --desk --set Distort=1 --set Noise=1 --set LFO=1 --set Filter=1" \
           "--rack --desk"; do
    short=$(peak_kb 10 $job)
    long=$(peak_kb 300 $job)
    echo "$job: peak $short KB for 10 s, $long KB for 300 s"
    # 1 MB of slack for the C library's and the kernel's own variations.
    [ "$long" -le $((short + 1024)) ] || fail "$job: memory grows with the length ($short -> $long KB)"
    [ "$($check sizes "$work/long.wav")" = "$((36 + 44100 * 300 * 4)) $((44100 * 300 * 4))" ] ||
        fail "$job: sizes of the long file: $($check sizes "$work/long.wav")"
done

finish "synthrender memory"
