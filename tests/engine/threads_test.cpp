// The user interface thread changes fields while the audio thread renders: every shared
// field is a whole 32-bit value, so ThreadSanitizer must find no race. Tempo goes as the
// programs send it: a request the audio thread applies.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/instrument.h"
#include "engine/transport/tempo_owner.h"
#include "engine/voices/notices.h"

namespace SYNTH_NS {
namespace {

void drop(const Notice&, void*) {}

TEST(Threads, FieldChangesWhileRendering) {
    BPM = 0;  // a step every frame: the step clock works all the time
    OSC o;
    TB303 t;
    TB808 d;
    std::vector<INSTRUMENT*> rack{&o, &t, &d};
    set_notice_hook(drop, nullptr);
    std::atomic<bool> stop{false};
    std::thread audio([&] {
        static uint8_t buf[4096];
        while (!stop.load()) {
            apply_tempo_requests(rack);
            for (INSTRUMENT* i : rack) i->callback(nullptr, buf, sizeof buf, nullptr);
        }
    });
    for (int n = 0; n < 2000; ++n) {
        for (INSTRUMENT* i : rack) {
            i->set_Power_Toggle();
            i->set_Filter_Toggle();
            i->set_Distort_Toggle();
            i->set_Volume_Raise();
            i->set_Filter_HiCutOff_Raise();
#if SYNTH_DESK
            i->set_LFO_Toggle();
            i->set_Noise_Toggle();
            i->set_Enveloppe_Level_Raise();
            i->set_Next_Pattern(n % 30);
#endif
        }
        o.Notes[n % 8] = static_cast<float>(n);
        d.toggle_cell(n % 8);
        request_tempo_change(n % 2 == 0 ? 1 : -1);  // the audio thread, tempo's writer, applies it
    }
    stop = true;
    audio.join();
    apply_tempo_requests(rack);
    set_notice_hook(nullptr, nullptr);
    BPM = 133;
}

}  // namespace
}  // namespace SYNTH_NS
