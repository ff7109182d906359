#include "engine/transport/play_state.h"

#include <atomic>

namespace SYNTH_NS {

namespace {

std::atomic<int32_t> g_state{static_cast<int32_t>(PlayState::Playing)};
std::atomic<int32_t> g_request{static_cast<int32_t>(PlayRequest::None)};

void request(PlayRequest r) { g_request.store(static_cast<int32_t>(r), std::memory_order_relaxed); }

}  // namespace

PlayState play_state() { return static_cast<PlayState>(g_state.load(std::memory_order_relaxed)); }

bool playing() { return play_state() == PlayState::Playing; }

void request_play() { request(PlayRequest::Play); }

void request_stop() { request(PlayRequest::Stop); }

// Judged on the state the interface sees: two presses before the rendering thread
// looks ask for the same thing twice, never for a play and its undoing.
void request_play_toggle() { playing() ? request_stop() : request_play(); }

PlayRequest take_play_request() {
    if (g_request.load(std::memory_order_relaxed) == static_cast<int32_t>(PlayRequest::None))
        return PlayRequest::None;
    return static_cast<PlayRequest>(
        g_request.exchange(static_cast<int32_t>(PlayRequest::None), std::memory_order_relaxed));
}

void set_play_state(PlayState state) {
    g_state.store(static_cast<int32_t>(state), std::memory_order_relaxed);
}

}  // namespace SYNTH_NS
