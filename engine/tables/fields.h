// One table of fields per instrument class, in the order of that class's state
// record: name, type, element count, byte offset in the record and role. The tables are
// built from the one declaration of the fields (record_part.def). State files, racks,
// plug-in state and tools reach the fields only through these tables, never by copying
// memory, so the record layout does not depend on pointer size, padding or byte order.
#pragma once

#include <cstdint>

#include "engine/instrument.h"

namespace SYNTH_NS {

enum class FieldType : uint8_t {
    Int,      // 32-bit signed integer (sint)
    Real,     // IEEE single (sreal)
    Text,     // char bytes (kind_name)
    Handle,   // the stream pointer: 4 bytes in a record, never restored
    Ignored,  // a 4-byte word with no meaning outside the writing process
};

// What a field is to the instrument (record_part.def says more).
enum class FieldRole : uint8_t { Fixed, Param, Setting, Running };

// Beyond any value a knob or key reaches in practice (a note of 10 MHz is ten million
// key presses), and small enough that the product of two such values stays finite.
constexpr double kRealLimit = 1e7;

struct FieldDesc {
    const char* name;  // as the instrument names it; "" for ignored words
    FieldType type;
    int rows;       // kPatterns for a pattern bank, else 1
    int columns;    // elements per row: 1, 80 text bytes, or kPatternSteps cells
    int offset;     // byte offset in the state record; -1: not in it (keyed payloads only)
    bool restored;  // false: written by a save, left alone by a load (stream, kind_name, id)
    void* (*locate)(INSTRUMENT&);  // address of the first element; null for ignored words
    // The range a loaded value is clamped into (inclusive): the range the voices rely on.
    // An integer field that is not bounded keeps any value (switches and hit cells read
    // anything but 1 as off); a real is always kept within +-kRealLimit.
    bool bounded = false;
    double low = -kRealLimit, high = kRealLimit;
    // A negative value is a request held only in memory (Next_Pattern's queued pattern 0),
    // written to a record as 0.
    bool none_if_negative = false;
    FieldRole role = FieldRole::Fixed;
    // The range counts seconds (a step's length, a position in it): an instrument's own
    // range is that times its rate (at_rate).
    bool in_seconds = false;

    bool in_record() const { return offset >= 0; }
    int count() const { return rows * columns; }
    int element_size() const { return type == FieldType::Text ? 1 : 4; }
    int byte_size() const { return count() * element_size(); }
    FieldDesc within(double lo, double hi) const {
        FieldDesc d = *this;
        d.bounded = true;
        d.low = lo;
        d.high = hi;
        return d;
    }
    // The field as a load into an instrument playing at `rate` frames per second bounds it.
    FieldDesc at_rate(int rate) const {
        if (!in_seconds) return *this;
        FieldDesc d = within(low * rate, high * rate);
        d.in_seconds = false;
        return d;
    }
};

struct FieldTable {
    const FieldDesc* fields;
    int size;
    int record_size;  // bytes of the whole ".sta" record

    const FieldDesc* begin() const { return fields; }
    const FieldDesc* end() const { return fields + size; }
    const FieldDesc* find(const char* name) const;  // null if this class has no such field
};

const FieldTable& instrument_fields();  // INSTRUMENT's own, in declaration order
const FieldTable& osc_fields();         // the OSC record
const FieldTable& tb303_fields();       // the TB303 record
const FieldTable& tb808_fields();       // the TB808 record

// The record table of an instrument's kind (by its class); INSTRUMENT's own for the base.
const FieldTable& record_fields(const INSTRUMENT& instrument);

// The value a field starts with where a saved state gives none: a parameter its row's
// default, and a field added after the state records were fixed (in racks and plug-in
// state only) its value in a new instrument, 0, so a state saved before it existed plays
// as it did. False for any other field, which keeps its value.
bool starting_value(const INSTRUMENT& instrument, const FieldDesc& field, double* value);
// Gives every such later field (not in the record) its starting value: after a ".sta"
// record, which cannot hold them, is applied.
void start_later_fields(INSTRUMENT& instrument);

// Element access by index (0 .. count() - 1), for Int and Real fields.
int32_t field_int(INSTRUMENT& instrument, const FieldDesc& field, int index);
float field_real(INSTRUMENT& instrument, const FieldDesc& field, int index);
void set_field_int(INSTRUMENT& instrument, const FieldDesc& field, int index, int32_t value);
void set_field_real(INSTRUMENT& instrument, const FieldDesc& field, int index, float value);

}  // namespace SYNTH_NS
