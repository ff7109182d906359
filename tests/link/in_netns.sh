#!/usr/bin/env bash
# unshare -n bash in_netns.sh COMMAND [ARGS...]: inside the new network namespace, brings
# the loopback up with multicast and the multicast routes on it, checks that the loopback
# is the one interface there (netns.sh), and runs COMMAND with SYNTH_LINK_NETNS=1. Started
# where other interfaces are, it enters a namespace of its own first; it never runs COMMAND
# beside an interface that Link's multicast could leave the machine by.
set -euo pipefail
here=$(dirname "$0")
source "$here/netns.sh"
private_netns || [ "${SYNTH_NETNS_ENTERED:-}" = 1 ] || SYNTH_NETNS_ENTERED=1 exec unshare -n bash "$0" "$@"
ip link set lo up
ip link set lo multicast on
ip route replace 224.0.0.0/4 dev lo
private_netns || { echo "in_netns.sh: this network namespace has more than the loopback; Link stays off" >&2; exit 1; }
unset SYNTH_NETNS_ENTERED
export SYNTH_LINK_NETNS=1
exec "$@"
