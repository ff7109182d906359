// TB808_GUI: the panel of the drum instrument. Beyond the common controls: step buttons
// that switch a hit on or off in the pattern now playing (a page of eight steps at a time;
// Shift steps a step's velocity), and four drum-sound knobs.
#pragma once

#include "gui/panels/instrument_gui.h"

class TB808_GUI : public INSTRUMENT_GUI, public desk::TB808 {
  public:
    TB808_GUI(const char* name, int x, int y, int id);     // builds, then loads "RC/TB808.RC"
    static constexpr const char* kScript = "RC/TB808.RC";  // its layout script

    int load_layout() override;
    int refresh() override;
    void show_values() override;

  private:
    void own_event(const PANEL_EVENT& e) override;
    void show_step_keys();
    void print_step_marks();
};
