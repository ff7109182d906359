// The parameter table: one row per parameter of each instrument kind, in this program
// generation. Everything outside the instrument that names a parameter reads it from here:
// the defaults the constructors apply, the load limits of the state records, the MIDI CC
// tables (and --help-midi and the README's tables), the window's knob and switch bindings,
// synthterm's key rows and any plug-in's ports.
//
// To add a parameter: declare its field (and its Raise / Lower or Toggle operation) in its
// class, add one row to the table of its kind in param_table.cpp, and add its line to the
// declaration of the fields (record_part.def) with SYNTH_KEYED: racks, the recovery rack and
// the plug-ins' state keep it by name, files without it load with its default, and the
// ".sta" records keep their fixed layout. A knob on the window also needs its item in the
// kind's RC layout script.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/instrument.h"

namespace SYNTH_NS {

enum class ParamType : uint8_t {
    Toggle,       // a switch, 0 or 1
    Integer,      // a whole number moved in steps
    Enumeration,  // a whole number min..max, one choice each
    Real,         // a single-precision value moved in steps
    StepNote,     // `count` pattern cells, each a frequency in Hz
    StepHit,      // `count` pattern cells, each 1 (hit) or 0 (rest)
};

// The window's control for a parameter, found by substrings of its instance name.
struct ParamWidget {
    const char* item;    // layout item name; nullptr: the window has no control for it
    const char* family;  // the instance name contains this ...
    int position;        // ... and, if position >= 0, the digit `number` there
    int number;
    const char* also;  // ... and this too (nullptr: no second test)
    // Knob angle after a step, in degrees: for a real trunc(value * scale + offset), in
    // single precision; for an integer value / divisor + offset, the division truncating.
    float scale, offset;
    int divisor;
    const char* format;  // readout printed while the control is held (an int for integers)
};

struct ParamRow {
    const char* field;  // the member, as the instrument and its state record name it
    // Element `index` (0 .. count - 1; the current pattern's cell for a step row) as a float,
    // and its setter; an integer field takes the nearest whole number.
    float (*get)(INSTRUMENT& instrument, int index);
    void (*set)(INSTRUMENT& instrument, int index, float value);
    const char* symbol;  // lower case, digits and '_': a port symbol for a plug-in
    const char* name;    // display name
    ParamType type;
    float def;               // default value of a new instrument
    float min, max;          // musical range: what a MIDI controller or a plug-in port spans
    float step;              // what Raise adds: one key press, one pixel of drag (negative
                             // where Raise subtracts); 0 for a switch
    bool down_raises;        // dragging a knob down runs raise (else lower)
    int cc;                  // MIDI controller (the first of `count`); 0 for none
    int count;               // 1, or the number of pattern steps a step row covers
    const char* raise_keys;  // synthterm: Raise / Toggle key ("F5" for a function key); a
    const char* lower_keys;  // step row gives one key per step. "" for none.
    ParamWidget widget;
    const char* unit;  // "Hz", "frames", ... or ""
    const char* help;
    // The instrument's own operations: Raise and Lower, or Toggle / Next in raise (lower
    // null). Null for step rows, which front ends edit through set.
    void (*raise)(INSTRUMENT& instrument);
    void (*lower)(INSTRUMENT& instrument);

    bool is_integer() const { return type != ParamType::Real && type != ParamType::StepNote; }
    bool is_step() const { return type == ParamType::StepNote || type == ParamType::StepHit; }
};

using ParamRows = std::vector<const ParamRow*>;

// The rows every kind has, then the kind's own ("TB303", "TB808", "OSC"), in table order.
// An unknown kind gives the common rows only.
const ParamRows& param_rows(const char* kind);
const ParamRows& common_param_rows();
const ParamRows& kind_param_rows(const char* kind);  // the kind's own rows; empty if unknown
const ParamRows& kind_param_rows(const INSTRUMENT& instrument);

// The row of a field of this kind, by the field's name; null if none.
const ParamRow* find_param(const char* kind, const char* field);

// Where a knob's or switch's value lives in one instrument: the field the row is named
// after, for a reader that looks at it in every block (a plug-in's readouts) without the
// getter's call and its search of the instrument's parts. Reads the same float as the
// row's getter. `at` is null for a step row, or where the field is not one 32-bit value of
// the row's kind of number; the reader then goes through the getter.
struct ParamField {
    const void* at = nullptr;
    bool integer = false;  // a 32-bit integer (sint), else a single (sreal)

    float read() const {
        return integer ? static_cast<float>(static_cast<const sint*>(at)->get())
                       : static_cast<const sreal*>(at)->get();
    }
};
ParamField param_field(INSTRUMENT& instrument, const ParamRow& row);

// Writes every row's default (steps not included) into the instrument.
void apply_param_defaults(INSTRUMENT& instrument, const ParamRows& rows);

// The rack's tempo, which belongs to no instrument: the range in beats per minute that a
// rack file holds (a tempo outside it is refused on loading, and saved as its nearest
// end). The keys themselves move the tempo without limit.
constexpr int kTempoMin = 1;
constexpr int kTempoMax = 999;

// The kinds of instrument, in the order the tables list them.
constexpr const char* kParamKinds[] = {"TB303", "TB808", "OSC"};

}  // namespace SYNTH_NS
