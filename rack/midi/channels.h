// Which instrument a MIDI channel drives: the instrument with id n listens on MIDI channel
// n + 1, that is on the wire channel nibble n (in synthterm TB303 0 and 1 on channels 1
// and 2, TB808 2 and 3 on 3 and 4, OSC 4 on 5). Other channels drive nothing.
#pragma once

#include "engine/voices/rack_order.h"

namespace midi {

// The two programs build their racks in different orders (engine/rack_order.h), so the
// same channel drives another kind in each.
constexpr int kInstruments = synth::kRackSize;

// The instrument id a wire channel (0..15) drives, or -1.
constexpr int instrument_of_channel(int channel) {
    return channel >= 0 && channel < kInstruments ? channel : -1;
}

// The wire channel (0..15) of an instrument id; shown to users as this + 1.
constexpr int channel_of_instrument(int id) { return id; }

}  // namespace midi
