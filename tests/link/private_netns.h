// Whether this process may start Ableton Link in a test: Link finds its peers by multicast
// on every network interface, so only where the loopback is the one interface (a network
// namespace of the run's own, as tests/link/in_netns.sh makes).
#pragma once

#include <net/if.h>

#include <cstring>

namespace link_test {

inline bool in_private_network_namespace() {
    struct if_nameindex* names = if_nameindex();
    if (names == nullptr) return false;
    bool only_loopback = true;
    for (const struct if_nameindex* i = names; i->if_index != 0; ++i)
        only_loopback = only_loopback && std::strcmp(i->if_name, "lo") == 0;
    if_freenameindex(names);
    return only_loopback;
}

}  // namespace link_test
