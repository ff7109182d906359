// synthdesk's keys that take the music out of the rack: F9 starts and stops recording
// what is heard (record/recorder.h), F10 writes the rack's lines to a MIDI file
// (record/midi_export.h). What they did is printed on the console, one line each.
// Main thread only.
#pragma once

void record_key();  // F9
void midi_key();    // F10
