// Control Change: one table row per knob and switch of each instrument kind, giving its
// controller number, what it sets and over which range. The same rows drive the process
// callback (apply_cc) and the --help-midi and README tables, so they cannot disagree.
// Built once per generation (midi_term, midi_desk): the desk generation has more controls.
//
// A knob maps the value 0..127 linearly onto lo..hi (value / 127 x (hi - lo) + lo); a
// switch is on from 64 up; a selector spreads its choices lo..hi evenly over 0..127; a
// note sets a step's frequency from the value taken as a MIDI note number,
// 440 x 2^((value - 69) / 12) Hz. Fields are written whole, as the keys and knobs do.
#pragma once

#include "engine/instrument.h"

namespace SYNTH_NS {

enum class CcMode : unsigned char { Knob, Switch, Selector, Note, Hit };

struct CcRow {
    int cc;             // controller number (the first of `count`)
    int count;          // 1, or one controller per step from `cc` on
    const char* name;   // the field it sets, as the instrument names it
    CcMode mode;
    float lo, hi;       // range of a knob or selector
    // Sets the field of element `index` (0 .. count - 1) to `value` (already in range).
    void (*set)(INSTRUMENT& instrument, int index, float value);
};

struct CcTable {
    const char* kind;  // "TB303", "TB808" or "OSC"
    const CcRow* rows;
    int size;
    const CcRow* find(int cc) const;  // the row covering cc, or null
};

// The kinds' tables, in the order TB303, TB808, OSC; `count` receives 3.
const CcTable* cc_tables(int* count);
// The table of an instrument's kind; null for a bare INSTRUMENT.
const CcTable* cc_table_of(const INSTRUMENT& instrument);

// The value a row gives a CC value 0..127 (clamped first).
float cc_value(const CcRow& row, int value);

// Applies controller `cc` with `value` to the instrument. Returns false, changing
// nothing, for a controller its kind does not have.
bool apply_cc(INSTRUMENT& instrument, int cc, int value);

}  // namespace SYNTH_NS
