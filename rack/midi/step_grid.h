// The outside-grid step placer lives with the engine's transport code (engine/step_grid.h),
// where the plugins use it too; the rack's MIDI side knows it by its old names.
#pragma once

#include "engine/transport/step_grid.h"

namespace midi {

using synth::BeatAnchor;
using synth::place_steps;
using synth::StepPlace;

}  // namespace midi
