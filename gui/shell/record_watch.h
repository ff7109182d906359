// Recording from a MIDI keyboard in the window: once per loop the notes the rendering
// thread captured are written into the patterns, and a panel whose pattern, ARM switch
// (a CC may flip it) or step entry point changed is shown again at the next frame.
#pragma once

#include "gui/shell/frame_pacer.h"

void watch_recording(FramePacer& pacer);
