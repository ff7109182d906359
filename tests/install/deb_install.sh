#!/usr/bin/env bash
# The Debian package installed for real, as the README says: `apt install ./synthrack_*.deb`
# puts the three programs on the PATH with their dependencies. Removed again at the end.
# Changes the system, so scripts/test.sh runs it (on its fresh machine), not ctest.
#   deb_install.sh BUILD-DIR
set -euo pipefail
build=$(cd "${1:?usage: deb_install.sh BUILD-DIR}" && pwd)
work=$(mktemp -d)
export XDG_STATE_HOME=$work/state  # a recovery rack of its own: another run's never asks here
cleanup() {
    DEBIAN_FRONTEND=noninteractive apt-get remove -y synthrack >/dev/null 2>&1 || true
    rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; exit 1; }
DEBIAN_FRONTEND=noninteractive apt-get install -y ./synthrack_*.deb >"$work/apt.log" 2>&1 ||
    { tail -20 "$work/apt.log"; exit 1; }
for program in synthterm synthdesk synthrender; do
    [ "$(command -v "$program")" = "/usr/bin/$program" ] || { echo "FAIL: $program not on the PATH"; exit 1; }
    "$program" --version >/dev/null 2>&1 || [ "$program" = synthrender ] ||
        { echo "FAIL: $program does not start"; exit 1; }
done
synthrender --rack --desk --frames 44100 -o "$work/rack.wav"
echo "Debian package: installed, the programs run from the PATH"
