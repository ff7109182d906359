#include "rack/sync_texts.h"

#include <cstdint>
#include <cstdio>

#include "engine/transport/play_state.h"
#include "engine/transport/sync_state.h"
#include "rack/automation_keys.h"
#include "rack/mix_keys.h"

namespace SYNTH_NS {

void source_text(char* out, size_t size) {
    switch (sync_source()) {
        case SyncSource::Own:
            std::snprintf(out, size, "own clock");
            return;
        case SyncSource::MidiClock:
            std::snprintf(out, size, "MIDI clock");
            return;
        case SyncSource::JackTransport:
            std::snprintf(out, size, "JACK transport");
            return;
        case SyncSource::Link: {
            const int n = link_peers();
            std::snprintf(out, size, "Link %d %s", n, n == 1 ? "peer" : "peers");
            return;
        }
    }
    std::snprintf(out, size, "?");
}

const char* play_state_text() {
    switch (play_state()) {
        case PlayState::Playing:
            return "playing";
        case PlayState::Stopped:
            return "stopped";
        case PlayState::StoppedByMidi:
            return "stopped by MIDI";
        case PlayState::StoppedByTransport:
            return "stopped by transport";
    }
    return "?";
}

void tempo_text(char* out, size_t size) {
    const int32_t centi = played_centi_bpm();
    // The rack's swing beside its tempo, only while it swings.
    std::snprintf(out, size, "Tempo %d.%02d BPM%s", centi / 100, centi % 100,
                  rack_swing_text().c_str());
}

void sync_line(char* out, size_t size) {
    char tempo[32], source[32];
    tempo_text(tempo, sizeof tempo);
    source_text(source, sizeof source);
    std::snprintf(out, size, "%s   %s   %s%s", tempo, source, play_state_text(), automation_lamp());
}

}  // namespace SYNTH_NS
