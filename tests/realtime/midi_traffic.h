// A scripted stream of MIDI for the audio-thread tests: clock at 120 BPM with Start,
// Control Changes over every instrument's channel (recording armed and disarmed by CC 89,
// the sustain pedal's rests), notes, Program Change, and a clock
// that stops for a while and starts again, so the rack also returns to its own tempo.
// Generated frame by frame from an absolute frame count, without allocation, on
// whichever thread sends it.
#pragma once

#include <cmath>
#include <cstdint>

namespace midi_traffic {

constexpr double kPulseFrames = 44100.0 * 60.0 / (120.0 * 24.0);  // 24 pulses a beat at 120 BPM
constexpr long kCycleFrames = 44100 * 3;                          // clock for 2 s, then 1 s without

// Calls send(offset, bytes, size) for every message due in frames [from, from + frames).
template <typename Send>
void messages(long from, int frames, Send send) {
    for (long f = from; f < from + frames; ++f) {
        const int at = static_cast<int>(f - from);
        const long in_cycle = f % kCycleFrames;
        if (in_cycle == 0) {
            const uint8_t start[] = {0xFA};
            send(at, start, 1);
        }
        // Pulse k falls on frame floor(k * kPulseFrames).
        const auto pulse =
            static_cast<long>(std::ceil(static_cast<double>(in_cycle) / kPulseFrames));
        const bool clocked = in_cycle < 2 * 44100;
        if (clocked && static_cast<long>(static_cast<double>(pulse) * kPulseFrames) == in_cycle) {
            const uint8_t clock[] = {0xF8};
            send(at, clock, 1);
        }
        if (f % 441 == 0) {  // 100 a second: one controller on one channel in turn
            static const uint8_t kControllers[] = {7,  14, 17, 70, 71, 74,  75, 80, 81,
                                                   82, 83, 85, 20, 21, 102, 89, 64};
            const long n = f / 441;
            const uint8_t cc[] = {static_cast<uint8_t>(0xB0 | (n % 5)),
                                  kControllers[(n / 5) % sizeof kControllers],
                                  static_cast<uint8_t>((n * 37) % 128)};
            send(at, cc, 3);
        }
        if (f % 2205 == 0) {  // 20 a second: a note on, the last one off, a pattern asked for
            const long n = f / 2205;
            const uint8_t channel = static_cast<uint8_t>(n % 5);
            const uint8_t on[] = {static_cast<uint8_t>(0x90 | channel),
                                  static_cast<uint8_t>(48 + n % 24), 100};
            const uint8_t off[] = {static_cast<uint8_t>(0x80 | channel),
                                   static_cast<uint8_t>(48 + (n + 23) % 24), 0};
            const uint8_t program[] = {static_cast<uint8_t>(0xC0 | channel),
                                       static_cast<uint8_t>(n % 22)};
            send(at, on, 3);
            send(at, off, 3);
            send(at, program, 2);
        }
    }
}

}  // namespace midi_traffic
