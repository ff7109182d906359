#include "rack/mix_keys.h"

#include <algorithm>
#include <cstdlib>

#include "engine/tables/param_table.h"
#include "engine/voices/swing.h"

namespace SYNTH_NS {

namespace {

bool is_key(const char* keys, int ch) {
    return keys[0] != '\0' && keys[1] == '\0' && keys[0] == ch;
}

}  // namespace

bool rack_swing_key(int ch) {
    if (ch != kRackSwingUp && ch != kRackSwingDown) return false;
    const int by = ch == kRackSwingUp ? 1 : -1;
    Rack_Swing = std::clamp(Rack_Swing.get() + by, synth::kSwingStraight, synth::kSwingMost);
    return true;
}

bool instrument_mix_key(INSTRUMENT& instrument, int ch) {
    for (const char* field : {"Pan", "Swing"}) {
        const ParamRow* row = find_param(instrument.kind_name, field);
        if (row == nullptr) continue;
        if (is_key(row->raise_keys, ch)) return row->raise(instrument), true;
        if (is_key(row->lower_keys, ch)) return row->lower(instrument), true;
    }
    return false;
}

std::string pan_text(int pan) {
    if (pan == 0) return "C";
    return (pan < 0 ? "L" : "R") + std::to_string(std::abs(pan));
}

std::string mix_text(const INSTRUMENT& instrument) {
    std::string text =
        "Pan " + pan_text(instrument.Pan) + "  swing " +
        std::to_string(synth::played_swing(instrument.Swing, synth::kSwingStraight)) + " %";
    if (Rack_Swing != synth::kSwingStraight)
        text += " (rack " + std::to_string(Rack_Swing.get()) + " %)";
    return text;
}

std::string mix_status(const INSTRUMENT& instrument) {
    if (instrument.Pan == 0 && instrument.Swing == synth::kSwingStraight) return "";
    return "PAN [" + pan_text(instrument.Pan) + "] SWING [" +
           std::to_string(instrument.Swing.get()) + " %]";
}

std::string rack_swing_text() {
    if (Rack_Swing == synth::kSwingStraight) return "";
    return " swing " + std::to_string(Rack_Swing.get()) + " %";
}

}  // namespace SYNTH_NS
