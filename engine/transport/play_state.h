// The rack's play state, with one writer. The thread that renders the instruments (the
// mixing thread or JACK's process callback) is the only one to change it, between two
// blocks, as with the tempo (tempo_owner.h):
//   - the interface thread (a key, a button) asks with request_play() / request_stop()
//     / request_play_toggle(); the rendering thread takes the request before its next
//     block (take_play_request) and acts on it: a stop holds the steps and silences the
//     rack, a play restarts every pattern at step 0;
//   - an outside Stop (MIDI clock, JACK transport) sets StoppedByMidi (or
//     StoppedByTransport) on that same thread, and an outside Start or Continue sets
//     Playing again; a rack that follows the transport starts as StoppedByTransport and
//     plays once the transport rolls.
// Any thread may look at the state at any time (play_state()): one 32-bit atomic.
#pragma once

#include <cstdint>

#include "engine/voices/generation.h"

namespace SYNTH_NS {

enum class PlayState : int32_t {
    Playing = 0,
    Stopped = 1,             // by the rack's own control
    StoppedByMidi = 2,       // by an outside Stop (MIDI clock)
    StoppedByTransport = 3,  // the server's transport stands still
};

enum class PlayRequest : int32_t { None = 0, Play = 1, Stop = 2 };

// Any thread.
PlayState play_state();
bool playing();

// Interface thread: the rendering thread acts on the last request before its next block.
void request_play();
void request_stop();
// Stop while playing, play while stopped (either way): what the key and the button do.
void request_play_toggle();

// Rendering thread: the waiting request (None when nothing waits), taken in one exchange.
PlayRequest take_play_request();
// Rendering thread (or the one thread there is before any stream plays).
void set_play_state(PlayState state);

}  // namespace SYNTH_NS
