// The window's rack playing as a user plays it, for the tests that watch the audio
// threads (the allocation and lock watch, ThreadSanitizer): all five instruments with
// every effect on, MIDI traffic (clock, Control Change, notes, Program Change) applied on
// the audio thread, the notice queues filled there, and the interface thread turning
// knobs, queuing patterns, asking for tempo, arming for recording, writing the notes
// recorded and draining notices meanwhile. The rack plays on the mixing thread (NoSound)
// or on JACK's process thread (a server must run).
#pragma once

#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/transport/tempo_owner.h"
#include "engine/voices/notice_queue.h"
#include "midi_traffic.h"
#include "rack/midi/recording.h"
#include "rack/midi_rack.h"
#include "rack/streams.h"
#include "sound/fsound.h"
#include "sound/jack_options.h"

namespace desk {

// RT_SECONDS, or 4 s.
inline double run_seconds() {
    const char* s = std::getenv("RT_SECONDS");
    return s != nullptr ? std::atof(s) : 4.0;
}

// The window's rack as synthdesk builds it (ids 0 to 4, kinds as on its MIDI channels),
// every instrument sounding with every effect on.
struct Rack {
    // Built first: the instruments below take ids 0 to 4, whatever was built before.
    int counter_reset = (INSTRUMENT::num = 0);
    TB808 drums_1;
    TB303 bass_1;
    OSC osc;
    TB303 bass_2;
    TB808 drums_2;
    std::vector<INSTRUMENT*> list{&drums_2, &bass_2, &osc, &drums_1, &bass_1};

    void all_on() {
        for (INSTRUMENT* i : list) {
            i->Power = 1;
            i->Enveloppe = 1;
            i->Distort = 1;
            i->Filter = 1;
            i->LFO = 1;
            i->Noise = 1;
        }
        for (int s = 0; s < 8; ++s) drums_1.cell(s) = drums_2.cell(s) = 1;
    }
};

// A sixth stream, rendered with the rack's: counts its blocks and runs `on_block` (if
// set) on the rendering thread.
struct Probe {
    void (*on_block)() = nullptr;
    std::atomic<long> calls{0};

    static signed char fill(FSOUND_STREAM*, void* buff, int len, void* self) {
        auto* p = static_cast<Probe*>(self);
        if (p->on_block != nullptr) p->on_block();
        std::memset(buff, 0, static_cast<size_t>(len));
        p->calls.fetch_add(1, std::memory_order_relaxed);
        return 1;
    }
};

// The rack's MIDI where no port brings any (the mixing thread's output): a MidiRack
// that takes the scripted traffic of each pass as the pass begins.
class ScriptedMidi final : public fsound::PassClient {
  public:
    explicit ScriptedMidi(const std::vector<INSTRUMENT*>& rack) : midi_(rack, false) {}
    void begin_pass(int frames, const fsound::TransportState* transport,
                    fsound::EventOut& out) override {
        midi_.begin_pass(frames, transport, out);
        midi_traffic::messages(frames_, frames, [this](int at, const uint8_t* bytes, int size) {
            midi_.event(at, bytes, size);
        });
        frames_ += frames;
    }
    void event(int frame, const uint8_t* bytes, int size) override {
        midi_.event(frame, bytes, size);
    }
    bool holding() const override { return midi_.holding(); }
    void finish(fsound::EventOut& out) override { midi_.finish(out); }

  private:
    MidiRack midi_;
    long frames_ = 0;  // audio thread
};

// What the interface thread does while the rack plays; returns what it saw.
struct Interface {
    long notices = 0;
    bool saw_clock_tempo = false;

    void play(Rack& rack, double seconds) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (int turn = 0; std::chrono::steady_clock::now() < end; ++turn) {
            for (INSTRUMENT* i : rack.list) {
                if (turn % 2 == 0) {
                    i->set_Volume_Raise();
                    i->set_Filter_HiCutOff_Raise();
                } else {
                    i->set_Volume_Lower();
                    i->set_Filter_HiCutOff_Lower();
                }
                i->set_Next_Pattern(turn % 22);
            }
            request_tempo_change(turn % 2 == 0 ? 1 : -1);
            if (turn % 7 == 0)
                toggle_record_armed(*rack.list[static_cast<size_t>(turn) % rack.list.size()]);
            apply_captured(rack.list);  // the notes the audio thread recorded
            saw_clock_tempo = saw_clock_tempo || BPM.get() == 120;
            Notice n{};
            while (take_notice(n)) ++notices;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

// A second client in this process plays the MIDI traffic into the rack's midi_in.
struct MidiSender {
    jack_client_t* client = nullptr;
    jack_port_t* port = nullptr;
    long frames = 0;

    bool open(const std::string& rack_port) {
        client = jack_client_open("rt_midi_sender", JackNoStartServer, nullptr);
        if (client == nullptr) return false;
        port = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        jack_set_process_callback(client, cycle, this);
        return port != nullptr && jack_activate(client) == 0 &&
               jack_connect(client, jack_port_name(port), rack_port.c_str()) == 0;
    }
    void close() {
        if (client != nullptr) jack_client_close(client);
        client = nullptr;
    }
    static int cycle(jack_nframes_t n, void* self) {
        auto* s = static_cast<MidiSender*>(self);
        void* buffer = jack_port_get_buffer(s->port, n);
        jack_midi_clear_buffer(buffer);
        midi_traffic::messages(s->frames, static_cast<int>(n),
                               [buffer](int at, const uint8_t* bytes, int size) {
                                   jack_midi_event_write(buffer, static_cast<jack_nframes_t>(at),
                                                         bytes, static_cast<size_t>(size));
                               });
        s->frames += n;
        return 0;
    }
};

class RackScenario : public ::testing::Test {
  protected:
    void SetUp() override {
        BPM = 133;
        rack_.all_on();
        install_notice_queues(nullptr);
    }
    void TearDown() override {
        set_notice_hook(nullptr, nullptr);
        close_streams(rack_.list);
        // The output stops before the scripted pass client it calls is destroyed, so a
        // second case in the same process never meets the first one's.
        FSOUND_Close();
        fsound::set_pass_client(nullptr);
        own_tempo(rack_.list);
        BPM = 133;
        Frequency = 44100;
    }

    // The rack on NoSound's mixing thread, MIDI played by a scripted pass client.
    void open_nosound() {
        ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
        ASSERT_TRUE(FSOUND_SetDriver(0));
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
        scripted_ = std::make_unique<ScriptedMidi>(rack_.list);
    }
    // A device output (the sound daemon's default sink, ALSA's "default"), paced by the
    // device, with the scripted MIDI as on NoSound.
    void open_device(int output) {
        ASSERT_TRUE(FSOUND_SetOutput(output));
        ASSERT_TRUE(FSOUND_SetDriver(0));
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
        scripted_ = std::make_unique<ScriptedMidi>(rack_.list);
    }
    // The rack as a JACK client ("rt_rack"), its own sink serving midi_in, and a sender.
    void open_jack() {
        fsound::set_jack_options({"rt_rack", false, false});
        ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_JACK));
        ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
        Frequency = FSOUND_GetOutputRate();
        for (INSTRUMENT* i : rack_.list)
            i->set_rate(Frequency);  // built before JACK's rate was known
    }
    // The rack's streams on channels 0 to 4 as synthdesk starts them, the probe on 5.
    void play() {
        create_streams(rack_.list);
        if (scripted_) fsound::set_pass_client(scripted_.get());  // in the rack's own sink's place
        const int channel_of[] = {2, 0, 4, 1,
                                  3};  // drums_2, bass_2, osc, drums_1, bass_1 as listed
        for (size_t i = 0; i < rack_.list.size(); ++i) play_stream(channel_of[i], rack_.list[i]);
        probe_stream_ =
            FSOUND_Stream_Create(Probe::fill, BufferSize, FSOUND_STREAM_MODE, Frequency, &probe_);
        ASSERT_NE(probe_stream_, nullptr);
        ASSERT_EQ(FSOUND_Stream_Play(5, probe_stream_), 5);
        if (FSOUND_GetOutput() == FSOUND_OUTPUT_JACK) {
            ASSERT_TRUE(sender_.open("rt_rack:midi_in"));
        }
    }
    void stop() {
        sender_.close();
        FSOUND_Stream_Close(probe_stream_);
        probe_stream_ = nullptr;
    }
    void expect_the_rack_played(const Interface& ui) {
        EXPECT_GT(probe_.calls.load(), 100);
        EXPECT_GT(ui.notices, 0) << "no notice crossed";
        EXPECT_TRUE(ui.saw_clock_tempo) << "the MIDI clock never drove the rack";
    }

    Rack rack_;
    Probe probe_;
    MidiSender sender_;
    std::unique_ptr<ScriptedMidi> scripted_;
    FSOUND_STREAM* probe_stream_ = nullptr;
};

}  // namespace desk
