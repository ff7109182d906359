// One descriptor per kind of instrument: its name, how a new one is made, its parameter
// rows, its record's fields, its step cells and what outside control reaches in it. The
// layers above key their own tables by it (a panel, a plugin URI). Code that needs to know an
// instrument's kind asks here (kind_of) instead of testing classes or comparing names itself.
//
// Thread: any; the descriptors are constant.
#pragma once

#include <memory>

#include "engine/instrument.h"
#include "engine/tables/fields.h"
#include "engine/tables/param_table.h"

namespace SYNTH_NS {

struct KindDescriptor {
    const char* name;  // "TB303", "TB808", "OSC": the instruments' kind_name
    std::unique_ptr<INSTRUMENT> (*make)();
    bool (*is)(const INSTRUMENT& instrument);  // the instrument is of this kind
    const FieldTable& (*fields)();             // its state record (fields.h)
    const ParamRows& (*rows)();                // its own parameter rows (param_table.h)
    // The step cells of pattern `row` of the bank (0 .. patterns - 1): pitches in Hz, or
    // hits (1 a hit); the other of the two is null.
    int patterns;  // kPatterns for a bank, 1 for a single pattern
    sreal* (*pitches)(INSTRUMENT& instrument, int row);
    sint* (*hits)(INSTRUMENT& instrument, int row);
    // What outside control (a host, a MIDI keyboard) reaches; null where the kind has none.
    sreal* (*own_tempo)(INSTRUMENT& instrument);  // the tempo the drum's pitch follows
    sreal* (*transpose)(INSTRUMENT& instrument);  // the factor a held note gives the line
    void (*strike)(INSTRUMENT& instrument);       // the drum struck from the start of a hit
    // The kind's own fill routine (INSTRUMENT::callback of this class, not an override of a
    // class derived from it) on an instrument of this kind; false, nothing written, for an
    // instrument of another class.
    bool (*fill)(INSTRUMENT& instrument, FSOUND_STREAM* stream, void* buff, int len,
                 void* userdata);
    // The step attribute cells (accent, slide, tie: step_attrs.h) of pattern `row`, beside
    // the pitches; null where the kind has none.
    sint* (*attrs)(INSTRUMENT& instrument, int row);
};

// The kinds, in the order the parameter tables list them (kParamKinds).
constexpr int kKindCount = 3;
const KindDescriptor* all_kinds();

const KindDescriptor* kind_of(const INSTRUMENT& instrument);  // null for a bare INSTRUMENT
const KindDescriptor* find_kind(const char* name);            // null for an unknown name

}  // namespace SYNTH_NS
