#!/usr/bin/env bash
# Installs every package the build, the programs and the tests need (Debian 12, as root).
# Nothing is asked of apt when every package is already installed; when another apt or
# an unattended upgrade holds the dpkg lock, this waits for it (up to SYNTH_APT_WAIT
# seconds, default 600) instead of failing.
# SYNTH_SKIP_APT=1 skips it on a machine that already has them.
set -euo pipefail
[ "${SYNTH_SKIP_APT:-0}" = 1 ] && exit 0
packages=(
  cmake g++ ninja-build make pkg-config clang-14 libclang-rt-14-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl1.2-dev libsdl-image1.2-dev libfreetype-dev libglu1-mesa-dev libgl-dev libx11-dev fonts-dejavu-core
  libcairo2-dev dpkg-dev file lintian man-db
  libasound2-dev libpulse-dev pulseaudio pulseaudio-utils alsa-utils libasound2-plugins sox
  jackd2 libjack-jackd2-dev ableton-link-dev libasio-dev ableton-link-utils iproute2 util-linux
  lv2-dev liblilv-dev lilv-utils sordi jalv
  xvfb xauth xdotool x11-apps x11-utils imagemagick tmux procps python3 python3-mido time
)
missing=$({ dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null || true; } |
          awk '$1 == "ii" { print $2 }' | sort | comm -13 - <(printf '%s\n' "${packages[@]}" | sort))
[ -n "$missing" ] || exit 0
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
wait_lock=(-o "DPkg::Lock::Timeout=${SYNTH_APT_WAIT:-600}")
$SUDO apt-get "${wait_lock[@]}" update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get "${wait_lock[@]}" install -y --no-install-recommends "${packages[@]}"
