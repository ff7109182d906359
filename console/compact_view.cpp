#include "console/compact_view.h"

#include <algorithm>
#include <cstdio>

#include "console/arm_keys.h"
#include "console/compose_keys.h"
#include "console/gesture_keys.h"
#include "console/status_screen.h"
#include "engine/compose/note_names.h"
#include "engine/compose/pattern_edits.h"

namespace console {

namespace {
constexpr const char* kSeparator =
    "*******************************************************************************\r\n";
}

std::string summary_line(term::INSTRUMENT& instrument) {
    char head[128];
    std::snprintf(head, sizeof head, "   %s-%1d [%s] ", instrument.kind_name, instrument.id.get(),
                  instrument.Power == 1 ? "*" : " ");
    std::string line = head;
    const synth::Pattern p = term::read_pattern(instrument);
    const int shown = std::clamp(instrument.Pattern_Size.get(), 0, synth::kPatternSteps);
    const int step = instrument.Step;
    for (int s = 0; s < shown; ++s) {
        if (p.hits) {
            const bool hit = p.cells[s] == 1.0f;
            line += s == step ? (hit ? '.' : '-') : (hit ? '*' : ' ');
            continue;
        }
        char cell[16];
        std::snprintf(cell, sizeof cell, "%c%-3s", s == step ? '>' : ' ',
                      synth::step_name(p.cells[s]).c_str());
        line += cell;
    }
    return line;
}

void print_compact_rack(const Rack& rack) {
    for (size_t n = 0; n < rack.list.size(); ++n) {
        term::INSTRUMENT& i = *rack.list[n];
        if (static_cast<int>(n) != rack.selector) {
            std::printf("%s\r\n", summary_line(i).c_str());
            continue;
        }
        std::fputs(kSeparator, stdout);
        std::fputs("-->", stdout);
        i.affiche();
        print_note_names(i, stdout);
        print_drum_line(i, stdout);
        print_step_attrs(i, stdout);
        print_armed(i, stdout);
        print_mix(i);
        std::fputs(kSeparator, stdout);
    }
}

}  // namespace console
