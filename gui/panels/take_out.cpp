#include "gui/panels/take_out.h"

#include <cstdio>
#include <string>

#include "gui/panels/panel_kinds.h"
#include "gui/panels/panel_list.h"
#include "gui/panels/window_message.h"
#include "record/midi_export.h"
#include "record/recorder.h"

namespace {

// The line goes to the console as before, and onto the OSC panel, where REC and MIDI are.
void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
    for (const INSTRUMENT_GUI* p : panels)
        if (const PanelKind* kind = panel_kind_of(*p); kind != nullptr && kind->shows_takes)
            show_message(p, line);
}

}  // namespace

void record_key() { say(toggle_recording()); }

void midi_key() { say(desk::export_midi_now(panel_instruments(), desk::BPM)); }

bool recording_now() { return recorder().recording(); }
