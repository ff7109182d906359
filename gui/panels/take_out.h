// What takes the music out of synthdesk's rack, on the keys F9 and F10 and on the OSC
// panel's REC and MIDI controls: recording what is heard (record/recorder.h) and writing
// the rack's lines to a MIDI file (record/midi_export.h). What they did is printed on the
// console, one line each, and shown on the OSC panel (window_message.h).
// Main thread only.
#pragma once

void record_key();     // F9, REC
void midi_key();       // F10, MIDI
bool recording_now();  // for the REC lamp
