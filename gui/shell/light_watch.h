// The step and pattern lights follow the music, also on panels that get no step notices
// (the bass lines post only pattern notices): at each turn of the loop (woken by the
// notices, or every frame while an instrument is powered) the step and pattern of every
// panel are compared with those of its last drawing. A powered panel whose step alone
// moved is marked for its step lights; any panel whose pattern moved, whole. The step
// lights of an unpowered panel stay as they are.
// Reading the two 32-bit fields while the audio thread writes them is safe; a value one
// step old only shows a frame late. GL-free; main thread only.
#pragma once

#include <vector>

#include "gui/panels/instrument_gui.h"
#include "gui/shell/frame_pacer.h"

class LightWatch {
  public:
    void drawn(int index, const INSTRUMENT_GUI& p);  // p at index is being drawn now
    void mark_stale(const std::vector<INSTRUMENT_GUI*>& panels, FramePacer& pacer) const;
    static bool any_powered(const std::vector<INSTRUMENT_GUI*>& panels);

  private:
    struct Seen {
        int step = -1;
        int pattern = -1;
    };
    std::vector<Seen> seen_;  // by panel index
};
