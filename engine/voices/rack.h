// This generation's rack (rack_order.h) and the building of its instruments.
#pragma once

#include <memory>

#include "engine/instrument.h"
#include "engine/voices/rack_order.h"

namespace SYNTH_NS {

inline constexpr const synth::RackOrder& kRack = SYNTH_DESK ? synth::kDeskRack : synth::kTermRack;

// A new instrument of that kind ("OSC", "TB303"; anything else builds a TB808).
std::unique_ptr<INSTRUMENT> make_instrument(const char* kind);

}  // namespace SYNTH_NS
