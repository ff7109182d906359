// The tempo line both programs show, in the texts of the screens: what drives the rack's
// steps (engine/transport/sync_state.h) and its play state, read from any thread.
#pragma once

#include <cstddef>

#include "engine/voices/generation.h"

namespace SYNTH_NS {

// The line: tempo to two decimals, source, play state, e.g.
// "Tempo 132.99 BPM   own clock   playing". Cut to `size` - 1 characters.
void sync_line(char* out, size_t size);
// Its parts, for a screen that shows them apart: "Tempo 132.99 BPM", "own clock" and
// "playing". While the rack swings its tempo says so: "Tempo 132.99 BPM swing 58 %".
void tempo_text(char* out, size_t size);
void source_text(char* out, size_t size);
const char* play_state_text();

}  // namespace SYNTH_NS
