#include "console/tracker_keys.h"

#include <cstring>

#include "rack/midi/recording.h"

namespace console {

namespace {

bool on = false;
int octave = 2;  // the piano row starts at C2 (65.4 Hz), a bass line's octave
constexpr int kLowestOctave = 0, kHighestOctave = 8;

// The MIDI note of a piano key in the entry octave (C4 is 60), or -1.
int piano_note(int code) {
    if (code == 0) return -1;
    const char* at = std::strchr(kPianoKeys, code);
    return at != nullptr ? (octave + 1) * 12 + static_cast<int>(at - kPianoKeys) : -1;
}

}  // namespace

bool tracker_entry() { return on; }

KeyHelps tracker_key_help() {
    return {{"W", "tracker entry (writing notes) on (from step 1) / off"},
            {"q 2 w 3 e r 5 t 6 y 7 u i",
             "on: C C# D D# E F F# G G# A A# B C into the entry step, which moves on"},
            {"space", "on: a rest into the entry step"},
            {"{ / }", "the entry octave down / up (while tracker entry is on)"}};
}

bool tracker_key(term::INSTRUMENT& selected, const Key& key) {
    if (key.kind != Key::Plain) return false;
    switch (key.code) {
        case 'W':
            on = !on;
            if (on) term::set_entry_step(selected, 0);
            return true;
        default:
            break;
    }
    // Off, { and } are the master level's keys again.
    if (!on) return false;
    if (key.code == '{') return octave = octave > kLowestOctave ? octave - 1 : octave, true;
    if (key.code == '}') return octave = octave < kHighestOctave ? octave + 1 : octave, true;
    if (key.code == ' ') return term::enter_rest(selected), true;
    const int note = piano_note(key.code);
    if (note < 0) return false;
    term::enter_note(selected, note);
    return true;
}

void print_tracker_line(const term::INSTRUMENT& selected, FILE* out) {
    if (!on) {
        std::fprintf(out,
                     "TRACKER [ ]  W types notes: q2w3er5t6y7ui a piano octave, space a rest\n");
        return;
    }
    std::fprintf(out,
                 "TRACKER [*] octave %d ({}) step %d: q2w3er5t6y7ui notes, space rest, W off\n",
                 octave, term::entry_step(selected) + 1);
}

}  // namespace console
