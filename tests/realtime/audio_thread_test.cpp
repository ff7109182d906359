// The audio threads neither allocate nor lock: all five instruments of the window's rack
// play for several seconds with every effect on, MIDI traffic (clock, Control Change,
// notes, Program Change) applied on the audio thread, the window's notice queues
// filled there, and the interface thread turning knobs, queuing patterns and asking for
// tempo meanwhile. audio_thread_hook counts every allocation and lock taken on the
// thread that renders: the sound layer's mixing thread (on NoSound), then JACK's
// process thread (on the private server that audio_thread_jack.sh starts).
//
// RT_SECONDS sets the length of each run (4 s by default); RT_CENSUS=1 prints the counts
// and does not judge them (the one-minute census of the audio threads).
#include <gtest/gtest.h>
#include <jack/jack.h>
#include <jack/midiport.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio_thread_hook.h"
#include "engine/notice_queue.h"
#include "engine/tempo.h"
#include "midi_traffic.h"
#include "rack/midi_rack.h"
#include "rack/streams.h"
#include "sound/fsound.h"
#include "sound/jack_options.h"

namespace desk {
namespace {

double run_seconds() {
    const char* s = std::getenv("RT_SECONDS");
    return s != nullptr ? std::atof(s) : 4.0;
}
bool census() { return std::getenv("RT_CENSUS") != nullptr; }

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

// Marks the rendering thread from its first block on; counts its calls. On the mixing
// thread it also plays MIDI into `midi` (nothing carries MIDI to that output yet).
struct Probe {
    MidiRack* midi = nullptr;
    long frames = 0;  // rendering thread
    std::atomic<long> calls{0};

    static signed char fill(FSOUND_STREAM*, void* buff, int len, void* self) {
        auto* p = static_cast<Probe*>(self);
        audio_thread_hook::mark_audio_thread();
        std::memset(buff, 0, static_cast<size_t>(len));
        if (p->midi != nullptr) p->play_midi(len / 4);
        p->calls.fetch_add(1, std::memory_order_relaxed);
        return 1;
    }

    struct NoOut final : fsound::MidiOut {
        bool send(int, const uint8_t*, int) override { return true; }
    };
    void play_midi(int n) {
        NoOut out;
        midi->begin_cycle(n, nullptr, out);
        midi_traffic::messages(frames, n, [this](int at, const uint8_t* bytes, int size) {
            midi->message(at, bytes, size);
        });
        frames += n;
    }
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
            saw_clock_tempo = saw_clock_tempo || BPM.get() == 120;
            Notice n{};
            while (take_notice(n)) ++notices;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
};

void judge(const char* thread, const Probe& probe) {
    const audio_thread_hook::Counts c = audio_thread_hook::counts();
    std::printf("%s: %ld blocks, %ld allocations, %ld locks\n", thread, probe.calls.load(), c.allocations,
                c.locks);
    if (census()) return;
    EXPECT_EQ(c.allocations, 0);
    EXPECT_EQ(c.locks, 0);
    if (c.allocations + c.locks > 0) audio_thread_hook::print_first_offence(stdout);
}

// The watch itself: a marked thread's allocation and lock are counted, the same on an
// unmarked thread are not (a watch that sees nothing would pass every test below).
TEST(AudioThreadHook, CountsOnlyWhatMarkedThreadsDo) {
    audio_thread_hook::prepare();
    audio_thread_hook::reset();
    std::mutex m;
    auto offend = [&m](bool marked) {
        if (marked) audio_thread_hook::mark_audio_thread();
        std::vector<int> v(100);  // operator new, then delete
        std::lock_guard<std::mutex> hold(m);
        v[0] = 1;
    };
    std::thread(offend, false).join();
    EXPECT_EQ(audio_thread_hook::counts().allocations, 0);
    EXPECT_EQ(audio_thread_hook::counts().locks, 0);
    std::thread(offend, true).join();
    // The two of the vector, and std::thread's own free of its start record on the way out.
    EXPECT_EQ(audio_thread_hook::counts().allocations, 3);
    EXPECT_EQ(audio_thread_hook::counts().locks, 1);
    audio_thread_hook::reset();
}

class AudioThread : public ::testing::Test {
protected:
    void SetUp() override {
        audio_thread_hook::prepare();
        BPM = 133;
        rack_.all_on();
        install_notice_queues(nullptr);
    }
    void TearDown() override {
        set_notice_hook(nullptr, nullptr);
        close_streams(rack_.list);
        own_tempo(rack_.list);
        BPM = 133;
    }
    // The rack's streams on channels 0 to 4 as synthdesk starts them, the probe on 5.
    void play(Probe& probe) {
        create_streams(rack_.list);
        const int channel_of[] = {2, 0, 4, 1, 3};  // drums_2, bass_2, osc, drums_1, bass_1 as listed
        for (size_t i = 0; i < rack_.list.size(); ++i) play_stream(channel_of[i], rack_.list[i]);
        FSOUND_STREAM* s = FSOUND_Stream_Create(Probe::fill, BufferSize, FSOUND_STREAM_MODE, Frequency, &probe);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(FSOUND_Stream_Play(5, s), 5);
        probe_stream_ = s;
    }
    void stop_probe() {
        FSOUND_Stream_Close(probe_stream_);
        probe_stream_ = nullptr;
    }
    void expect_the_rack_played(const Probe& probe, const Interface& ui) {
        EXPECT_GT(probe.calls.load(), 100);
        EXPECT_GT(ui.notices, 0) << "no notice crossed";
        EXPECT_TRUE(ui.saw_clock_tempo) << "the MIDI clock never drove the rack";
    }

    Rack rack_;
    FSOUND_STREAM* probe_stream_ = nullptr;
};

TEST_F(AudioThread, MixingThreadNeitherAllocatesNorLocks) {
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_NOSOUND));
    ASSERT_TRUE(FSOUND_SetDriver(0));
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    MidiRack midi(rack_.list, false);
    Probe probe;
    probe.midi = &midi;
    play(probe);
    audio_thread_hook::reset();
    Interface ui;
    ui.play(rack_, run_seconds());
    judge("mixing thread", probe);
    stop_probe();
    expect_the_rack_played(probe, ui);
}

// A second client in this process plays the MIDI traffic into the rack's midi_in. Its
// own process thread is not watched.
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
        midi_traffic::messages(s->frames, static_cast<int>(n), [buffer](int at, const uint8_t* bytes, int size) {
            jack_midi_event_write(buffer, static_cast<jack_nframes_t>(at), bytes, static_cast<size_t>(size));
        });
        s->frames += n;
        return 0;
    }
};

TEST_F(AudioThread, JackProcessThreadNeitherAllocatesNorLocks) {
    if (std::getenv("JACK_DEFAULT_SERVER") == nullptr) GTEST_SKIP() << "needs a JACK server (audio_thread_jack.sh)";
    fsound::set_jack_options({"rt_rack", false, false});
    ASSERT_TRUE(FSOUND_SetOutput(FSOUND_OUTPUT_JACK));
    ASSERT_TRUE(FSOUND_Init(44100, 32, 0));
    Frequency = FSOUND_GetOutputRate();
    Probe probe;
    play(probe);  // the rack's own MIDI sink serves midi_in
    MidiSender sender;
    ASSERT_TRUE(sender.open("rt_rack:midi_in"));
    audio_thread_hook::reset();
    Interface ui;
    ui.play(rack_, run_seconds());
    judge("JACK process thread", probe);
    sender.close();
    stop_probe();
    expect_the_rack_played(probe, ui);
    Frequency = 44100;
}

}  // namespace
}  // namespace desk
