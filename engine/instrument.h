// INSTRUMENT: the base of every voice (OSC, TB303, TB808), its shared fields, the
// parameter operations the front ends call, the step clock and the global settings.
// This is the engine's chief header: including it gives the voices too.
//
// Threads: callback() runs on the audio thread; every other operation on the user
// interface thread. They share the fields below without locks (see shared.h).
#pragma once

#include <atomic>
#include <cstdint>
#include <cstdio>

#include "engine/compose/pattern_bank.h"
#include "engine/voices/generation.h"
#include "engine/voices/pan.h"
#include "engine/voices/shared.h"
#include "engine/voices/step_memo.h"

struct FSOUND_STREAM;  // the sound layer's stream handle; opaque to the engine

namespace SYNTH_NS {

struct StepClock;  // step_clock.h
struct Chain;      // effect_chain.h
class INSTRUMENT;
namespace automation {
void block_begins(INSTRUMENT& instrument);  // automation_player.h
}

using synth::sint;
using synth::sreal;

// Global settings, shared by all instruments.
extern int Frequency;    // frames per second of the program's output: each instrument
                         // takes it when built (a plugin gives each instance its own)
extern int BufferSize;   // bytes per stream buffer handed to the sound layer
extern sint BPM;         // tempo; set before the first instrument is built, then written
                         // only by the thread that renders (tempo.h)
extern sint Rack_Swing;  // the rack's swing in percent, 50 straight .. 75 (swing.h): what
                         // every instrument without a swing of its own plays

class INSTRUMENT {
  public:
    INSTRUMENT();
    INSTRUMENT(const INSTRUMENT&) = delete;
    INSTRUMENT& operator=(const INSTRUMENT&) = delete;

    // Virtual operations, in this order.
    virtual ~INSTRUMENT();
    virtual void affiche();              // status text on standard output
    virtual int load_state(FILE* file);  // reads this kind's record
    virtual int save_state(FILE* file);  // writes this kind's record
    // Fills len / 4 stereo frames of signed 16-bit little-endian samples; the base writes nothing.
    virtual signed char callback(FSOUND_STREAM* stream, void* buff, int len, void* userdata);

    static int num;  // instance counter: the next instrument's id

    // Fields in declaration order; the state records and the field tables follow it.
    FSOUND_STREAM* stream = nullptr;
    char kind_name[80] = {};
    sint id;
    sint Pattern_Size;
    sint Step;
    sint Step_Sample;
#if SYNTH_DESK
    sint Next_Pattern;   // queued pattern, 0 = none queued, kQueuedFirstPattern = pattern 0
    sint Pattern_Chain;  // nonzero: advance Pattern at every pattern end
    sint Pattern_Count;  // Pattern wraps to 0 when it reaches this
    sint Pattern;        // row of the pattern bank being played
#endif
    sreal NoteDur;  // frames per step
    sint Power;
    sreal Volume;
#if SYNTH_DESK
    sint LFO;
    sreal LFO_Phase;  // counted in frames
    sreal LFO_PARAM_1;
    sreal LFO_PARAM_2;  // LFO period divisor
    sreal LFO_PARAM_3;
    sint Noise;
    sreal NOISE_PARAM_1;
    sreal NOISE_PARAM_2;
    sreal NOISE_PARAM_3;
#endif
    sint Distort;
    sreal Distort_Level;
    sreal DISTORT_PARAM_1;
    sreal DISTORT_PARAM_2;
    sint Enveloppe;
    sreal Enveloppe_Level;
    sint Filter;
    sint Filter_HiCutOff;
    sreal Filter_Level;
    sreal Filter_Cut;
    sreal Filter_Damping;
    sreal Filter_Coef;
    sreal Filter_Pos;
    sreal Filter_Speed;
    // 1: notes from a MIDI keyboard on this instrument's channel are written into its
    // pattern (rack/midi/recording.h). Set by a key, a button or a CC; not part of the
    // state record.
    sint Record_Armed{0};
    // Added beside the state record (racks and plug-in state keep them by name): where the
    // instrument sits in the stereo pair, -50 hard left .. 50 hard right (pan.h), and its
    // own swing, 50 straight .. 75 percent (it plays the larger of it and the rack's, swing.h).
    sint Pan{0};
    sint Swing{50};
#if SYNTH_DESK
    // Each bank row's own length in steps; 0: Pattern_Size. Added beside the fields above,
    // so it lives in racks and plug-in state only.
    sint Pattern_Lengths[synth::kPatterns];
#endif

    // The steps of bank row `row` (1 .. kPatternSteps): its own length where it has one,
    // else Pattern_Size; and of the pattern playing. Where a voice has one pattern, both
    // are Pattern_Size.
    int length_of(int row) const;
    int pattern_length() const;
    // Sets the length of the pattern playing (1 .. kPatternSteps).
    void set_pattern_length(int steps);

    // Parameter operations. Adjusters return 1, which callers ignore.
    void set_Power_Toggle() { toggle(Power); }
    int set_Volume_Raise();
    int set_Volume_Lower();
    void set_Distort_Toggle() { toggle(Distort); }
    int set_Distort_Level_Raise() { return adjust(Distort_Level, 0.1f); }
    int set_Distort_Level_Lower() { return adjust(Distort_Level, -0.1f); }
    int set_DISTORT_PARAM_1_Raise() { return adjust(DISTORT_PARAM_1, 0.1f); }
    int set_DISTORT_PARAM_1_Lower() { return adjust(DISTORT_PARAM_1, -0.1f); }
    int set_DISTORT_PARAM_2_Raise() { return adjust(DISTORT_PARAM_2, 1.0f); }
    int set_DISTORT_PARAM_2_Lower() { return adjust(DISTORT_PARAM_2, -1.0f); }
    void set_Enveloppe_Toggle() { toggle(Enveloppe); }
    int set_Enveloppe_Level_Raise() { return adjust(Enveloppe_Level, 0.1f); }
    int set_Enveloppe_Level_Lower() { return adjust(Enveloppe_Level, -0.1f); }
    void set_Filter_Toggle() { toggle(Filter); }
    int set_Filter_Level_Raise() { return adjust(Filter_Level, 1.0f); }
    int set_Filter_Level_Lower() { return adjust(Filter_Level, -1.0f); }
    // The names are swapped on purpose: "Lower" adds, "Raise" subtracts.
    int set_Filter_HiCutOff_Lower() {
        Filter_HiCutOff += 100;
        return 1;
    }
    int set_Filter_HiCutOff_Raise() {
        Filter_HiCutOff -= 100;
        return 1;
    }
    int set_Pan_Raise();              // towards the right, to the end
    int set_Pan_Lower();              // towards the left, to the end
    int set_Swing_Next();             // the next amount of the round 50-54-58-62-66-71-75 (swing.h)
    int set_Swing_Previous();         // the amount before it in the round, down to 50
    void set_filter_HiCutOff(int c);  // sets the cut-off and resets the filter
    void recalculate_NoteDur();       // step length from BPM
    // Frames per second this instrument renders at; its voice, chain and sweeps count by it.
    int rate() const { return rate_; }
    // Another rate, before the instrument plays: its step length and filter follow it.
    void set_rate(int frames_per_second);
    // ---- Patterns to choose from, switched on the bar (both generations) ----
    // Every instrument has a bank of patterns: the window's instruments their rows
    // (Patterns, 0 .. Pattern_Count - 1; OSC one pattern), synthterm's kTermBankSlots
    // slots (pattern_bank.h), kept in the rack file only, the slot playing being the
    // instrument's own cells (Notes, Hits), which its .sta record keeps. The front ends,
    // Program Change and the arrangement use these in both programs alike.
    //
    // Queues pattern p for the next bar line (every kStepsPerBar steps from the song's
    // start, tempo.h), where it begins from its first step: pattern buttons, keys and
    // Program Change ask so. Any thread; a later request replaces one that waits.
    void queue_pattern_to_bar(int p) { bar_queue_.store(p + 1, std::memory_order_relaxed); }
    // The pattern a request waits with for the bar line; -1: none.
    int queued_pattern() const { return bar_queue_.load(std::memory_order_relaxed) - 1; }
    // Queues the power switch (on or off) for the next bar line, as a pattern is queued:
    // a mute keyed in the middle of a bar is heard from the bar's first frame. Any thread.
    void queue_power_to_bar(bool on) { power_queue_.store(on ? 2 : 1, std::memory_order_relaxed); }
    // The power a request waits with for the bar line: 1 on, 0 off, -1 none.
    int queued_power() const { return power_queue_.load(std::memory_order_relaxed) - 1; }
    // Patterns in the bank (console: kTermBankSlots; window: Pattern_Count, 1 for OSC).
    int bank_size() const;
    int playing_pattern() const;  // the number of the pattern playing
    // Pattern n holds something: console, a slot written (the playing one always);
    // window, a row with a hit or a pitch in its first Pattern_Size steps.
    bool pattern_holds(int n) const;
    // Interface thread: pattern n becomes a copy of the pattern playing (console: its
    // cells, step attributes or velocities, and length). False for a number outside the bank.
    bool copy_playing_to(int n);
    // Audio thread, between two blocks: pattern p plays from step `step` at once, with no
    // boundary sounded (a song located, started or looped back); requests waiting for the
    // bar line stay.
    void take_pattern_now(int p, int step);
    // Audio thread: steps since the last bar line (0 .. kStepsPerBar - 1), kept in line
    // with an outside clock by external_control.h.
    int bar_step() const { return bar_step_; }
    void set_bar_step(int s) { bar_step_ = s; }
    // Audio thread: the step ending at the next frame goes through a bar line into
    // pattern p's first step, counted as `frames_past` frames old (a late request that
    // still takes the bar, the grid unmoved).
    void enter_bar_late(int p, int frames_past);
#if !SYNTH_DESK
    // The console bank's slots as raw 32-bit cells (a pitch's float bits, or a hit), for
    // the rack file. The slot playing is the instrument's own cells, not this row.
    uint32_t slot_cell(int slot, int step) const;
    void set_slot_cell(int slot, int step, uint32_t bits);
    // A slot's other step cells (a bass's or OSC's accent, slide and tie bits, a drum's
    // velocities; 0 where the voice has none) and its length (its own, else Pattern_Size;
    // the slot playing's is Pattern_Size), kept with its cells so a switch, a copy or a
    // rack file moves them together.
    int32_t slot_step_data(int slot, int step) const;
    void set_slot_step_data(int slot, int step, int32_t value);
    int slot_length(int slot) const;
    void set_slot_length(int slot, int steps);
    // Bit n: slot n holds something (written by a copy or a load, or any cell not 0, as
    // a slot the song played and that was edited meanwhile).
    uint32_t slots_used() const;
    // Rack loading (the stream stopped or not yet playing): which slots hold something and
    // which one plays.
    void set_slots(uint32_t used, int playing);
#endif

#if SYNTH_DESK
    int set_Enveloppe_Level(float v) {
        Enveloppe_Level = v;
        return 1;
    }
    void set_LFO_Toggle() { toggle(LFO); }
    int set_LFO_PARAM_1_Raise() { return adjust(LFO_PARAM_1, 0.01f); }
    int set_LFO_PARAM_1_Lower() { return adjust(LFO_PARAM_1, -0.01f); }
    int set_LFO_PARAM_2_Raise() { return adjust(LFO_PARAM_2, 0.01f); }
    int set_LFO_PARAM_2_Lower() { return adjust(LFO_PARAM_2, -0.01f); }
    int set_LFO_PARAM_3_Raise() { return adjust(LFO_PARAM_3, 0.01f); }
    int set_LFO_PARAM_3_Lower() { return adjust(LFO_PARAM_3, -0.01f); }
    void set_Noise_Toggle() { toggle(Noise); }
    int set_NOISE_PARAM_1_Raise() { return adjust(NOISE_PARAM_1, 0.01f); }
    int set_NOISE_PARAM_1_Lower() { return adjust(NOISE_PARAM_1, -0.01f); }
    int set_NOISE_PARAM_2_Raise() { return adjust(NOISE_PARAM_2, 10.0f); }
    int set_NOISE_PARAM_2_Lower() { return adjust(NOISE_PARAM_2, -10.0f); }
    int set_NOISE_PARAM_3_Raise() { return adjust(NOISE_PARAM_3, 10.0f); }
    int set_NOISE_PARAM_3_Lower() { return adjust(NOISE_PARAM_3, -10.0f); }
    // Queues pattern p, 0 included, for the next step boundary: the one way front ends
    // (pattern buttons, MIDI program change) ask for a pattern.
    void set_Next_Pattern(int p) { Next_Pattern = (p == 0) ? kQueuedFirstPattern : p; }
    // In Next_Pattern 0 means none queued (as in the state records), so a request for
    // pattern 0 is held as this value; a saved record holds it as none.
    static constexpr int kQueuedFirstPattern = -1;
    int get_Power_Toggle() const { return Power; }
    int get_Distort_Toggle() const { return Distort; }
    int get_Enveloppe_Toggle() const { return Enveloppe; }
    int get_Filter_Toggle() const { return Filter; }
    int get_LFO_Toggle() const { return LFO; }
    int get_Noise_Toggle() const { return Noise; }
#endif

  protected:
    // A switch becomes 0 if it was 1, else 1 (so a stray 2 becomes 1).
    static void toggle(sint& s) { s = (s == 1) ? 0 : 1; }
    // One single-precision step; repeated steps drift by rounding, as users of the knobs expect.
    static int adjust(sreal& f, float d) {
        f = f + d;
        return 1;
    }

    // The audio thread renders a buffer in blocks of at most kBlockFrames frames. Each
    // block reads the settings once at its start and writes its running values back at
    // its end, so a change from the keyboard or a knob is heard within 256 frames (5.8 ms).
    // Recorded knob moves are played at the same points, before the block reads them.
    static constexpr int kBlockFrames = 256;
    // Calls render(first, end) for each block of the len / 4 frames of a buffer.
    template <typename Render>
    void in_blocks(int len, Render render) {
        const int frames = len / 4;
        for (int first = 0; first < frames; first += kBlockFrames) {
            automation::block_begins(*this);
            render(first, frames - first < kBlockFrames ? frames : first + kBlockFrames);
        }
    }
    // The same, each block then put at the instrument's pan, read at the block's start as
    // the voice reads its settings.
    template <typename Render>
    void in_panned_blocks(void* buff, int len, Render render) {
        in_blocks(len, [&](int first, int end) {
            const int32_t pan = Pan;
            render(first, end);
            synth::pan_frames(buff, first, end, pan);
        });
    }

    // Calls run(i, n) for runs of n frames from i that end where a step ends (or at `end`),
    // so that what does not change within a step can be worked out ahead of its frames.
    template <typename Run>
    static void in_steps(const StepClock& clock, int first, int end, Run run);

    // What differs between the voices at a step boundary (desk generation).
    struct ClockRules {
        bool advance_before_notice;  // TB303: chain advance, then the pattern notice
        bool queue;                  // Next_Pattern and Pattern_Count apply
        bool step_notice;            // a step notice at every boundary
    };
    // Runs once per frame after the frame is written; true at a step boundary.
    // `frame` is the frame's index in the buffer being rendered (for notices).
    bool run_step_clock(StepClock& clock, Chain& chain, const ClockRules& rules, int frame);
    // The same after the n frames of a run from in_steps, `last` the index of its last frame.
    bool end_run(StepClock& clock, Chain& chain, const ClockRules& rules, int n, int last);

#if SYNTH_DESK
    // Index of the current pattern, kept inside the banks whatever a state file or
    // a tool wrote into Pattern.
    int pattern_row() const;
    uint32_t noise_seed_ = 1;  // audio thread only
#else
    // Audio thread, at a bar line: slot p's cells become the ones playing, those playing
    // going back into their slot first.
    void swap_slot(int p);
    sint slots_[synth::kTermBankSlots][synth::kPatternSteps] = {};      // raw cells
    sint slot_data_[synth::kTermBankSlots][synth::kPatternSteps] = {};  // attributes, velocities
    sint slot_lengths_[synth::kTermBankSlots] = {};                     // 0: Pattern_Size
    sint slot_{0};                                                      // the slot playing
    sint slots_used_{1};                                                // bit n: slot n holds something
#endif
    std::atomic<int32_t> bar_queue_{0};    // pattern + 1 waiting for the bar line; 0: none
    std::atomic<int32_t> power_queue_{0};  // power + 1 waiting for the bar line; 0: none
    int32_t bar_step_ = 0;                 // audio thread only
    int32_t late_frames_ = 0;              // audio thread: the next step's count starts here

    // The filter's coefficient sweep from Filter_HiCutOff at each step (audio thread only).
    synth::StepMemo filter_memo_{1, synth::StepMemo::kLongestStep};

  private:
    friend struct Chain;
    // Set on the interface thread before the audio thread renders; read there only.
    int rate_ = Frequency;
    void end_step(StepClock& clock, const ClockRules& rules, int frame);
    void enter_bar(StepClock& clock, const ClockRules& rules);  // at a bar line
    bool power_taken_ = false;  // audio thread: a queued power switch was taken this block
};

// Note and frequency functions.
float NoteFreq(int a);  // octave values of 8.1757989 Hz
int FreqNote(float f);  // the note number shown for a frequency

}  // namespace SYNTH_NS

#include "engine/voices/osc.h"
#include "engine/voices/tb303.h"
#include "engine/voices/tb808.h"
