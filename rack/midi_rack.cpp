#include "rack/midi_rack.h"

#include <cmath>

#include "engine/tables/kinds.h"
#include "engine/transport/external_control.h"
#include "engine/transport/play_state.h"
#include "engine/transport/song_player.h"
#include "engine/transport/sync_state.h"
#include "engine/transport/tempo.h"
#include "engine/transport/tempo_owner.h"
#include "engine/voices/notices.h"
#include "rack/midi/cc_table.h"
#include "rack/midi/channels.h"
#include "rack/midi/note.h"
#include "rack/midi/program_change.h"
#include "rack/midi/recording.h"
#include "sound/fsound.h"

namespace SYNTH_NS {

namespace {

// Under MIDI clock while it plays, every sixth pulse makes the step boundary itself; the
// step clock's own length is kept a little longer so it never ends a step just before the
// pulse. Before Start no pulse places a step: the steps keep the clock's exact length.
constexpr double kClockLead = 1.02;
constexpr uint8_t kStop = 0xFC;

}  // namespace

MidiRack::MidiRack(const std::vector<INSTRUMENT*>& list, bool follow_transport)
    : list_(list), follow_transport_(follow_transport) {
    song_edits();  // the song's player is made here, not on the audio thread's first pass
    for (INSTRUMENT* i : list) {
        const int channel = midi::channel_of_instrument(i->id);
        if (channel >= 0 && channel < kChannels) by_channel_[channel] = i;
    }
    // A rack plays from the start, its followers hearing Start with the first period;
    // one that follows the transport is silent until the transport rolls.
    if (follow_transport) {
        stop(PlayState::StoppedByTransport);
    } else {
        set_play_state(PlayState::Playing);
        clock_out_.start();
    }
}

INSTRUMENT* MidiRack::on_channel(int channel) const {
    return channel >= 0 && channel < kChannels ? by_channel_[channel] : nullptr;
}

void MidiRack::begin_pass(int frames, const midi::TransportState* transport,
                          fsound::EventOut& out) {
    run_pass(frames, transport, out);
    // The steps are where this pass begins: the song counts its bars and queues the
    // next section's patterns from there.
    song_player().pass(list_);
}

void MidiRack::run_pass(int frames, const midi::TransportState* transport, fsound::EventOut& out) {
    now_ = next_;
    next_ = now_ + static_cast<uint32_t>(frames);
    if (out.joins() != joins_) {
        joins_ = out.joins();
        clock_out_.join();
    }
    // A Link session takes the tempo keys and may ask for a play or a stop.
    const int latency = link_latency_ >= 0 ? link_latency_ : fsound::playback_latency();
    const bool linked = link_.begin(frames, rate_, latency, list_);
    if (!linked) apply_tempo_requests(list_);  // also while Stop holds the streams
    apply_play_request();
    if (linked) {
        if (!holding_) {
            follow_song(link_.sixteenth());  // a bar of the song is four of the session's beats
            link_.place_steps(list_);
        }
        send_clock(frames, out, true);  // followers hear the session's tempo and steps
        return;
    }
    if (follow_transport_) {
        if (transport != nullptr) follow_transport(*transport);
        send_clock(frames, out, true);
        return;
    }
    const bool driving = follower_.driving(now_);
    if (!driving) {
        own_tempo(list_);
        // The own clock back after an outside one: followers rejoin where the rack is.
        if (was_driving_ && playing()) clock_out_.resume(first_step() + 1);
        show(SyncSource::Own,
             synth::step_tempo(rate_, midi::whole_step_frames(list_.front()->NoteDur)));
    } else {
        show(SyncSource::MidiClock, synth::step_tempo(rate_, follower_.frames_per_step()));
    }
    was_driving_ = driving;
    send_clock(frames, out, !driving);
}

// The keys' and buttons' play and stop, between two blocks.
void MidiRack::apply_play_request() {
    switch (take_play_request()) {
        case PlayRequest::None:
            return;
        case PlayRequest::Stop:
            if (play_state() != PlayState::Playing) return;
            stop(PlayState::Stopped);
            return;
        case PlayRequest::Play:
            for (INSTRUMENT* i : list_) begin_step(*i, 0, true);
            song_player().restart(list_);
            holding_ = false;
            set_play_state(PlayState::Playing);
            // A song playing from a later section tells followers where: Song Position
            // and Continue; from bar 1 a Start.
            if (const int32_t at = first_step();
                at > 0 && song_player().board().take().mode == synth::SongMode::Song)
                clock_out_.resume(at);
            else
                clock_out_.start();
            return;
    }
}

void MidiRack::stop(PlayState why) {
    holding_ = true;
    set_play_state(why);
    clock_out_.stop();
}

// Every period the steps are put where the transport's bar, beat and tick say (made
// frame-exact between whole ticks by the anchor), so they stay on its grid through tempo
// changes and locates.
void MidiRack::follow_transport(const midi::TransportState& transport) {
    apply_clock(transport_state_.update(transport));
    const double length = transport_state_.frames_per_step(rate_);
    if (length > 0.0) {
        follow_tempo(length, 1.0);
        show(SyncSource::JackTransport, transport.bpm);
        if (!transport.rolling || holding_) return;
        const double coarseness = 1.5 / std::fmax(transport.ticks_per_beat, 1.0);
        const double beat = anchor_.beat_at(midi::beat_of(transport), transport.frame,
                                            transport.bpm, rate_, coarseness);
        const midi::StepPlace place = midi::place_steps(beat, transport.bpm, rate_);
        follow_song(place.step);  // first: a locate starts the step afresh
        for (INSTRUMENT* i : list_) place_step(*i, place.step, place.to_boundary);
    } else {
        own_tempo(list_);
        show(SyncSource::Own,
             synth::step_tempo(rate_, midi::whole_step_frames(list_.front()->NoteDur)));
    }
}

void MidiRack::show(SyncSource source, double bpm) {
    if (sync_source() == SyncSource::Link) return;  // the session shows itself
    set_sync_source(source);
    set_played_tempo(bpm);
}

// The song position (sixteenths since bar 1) as this pass began: what followers are told.
int MidiRack::first_step() const { return song_player().board().position(); }

// An outside grid (the transport's bar, beat and tick, a Link session's beat) says the song
// is at sixteenth `step`: a jump of the grid (a locate, a session's start) moves the song
// there, section included; the grid running on as the song does moves nothing.
void MidiRack::follow_song(int64_t step) {
    SongPlayer& player = song_player();
    const int64_t length = player.board().take().length();
    if (length <= 0 || list_.empty()) return;
    const auto wrapped = [length](int64_t v) { return ((v % length) + length) % length; };
    // A pass may cross a step or two at the fastest tempo; anything else is a jump.
    constexpr int64_t kRunOn = 2;
    if (wrapped(wrapped(step) - player.board().position()) <= kRunOn) return;
    player.locate(step, list_);
}

// A song's tempo changes on a bar line inside the pass: the pass stops there, so the new
// tempo is heard from the bar's first frame (the offline render ends its pass there too).
int MidiRack::split_at(int from, int to) {
    if (list_.empty() || !song_player().tempo_changes_at_next_bar()) return to;
    const int64_t bar = from + SongPlayer::frames_to_bar(*list_.front());
    return bar < to ? static_cast<int>(bar) : to;
}

void MidiRack::split(int) { song_player().pass(list_); }

void MidiRack::event(int frame, const uint8_t* bytes, int size) {
    decoder_.feed(static_cast<uint32_t>(frame), bytes, static_cast<size_t>(size),
                  [this](const midi::Message& m) { apply(m); });
}

void MidiRack::apply(const midi::Message& m) {
    switch (m.kind) {
        case midi::Kind::Clock:
        case midi::Kind::Start:
        case midi::Kind::Continue:
        case midi::Kind::Stop:
        case midi::Kind::SongPosition: {
            if (follow_transport_ || link_.driving()) return;
            const midi::ClockAction action = follower_.on_message(m, now_);
            if (m.kind == midi::Kind::Clock && follower_.driving(now_ + m.frame)) {
                follow_tempo(follower_.frames_per_step(), follower_.playing() ? kClockLead : 1.0);
            }
            apply_clock(action);
            return;
        }
        default:
            break;
    }
    INSTRUMENT* instrument = on_channel(m.channel);
    if (instrument == nullptr) return;
    switch (m.kind) {
        case midi::Kind::ControlChange:
            if (m.data1 == kRestPedalCc) {
                pedal(*instrument, m);
            } else {
                apply_cc(*instrument, m.data1, m.data2);
            }
            post_notice(kControlNotice, instrument->id, 0, static_cast<int>(m.frame));
            break;
        case midi::Kind::ProgramChange:
            program_change(*instrument, m.data1);
            post_notice(kControlNotice, instrument->id, 0, static_cast<int>(m.frame));
            break;
        case midi::Kind::NoteOn:
        case midi::Kind::NoteOff:
            note(*instrument, m);
            break;
        default:
            break;
    }
}

void MidiRack::apply_clock(const midi::ClockAction& action) {
    using Type = midi::ClockAction::Type;
    switch (action.type) {
        case Type::None:
            return;
        case Type::Stop:
            stop(follow_transport_ ? PlayState::StoppedByTransport : PlayState::StoppedByMidi);
            return;
        case Type::Restart:
        case Type::Continue:
            holding_ = false;
            set_play_state(PlayState::Playing);
            if (follow_transport_) {
                if (action.type == Type::Restart) {
                    clock_out_.start();
                } else {
                    clock_out_.resume(action.position);
                }
            }
            break;
        default:
            break;
    }
    for (INSTRUMENT* i : list_) {
        if (action.type == Type::Locate) {
            locate_step(*i, action.position);
        } else {
            begin_step(*i, action.position, action.type != Type::Step);
        }
    }
    if (action.type == Type::Locate) song_player().locate(action.position, list_);
    if (action.type == Type::Restart || action.type == Type::Continue)
        song_player().begin(action.position, list_);
}

// An outside tempo: every step `length` frames (times `lead`), and BPM shows it.
void MidiRack::follow_tempo(double length, double lead) {
    if (length <= 0.0) return;
    // A clock beyond the rack's tempo range is followed at the range's end (a clock of a
    // few ticks a second, or a burst of ticks, would otherwise give steps of minutes or of
    // a fraction of a frame).
    const double tempo = synth::step_tempo(rate_, length);
    if (tempo < synth::kTempoLow || tempo > synth::kTempoHigh) {
        const int bound = tempo < synth::kTempoLow ? synth::kTempoLow : synth::kTempoHigh;
        length = synth::step_frames(rate_, bound);
    }
    const int bpm = synth::bounded_tempo(std::llround(tempo));
    SYNTH_NS::follow_tempo(bpm, static_cast<float>(length * lead), list_);
}

// The rack's clock on its own steps, as the first instrument's step clock stands at this
// period's first frame (every instrument keeps the same steps). `pulses` false: only a
// waiting Start or Stop goes out.
void MidiRack::send_clock(int frames, fsound::EventOut& out, bool pulses) {
    midi::StepPhase phase;
    if (pulses && !holding_ && !list_.empty()) {
        // Straight, whatever the instrument's swing.
        phase.into_step = straight_into_step(*list_.front());
        phase.step_frames = midi::whole_step_frames(list_.front()->NoteDur);
    }
    const int n = clock_out_.period(static_cast<uint32_t>(frames), phase, out_events_, kOutEvents);
    for (int e = 0; e < n; ++e) {
        const midi::OutEvent& o = out_events_[e];
        const uint8_t bytes[3] = {o.byte, o.data[0], o.data[1]};
        out.send(static_cast<int>(o.frame), bytes, o.size);
    }
}

void MidiRack::finish(fsound::EventOut& out) {
    if (!clock_out_.running()) return;
    clock_out_.stop();
    out.send(0, &kStop, 1);
}

// Notes: a TB303 plays its line transposed by the last note still held (middle C leaves
// it as it is), a TB808 is struck by each Note On. On an armed instrument a Note On is
// recorded instead of transposing (a drum is still struck, so the player hears the hit).
void MidiRack::note(INSTRUMENT& instrument, const midi::Message& m) {
    midi::HeldNotes& keys = recorded_[m.channel];
    if (m.kind == midi::Kind::NoteOff) keys.release(m.data1);
    if (m.kind == midi::Kind::NoteOn && record_armed(instrument)) {
        const bool legato = keys.current() >= 0;
        keys.press(m.data1);
        capture_note(instrument, m.data1, rack_plays(), step_length(instrument),
                     NoteTouch{true, m.data2, legato});
        const KindDescriptor* kind = kind_of(instrument);
        if (kind == nullptr || kind->hits == nullptr) return;
    }
    play_note(instrument, held_[m.channel], m);
}

// The sustain pedal going down enters a rest while an armed instrument takes step entry.
void MidiRack::pedal(const INSTRUMENT& instrument, const midi::Message& m) {
    const bool down = m.data2 >= 64;
    const bool pressed = down && !pedal_down_[m.channel];
    pedal_down_[m.channel] = down;
    if (pressed && record_armed(instrument) && !rack_plays()) capture_rest(instrument);
}

// Whether the steps run: recording writes to the nearest step, else it takes step entry.
bool MidiRack::rack_plays() const { return playing(); }

// How long the steps really last. Under MIDI clock every sixth pulse ends the step,
// before the NoteDur kept a little longer on purpose (kClockLead).
float MidiRack::step_length(const INSTRUMENT& instrument) const {
    if (!follow_transport_ && follower_.playing() && follower_.driving(now_))
        return static_cast<float>(follower_.frames_per_step());
    return instrument.NoteDur;
}

}  // namespace SYNTH_NS
