// One sound-layer stream per instrument: created in list order, started on fixed
// channels, routed to the instrument's fill routine, closed in list order.
// Built once per generation (audio_streams_term, audio_streams_desk).
//
// Failures print "Error!" and the layer's error text and end the process with status 1;
// streams already created are left as they are.
#pragma once

#include <vector>

#include "engine/instrument.h"
#include "rack/options.h"
#include "sound/fsound.h"

namespace SYNTH_NS {

// The fill callback of every stream; `userdata` is the INSTRUMENT the stream belongs to
// (in synthdesk, the INSTRUMENT part of its panel). Returns 1.
//   console generation: the instrument's own (virtual) callback, with null user data;
//   desk generation: by kind_name, "TB303", "TB808" or "OSC", that class's callback with
//   the panel as user data (its kind descriptor's fill); no match leaves the buffer as it
//   was (silence).
signed char instrument_callback(FSOUND_STREAM* stream, void* buff, int len, void* userdata);

// The output and driver menus of this generation's program, BPM set to 133 first, the
// library opened at Frequency; Frequency then becomes the rate in force (JACK's).
// 1 when open, 0 after a failure (see rack/setup.h).
// The output and driver given on the command line skip their menus; an output this
// build lacks is reported on standard error and ends the process with status 1, as a
// JACK server that is not running does (after one line saying so). --help-midi prints
// this generation's MIDI tables and ends the process with status 0.
int init_sound(const options::Options& chosen = {});

// A stream of BufferSize bytes at Frequency for each instrument, in list order; each
// handle goes into the instrument's `stream`, and its JACK ports are named after the
// instrument's kind and id ("TB303-0"). The rack then takes MIDI (attach_midi).
void create_streams(const std::vector<INSTRUMENT*>& list);
// Serves the output's MIDI (JACK's midi_in / midi_out) with these instruments, in
// every pass of the streams (rack/midi_rack.h).
void attach_midi(const std::vector<INSTRUMENT*>& list);
// Starts the instrument's stream on `channel`.
void play_stream(int channel, INSTRUMENT* instrument);
// Closes every stream in list order, then the library (the console generation prints a
// newline first, ending its status screen).
void close_streams(const std::vector<INSTRUMENT*>& list);

}  // namespace SYNTH_NS
