#include "plugins/lv2/instance.h"

#include <lv2/atom/util.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/compose/note_names.h"
#include "engine/transport/external_control.h"
#include "engine/transport/tempo.h"
#include "plugins/lv2/default_notes.h"
#include "plugins/lv2/pcm_float.h"
#include "rack/midi/cc_table.h"
#include "rack/midi/note.h"
#include "rack/midi/program_change.h"

namespace plugin {

namespace {

std::unique_ptr<desk::INSTRUMENT> make_instrument(Kind kind, int rate) {
    std::unique_ptr<desk::INSTRUMENT> made = kind->make();
    plugin_kind(kind).start(*made);
    made->set_rate(rate);  // the host's rate for this instance, whatever the others play at
    return made;
}

bool same_bits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

double number(const LV2_Atom* atom, const Urids& u) {
    if (atom->type == u.atom_float) return reinterpret_cast<const LV2_Atom_Float*>(atom)->body;
    if (atom->type == u.atom_double) return reinterpret_cast<const LV2_Atom_Double*>(atom)->body;
    if (atom->type == u.atom_int) return reinterpret_cast<const LV2_Atom_Int*>(atom)->body;
    if (atom->type == u.atom_long)
        return static_cast<double>(reinterpret_cast<const LV2_Atom_Long*>(atom)->body);
    return std::nan("");
}

}  // namespace

Instance::Instance(Kind kind, int rate, LV2_URID_Map* map)
    : rate_(rate),
      kind_(kind),
      instrument_(make_instrument(kind, rate)),
      ports_(plugin_ports(kind)),
      notes_(*instrument_) {
    urids_.map(map);
    drum_ = dynamic_cast<desk::TB808*>(instrument_.get());
}

void Instance::connect(uint32_t port, void* data) {
    if (port >= static_cast<uint32_t>(ports_.size)) return;
    switch (ports_.ports[port].role) {
        case Role::AudioLeft:
            out_[0] = static_cast<float*>(data);
            break;
        case Role::AudioRight:
            out_[1] = static_cast<float*>(data);
            break;
        case Role::Events:
            events_ = static_cast<const LV2_Atom_Sequence*>(data);
            break;
        case Role::Playing:
            playing_ = static_cast<float*>(data);
            break;
        case Role::Readout:
            readouts_[port] = static_cast<float*>(data);
            break;
        default:
            controls_[port] = static_cast<const float*>(data);
            break;
    }
    list_connected();
}

// The control and readout ports the host has connected, in port order: each block visits
// those only.
void Instance::list_connected() {
    controls_connected_ = 0;
    readouts_connected_ = 0;
    for (int p = 0; p < ports_.size; ++p) {
        if (controls_[p] != nullptr) connected_controls_[controls_connected_++] = p;
        if (readouts_[p] != nullptr) connected_readouts_[readouts_connected_++] = p;
    }
    // One array of values indexed by port, as most hosts keep them: every connected
    // control port at its place from the first one's. The span also covers the ports
    // between (outputs, audio), whose slots the host's array has as well.
    controls_span_ = nullptr;
    span_floats_ = 0;
    if (controls_connected_ > 0) {
        const int first = connected_controls_[0];
        controls_span_ = controls_[first];
        span_floats_ = connected_controls_[controls_connected_ - 1] - first + 1;
        for (int c = 0; c < controls_connected_; ++c) {
            const int p = connected_controls_[c];
            if (controls_[p] != controls_span_ + (p - first)) controls_span_ = nullptr;
        }
    }
    span_seen_valid_ = false;  // until the next block has gone through the ports one by one
}

// A port acts when its value changes (and on the first block): a knob turned by MIDI
// keeps its new value until the host moves the port. The ports are compared as raw bits,
// most of them unchanged in most blocks.
void Instance::apply_controls() {
    // Looked at before it is taken: the exchange is a locked write, dear in every block.
    const bool adopt = adopt_ports_.load(std::memory_order_acquire) &&
                       adopt_ports_.exchange(false, std::memory_order_acq_rel);
    const bool first = !applied_once_;
    const auto span_bytes = sizeof(float) * static_cast<size_t>(span_floats_);
    // Side by side, the ports are seen unchanged in one comparison.
    if (!first && span_seen_valid_ && std::memcmp(controls_span_, span_seen_, span_bytes) == 0)
        return;
    for (int c = 0; c < controls_connected_; ++c) {
        const int p = connected_controls_[c];
        uint32_t bits;
        std::memcpy(&bits, controls_[p], sizeof bits);
        if (bits == applied_[p] && !first) continue;
        applied_[p] = bits;
        float v;
        std::memcpy(&v, &bits, sizeof v);
        if (!adopt) act(p, v, first);
    }
    if (controls_span_ != nullptr) std::memcpy(span_seen_, controls_span_, span_bytes);
    span_seen_valid_ = controls_span_ != nullptr;
    applied_once_ = true;
}

void Instance::act(int p, float v, bool first) {
    if (!std::isfinite(v)) return;
    const Port& port = ports_.ports[p];
    const float in_range = std::clamp(v, port.lo, port.hi);
    if (port.role == Role::Control) {
        port.row->set(*instrument_, 0, in_range);
    } else if (port.role == Role::Step) {
        set_step(port, in_range);
    } else if (port.role == Role::Pattern && !first) {
        instrument_->set_Next_Pattern(static_cast<int>(std::lrint(in_range)));
    }
}

// A step port writes its cell of the pattern playing. A note port leaves a cell that
// already sounds its note alone (a default or a restored cell keeps its exact frequency).
void Instance::set_step(const Port& port, float value) {
    desk::INSTRUMENT& i = *instrument_;
    if (port.row->type == desk::ParamType::StepHit) {
        port.row->set(i, port.step, value >= 0.5f ? 1.0f : 0.0f);
        return;
    }
    const int note = static_cast<int>(std::lrint(value));
    if (synth::nearest_note(port.row->get(i, port.step)) != note)
        port.row->set(i, port.step, synth::note_hz(note));
}

void Instance::run(uint32_t frames) {
    apply_controls();
    if (!clock_.has_grid()) {
        const int tempo = ports_.index_of(Role::Tempo);
        const float bpm = controls_[tempo] != nullptr ? *controls_[tempo] : 133.0f;
        if (std::isfinite(bpm))
            own_tempo(std::clamp(bpm, ports_.ports[tempo].lo, ports_.ports[tempo].hi));
    }
    const int n = static_cast<int>(frames);
    int cursor = 0;
    midi_in_block_ = false;
    if (events_ != nullptr) {
        LV2_ATOM_SEQUENCE_FOREACH(events_, ev) midi_in_block_ |= ev->body.type == urids_.midi_event;
    }
    if (events_ != nullptr) {
        LV2_ATOM_SEQUENCE_FOREACH(events_, ev) {
            const int at = static_cast<int>(std::clamp<int64_t>(ev->time.frames, cursor, n));
            play_until(cursor, at);
            event(*ev, at);
        }
    }
    play_until(cursor, n);
    block_start_ += n;
    if (playing_ != nullptr) *playing_ = static_cast<float>(instrument_->Pattern.get());
    for (int r = 0; r < readouts_connected_; ++r) {
        const int p = connected_readouts_[r];
        *readouts_[p] = ports_.ports[p].row->get(*instrument_, 0);
    }
}

// The tempo port's tempo, written only where the voice does not have it already (the same
// bits either way; the write's kind test is most of a quiet block's cost).
void Instance::own_tempo(float bpm) {
    const bool there = same_bits(instrument_->NoteDur.get(), synth::note_duration(rate_, bpm)) &&
                       (drum_ == nullptr || same_bits(drum_->Own_BPM.get(), bpm));
    if (!there) desk::set_own_tempo(*instrument_, bpm, rate_);
}

void Instance::event(const LV2_Atom_Event& ev, int frame) {
    if (ev.body.type == urids_.midi_event) {
        midi(reinterpret_cast<const uint8_t*>(&ev.body + 1), ev.body.size, frame);
    } else if (ev.body.type == urids_.atom_object || ev.body.type == urids_.atom_blank) {
        const auto& object = reinterpret_cast<const LV2_Atom_Object&>(ev.body);
        if (object.body.otype == urids_.time_position) position(object, frame);
    }
}

// The rack's MIDI map on the channel port's channel (every channel by default: the host
// routes one track to one plugin). Clock and transport messages are left to the host's time.
void Instance::midi(const uint8_t* bytes, uint32_t size, int frame) {
    decoder_.feed(static_cast<uint32_t>(frame), bytes, size, [this](const midi::Message& m) {
        if (!listens_to(m)) return;
        desk::INSTRUMENT& i = *instrument_;
        switch (m.kind) {
            case midi::Kind::ControlChange:
                desk::apply_cc(i, m.data1, m.data2);
                break;
            case midi::Kind::ProgramChange:
                desk::program_change(i, m.data1);
                break;
            case midi::Kind::NoteOn:
            case midi::Kind::NoteOff:
                note(m);
                break;
            default:
                break;
        }
    });
}

bool Instance::listens_to(const midi::Message& m) const {
    const int port = ports_.index_of(Role::Channel);
    const float channel = controls_[port] != nullptr ? *controls_[port] : 0.0f;
    const auto wanted = static_cast<int>(
        std::lrint(std::clamp(std::isfinite(channel) ? channel : 0.0f, 0.0f, 16.0f)));
    return wanted == 0 || m.kind >= midi::Kind::SongPosition || m.channel + 1 == wanted;
}

// A TB808 note strikes the note voice (one level wherever it lands, rolling or not). A
// TB303's notes transpose its line while the transport rolls and sound the note voice at
// their pitch while it stands still.
void Instance::note(const midi::Message& m) {
    if (kind_->strike != nullptr) {  // a drum: a note strikes it
        if (m.kind == midi::Kind::NoteOn) notes_.strike(m.data2);
        return;
    }
    if (m.kind == midi::Kind::NoteOff) {
        notes_.release(m.data1);
        desk::play_note(*instrument_, held_, m);
    } else if (clock_.rolling()) {
        desk::play_note(*instrument_, held_, m);
    } else {
        notes_.audition(m.data1, m.data2);
    }
}

void Instance::position(const LV2_Atom_Object& object, int frame) {
    HostPosition p;
    LV2_ATOM_OBJECT_BODY_FOREACH(&object.body, object.atom.size, prop) {
        const double v = number(&prop->value, urids_);
        if (std::isnan(v)) continue;
        if (prop->key == urids_.time_speed) {
            p.has_speed = true;
            p.speed = v;
        } else if (prop->key == urids_.time_bpm) {
            p.has_bpm = true;
            p.bpm = v;
        } else if (prop->key == urids_.time_bar) {
            p.has_bar = true;
            p.bar = static_cast<int64_t>(v);
        } else if (prop->key == urids_.time_bar_beat) {
            p.has_bar_beat = true;
            p.bar_beat = v;
        } else if (prop->key == urids_.time_beat) {
            p.has_beat = true;
            p.beat = v;
        } else if (prop->key == urids_.time_beats_per_bar) {
            p.has_beats_per_bar = true;
            p.beats_per_bar = v;
        } else if (prop->key == urids_.time_frame) {
            p.has_frame = true;
            p.frame = static_cast<int64_t>(v);
        } else if (prop->key == urids_.time_beat_unit) {
            p.has_beat_unit = true;
            p.beat_unit = static_cast<int>(v);
        }
    }
    const int tempo = ports_.index_of(Role::Tempo);
    const double own = controls_[tempo] != nullptr ? *controls_[tempo] : 133.0;
    const bool was_rolling = clock_.rolling();
    clock_.update(block_start_ + frame, p, own, rate_);
    if (was_rolling && !clock_.rolling()) begin_fade();
    if (clock_.rolling())
        desk::set_own_tempo(*instrument_, static_cast<float>(clock_.quarter_bpm()), rate_);
    align_step(frame);
}

// Within a step of the host's grid, the step clock is put where the grid is, as the rack
// puts it on a server's transport: its step ends on the frame the host's next sixteenth
// begins, at the tempo there is now, so the voice never begins a step by itself before or
// after the host's sixteenth (a tempo ramp shortens the step as it goes).
void Instance::align_step(int frame) {
    if (!clock_.rolling() || !clock_.has_grid() || clock_.relocated()) return;
    const int64_t ahead = clock_.next_step_frame() - (block_start_ + frame);
    if (ahead <= 0) return;  // the step begins now
    desk::place_step(*instrument_, clock_.next_step() - 1,
                     static_cast<int>(std::min<int64_t>(ahead, 1 << 30)));
}

// Renders up to block frame `to`, beginning each of the host's sixteenths on its frame.
// A sixteenth that begins exactly at `to` waits for the next call, so an event on that
// frame (a pattern queued, a note) acts before it. Until the host's transport rolls, and
// while it stands still, the pattern is silent; at a stop it fades out over a few ms.
void Instance::play_until(int& cursor, int to) {
    const int from = cursor;
    // The note voice takes the knobs as they are when this stretch begins. A silent voice
    // reads them only once a note strikes it, and notes come as MIDI: with none in the
    // block it is left alone (the next stretch that can sound it follows again).
    if (notes_.sounding() || midi_in_block_) notes_.follow(*instrument_);
    while (cursor < to) {
        if (clock_.rolling() && clock_.counting_in()) {
            const int64_t due = clock_.next_step_frame() - block_start_;
            if (due <= cursor) {
                begin_host_step(cursor);
                continue;
            }
            const int stop = due < to ? static_cast<int>(due) : to;
            silence(cursor, stop);
            cursor = stop;
        } else if (!clock_.rolling()) {
            const int fading = std::min(to - cursor, fade_left_);
            fade_out(cursor, cursor + fading);
            silence(cursor + fading, to);
            cursor = to;
        } else {
            const int64_t due = clock_.next_step_frame() - block_start_;
            if (due <= cursor) {
                begin_host_step(cursor);
                continue;
            }
            const int stop = due < to ? static_cast<int>(due) : to;
            render(cursor, stop);
            cursor = stop;
        }
    }
    notes_.mix(out_, from, to);
}

// The host's next sixteenth begins on this frame. When the step clock has just begun that
// step by itself (its step length is the host's sixteenth, so it does so on most of them,
// up to the host's rounding), that is the step; so is a start or locate to where the step
// clock already stands (a restored project played from where it was saved). Otherwise the
// step clock is made to end the step now: one frame is rendered and dropped, after which
// the new step begins, note, hit and pattern end included.
void Instance::begin_host_step(int frame) {
    desk::INSTRUMENT& i = *instrument_;
    const int size = std::max(1, i.Pattern_Size.get());
    const int step = static_cast<int>(((clock_.next_step() % size) + size) % size);
    const auto count = static_cast<float>(i.Step_Sample.get());
    const bool there =
        clock_.relocated()
            ? std::fabs(count - static_cast<float>(clock_.into_step())) <= clock_.tolerance_frames()
            : count < i.NoteDur / 4.0f;
    if (i.Step != step || !there) {
        desk::begin_step(i, step, true);
        int16_t dropped[2];
        i.callback(nullptr, dropped, sizeof dropped, nullptr);
    }
    clock_.step_begun();
    align_step(frame);
}

// The transport stopped: the voice plays on for a few ms, fading, but begins no new step
// in them (a hit struck under the fade would click).
void Instance::begin_fade() {
    desk::INSTRUMENT& i = *instrument_;
    fade_left_ = fade_frames();
    const int last = static_cast<int>(std::clamp(i.NoteDur.get(), 0.0f, 1e9f));
    if (last + 1 - i.Step_Sample.get() <= fade_left_)
        i.Step_Sample = std::max(0, last - fade_left_);
}

// The last frames before a stop, rendered and faded to silence.
void Instance::fade_out(int from, int to) {
    render(from, to);
    const float length = static_cast<float>(fade_frames());
    for (int f = from; f < to; ++f, --fade_left_) {
        const float gain = static_cast<float>(fade_left_) / length;
        for (float* out : out_)
            if (out != nullptr) out[f] *= gain;
    }
}

void Instance::render(int from, int to) {
    while (from < to) {
        const int n = std::min(to - from, kChunk);
        instrument_->callback(nullptr, pcm_, n * 4, nullptr);
        pcm_to_float(pcm_, n, out_[0] != nullptr ? out_[0] + from : nullptr,
                     out_[1] != nullptr ? out_[1] + from : nullptr);
        from += n;
    }
}

void Instance::silence(int from, int to) {
    for (float* out : out_)
        if (out != nullptr) std::fill(out + from, out + to, 0.0f);
}

}  // namespace plugin
