// synthterm's keys that take the music out of the rack: F9 starts and stops recording
// what is heard (record/recorder.h), F10 writes the rack's lines to a MIDI file
// (record/midi_export.h). Their results show under the status, one line each.
// Thread: user interface.
#pragma once

#include <cstdio>
#include <vector>

#include "engine/instrument.h"

namespace console {

void record_key();                                          // F9
void midi_key(const std::vector<term::INSTRUMENT*>& rack);  // F10
void print_record_lines(FILE* out);  // the recording under way or just ended, the last MIDI export

}  // namespace console
