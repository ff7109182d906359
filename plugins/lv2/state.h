// The LV2 state extension: the instrument's whole state (every knob, the pattern banks,
// the step position and the running values) as its fields by name (engine/field_payload.h),
// stored as one chunk under SYNTHRACK_LV2_RECORD. The fixed state record an earlier
// release stored there is still restored.
#pragma once

#include <lv2/state/state.h>

namespace plugin {

const LV2_State_Interface* state_interface();

}  // namespace plugin
