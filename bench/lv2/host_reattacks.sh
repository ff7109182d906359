#!/usr/bin/env bash
# Re-attacks per second of the plugins under a lilv host that sends Ardour's positions (in
# every 1024-frame block, the beat rounded to a tick, 127 BPM, 6 s), each render held to
# the same bundle's render with exact positions, at 44.1, 48 and 96 kHz; the TB808 with a
# hit on every step, so a release whose TB808 starts empty is measured too. Figures only:
#   bench/lv2/host_reattacks.sh [BUNDLE_DIR]   (default build/release/lv2/synthrack.lv2)
# For an earlier release: git worktree add /tmp/rel COMMIT; build its synthrack_lv2 and
# synthrack_lv2_ttl_files targets; pass /tmp/rel/build/lv2/synthrack.lv2; git worktree
# remove /tmp/rel.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${SYNTH_BUILD:-$root/build/release}
export SYNTH_LV2_BUNDLE=$(realpath "${1:-$build/lv2/synthrack.lv2}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for rate in 44100 48000 96000; do
    for kind in TB808 TB303; do
        "$build/tests/lv2/lv2_exact_render" "$kind" "$rate" 127 6 1024 "$work/exact.raw" hits
        "$build/tests/lv2/lv2_exact_render" "$kind" "$rate" 127 6 1024 "$work/daw.raw" rounded hits
        python3 "$root/tests/lv2/export_check.py" "$kind" "$rate" 127 1024 "$work/daw.raw" \
            "$work/exact.raw" --report | sed 's/, [0-9]* of [0-9]* kicks.*//'
    done
done
