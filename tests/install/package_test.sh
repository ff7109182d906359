#!/usr/bin/env bash
# The Debian package made by `cpack -G DEB` from the build: its file list, the
# dependencies dpkg-shlibdeps declared, apt's view that they install on this system,
# lintian's verdict (no error, no warning), manual pages that list every option --help
# prints, and the packed programs running from an unpacked copy.
set -uo pipefail
work=$(mktemp -d)
export XDG_STATE_HOME=$work/state  # a recovery rack of its own: another run's never asks here
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

cpack -G DEB --config "${SYNTH_BUILD:?}/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
debs=("$work"/synthrack_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || { echo "FAIL: no single package: ${debs[*]}"; exit 1; }
deb=${debs[0]}

# Files: the three programs with their manual pages, the run data, the LV2 bundle, the
# menu entries with their icons and the documents Debian asks for, nothing else.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sort >"$work/files"
for f in ./usr/bin/synthterm ./usr/bin/synthdesk ./usr/bin/synthrender \
         ./usr/share/synthrack/OPENGL.TXP ./usr/share/synthrack/Test.ttf \
         ./usr/share/synthrack/RC/OSC.RC ./usr/share/synthrack/RC/TB303.RC \
         ./usr/share/synthrack/RC/TB808.RC \
         ./usr/share/man/man1/synthterm.1.gz ./usr/share/man/man1/synthdesk.1.gz \
         ./usr/share/man/man1/synthrender.1.gz \
         ./usr/share/applications/synthdesk.desktop ./usr/share/applications/synthterm.desktop \
         ./usr/share/icons/hicolor/scalable/apps/synthdesk.svg \
         ./usr/share/icons/hicolor/scalable/apps/synthterm.svg \
         ./usr/share/doc/synthrack/copyright ./usr/share/doc/synthrack/changelog.gz \
         ./usr/lib/lv2/synthrack.lv2/manifest.ttl ./usr/lib/lv2/synthrack.lv2/synthrack.ttl \
         ./usr/lib/lv2/synthrack.lv2/presets.ttl \
         ./usr/lib/lv2/synthrack.lv2/synthrack.so; do
    grep -qxF "$f" "$work/files" || fail "$f not packed"
done
others=$(grep -v -e '^\./usr/bin/synth\(term\|desk\|render\)$' -e '^\./usr/share/synthrack/' \
    -e '^\./usr/share/man/man1/synth\(term\|desk\|render\)\.1\.gz$' \
    -e '^\./usr/share/applications/synth\(term\|desk\)\.desktop$' \
    -e '^\./usr/share/icons/hicolor/scalable/apps/synth\(term\|desk\)\.svg$' \
    -e '^\./usr/share/doc/synthrack/\(copyright\|changelog\.gz\|README\.md\)$' \
    -e '^\./usr/lib/lv2/synthrack\.lv2/' "$work/files")
[ -z "$others" ] || fail "unexpected files: $others"
pictures=$(grep -c '^\./usr/share/synthrack/pictures/.*\.png$' "$work/files")
named=$(grep -c ' SIMPLEPART' "$SYNTH_BUILD/run/OPENGL.TXP")
[ "$pictures" = "$named" ] || fail "$pictures pictures packed, the archive names $named"

# Dependencies: the libraries the programs link, found by dpkg-shlibdeps.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in fonts-dejavu-core libc6 libstdc++6 libsdl1.2debian libsdl-image1.2 libgl1 libglu1-mesa libfreetype6 \
           libasound2 libpulse0; do
    [[ ", $depends" == *", $lib "* || ", $depends" == *", $lib,"* || ", $depends" == *", $lib" ]] ||
        fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = synthrack ] || fail "package name"
# apt resolves it as `apt install ./synthrack_*.deb` would (a simulation: nothing changes).
apt-get install -s "$deb" >"$work/apt.log" 2>&1 || fail "apt cannot install it: $(tail -5 "$work/apt.log")"

# Debian's own checks: not one error or warning.
lintian --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || fail "lintian: $(cat "$work/lintian")"
grep '^[A-Z]: ' "$work/lintian" | sed 's/^/lintian, for information: /'

dpkg-deb -x "$deb" "$work/root"
# The font is fonts-dejavu-core's, reached through a relative link.
font=$(readlink "$work/root/usr/share/synthrack/Test.ttf")
[ "$font" = ../fonts/truetype/dejavu/DejaVuSans.ttf ] || fail "Test.ttf links to '$font'"
[ -r "$(realpath -m "/usr/share/synthrack/$font")" ] || fail "/usr/share/synthrack/$font: no such font here"

# Each manual page documents every option its program's --help lists.
for program in synthterm synthdesk synthrender; do
    page=$(zcat "$work/root/usr/share/man/man1/$program.1.gz" | sed 's/\\-/-/g')
    options=$("$work/root/usr/bin/$program" --help | awk '/^  -/ { print $1 }')
    [ -n "$options" ] || fail "$program --help lists no option"
    for option in $options; do
        grep -qF -- "\\fB$option\\fR" <<<"$page" || fail "$program.1 lacks $option"
    done
    # The page renders without complaint from man.
    warnings=$(MANWIDTH=80 man --warnings -l "$work/root/usr/share/man/man1/$program.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "$program.1: $warnings"
done

# The packed (stripped) programs run, and synthdesk's data sits where it looks for it.
"$work/root/usr/bin/synthrender" --rack --desk --frames 1000 -o "$work/rack.wav" || fail "packed synthrender"
"$work/root/usr/bin/synthdesk" --version | grep -q synthdesk || fail "packed synthdesk"

plugins=$(LV2_PATH=$work/root/usr/lib/lv2 lv2ls | tr '\n' ' ')
[ "$plugins" = "urn:synthrack:lv2:OSC urn:synthrack:lv2:TB303 urn:synthrack:lv2:TB808 " ] ||
    fail "packed LV2 bundle lists: $plugins"

[ $fails = 0 ] && echo "package: all checks passed"
exit $((fails > 0))
