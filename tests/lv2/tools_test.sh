#!/usr/bin/env bash
# The bundle as LV2's own tools see it, in the build tree and installed by `cmake --install`:
# lv2_validate finds no error, lv2ls lists the three plugins, lv2info shows their author,
# their ports (a logarithmic cut-off, the stereo group) and the factory presets.
set -euo pipefail
build=${SYNTH_BUILD:?}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
plugins="urn:synthrack:lv2:OSC
urn:synthrack:lv2:TB303
urn:synthrack:lv2:TB808"

cmake --install "$build" --prefix "$work/prefix" >/dev/null || fail "install"
installed=$work/prefix/lib/lv2/synthrack.lv2
for f in manifest.ttl synthrack.ttl presets.ttl synthrack.so; do
    [ -f "$installed/$f" ] || fail "$f not installed in PREFIX/lib/lv2/synthrack.lv2"
done

for bundle in "$build/lv2/synthrack.lv2" "$installed"; do
    lv2_validate "$bundle"/*.ttl >"$work/validate.log" 2>&1 || { cat "$work/validate.log"; fail "lv2_validate"; }
    # It names the files of LV2 itself that it skips; anything about ours is a complaint.
    if grep -v '^Skipping file /usr/lib/lv2/' "$work/validate.log" | grep -v '^Found 0 errors' | grep -q .; then
        cat "$work/validate.log"
        fail "lv2_validate reports on $bundle"
    fi
    path=$(dirname "$bundle")
    [ "$(LV2_PATH=$path lv2ls)" = "$plugins" ] || fail "lv2ls in $path: $(LV2_PATH=$path lv2ls)"
    for uri in $plugins; do
        LV2_PATH=$path lv2info "$uri" >"$work/info" || fail "lv2info $uri"
        grep -q "Binary: *file://$bundle/synthrack.so" "$work/info" || fail "$uri: binary"
        grep -q 'Extension Data: *http://lv2plug.in/ns/ext/state#interface' "$work/info" || fail "$uri: state"
        grep -q 'Author: *synthrack developers' "$work/info" || fail "$uri: no author"
        grep -A8 'Symbol: *filter_hicutoff$' "$work/info" | grep -q 'port-props#logarithmic' ||
            fail "$uri: the cut-off is not logarithmic"
        grep -A3 'Symbol: *out_l$' "$work/info" | grep -q "Group: *$uri#out" || fail "$uri: no stereo group"
        for symbol in out_l out_r events tempo volume power filter_hicutoff lfo noise; do
            grep -q "Symbol: *$symbol\$" "$work/info" || fail "$uri: no port $symbol"
        done
        kind=${uri##*:}
        case $kind in
            TB303) own="pattern playing param_1 param_2 osc_type" ;;
            TB808) own="pattern playing drum_factor_1 drum_factor_4" ;;
            OSC) own="osc1_factor osc3_offset osc2_type osc3_toggle" ;;
        esac
        for symbol in $own; do
            grep -q "Symbol: *$symbol\$" "$work/info" || fail "$uri: no port $symbol"
        done
        case $kind in
            TB303) presets="Acid line|Octave pulse|Deep sine|Dirty ramp" ;;
            TB808) presets="Four on the floor|Eighth kicks|Broken beat|Long boom|Punchy click" ;;
            OSC) presets="Bright stack|Filtered pad|Grit" ;;
        esac
        listed=$(sed -n '/^\tPresets:/,/^$/p' "$work/info")
        IFS='|' read -ra names <<<"$presets"
        for name in "${names[@]}"; do
            grep -q "^[[:space:]]*$name\$" <<<"$listed" || fail "$uri: preset $name not listed"
        done
    done
done
echo "LV2 tools: bundle valid, three plugins listed with their ports and presets (build tree and installed)"
