// The LV2 state extension: the instrument's whole state record (every knob, the pattern
// banks, the step position and the running values), written and read by the engine's own
// record writer and reader, stored as one chunk under SYNTHRACK_LV2_RECORD.
#pragma once

#include <lv2/state/state.h>

namespace plugin {

const LV2_State_Interface* state_interface();

}  // namespace plugin
