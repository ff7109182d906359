#include "rack/midi_rack.h"

#include <cmath>

#include "rack/midi/cc_table.h"
#include "rack/midi/channels.h"
#include "rack/midi/note.h"
#include "rack/midi/program_change.h"
#include "engine/external_control.h"
#include "engine/tempo.h"
#include "engine/tempo_owner.h"

namespace SYNTH_NS {

namespace {

// Under MIDI clock every sixth pulse makes the step boundary itself; the step clock's
// own length is kept a little longer so it never ends a step just before the pulse.
constexpr double kClockLead = 1.02;
constexpr uint8_t kStop = 0xFC;

}  // namespace

MidiRack::MidiRack(const std::vector<INSTRUMENT*>& list, bool follow_transport)
    : list_(list), follow_transport_(follow_transport) {
    for (INSTRUMENT* i : list) {
        const int channel = midi::channel_of_instrument(i->id);
        if (channel >= 0 && channel < kChannels) by_channel_[channel] = i;
    }
}

INSTRUMENT* MidiRack::on_channel(int channel) const {
    return channel >= 0 && channel < kChannels ? by_channel_[channel] : nullptr;
}

void MidiRack::begin_pass(int frames, const midi::TransportState* transport, fsound::EventOut& out) {
    now_ = next_;
    next_ = now_ + static_cast<uint32_t>(frames);
    if (link_.begin(frames, rate_, list_)) {
        send_clock(frames, out);  // followers hear the session's tempo
        return;
    }
    apply_tempo_requests(list_);  // also while Stop holds the streams
    if (follow_transport_) {
        if (transport == nullptr) return;
        apply_clock(transport_state_.update(*transport));
        const double length = transport_state_.frames_per_step(rate_);
        if (length > 0.0) {
            follow_tempo(length, 1.0);
        } else {
            own_tempo(list_);
        }
        return;
    }
    const bool driving = follower_.driving(now_);
    if (!driving) {
        own_tempo(list_);
        send_clock(frames, out);
    }
}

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
            if (follow_transport_) return;
            const midi::ClockAction action = follower_.on_message(m, now_);
            if (m.kind == midi::Kind::Clock && follower_.driving(now_ + m.frame)) {
                follow_tempo(follower_.frames_per_step(), kClockLead);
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
        case midi::Kind::ControlChange: apply_cc(*instrument, m.data1, m.data2); break;
        case midi::Kind::ProgramChange: program_change(*instrument, m.data1); break;
        case midi::Kind::NoteOn:
        case midi::Kind::NoteOff: note(*instrument, m); break;
        default: break;
    }
}

void MidiRack::apply_clock(const midi::ClockAction& action) {
    using Type = midi::ClockAction::Type;
    switch (action.type) {
        case Type::None: return;
        case Type::Stop: holding_ = true; return;
        case Type::Restart:
        case Type::Continue: holding_ = false; break;
        default: break;
    }
    for (INSTRUMENT* i : list_) {
        if (action.type == Type::Locate) {
            locate_step(*i, action.position);
        } else {
            begin_step(*i, action.position, action.type != Type::Step);
        }
    }
}

// An outside tempo: every step `length` frames (times `lead`), and BPM shows it.
void MidiRack::follow_tempo(double length, double lead) {
    if (length <= 0.0) return;
    const int bpm = static_cast<int>(std::lround(synth::step_tempo(rate_, length)));
    SYNTH_NS::follow_tempo(bpm, static_cast<float>(length * lead), list_);
}

void MidiRack::send_clock(int frames, fsound::EventOut& out) {
    clock_out_.set_tempo(BPM.get(), rate_);
    if (!clock_out_.running()) clock_out_.start();
    const int n = clock_out_.period(static_cast<uint32_t>(frames), out_events_, kOutEvents);
    for (int e = 0; e < n; ++e) out.send(static_cast<int>(out_events_[e].frame), &out_events_[e].byte, 1);
}

void MidiRack::finish(fsound::EventOut& out) {
    if (!clock_out_.running()) return;
    clock_out_.stop();
    out.send(0, &kStop, 1);
}

// Notes: a TB303 plays its line transposed by the last note still held (middle C leaves
// it as it is), a TB808 is struck by each Note On.
void MidiRack::note(INSTRUMENT& instrument, const midi::Message& m) {
    play_note(instrument, held_[m.channel], m);
}

}  // namespace SYNTH_NS
