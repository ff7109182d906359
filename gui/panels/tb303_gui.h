// TB303_GUI: the panel of the bass-line instrument. Beyond the common controls: a
// waveform button and display, two parameter knobs, sixteen note knobs (the current
// pattern's step frequencies in Hz) and the disk buttons that load or save the
// instrument's state through the console dialogue.
#pragma once

#include "gui/panels/instrument_gui.h"

class TB303_GUI : public INSTRUMENT_GUI, public desk::TB303 {
public:
    TB303_GUI(const char* name, int x, int y, int id);  // builds, then loads "RC/TB303.RC"

    int load_layout() override;
    int refresh() override;
    void show_note_angles();  // each note knob turned to its note in the current pattern

    // The disk buttons' actions: the console state-file dialogues. They block the window
    // while the user types a file name in the terminal. Tests replace them.
    using DiskAction = int (*)(desk::INSTRUMENT* instrument);
    static DiskAction disk_load;
    static DiskAction disk_save;

private:
    void own_event(const PANEL_EVENT& e) override;
    void own_click(SPRITE& widget);
};
