// The values the files in fixtures/ were written with, by the release that wrote them:
// state records of each kind, racks of both programs, a recovery rack and the LV2 plugin's
// state. Each later release must load those files to these values (fixture_test.cpp).
// Never change a value here, nor a file there: add new files and new values instead.
#pragma once

namespace fixture {

struct Value {
    const char* field;  // as the record names it
    int index;          // element of the field (a cell of a pattern bank: pattern * 255 + step)
    double value;
};

// Every kind of both programs.
constexpr Value kCommon[] = {
    {"Pattern_Size", 0, 200},    {"Step", 0, 150},
    {"Step_Sample", 0, 1234},    {"NoteDur", 0, 4000.5},
    {"Volume", 0, -0.75},        {"Filter_HiCutOff", 0, -300},
    {"Distort", 0, 1},           {"Distort_Level", 0, 0.625},
    {"Filter_Damping", 0, 0.25},
};
// synthdesk's instruments only.
constexpr Value kDeskCommon[] = {
    {"Pattern", 0, 70},      {"Pattern_Count", 0, 40},   {"LFO", 0, 1},
    {"LFO_PARAM_2", 0, 7.5}, {"NOISE_PARAM_3", 0, 2500},
};
constexpr Value kOsc[] = {
    {"OSC2_Toggle", 0, 1}, {"OSC2_FACTOR", 0, 2.5}, {"OSC3_OFFSET", 0, 0.375},
    {"Notes", 7, 440},     {"Phase", 0, 1.25},
};
constexpr Value kDeskOsc[] = {{"OSC3_TYPE", 0, 2}};
constexpr Value kTermTb303[] = {{"PARAM_1", 0, 0.5}, {"Notes", 3, 110}, {"Phase", 0, 0.75}};
constexpr Value kDeskTb303[] = {
    {"OSC_TYPE", 0, 3},
    {"PARAM_1", 0, 0.5},
    {"Patterns", 200 * 255 + 3, 110},
    {"Patterns", 254 * 255 + 254, 220},
    {"Phase", 0, 0.75},
};
constexpr Value kTermTb808[] = {
    {"DRUM_FACTOR_1", 0, 2000},
    {"DRUM_FACTOR_3", 0, 12},
    {"Drum_Pitch", 0, 0.5},
    {"Hits", 5, 1},
};
constexpr Value kDeskTb808[] = {
    {"DRUM_FACTOR_1", 0, 2000},     {"DRUM_FACTOR_3", 0, 12},         {"Drum_Pitch", 0, 0.5},
    {"Patterns", 100 * 255 + 5, 1}, {"Patterns", 254 * 255 + 254, 1},
};

// The racks: the instruments above, each with its Volume set to (id + 1) / 8 on top.
constexpr int kTermRackTempo = 117;
constexpr int kDeskRackTempo = 141;
constexpr int kRecoveryTempo = 99;  // synthterm's recovery rack

// The LV2 plugin TB303 with these ports set, after one block of 64 frames.
constexpr struct {
    const char* symbol;
    const char* field;
    float value;
} kLv2Tb303[] = {{"volume", "Volume", 0.25f},
                 {"param_1", "PARAM_1", 2.5f},
                 {"filter_hicutoff", "Filter_HiCutOff", 900.0f},
                 {"osc_type", "OSC_TYPE", 2.0f}};

}  // namespace fixture
