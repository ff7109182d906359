#include "rack/mix_keys.h"

#include <cstdlib>
#include <cstring>

#include "engine/tables/param_table.h"
#include "engine/voices/swing.h"

namespace SYNTH_NS {

namespace {

bool is_key(const char* keys, const char* key) {
    return keys[0] != '\0' && std::strcmp(keys, key) == 0;
}

}  // namespace

bool rack_swing_key(int ch) {
    if (ch != kRackSwingKey) return false;
    Rack_Swing = synth::next_swing(Rack_Swing);
    return true;
}

bool instrument_mix_key(INSTRUMENT& instrument, const char* key) {
    for (const char* field : {"Pan", "Swing"}) {
        const ParamRow* row = find_param(instrument.kind_name, field);
        if (row == nullptr) continue;
        if (is_key(row->raise_keys, key)) return row->raise(instrument), true;
        if (row->lower != nullptr && is_key(row->lower_keys, key))
            return row->lower(instrument), true;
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
