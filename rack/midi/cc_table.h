// Control Change: one table row per knob and switch, giving its controller number, what it
// sets and over which range, made from the parameter table's rows (engine/param_table.h).
// The same rows drive the process callback (apply_cc) and the --help-midi and README
// tables, so they cannot disagree. Built once per generation
// (midi_term, midi_desk): the desk generation has more controls.
//
//   Knob      value 0..127 onto lo..hi: lo + value / 127 x (hi - lo)
//   Switch    on (1) from 64 up, else off (0)
//   Selector  the whole numbers lo..hi spread evenly over 0..127: lo + value x n / 128
//   Note      a step's frequency from the value as a MIDI note: 440 x 2^((value - 69) / 12) Hz
//   Hit       a drum step's hit, on from 64 up
// Fields are written whole, as the keys and knobs write them, so the status screen and
// the window show the change. Bounded time, no allocation: safe in the process callback.
#pragma once

#include "engine/tables/param_table.h"

namespace SYNTH_NS {

enum class CcMode : unsigned char { Knob, Switch, Selector, Note, Hit };

struct CcRow {
    int cc;            // controller number (the first of `count`)
    int count;         // 1, or one controller per step from `cc` on
    const char* name;  // the field it sets, as the instrument names it
    CcMode mode;
    float lo, hi;  // range of a knob or selector
    // Sets element `index` (0 .. count - 1) of the field to `value`, already in range.
    void (*set)(INSTRUMENT& instrument, int index, float value);

    bool covers(int c) const { return c >= cc && c < cc + count; }
};

struct KindDescriptor;

struct CcTable {
    // The kind whose own controls these are (its descriptor's rows made them); null for the
    // controls every kind has and for the recording controls.
    const KindDescriptor* kind;
    const CcRow* rows;
    int size;

    const CcRow* begin() const { return rows; }
    const CcRow* end() const { return rows + size; }
    const CcRow* find(int cc) const;  // the row covering cc, or null
};

const CcTable& common_cc_table();  // the controls of every instrument
// One table per kind, in the kinds' order (all_kinds()); count receives kKindCount.
const CcTable* kind_cc_tables(int* count);
// The table of an instrument's own controls; null for a bare INSTRUMENT.
const CcTable* kind_cc_table(const INSTRUMENT& instrument);

// The field value a row gives a controller value (clamped to 0..127 first).
float cc_value(const CcRow& row, int value);

// Applies controller `cc` with `value` (0..127) to the instrument. Returns false, changing
// nothing, for a controller the instrument does not have.
bool apply_cc(INSTRUMENT& instrument, int cc, int value);

}  // namespace SYNTH_NS
