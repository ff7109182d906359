#!/usr/bin/env bash
# synthrender --rack: the five instruments built as each program builds them, mixed as
# the sound layer mixes them (sum, saturated to 16 bits), and --stems beside the mix.
set -uo pipefail
source "$(dirname "$0")/common.sh"
frames=88200

# Each generation's rack, in construction order (ids 0 to 4), and the fields that make
# each kind sound: the console generation starts with every instrument off.
#           generation  instruments                                        fields
racks=("term  TB303-0 TB303-1 TB808-2 TB808-3 OSC-4  Power=1 Filter=1"
       "desk  TB808-0 TB303-1 OSC-2 TB303-3 TB808-4  Distort=1 Noise=1")

for rack in "${racks[@]}"; do
    set -- $rack
    gen=$1; shift
    flag=""; [ "$gen" = desk ] && flag=--desk
    members=("$1" "$2" "$3" "$4" "$5"); shift 5
    sets=(); for f in "$@"; do sets+=(--set "$f"); done
    dir=$work/$gen; mkdir -p "$dir"

    # Defaults: the stems are the rack's instruments, the mix is their saturated sum,
    # and a stem is the single render of its kind, except that a later TB303 draws
    # other default notes than the first (heard only in the desk generation, whose
    # instruments start switched on).
    "$render" --rack $flag --frames $frames --stems "$dir/stems" -o "$dir/rack.wav" \
        || fail "$gen: default rack"
    stems=(); for m in "${members[@]}"; do stems+=("$dir/stems/$m.wav"); done
    $check mix "$dir/rack.wav" "${stems[@]}" >"$dir/out" || fail "$gen: mix of the stems: $(cat "$dir/out")"
    first303=""
    for m in "${members[@]}"; do
        kind=${m%-*}
        "$render" --kind "$kind" $flag --frames $frames -o "$dir/single.wav"
        if [ "$kind" = TB303 ] && [ -n "$first303" ] && [ "$gen" = desk ]; then
            $check same "$dir/stems/$m.wav" "$dir/single.wav" && fail "$gen: $m plays the first TB303's notes"
        else
            $check same "$dir/stems/$m.wav" "$dir/single.wav" || fail "$gen: stem $m is not a default $kind"
        fi
        if [ "$kind" = TB303 ]; then first303=$m; fi
    done

    # Loaded states: each instrument takes its own record, and the mix is the saturated
    # sum of the five single renders of those records.
    states=(); singles=()
    for m in "${members[@]}"; do
        kind=${m%-*}
        "$render" --kind "$kind" $flag --frames 0 "${sets[@]}" --set "Volume=0.9${m#*-}" \
            -o "$dir/x.wav" --save "$dir/$m.sta" || fail "$gen: $m record"
        "$render" --kind "$kind" $flag --frames $frames --state "$dir/$m.sta" -o "$dir/$m.wav"
        states+=(--state "$m=$dir/$m.sta"); singles+=("$dir/$m.wav")
    done
    "$render" --rack $flag --frames $frames "${states[@]}" -o "$dir/loaded.wav" || fail "$gen: rack with states"
    $check mix "$dir/loaded.wav" "${singles[@]}" >"$dir/out" || fail "$gen: rack vs singles: $(cat "$dir/out")"
    grep -q '^saturated [1-9]' "$dir/out" || fail "$gen: the sum never left the 16-bit range: $(cat "$dir/out")"
done

# Pan reaches the render through --set: hard left and hard right, each on its own side (a
# rack's mix sums the stems sample by sample, both channels, as checked above).
for m in "-50 left" "50 right"; do
    set -- $m
    "$render" --kind TB303 --desk --frames $frames --set "Pan=$1" -o "$work/pan.wav" ||
        fail "render at pan $1"
    $check only "$2" "$work/pan.wav" || fail "pan $1 is not only $2"
done

# Step notices of the drums and the OSC (ids 0, 4 and 2), each with its own id.
"$render" --rack --desk --notices --frames 5000 -o "$work/n.wav" >"$work/notices"
for id in 0 2 4; do
    grep -q " 0 ${id}_BEEP_1\$" "$work/notices" || fail "no step notice of instrument $id: $(cat "$work/notices")"
done

# Bad input: one line on stderr, status 2, no file written.
bad() {
    local what=$1; shift
    rm -rf "$work/bad.wav" "$work/badstems"
    "$render" "$@" -o "$work/bad.wav" 2>"$work/err"
    local status=$?
    [ $status = 2 ] || fail "$what: status $status"
    [ -e "$work/bad.wav" ] || [ -e "$work/badstems" ] && fail "$what: output written"
    [ "$(wc -l <"$work/err")" = 1 ] || fail "$what: stderr '$(cat "$work/err")'"
}
bad "kind and rack" --rack --kind OSC
bad "set in a rack" --rack --set Power=1
bad "save in a rack" --rack --save "$work/x.sta"
bad "no such instrument" --rack --state "TB303-2=$work/term/TB303-0.sta" --stems "$work/badstems"
bad "state without a name" --rack --state "$work/term/TB303-0.sta"
bad "missing state file" --rack --state "OSC-4=$work/missing.sta"
bad "stems of one instrument" --kind OSC --stems "$work/badstems"

finish "synthrender --rack"
