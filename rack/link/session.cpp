#include "rack/link/session.h"

#include <ableton/Link.hpp>
#include <atomic>

namespace link_sync {

namespace {

// The tempo a fresh session starts with; the rack's own tempo takes over from its first
// block (the rendering thread commits it when the rack is alone).
constexpr double kFirstTempo = 120.0;

std::atomic<ableton::Link*> g_link{nullptr};
std::atomic<bool> g_joined{false};

}  // namespace

void join() {
    ableton::Link* l = g_link.load();
    if (l == nullptr) {
        l = new ableton::Link(kFirstTempo);  // kept for the process's life, as said above
        g_link.store(l);
    }
    l->enableStartStopSync(true);
    l->enable(true);
    g_joined.store(true);
}

void leave() {
    g_joined.store(false);
    if (ableton::Link* l = g_link.load()) l->enable(false);
}

void toggle() { joined() ? leave() : join(); }

bool joined() { return g_joined.load(std::memory_order_relaxed); }

ableton::Link* session() { return joined() ? g_link.load(std::memory_order_acquire) : nullptr; }

}  // namespace link_sync
