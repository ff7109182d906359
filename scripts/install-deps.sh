#!/usr/bin/env bash
# Installs every package the build, the programs and the tests need (Debian 12, as root).
# SYNTH_SKIP_APT=1 skips it on a machine that already has them.
set -euo pipefail
[ "${SYNTH_SKIP_APT:-0}" = 1 ] && exit 0
SUDO=""
[ "$(id -u)" = 0 ] || SUDO="sudo"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
  cmake g++ ninja-build make pkg-config clang-14 libclang-rt-14-dev \
  libgtest-dev libgmock-dev libbenchmark-dev \
  libsdl1.2-dev libsdl-image1.2-dev libfreetype-dev libglu1-mesa-dev libgl-dev fonts-dejavu-core \
  libcairo2-dev dpkg-dev file \
  libasound2-dev libpulse-dev pulseaudio pulseaudio-utils alsa-utils libasound2-plugins sox \
  jackd2 libjack-jackd2-dev \
  lv2-dev liblilv-dev lilv-utils sordi jalv \
  xvfb xauth xdotool x11-apps x11-utils imagemagick tmux procps python3 python3-mido time
