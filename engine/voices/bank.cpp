// The bank operations both programs share (instrument.h): the window's rows of Patterns,
// synthterm's slots beside the cells playing.
#include <algorithm>
#include <cstring>

#include "engine/instrument.h"
#include "engine/tables/kinds.h"
#include "engine/voices/tb808.h"

namespace SYNTH_NS {

namespace {

// Cell `step` of pattern `row` as raw bits (0 for a rest or no pitch); false when the
// instrument has no such cells.
template <typename F>
bool with_row(INSTRUMENT& instrument, int row, F f) {
    const KindDescriptor* kind = kind_of(instrument);
    if (kind == nullptr) return false;
    if (kind->hits != nullptr) return f(kind->hits(instrument, row)), true;
    return f(kind->pitches(instrument, row)), true;
}

#if !SYNTH_DESK
// The playing pattern's other step cells: a bass's or OSC's attributes, a drum's
// velocities; null for a voice with neither.
sint* step_data(INSTRUMENT& instrument) {
    const KindDescriptor* kind = kind_of(instrument);
    if (kind != nullptr && kind->attrs != nullptr) return kind->attrs(instrument, 0);
    if (auto* drum = dynamic_cast<TB808*>(&instrument)) return drum->Velocities[0];
    return nullptr;
}

uint32_t bits(const synth::Shared<int32_t>& c) { return static_cast<uint32_t>(c.get()); }
uint32_t bits(const synth::Shared<float>& c) {
    const float v = c.get();
    uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}
void set_bits(synth::Shared<int32_t>& c, uint32_t b) { c = static_cast<int32_t>(b); }
void set_bits(synth::Shared<float>& c, uint32_t b) {
    float v;
    std::memcpy(&v, &b, sizeof v);
    c = v;
}

#else
// The cell sounds: a hit (1), or a pitch.
bool sounds(const synth::Shared<int32_t>& c) { return c.get() == 1; }
bool sounds(const synth::Shared<float>& c) { return c.get() != 0.0f; }
#endif

}  // namespace

int INSTRUMENT::bank_size() const {
#if SYNTH_DESK
    const KindDescriptor* kind = kind_of(*this);
    if (kind == nullptr || kind->patterns == 1) return 1;
    return std::clamp(Pattern_Count.get(), 1, synth::kPatterns);
#else
    return synth::kTermBankSlots;
#endif
}

int INSTRUMENT::playing_pattern() const {
#if SYNTH_DESK
    return bank_size() == 1 ? 0 : pattern_row();
#else
    return slot_;
#endif
}

bool INSTRUMENT::pattern_holds(int n) const {
    if (n < 0 || n >= bank_size()) return false;
#if SYNTH_DESK
    bool any = false;
    const int size = length_of(n);
    with_row(const_cast<INSTRUMENT&>(*this), n, [&](auto* cells) {
        for (int s = 0; s < size && !any; ++s) any = sounds(cells[s]);
    });
    return any;
#else
    return n == slot_ || (slots_used() >> n & 1u) != 0;
#endif
}

bool INSTRUMENT::copy_playing_to(int n) {
    if (n < 0 || n >= bank_size()) return false;
#if SYNTH_DESK
    const int from = playing_pattern();
    if (n == from) return true;
    return with_row(*this, from, [&](auto* playing) {
        with_row(*this, n, [&](auto* to) {
            for (int s = 0; s < synth::kPatternSteps; ++s) to[s] = playing[s].get();
        });
    });
#else
    if (n == slot_) return true;
    const bool done = with_row(*this, 0, [&](auto* playing) {
        for (int s = 0; s < synth::kPatternSteps; ++s) slots_[n][s] = bits(playing[s]);
    });
    const sint* data = step_data(*this);
    for (int s = 0; s < synth::kPatternSteps; ++s) slot_data_[n][s] = data ? data[s].get() : 0;
    slot_lengths_[n] = pattern_length();
    slots_used_ = static_cast<int32_t>(static_cast<uint32_t>(slots_used_.get()) | 1u << n);
    return done;
#endif
}

void INSTRUMENT::take_pattern_now(int p, int step) {
#if SYNTH_DESK
    if (bank_size() > 1) Pattern = synth::pattern_index(p);
#else
    swap_slot(p);
#endif
    Step = step % pattern_length();  // the pattern's own length (a row's, in the window)
    Step_Sample = 0;
}

#if !SYNTH_DESK
// The interface thread's marks and what the cells say: the audio thread, which moves the
// cells between the slots and the instrument, never writes the marks.
uint32_t INSTRUMENT::slots_used() const {
    auto used = static_cast<uint32_t>(slots_used_.get());
    for (int slot = 0; slot < synth::kTermBankSlots; ++slot) {
        if (slot == slot_ || (used >> slot & 1u) != 0) continue;
        for (int s = 0; s < slot_length(slot); ++s)
            if (slots_[slot][s].get() != 0) {
                used |= 1u << slot;
                break;
            }
    }
    return used;
}

uint32_t INSTRUMENT::slot_cell(int slot, int step) const {
    return static_cast<uint32_t>(slots_[slot][synth::step_index(step)].get());
}

void INSTRUMENT::set_slot_cell(int slot, int step, uint32_t b) {
    slots_[slot][synth::step_index(step)] = static_cast<int32_t>(b);
}

int32_t INSTRUMENT::slot_step_data(int slot, int step) const {
    return slot_data_[slot][synth::step_index(step)].get();
}

void INSTRUMENT::set_slot_step_data(int slot, int step, int32_t value) {
    slot_data_[slot][synth::step_index(step)] = value;
}

int INSTRUMENT::slot_length(int slot) const {
    const int own = slot == slot_ ? 0 : slot_lengths_[slot].get();
    return own > 0 ? std::min(own, synth::kPatternSteps) : pattern_length();
}

void INSTRUMENT::set_slot_length(int slot, int steps) {
    slot_lengths_[slot] = std::clamp(steps, 0, synth::kPatternSteps);
}

void INSTRUMENT::set_slots(uint32_t used, int playing) {
    slot_ = std::clamp(playing, 0, synth::kTermBankSlots - 1);
    slots_used_ = static_cast<int32_t>(used | 1u << slot_);
}

// 4 x 255 cells on the audio thread, once per bar at most: the slot playing is written
// back (edits made to it are kept), then slot p is played, its attributes or velocities
// and its length with its cells. A slot never written plays as an empty pattern of the
// length playing.
void INSTRUMENT::swap_slot(int p) {
    if (p < 0 || p >= synth::kTermBankSlots || p == slot_) return;
    const int from = slot_;
    with_row(*this, 0, [&](auto* playing) {
        for (int s = 0; s < synth::kPatternSteps; ++s) {
            slots_[from][s] = static_cast<int32_t>(bits(playing[s]));
            set_bits(playing[s], static_cast<uint32_t>(slots_[p][s].get()));
        }
    });
    if (sint* data = step_data(*this))
        for (int s = 0; s < synth::kPatternSteps; ++s) {
            const int32_t kept = data[s].get();
            data[s] = slot_data_[p][s].get();
            slot_data_[from][s] = kept;
        }
    const int length = slot_lengths_[p];
    slot_lengths_[from] = pattern_length();
    if (length > 0) Pattern_Size = std::min(length, synth::kPatternSteps);
    slot_ = p;
}
#endif

}  // namespace SYNTH_NS
