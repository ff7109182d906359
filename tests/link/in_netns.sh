#!/usr/bin/env bash
# in_netns.sh COMMAND [ARGS...]: runs COMMAND in a private network namespace with only a
# loopback interface, up, multicast on, and the multicast routes on it. Link finds its
# peers by multicast on every interface: every Link-enabled run of the tests goes through
# here, so nothing leaves the machine. COMMAND sees SYNTH_LINK_NETNS=1.
set -euo pipefail
exec unshare -n bash -c '
  set -e
  ip link set lo up
  ip link set lo multicast on
  ip route add 224.0.0.0/4 dev lo
  export SYNTH_LINK_NETNS=1
  exec "$@"' in_netns "$@"
