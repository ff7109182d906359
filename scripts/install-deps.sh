#!/usr/bin/env bash
# Installs the packages of the build, the programs and the tests (Debian 12, as root):
#   scripts/install-deps.sh        all of them (the test command's set)
#   scripts/install-deps.sh play   only what building and playing need (scripts/run.sh):
#                                  no second compiler, test frameworks, test hosts,
#                                  display server or packaging checkers
# Nothing is asked of apt when every package is already installed; when another apt or
# an unattended upgrade holds the dpkg lock, this waits for it (up to SYNTH_APT_WAIT
# seconds, default 600) instead of failing.
# SYNTH_SKIP_APT=1 skips it on a machine that already has them.
set -euo pipefail
[ "${SYNTH_SKIP_APT:-0}" = 1 ] && exit 0
# The programs, their manual pages, pictures and plug-ins, built and played.
play=(
  cmake g++ ninja-build pkg-config
  libsdl1.2-dev libsdl-image1.2-dev libfreetype-dev libglu1-mesa-dev libgl-dev libx11-dev fonts-dejavu-core
  libcairo2-dev libasound2-dev libpulse-dev libasound2-plugins
  libjack-jackd2-dev ableton-link-dev libasio-dev lv2-dev
)
# The tests: another compiler and the sanitizers' runtimes, test frameworks, servers and
# hosts to play into, a display, terminal and window drivers, packaging checks.
tests=(
  make clang-14 clang-format-14 libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
  dpkg-dev file lintian man-db
  pulseaudio pulseaudio-utils alsa-utils sox
  jackd2 ableton-link-utils iproute2 util-linux
  liblilv-dev lilv-utils sordi jalv ardour
  xvfb xauth xdotool x11-apps x11-utils imagemagick tmux procps python3 python3-mido time
)
packages=("${play[@]}")
[ "${1:-}" = play ] || packages+=("${tests[@]}")
missing=$({ dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true; } |
          awk '$1 == "ii" { print $2 }' | sort | comm -13 - <(printf '%s\n' "${packages[@]}" | sort))
[ -n "$missing" ] || exit 0
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
wait_lock=(-o "DPkg::Lock::Timeout=${SYNTH_APT_WAIT:-600}")
$SUDO apt-get "${wait_lock[@]}" update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${wait_lock[@]}" install -y --no-install-recommends "${packages[@]}"
