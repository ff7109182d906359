#include "gui/panels/silent_controls.h"

#include <cstring>

namespace {

struct Silent {
    const char* kind;
    const char* item;  // a part of the instance name
};
constexpr Silent kSilent[] = {
    {"TB808", "BUTTON_TOGGLE_ENVELOPPE"}, {"TB808", "SLD_4_BASE"},
    {"TB808", "BUTTON_TOGGLE_NOISE"},     {"TB808", "SLD_NOISE_"},
    {"TB808", "BUTTON_TOGGLE_LFO"},       {"TB808", "SLD_LFO_"},
    {"OSC", "BUTTON_TOGGLE_NOISE"},       {"OSC", "SLD_NOISE_"},
    {"OSC", "BUTTON_PATTERN_"},
};

}  // namespace

bool silent_control(const char* kind_name, const char* instance_name) {
    for (const Silent& s : kSilent)
        if (std::strcmp(kind_name, s.kind) == 0 && std::strstr(instance_name, s.item) != nullptr)
            return true;
    return false;
}

bool silent_control(desk::INSTRUMENT& instrument, const char* instance_name) {
    const auto* drum = dynamic_cast<const desk::TB808*>(&instrument);
    if (drum != nullptr && drum->DRUM_NOISE > 0.0f)
        for (const char* heard : {"BUTTON_TOGGLE_NOISE", "SLD_NOISE_1", "SLD_NOISE_2"})
            if (std::strstr(instance_name, heard) != nullptr) return false;
    return silent_control(instrument.kind_name, instance_name);
}
