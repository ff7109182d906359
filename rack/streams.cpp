#include "rack/streams.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/compose/automation_player.h"
#include "engine/tables/kinds.h"
#include "rack/automation_recorder.h"
#include "rack/link/session.h"
#include "rack/midi/help.h"
#include "rack/midi_rack.h"
#include "rack/mix_level.h"
#include "rack/setup.h"
#include "sound/jack_options.h"

namespace SYNTH_NS {

namespace {

bool follow_transport = false;  // as the command line asked; the MIDI rack is made later
int link_latency = -1;

[[noreturn]] void stream_failure() {
    printf("Error!\n%s\n", FMOD_ErrorString(FSOUND_GetError()));
    fflush(stdout);
    exit(1);
}

}  // namespace

signed char instrument_callback(FSOUND_STREAM* stream, void* buff, int len, void* userdata) {
    auto* instrument = static_cast<INSTRUMENT*>(userdata);
#if SYNTH_DESK
    // By kind_name, that kind's own fill routine when the panel is of that class; any other
    // leaves the buffer as it was.
    if (const KindDescriptor* kind = find_kind(instrument->kind_name))
        kind->fill(*instrument, stream, buff, len, userdata);
#else
    instrument->callback(stream, buff, len, nullptr);
#endif
    return 1;
}

int init_sound(const options::Options& chosen) {
    if (chosen.midi_help) {
        print_midi_help(stdout);
        exit(0);
    }
#if SYNTH_DESK
    const OutputMenu& menu = kDeskOutputMenu;
#else
    const OutputMenu& menu = kTermOutputMenu;
#endif
    Preset preset;
    if (!chosen.output.empty()) {
        preset.output = named_output(menu, chosen.output);
        if (preset.output == kOutputNotBuilt) {
            fprintf(stderr, "The %s output is not available in this build.\n",
                    chosen.output.c_str());
            exit(1);
        }
    }
    preset.driver = chosen.driver - 1;
    fsound::set_jack_options({chosen.jack_name, chosen.jack_connect, chosen.jack_transport});
    follow_transport = chosen.jack_transport;
    link_latency = chosen.link_latency;
    if (::init_sound(menu, BPM, Frequency, real_sound_api(), preset) == 0) {
        // The layer's own line (no JACK server running) says all there is to say.
        if (fsound::error_detail()[0] != '\0') exit(1);
        return 0;
    }
    if (fsound::init_note()[0] != '\0') std::printf("%s\n", fsound::init_note());
    // JACK plays at its server's rate: the instruments, built next, take it from here.
    Frequency = FSOUND_GetOutputRate();
    mix_level::start();  // a level at which the rack as it starts does not clip
    if (chosen.link) link_sync::join();
    return 1;
}

void create_streams(const std::vector<INSTRUMENT*>& list) {
    for (INSTRUMENT* instrument : list) {
        instrument->stream = FSOUND_Stream_Create(instrument_callback, BufferSize,
                                                  FSOUND_STREAM_MODE, Frequency, instrument);
        if (instrument->stream == nullptr) stream_failure();
        char name[sizeof instrument->kind_name + 12];  // the layer cuts it to its own length
        std::snprintf(name, sizeof name, "%s-%d", instrument->kind_name, instrument->id.get());
        fsound::set_stream_name(instrument->stream, name);
    }
    attach_midi(list);
}

void attach_midi(const std::vector<INSTRUMENT*>& list) {
    // Lives as long as the process: the audio thread may hold it until the output closes.
    // Another rack (a test's next one) gets a sink of its own, never one that still
    // points at instruments gone.
    static MidiRack* rack = nullptr;
    // Only JACK has a transport: elsewhere the option would hold the rack for ever.
    const bool transport = follow_transport && FSOUND_GetOutput() == FSOUND_OUTPUT_JACK;
    if (rack == nullptr || !rack->serves(list)) rack = new MidiRack(list, transport);
    rack->set_rate(Frequency);
    rack->set_link_latency(link_latency);
    fsound::set_pass_client(rack);
    automation::set_rack(list);
    automation::start_recorder();
}

void play_stream(int channel, INSTRUMENT* instrument) {
    if (FSOUND_Stream_Play(channel, instrument->stream) == -1) stream_failure();
}

void close_streams(const std::vector<INSTRUMENT*>& list) {
#if !SYNTH_DESK
    printf("\n");
#endif
    automation::stop_recorder();
    for (INSTRUMENT* instrument : list) {
        FSOUND_Stream_Close(instrument->stream);
        instrument->stream = nullptr;
    }
    FSOUND_Close();
}

}  // namespace SYNTH_NS
