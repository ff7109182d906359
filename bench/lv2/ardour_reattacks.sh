#!/usr/bin/env bash
# Re-attacks per second of the plugins in Ardour 7 (tests/lv2/ardour_test.sh's session at
# 44.1, 48 and 96 kHz), of this build's bundle or of another's, figures only:
#   bench/lv2/ardour_reattacks.sh [BUNDLE_PARENT_DIR]   (default build/release/lv2)
# For an earlier release: git worktree add /tmp/rel COMMIT; build its synthrack_lv2 and
# synthrack_lv2_ttl_files targets; pass /tmp/rel/build/lv2; git worktree remove /tmp/rel.
# The exact render it is held to is this build's (a release whose TB808 starts with an
# empty pattern is silent there: no figure for it).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
SYNTH_SOURCE=$root SYNTH_BUILD=${SYNTH_BUILD:-$root/build/release} \
    SYNTH_LV2_DIR=$(realpath "${1:-$root/build/release/lv2}") SYNTH_REPORT=1 \
    bash "$root/tests/lv2/ardour_test.sh" 2>&1 | grep -E 'Hz:|FAIL|SKIP|run [0-9]'
