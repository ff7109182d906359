#include "rack/midi/help.h"

#include "engine/tables/kinds.h"
#include "rack/midi/cc_table.h"
#include "rack/midi/channels.h"
#include "rack/midi/recording.h"

namespace SYNTH_NS {

namespace {

// The same tables as plain text columns or as Markdown.
struct Writer {
    FILE* out;
    bool markdown;

    void heading(const char* text) const {
        std::fprintf(out, markdown ? "\n### %s\n\n" : "\n%s\n", text);
    }
    void columns(const char* a, const char* b, const char* c) const {
        // An empty c drops the third Markdown cell: "a", "b", "" gives "| a | b |", and with "c"
        // the row ends "| c |". Cell text is not escaped, so a pipe character in it would split
        // the cell.
        if (markdown)
            std::fprintf(out, "| %s | %s |%s%s%s\n", a, b, *c ? " " : "", c, *c ? " |" : "");
        else
            std::fprintf(out, "  %-9s %-18s %s\n", a, b, c);
    }
    void header(const char* a, const char* b, const char* c) const {
        columns(a, b, c);
        // Markdown needs this rule line right under the titles, with as many cells as they have.
        // The choice tests c just as columns does, so the two conditions must change together.
        if (markdown) std::fprintf(out, *c ? "|---|---|---|\n" : "|---|---|\n");
    }
    // The paragraph is an argument, not the format, so a percent sign in it prints as it stands.
    void text(const char* paragraph) const { std::fprintf(out, "\n%s\n", paragraph); }
};

void range_text(const CcRow& row, char* text, size_t size) {
    switch (row.mode) {
        case CcMode::Knob:
            std::snprintf(text, size, "%g .. %g", row.lo, row.hi);
            return;
        case CcMode::Switch:
            std::snprintf(text, size, "off 0-63, on 64-127");
            return;
        case CcMode::Hit:
            std::snprintf(text, size, "rest 0-63, hit 64-127");
            return;
        case CcMode::Selector:
            std::snprintf(text, size, "%g .. %g, equal parts of 0-127", row.lo, row.hi);
            return;
        case CcMode::Note:
            std::snprintf(text, size, "value = MIDI note, 440 x 2^((value - 69) / 12) Hz");
            return;
    }
}

void cc_rows(const Writer& w, const CcTable& table) {
    w.header("CC", "Control", "Range");
    for (const CcRow& row : table) {
        char cc[16], name[48], range[64];
        // A row with a count covers consecutive controllers, numbered from 0 in the name: cc 20
        // with count 16 prints "20-35" and "0-15". The last one is count - 1 because the first is
        // counted too.
        if (row.count > 1) {
            std::snprintf(cc, sizeof cc, "%d-%d", row.cc, row.cc + row.count - 1);
            std::snprintf(name, sizeof name, "%s 0-%d", row.name, row.count - 1);
        } else {
            std::snprintf(cc, sizeof cc, "%d", row.cc);
            std::snprintf(name, sizeof name, "%s", row.name);
        }
        range_text(row, range, sizeof range);
        w.columns(cc, name, range);
    }
}

void channel_rows(const Writer& w) {
    w.header("Channel", "synthterm", "synthdesk");
    for (int id = 0; id < midi::kInstruments; ++id) {
        char channel[12], term[24], desk[24];  // room for any int, as the format check asks
        std::snprintf(channel, sizeof channel, "%d", midi::channel_of_instrument(id) + 1);
        std::snprintf(term, sizeof term, "%s %d", synth::kTermRack.kinds[id], id);
        std::snprintf(desk, sizeof desk, "%s %d", synth::kDeskRack.kinds[id], id);
        w.columns(channel, term, desk);
    }
}

#if SYNTH_DESK
constexpr const char* kProgramText =
    "Program Change n: a TB303 or TB808 plays its pattern n from the next bar line (every\n"
    "16 steps from the song's start) on, from its first step, for n from 0 to its pattern\n"
    "count less one (0 .. 21 at start); higher ones are ignored. One that comes at most\n"
    "5 ms after a bar line (as a host sends it on the bar) still takes that bar. OSC has a\n"
    "single pattern.";
#else
constexpr const char* kProgramText =
    "Program Change n: an instrument plays slot n of its bank (0 .. 15) from the next bar\n"
    "line (every 16 steps from the song's start) on, from its first step; higher ones are\n"
    "ignored. One that comes at most 5 ms after a bar line (as a host sends it on the bar)\n"
    "still takes that bar.";
#endif

constexpr const char* kNoteText =
    "Notes: on a TB303's channel a held note transposes its bass line by its distance from\n"
    "middle C (note 60; 72 plays an octave higher); releasing it goes back to the last note\n"
    "still held, or to no transposition. On a TB808's channel a Note On hits the drum.\n"
    "OSC ignores notes.";

// CC 89 and CC 64 are spelled out here; they must stay equal to the record arm row and
// kRestPedalCc in the recording code.
constexpr const char* kRecordText =
    "Recording: on an armed instrument (CC 89, the synthterm key w, the window's ARM switch)\n"
    "a Note On is written into its pattern instead of transposing it. While the rack plays\n"
    "it goes to the nearest step: a note in the second half of a step belongs to the next\n"
    "one, and after the last step to step 1. While the rack is stopped each note fills the\n"
    "step entry point, which then moves on (arming puts it on step 1); pressing the sustain\n"
    "pedal (CC 64) enters a rest. A TB303 or OSC step takes the note's pitch, 440 x\n"
    "2^((note - 69) / 12) Hz, a rest 0 Hz; on a TB808 any note is a hit (it still sounds\n"
    "the drum) and a rest clears the step.";

constexpr const char* kClockText =
    "Clock in: MIDI clock (24 pulses per quarter note) sets the tempo, a step being a\n"
    "sixteenth note, before Start as after it. Start plays every pattern from step 0 at the\n"
    "next pulse, Stop holds the steps and silences the rack until Start, Continue or the\n"
    "rack's own play key, Continue plays on, Song Position Pointer moves the steps.\n"
    "A quarter of a second without pulses returns the rack to its own tempo.\n"
    "Clock out: while no clock comes in and the rack plays, it sends clock on midi_out on\n"
    "its own steps (6 pulses a step, the first where the step begins), Start when it\n"
    "plays from step 0, Stop when it stops or quits, and Song Position + Continue at the\n"
    "next step to a follower that connects while it plays. --jack-transport places the\n"
    "steps on the JACK transport's bar, beat and tick instead, and the clock follows them.";

void write_all(const Writer& w) {
    w.text("MIDI comes in on the JACK port midi_in; instrument n listens on channel n + 1.");
    w.heading("Channels");
    channel_rows(w);
    w.heading("Control Change, every instrument");
    cc_rows(w, common_cc_table());
    int kinds = 0;
    const CcTable* tables = kind_cc_tables(&kinds);
    for (int k = 0; k < kinds; ++k) {
        char title[48];
        std::snprintf(title, sizeof title, "Control Change, %s", tables[k].kind->name);
        w.heading(title);
        cc_rows(w, tables[k]);
    }
    w.heading("Control Change, recording (every instrument)");
    cc_rows(w, record_cc_table());
    w.text(
        "A knob goes in a straight line from the first value of its range (CC value 0) to\n"
        "the last (127). CC 7 at 0 silences an instrument. Other controllers are ignored.");
    w.text(kProgramText);
    w.text(kNoteText);
    w.text(kRecordText);
    w.text(kClockText);
}

}  // namespace

void print_midi_help(FILE* out) { write_all(Writer{out, false}); }
void print_midi_markdown(FILE* out) { write_all(Writer{out, true}); }

}  // namespace SYNTH_NS
