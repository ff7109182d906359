# Sourced by everything that may start Ableton Link in a test or a long run. Link finds its
# peers by multicast on every network interface, so it runs here only where the loopback
# is the one interface: in a network namespace of the run's own (unshare -n, in_netns.sh).
#   private_netns   true where the loopback is the only network interface
private_netns() {
    [ "$(ip -o link show 2>/dev/null | awk -F': ' '{ print $2 }')" = lo ]
}
