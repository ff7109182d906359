// The rack's MIDI, built once per generation, as the pass client of whatever output
// plays the streams: incoming messages applied to the instruments at their frames
// (clock, transport, CC, Program Change, notes) through the same operations and fields
// the keys and knobs use, and the rack's own clock sent to followers while no clock
// drives it. Under JACK the messages come from midi_in and go to midi_out; an output
// without MIDI ports brings none and drops what is sent.
//
// Every PassClient call runs on the audio thread: nothing here locks, allocates or
// prints. The instruments are shared with the interface thread as usual (shared.h).
// Each pass begins by applying the tempo the interface asked for (engine/tempo.h): the
// audio thread is tempo's one writer.
#pragma once

#include <vector>

#include "engine/instrument.h"
#include "engine/transport/play_state.h"
#include "engine/transport/sync_state.h"
#include "rack/link/link_pass.h"
#include "rack/midi/clock_follower.h"
#include "rack/midi/clock_out.h"
#include "rack/midi/decoder.h"
#include "rack/midi/held_notes.h"
#include "rack/midi/step_grid.h"
#include "rack/midi/transport.h"
#include "sound/pass_client.h"

namespace SYNTH_NS {

class MidiRack final : public fsound::PassClient {
  public:
    // `list`: the rack's instruments (any order; each listens on the channel of its id).
    // `follow_transport`: the server's transport drives the steps instead of MIDI clock.
    MidiRack(const std::vector<INSTRUMENT*>& list, bool follow_transport);

    // Once the output is open: its rate, for tempo and clock out.
    void set_rate(int frames_per_second) { rate_ = frames_per_second; }
    // Frames from a block to its sound for Link's beats; -1: as the output reports them.
    void set_link_latency(int frames) { link_latency_ = frames; }
    bool serves(const std::vector<INSTRUMENT*>& list) const { return list == list_; }

    void begin_pass(int frames, const midi::TransportState* transport,
                    fsound::EventOut& out) override;
    void event(int frame, const uint8_t* bytes, int size) override;
    bool holding() const override { return holding_; }
    int split_at(int from, int to) override;
    void split(int frame) override;
    void finish(fsound::EventOut& out) override;

  private:
    void run_pass(int frames, const midi::TransportState* transport, fsound::EventOut& out);
    void apply_play_request();
    void stop(PlayState why);
    void follow_transport(const midi::TransportState& transport);
    void show(SyncSource source, double bpm);
    int first_step() const;
    void follow_song(int64_t step);
    void apply(const midi::Message& m);
    void apply_clock(const midi::ClockAction& action);
    void follow_tempo(double length, double lead);
    void send_clock(int frames, fsound::EventOut& out, bool pulses);
    void note(INSTRUMENT& instrument, const midi::Message& m);
    void pedal(const INSTRUMENT& instrument, const midi::Message& m);
    bool rack_plays() const;
    float step_length(const INSTRUMENT& instrument) const;
    INSTRUMENT* on_channel(int channel) const;

    static constexpr int kChannels = 16;
    static constexpr int kOutEvents = 128;  // pulses of a 4096-frame period at 300 BPM, with room

    std::vector<INSTRUMENT*> list_;
    INSTRUMENT* by_channel_[kChannels] = {};
    midi::HeldNotes held_[kChannels];
    // The keys held on an armed channel, apart from those that transpose: a note pressed
    // while another is held is recorded as a slide into it.
    midi::HeldNotes recorded_[kChannels];
    bool pedal_down_[kChannels] = {};
    midi::Decoder decoder_;
    midi::ClockFollower follower_;
    midi::TransportFollower transport_state_;
    midi::BeatAnchor anchor_;
    midi::ClockOut clock_out_;
    LinkPass link_;  // a Link session, while the rack is in one, drives tempo and steps
    midi::OutEvent out_events_[kOutEvents];
    bool follow_transport_;
    bool holding_ = false;      // stopped: by the rack's own control, by Stop or by the transport
    bool was_driving_ = false;  // an outside clock drove the rack in the last period
    uint32_t joins_ = 0;        // midi_out's connection count as last seen
    int rate_ = 44100;
    int link_latency_ = -1;
    uint32_t now_ = 0;   // absolute frame of this cycle's start
    uint32_t next_ = 0;  // absolute frame of the next cycle's start
};

}  // namespace SYNTH_NS
