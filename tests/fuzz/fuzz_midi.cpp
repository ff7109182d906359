// Fuzzes the MIDI input path: any sequence of events through the decoder, the decoded
// messages through the clock follower and onto a rack's instruments (CC, Program Change).
// Input: chunks of [frame step byte][length byte][length bytes], one chunk per event.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "rack/midi/cc_table.h"
#include "rack/midi/channels.h"
#include "rack/midi/clock_follower.h"
#include "rack/midi/decoder.h"
#include "rack/midi/program_change.h"

#define CHECK(c)                \
    do {                        \
        if (!(c)) std::abort(); \
    } while (0)

namespace {

desk::INSTRUMENT** rack() {
    static desk::INSTRUMENT* instruments[midi::kInstruments] = {
        new desk::TB303, new desk::TB303, new desk::TB808, new desk::TB808, new desk::OSC};
    return instruments;
}

void check(const midi::Message& m) {
    CHECK(m.channel < 16 && m.data1 < 128 && m.data2 < 128);
    CHECK(m.kind != midi::Kind::NoteOn || m.data2 > 0);
}

void apply(const midi::Message& m) {
    const int id = midi::instrument_of_channel(m.channel);
    if (id < 0) return;
    desk::INSTRUMENT& inst = *rack()[id];
    if (m.kind == midi::Kind::ControlChange) desk::apply_cc(inst, m.data1, m.data2);
    if (m.kind == midi::Kind::ProgramChange) desk::program_change(inst, m.data1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    midi::Decoder decoder;
    midi::ClockFollower follower;
    uint32_t now = 0xFFFFF000u;  // the frame counter wraps during long inputs
    size_t at = 0;
    while (at + 2 <= size) {
        const uint32_t step = data[at] * 97u;
        const size_t length = data[at + 1] % 32;
        at += 2;
        const size_t n = length < size - at ? length : size - at;
        decoder.feed(step % 1024, data + at, n, [&](const midi::Message& m) {
            check(m);
            const midi::ClockAction a = follower.on_message(m, now);
            CHECK(a.position >= 0);
            apply(m);
        });
        at += n;
        now += step;
        const double fps = follower.frames_per_step();
        CHECK(std::isfinite(fps) && fps >= 0.0);
    }
    return 0;
}
