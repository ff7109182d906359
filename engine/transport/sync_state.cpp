#include "engine/transport/sync_state.h"

#include <atomic>
#include <cmath>
#include <cstdio>

#include "engine/transport/play_state.h"

namespace SYNTH_NS {

namespace {

std::atomic<int32_t> g_source{static_cast<int32_t>(SyncSource::Own)};
std::atomic<int32_t> g_centi_bpm{0};  // hundredths: whole, so a reader never sees half a double
std::atomic<int32_t> g_peers{0};

}  // namespace

void source_text(char* out, size_t size) {
    switch (sync_source()) {
        case SyncSource::Own: std::snprintf(out, size, "own clock"); return;
        case SyncSource::MidiClock: std::snprintf(out, size, "MIDI clock"); return;
        case SyncSource::JackTransport: std::snprintf(out, size, "JACK transport"); return;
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
        case PlayState::Playing: return "playing";
        case PlayState::Stopped: return "stopped";
        case PlayState::StoppedByMidi: return "stopped by MIDI";
        case PlayState::StoppedByTransport: return "stopped by transport";
    }
    return "?";
}

SyncSource sync_source() { return static_cast<SyncSource>(g_source.load(std::memory_order_relaxed)); }

void set_sync_source(SyncSource source) { g_source.store(static_cast<int32_t>(source), std::memory_order_relaxed); }

void set_played_tempo(double bpm) {
    const double centi = std::round(bpm * 100.0);
    g_centi_bpm.store(centi > 0.0 && centi < 2e9 ? static_cast<int32_t>(centi) : 0, std::memory_order_relaxed);
}

int link_peers() { return g_peers.load(std::memory_order_relaxed); }

void set_link_peers(int peers) { g_peers.store(peers, std::memory_order_relaxed); }

void tempo_text(char* out, size_t size) {
    const int32_t centi = g_centi_bpm.load(std::memory_order_relaxed);
    std::snprintf(out, size, "Tempo %d.%02d BPM", centi / 100, centi % 100);
}

void sync_line(char* out, size_t size) {
    char tempo[32], source[32];
    tempo_text(tempo, sizeof tempo);
    source_text(source, sizeof source);
    std::snprintf(out, size, "%s   %s   %s", tempo, source, play_state_text());
}

}  // namespace SYNTH_NS
