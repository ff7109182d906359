// The ports of each plugin of the bundle, in index order. The .ttl files (written at build
// time by synthrack_lv2_ttl) and run() read the same list, so they cannot disagree.
// Every knob and switch of the parameter table is a control input, with the row's symbol,
// name, range, default and unit. After them (indexes only ever grow) come the cells of the
// pattern playing: a hit switch per step of a TB808, a MIDI note number per step of a TB303
// or OSC, so a line can be written from the host's own controls; the MIDI channel; and an
// output per knob and switch giving its value now, so a host shows what MIDI has moved.
#pragma once

#include "engine/tables/kinds.h"
#include "engine/tables/param_table.h"

namespace plugin {

// A plugin of the bundle per kind of instrument, named by the engine's kind descriptor.
using Kind = const desk::KindDescriptor*;

// The bundle's side of a kind: what a new plugin plays and its note ports' defaults.
struct PluginKind {
    Kind kind;
    void (*start)(desk::INSTRUMENT& instrument);  // a new plugin's pattern (default_notes.h)
    int (*default_note)(int step);  // a note port's default (MIDI note); null for hits
};

// The kinds, in the engine's order (TB303, TB808, OSC): the order of the bundle's
// descriptors and of its .ttl.
const PluginKind* plugin_kinds_begin();
const PluginKind* plugin_kinds_end();
const PluginKind& plugin_kind(Kind kind);
int kind_index(Kind kind);         // 0 .. desk::kKindCount - 1, in that order
const char* kind_name(Kind kind);  // "TB303", "TB808", "OSC": the instrument's kind_name

enum class Role {
    AudioLeft,
    AudioRight,
    Events,   // atom sequence in: MIDI and the host's time:Position
    Tempo,    // BPM of the steps while the host gives no time
    Pattern,  // the pattern to play, queued for the next step as a pattern button queues it
    Playing,  // output: the pattern playing now
    Control,  // one knob or switch of the parameter table (row)
    Step,     // one cell of the pattern playing (row: the kind's step row; step: the cell)
    Channel,  // the MIDI channel listened to: 0 every channel, 1..16 that one
    Readout,  // output: the value of a knob or switch (row) now, as MIDI may have moved it
};

enum class Unit { None, Hz, Bpm, Note, Coefficient, Degree };

struct Port {
    Role role;
    const char* symbol;  // a C identifier, as LV2 asks
    const char* name;
    const char* comment;  // what it does, or ""
    float def, lo, hi;
    bool integer, toggled, enumeration;
    bool logarithmic;  // a host's slider moves by ratios (a cut-off, a range of decades)
    Unit unit;
    const desk::ParamRow* row;  // Control, Step: the row whose setter the port drives
    int step;                   // Step: the cell (0 for the first step)
};

struct PortList {
    static constexpr int kCapacity = 96;
    Port ports[kCapacity];
    int size;

    const Port* begin() const { return ports; }
    const Port* end() const { return ports + size; }
    int index_of(Role role) const;  // the first port of that role, or -1
};

// The ports of a plugin. Built once per kind (on first use; not from run()).
const PortList& plugin_ports(Kind kind);

}  // namespace plugin
