// The step clock as the audio thread runs it through one block: Step, Step_Sample and
// Pattern are held in locals from the start of the block and written back at its end;
// NoteDur and Pattern_Size are read once, so a new tempo is heard from the next block.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/instrument.h"
#include "engine/transport/tempo.h"
#include "engine/voices/notices.h"

namespace SYNTH_NS {

struct StepClock {
    explicit StepClock(const INSTRUMENT& i)
        : step(i.Step),
          step_sample(i.Step_Sample),
#if SYNTH_DESK
          pattern(i.Pattern),
#endif
          note_dur(i.NoteDur),
          pattern_size(i.Pattern_Size),
          loaded_step(step),
          loaded_step_sample(step_sample)
#if SYNTH_DESK
          ,
          loaded_pattern(pattern)
#endif
    {
    }

    void store(INSTRUMENT& i) const {
        i.Step.publish(loaded_step, step);
        i.Step_Sample.publish(loaded_step_sample, step_sample);
#if SYNTH_DESK
        i.Pattern.publish(loaded_pattern, pattern);
#endif
    }

    // One more frame of the step; true once the step has lasted more than NoteDur frames.
    bool frame_passed() {
        step_sample += 1;
        return static_cast<float>(step_sample) > note_dur;
    }

    // Frames from now to the end of the step, the frame that ends it included; at most
    // `limit`. The same test as frame_passed, so the step ends on the run's last frame.
    // Counts below 2^24 become floats exactly, and an integer m exceeds NoteDur exactly
    // when m >= floor(NoteDur) + 1; other counts and lengths are tried frame by frame.
    int frames_in_step(int limit) const {
        constexpr int kExact = 1 << 24;
        if (step_sample >= 0 && step_sample < kExact - limit && note_dur > -1.0f &&
            note_dur < static_cast<float>(kExact)) {
            const int last = static_cast<int>(std::floor(note_dur)) + 1 - step_sample;
            return std::clamp(last, 1, limit);
        }
        int n = 1;
        while (n < limit && !(static_cast<float>(step_sample + n) > note_dur)) ++n;
        return n;
    }

    // Index of the current step and pattern, kept inside the banks whatever a
    // state file or a tool wrote into Step or Pattern.
    int cell() const { return synth::step_index(step); }
#if SYNTH_DESK
    int row() const { return synth::pattern_index(pattern); }
#endif

    int32_t step;
    int32_t step_sample;
#if SYNTH_DESK
    int32_t pattern;
#endif
    const float note_dur;
    const int32_t pattern_size;

  private:
    const int32_t loaded_step;
    const int32_t loaded_step_sample;
#if SYNTH_DESK
    const int32_t loaded_pattern;
#endif
};

template <typename Run>
void INSTRUMENT::in_steps(const StepClock& clock, int first, int end, Run run) {
    for (int i = first; i < end;) {
        const int n = clock.frames_in_step(end - i);
        run(i, n);
        i += n;
    }
}

// The step ends: the next step begins, and at the pattern's end the next pattern.
inline void INSTRUMENT::end_step(StepClock& c, [[maybe_unused]] const ClockRules& rules,
                                 [[maybe_unused]] int frame) {
    c.step_sample = 0;
    c.step += 1;
    // ">=" rather than "==": a Step beyond Pattern_Size (written by a tool) still wraps.
    if (c.step >= c.pattern_size) {
#if SYNTH_DESK
        if (rules.advance_before_notice) {
            if (Pattern_Chain != 0) c.pattern += 1;
            post_notice(kPatternNotice, id, c.pattern, frame);
        } else {
            post_notice(kPatternNotice, id, c.pattern, frame);
            if (Pattern_Chain != 0) c.pattern += 1;
        }
#endif
        c.step = 0;
    }
#if SYNTH_DESK
    if (rules.queue) {
        // Taken and cleared in one exchange, so a pattern queued meanwhile is not lost.
        const int queued = Next_Pattern.exchange(0);
        if (queued != 0) c.pattern = (queued == kQueuedFirstPattern) ? 0 : queued;
        if (c.pattern == Pattern_Count) c.pattern = 0;
    }
#endif
    // A bar line: a pattern queued to it begins, from its first step, and a power switch
    // queued to it takes effect.
    bar_step_ = (bar_step_ + 1) % synth::kStepsPerBar;
    if (bar_step_ == 0) enter_bar(c, rules);
    if (late_frames_ > 0) {
        c.step_sample = late_frames_;
        late_frames_ = 0;
    }
#if SYNTH_DESK
    // The bank has kPatterns rows: a chain or a queued value walking past them starts again at 0.
    if (c.pattern < 0 || c.pattern > synth::kLastPattern) c.pattern = 0;
    if (rules.step_notice) post_notice(kStepNotice, id, c.step, frame);
#endif
}

inline void INSTRUMENT::enter_bar(StepClock& c, [[maybe_unused]] const ClockRules& rules) {
    const int power = power_queue_.exchange(0, std::memory_order_relaxed);
    if (power > 0) {
        Power = power - 1;
        power_taken_ = true;
    }
#if SYNTH_DESK
    if (!rules.queue) return;
#endif
    const int at_bar = bar_queue_.exchange(0, std::memory_order_relaxed);
    if (at_bar <= 0) return;
#if SYNTH_DESK
    c.pattern = at_bar - 1;
#else
    swap_slot(at_bar - 1);
#endif
    c.step = 0;
}

}  // namespace SYNTH_NS
