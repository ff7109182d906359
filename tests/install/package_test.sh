#!/usr/bin/env bash
# The Debian package made by `cpack -G DEB` from the build: its file list, the
# dependencies dpkg-shlibdeps declared, apt's view that they install on this system,
# and the packed programs running from an unpacked copy.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

cpack -G DEB --config "${SYNTH_BUILD:?}/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
debs=("$work"/synthrack_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single package: ${debs[*]}"; exit 1; }
deb=${debs[0]}

# Files: the three programs, the run data and the LV2 bundle, nothing else.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $NF }' | sort >"$work/files"
for f in ./usr/bin/synthterm ./usr/bin/synthdesk ./usr/bin/synthrender \
         ./usr/share/synthrack/OPENGL.TXP ./usr/share/synthrack/Test.ttf \
         ./usr/share/synthrack/RC/OSC.RC ./usr/share/synthrack/RC/TB303.RC \
         ./usr/share/synthrack/RC/TB808.RC ./usr/lib/lv2/synthrack.lv2/manifest.ttl \
         ./usr/lib/lv2/synthrack.lv2/synthrack.ttl ./usr/lib/lv2/synthrack.lv2/synthrack.so; do
    grep -qxF "$f" "$work/files" || fail "$f not packed"
done
others=$(grep -v -e '^\./usr/bin/synth\(term\|desk\|render\)$' -e '^\./usr/share/synthrack/' \
    -e '^\./usr/lib/lv2/synthrack\.lv2/' "$work/files")
[ -z "$others" ] || fail "unexpected files: $others"
pictures=$(grep -c '^\./usr/share/synthrack/pictures/.*\.png$' "$work/files")
named=$(grep -c ' SIMPLEPART' "$SYNTH_BUILD/run/OPENGL.TXP")
[ "$pictures" = "$named" ] || fail "$pictures pictures packed, the archive names $named"

# Dependencies: the libraries the programs link, found by dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libstdc++6 libsdl1.2debian libsdl-image1.2 libgl1 libglu1-mesa libfreetype6 \
           libasound2 libpulse0; do
    [[ ", $depends" == *", $lib "* || ", $depends" == *", $lib,"* || ", $depends" == *", $lib" ]] ||
        fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = synthrack ] || fail "package name"
# apt resolves it as `apt install ./synthrack_*.deb` would (a simulation: nothing changes).
apt-get install -s "$deb" >"$work/apt.log" 2>&1 || fail "apt cannot install it: $(tail -5 "$work/apt.log")"

# The packed (stripped) programs run, and synthdesk's data sits where it looks for it.
dpkg-deb -x "$deb" "$work/root"
"$work/root/usr/bin/synthrender" --rack --desk --frames 1000 -o "$work/rack.wav" || fail "packed synthrender"
"$work/root/usr/bin/synthdesk" --version | grep -q synthdesk || fail "packed synthdesk"

plugins=$(LV2_PATH=$work/root/usr/lib/lv2 lv2ls | tr '\n' ' ')
[ "$plugins" = "urn:synthrack:lv2:OSC urn:synthrack:lv2:TB303 urn:synthrack:lv2:TB808 " ] ||
    fail "packed LV2 bundle lists: $plugins"

[ $fails = 0 ] && echo "package: all checks passed"
exit $((fails > 0))
