#include "plugins/lv2/ports.h"

#include <cstdio>
#include <cstring>

#include "plugins/lv2/default_notes.h"

namespace plugin {

namespace {

using desk::ParamRow;
using desk::ParamType;

Port fixed(Role role, const char* symbol, const char* name) {
    Port p{};
    p.role = role;
    p.symbol = symbol;
    p.name = name;
    // Empty rather than null, because write_port() reads the first character without a check.
    p.comment = "";
    return p;
}

// How a host shows some of the knobs: a unit, a slider that moves by ratios, and for the
// cut-off a lowest value a ratio can start from (below 20 Hz the filter closes anyway).
struct Presentation {
    const char* symbol;
    Unit unit;
    bool logarithmic;
    float lo;  // NaN: the row's own
};

constexpr float kOwn = __builtin_nanf("");
constexpr Presentation kPresentations[] = {
    {"filter_hicutoff", Unit::Hz, true, 20.0f},  {"volume", Unit::Coefficient, false, kOwn},
    {"lfo_param_2", Unit::None, true, kOwn},     {"lfo_param_3", Unit::Degree, false, kOwn},
    {"noise_param_2", Unit::None, true, kOwn},   {"noise_param_3", Unit::None, true, kOwn},
    {"distort_param_2", Unit::None, true, kOwn}, {"param_1", Unit::None, true, kOwn},
};

void present(Port& p) {
    for (const Presentation& look : kPresentations) {
        if (std::strcmp(look.symbol, p.symbol) != 0) continue;
        if (look.unit != Unit::None) p.unit = look.unit;
        p.logarithmic = look.logarithmic;
        if (look.lo == look.lo) p.lo = look.lo;
    }
}

Port control(const ParamRow& row) {
    Port p = fixed(Role::Control, row.symbol, row.name);
    p.comment = row.help;
    p.def = row.def;
    p.lo = row.min;
    p.hi = row.max;
    p.toggled = row.type == ParamType::Toggle;
    p.enumeration = row.type == ParamType::Enumeration;
    p.integer = row.is_integer();
    p.unit = std::strcmp(row.unit, "Hz") == 0 ? Unit::Hz : Unit::None;
    p.row = &row;
    present(p);
    return p;
}

// Symbols and names of the step ports, which the list points into.
struct StepText {
    char symbol[24];
    char name[32];
};
StepText step_texts[3][PortList::kCapacity];

Port step_port(Kind kind, const ParamRow& row, int step) {
    StepText& text = step_texts[kind_index(kind)][step];
    const bool hits = row.type == ParamType::StepHit;
    std::snprintf(text.symbol, sizeof text.symbol, "%s_%d", hits ? "hit" : "note", step + 1);
    std::snprintf(text.name, sizeof text.name, "Step %d %s", step + 1, hits ? "hit" : "note");
    Port p = fixed(Role::Step, text.symbol, text.name);
    p.row = &row;
    p.step = step;
    p.integer = true;
    if (hits) {
        p.comment = "A hit on this step of the pattern playing";
        p.toggled = true;
        p.hi = 1.0f;
        p.def = default_hit(step) ? 1.0f : 0.0f;
    } else {
        p.comment = "The note of this step of the pattern playing (MIDI note number)";
        p.hi = 127.0f;
        p.def = static_cast<float>(plugin_kind(kind).default_note(step));
        p.unit = Unit::Note;
    }
    return p;
}

StepText readout_texts[3][PortList::kCapacity];

Port readout(Kind kind, const ParamRow& row, int n) {
    StepText& text = readout_texts[kind_index(kind)][n];
    std::snprintf(text.symbol, sizeof text.symbol, "%s_now", row.symbol);
    std::snprintf(text.name, sizeof text.name, "%s now", row.name);
    Port p = control(row);
    p.role = Role::Readout;
    p.symbol = text.symbol;
    p.name = text.name;
    p.comment = "The value now (MIDI Control Change moves it too)";
    return p;
}

// A parameter added after the first release (its field kept by name beside the state
// record): its ports come after every port that release had, so a host's session, which
// names ports by index, finds the earlier ones where they were.
bool added_later(Kind kind, const ParamRow& row) {
    const desk::FieldDesc* field = kind->fields().find(row.field);
    return field != nullptr && !field->in_record();
}

PortList build(Kind kind) {
    PortList list{};
    auto add = [&list](const Port& p) {
        if (list.size < PortList::kCapacity) list.ports[list.size++] = p;
    };
    add(fixed(Role::AudioLeft, "out_l", "Left"));
    add(fixed(Role::AudioRight, "out_r", "Right"));
    Port events = fixed(Role::Events, "events", "MIDI and time");
    events.comment =
        "MIDI (the rack's Control Change map, Program Change, notes) and the host's transport";
    add(events);
    Port tempo = fixed(Role::Tempo, "tempo", "Tempo");
    tempo.comment =
        "Beats per minute, four steps a beat, while the host's transport gives no tempo";
    tempo.def = static_cast<float>(desk::BPM.get());
    tempo.lo = 20.0f;
    tempo.hi = 300.0f;
    tempo.unit = Unit::Bpm;
    add(tempo);
    // OSC plays a single pattern; the banks of TB303 and TB808 hold 255.
    if (kind->patterns > 1) {
        Port pattern = fixed(Role::Pattern, "pattern", "Pattern");
        pattern.comment = "The pattern of the bank to play, from the next step";
        pattern.hi = 254.0f;
        pattern.integer = true;
        add(pattern);
        Port playing = fixed(Role::Playing, "playing", "Pattern playing");
        playing.comment = "The pattern of the bank playing now";
        playing.hi = 254.0f;
        playing.integer = true;
        add(playing);
    }
    const desk::ParamRows& rows = desk::param_rows(kind_name(kind));
    auto first_release = [kind](const ParamRow* row) {
        return !row->is_step() && !added_later(kind, *row);
    };
    auto later = [kind](const ParamRow* row) { return !row->is_step() && added_later(kind, *row); };
    for (const ParamRow* row : rows)
        if (first_release(row)) add(control(*row));
    for (const ParamRow* row : rows)
        if (row->is_step())
            for (int step = 0; step < row->count; ++step) add(step_port(kind, *row, step));
    Port channel = fixed(Role::Channel, "channel", "MIDI channel");
    channel.comment = "The MIDI channel the plugin listens to (omni: every channel)";
    channel.hi = 16.0f;
    channel.integer = true;
    channel.enumeration = true;
    add(channel);
    int readouts = 0;
    for (const ParamRow* row : rows)
        if (first_release(row)) add(readout(kind, *row, readouts++));
    for (const ParamRow* row : rows)
        if (later(row)) add(control(*row));
    for (const ParamRow* row : rows)
        if (later(row)) add(readout(kind, *row, readouts++));
    return list;
}

}  // namespace

const PluginKind* plugin_kinds_begin() {
    static const PluginKind kinds[] = {
        {desk::find_kind("TB303"), &fill_default_notes, &default_note_number},
        {desk::find_kind("TB808"), &fill_default_beat, nullptr},
        {desk::find_kind("OSC"), [](desk::INSTRUMENT&) {}, &default_osc_note_number},
    };
    static_assert(sizeof kinds / sizeof kinds[0] == desk::kKindCount, "a plugin for every kind");
    return kinds;
}
const PluginKind* plugin_kinds_end() { return plugin_kinds_begin() + desk::kKindCount; }

int kind_index(Kind kind) { return static_cast<int>(kind - desk::all_kinds()); }
const PluginKind& plugin_kind(Kind kind) {
    for (const PluginKind* k = plugin_kinds_begin(); k != plugin_kinds_end(); ++k)
        if (k->kind == kind) return *k;
    return *plugin_kinds_begin();  // every kind has its plugin (the table's assertion)
}
const char* kind_name(Kind kind) { return kind->name; }

int PortList::index_of(Role role) const {
    for (int i = 0; i < size; ++i)
        if (ports[i].role == role) return i;
    return -1;
}

const PortList& plugin_ports(Kind kind) {
    static const PortList lists[] = {build(&desk::all_kinds()[0]), build(&desk::all_kinds()[1]),
                                     build(&desk::all_kinds()[2])};
    static_assert(desk::kKindCount == 3, "a port list for every kind");
    return lists[kind_index(kind)];
}

}  // namespace plugin
