// The master level's readout on the drum panels follows the level and the clip lamp: at
// each turn of the main loop the readout is made again and, when it differs from the one
// drawn, the drum panels are marked. Main thread only.
#pragma once

#include "gui/shell/frame_pacer.h"

void watch_master_level(FramePacer& pacer);
