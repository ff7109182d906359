// OSC_GUI: the panel of the three-oscillator synth. Beyond the common controls: per
// oscillator an on/off switch, a waveform-type button, a factor and an offset knob, and
// eight note knobs (the step notes, always shown under the knobs as name and Hz, and
// each step's accent, slide and tie letters under them).
#pragma once

#include "gui/panels/instrument_gui.h"

class OSC_GUI : public INSTRUMENT_GUI, public desk::OSC {
  public:
    OSC_GUI(const char* name, int x, int y, int id);     // builds, then loads "RC/OSC.RC"
    static constexpr const char* kScript = "RC/OSC.RC";  // its layout script

    int load_layout() override;
    int refresh() override;
    void show_values() override;
    bool step_key(int ch, std::string* said) override;

  private:
    void own_event(const PANEL_EVENT& e) override;
    void show_note_angles();
};
