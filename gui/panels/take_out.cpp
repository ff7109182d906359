/*
 * Passes key actions on to the recorder and the MIDI export, printing the line each returns.
 */
#include "gui/panels/take_out.h"

#include <cstdio>
#include <string>

#include "gui/panels/panel_list.h"
#include "record/midi_export.h"
#include "record/recorder.h"

void record_key() {
    const std::string line = toggle_recording();
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

void midi_key() {
    // The returned temporary lives until printf is done, so its c_str() stays valid.
    std::printf("%s\n", desk::export_midi_now(panel_instruments(), desk::BPM).c_str());
    std::fflush(stdout);
}

bool recording_now() { return recorder().recording(); }
