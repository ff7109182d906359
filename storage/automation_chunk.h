// The rack file's "AUTO" section for the program's automation lanes
// (engine/compose/automation_player.h): saved as the lanes' bytes
// (engine/compose/automation_codec.h), checked whole before a file is taken, and applied
// by replacing the lanes (a file without the section leaves none).
//
// Thread: the interface thread, as rack files are.
#pragma once

#include "storage/rack_file.h"

namespace SYNTH_NS {

AutomationCodec automation_chunk_codec();

}  // namespace SYNTH_NS
