#include "console/status_screen.h"

#include <cstdio>

#include "console/arm_keys.h"
#include "console/compose_keys.h"
#include "engine/compose/pattern_edits.h"
#include "engine/tables/kinds.h"
#include "engine/transport/sync_state.h"
#include "rack/sync_texts.h"
#include "sound/fsound.h"

namespace console {

namespace {
constexpr const char* kSeparator =
    "*******************************************************************************\r\n";

bool any_hit(term::INSTRUMENT& i) {
    const synth::Pattern p = term::read_pattern(i);
    if (!p.hits) return true;
    for (int s = 0; s < p.size; ++s)
        if (p.cells[s] == 1.0f) return true;
    return false;
}

// Each kind's help lines, as its own keys give them: the TB808 and TB303 share the
// factor keys, the OSC has its own.
struct KindHelp {
    const term::KindDescriptor* kind;
    const char* lines;
};

const char* help_lines(const term::KindDescriptor* kind) {
    static const KindHelp table[] = {
        {term::find_kind("TB303"),
         "[96] FACTOR_1 [85] FACTOR_2\n[74] FACTOR_3 [azertyui qsdfghjk] +NOTE ON TB303\n"
         "[AZERTYUI QSDFGHJK] -NOTE ON TB303\n"},
        // [21] names the FACTOR_4 keys of the original help; "p" now plays and stops the rack.
        {term::find_kind("TB808"),
         "[96] FACTOR_1 [85] FACTOR_2\n[74] FACTOR_3 [21] FACTOR_4\n[azertyui] NOTE ON TB808\n"},
        {term::find_kind("OSC"),
         "[96] OSC1_FACTOR[85] OSC2_FACTOR\n[74] OSC3_FACTOR [qsd] TOGGLE OSC [fgh FGH] OSC123 "
         "OFFSET[azertyui] +NOTE ON OSC\n[AZERTYUI] -NOTE ON OSC1\n"},
    };
    static_assert(sizeof table / sizeof table[0] == term::kKindCount, "help for every kind");
    for (const KindHelp& h : table)
        if (kind != nullptr && h.kind == kind) return h.lines;
    return "";
}

}  // namespace

// The rack starts silent, every instrument off and the drums without a step: the first
// line says what makes a sound with the instrument selected.
void print_hint(term::INSTRUMENT& selected) {
    const int id = selected.id.get();
    if (selected.Power != 1) {
        std::printf("0 switches %s-%d on, Tab selects the next instrument, ? lists every key\n",
                    selected.kind_name, id);
    } else if (!any_hit(selected)) {
        std::printf(
            "a z e r t y u i give %s-%d its 8 steps (drums start empty); Tab next, ? keys\n",
            selected.kind_name, id);
    } else {
        std::puts("0 power, Tab next, ? keys");
    }
}

void print_help(const term::INSTRUMENT& selected) {
    std::fputs(help_lines(term::kind_of(selected)), stdout);
}

void print_rack(const Rack& rack) {
    std::fputs(kSeparator, stdout);
    for (size_t n = 0; n < rack.list.size(); ++n) {
        // The arrow has no newline, so the instrument's status follows it on the same line. A
        // selector outside the list simply marks no instrument.
        if (static_cast<int>(n) == rack.selector) std::fputs("-->", stdout);
        rack.list[n]->affiche();
        print_note_names(*rack.list[n], stdout);
        print_armed(*rack.list[n], stdout);
        std::fputs(kSeparator, stdout);
    }
}

// While the JACK server is away nothing plays, whatever the play state says.
void print_sync_line() {
    char line[96];
    term::sync_line(line, sizeof line);
    if (fsound::output_status().state == fsound::OutputState::Gone) {
        char tempo[32], source[32];
        term::tempo_text(tempo, sizeof tempo);
        term::source_text(source, sizeof source);
        std::snprintf(line, sizeof line, "%s   %s   JACK server gone", tempo, source);
    }
    std::printf("%s\n", line);
}

}  // namespace console
