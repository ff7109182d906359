// TB303_GUI: the panel of the bass-line instrument. Beyond the common controls: a
// waveform button and display, two parameter knobs, sixteen note knobs (the current
// pattern's step frequencies in Hz, each with its step's accent, slide and tie letters
// under it) and the disk buttons that load or save the instrument's state through the
// window's name box.
#pragma once

#include "gui/panels/instrument_gui.h"

class TB303_GUI : public INSTRUMENT_GUI, public desk::TB303 {
  public:
    TB303_GUI(const char* name, int x, int y, int id);     // builds, then loads "RC/TB303.RC"
    static constexpr const char* kScript = "RC/TB303.RC";  // its layout script

    int load_layout() override;
    int refresh() override;
    void show_values() override;
    void show_note_angles();  // each note knob turned to its note in the current pattern
    bool step_key(int ch, std::string* said) override;

  private:
    void own_event(const PANEL_EVENT& e) override;
    void own_click(SPRITE& widget);
    void show_wave();  // the waveform display's picture from OSC_TYPE
};
