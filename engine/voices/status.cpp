// The status text of each instrument: the voice's pattern line, the shared effect
// settings, then the voice's own settings. The texts are the console's own, kept as
// users know them (the filter's cut-off is shown under LVL and its level under HICUT).
#include <algorithm>
#include <cstdio>

#include "engine/instrument.h"

namespace SYNTH_NS {

namespace {

const char* mark(int on) { return on ? "*" : " "; }

// Steps shown: the pattern's, never beyond the cells a voice holds.
int shown_steps(const INSTRUMENT& i) {
#if SYNTH_DESK
    return i.pattern_length();  // a bank row's own length
#else
    return std::clamp(i.Pattern_Size.get(), 0, synth::kPatternSteps);
#endif
}

// "[nn]" on the current step, " nn " elsewhere, nn the note number of the step's frequency.
template <typename Cell>
void print_notes(const INSTRUMENT& i, Cell cell) {
    const int step = i.Step;
    for (int s = 0; s < shown_steps(i); ++s)
        std::printf(s == step ? "[%2d]" : " %2d ", FreqNote(cell(s)));
    std::printf("\r\n");
}

}  // namespace

void INSTRUMENT::affiche() {
    std::printf("[PWR [%s] VOLUME[%2.2f]] ", mark(Power == 1), Volume.get());
    std::printf("FILTER[[%s] LVL [%5d] HICUT [%5.3f]]", mark(Filter == 1), Filter_HiCutOff.get(),
                Filter_Level.get());
    std::printf("ENVELOPPE[%s] LVL [%2.3f]]", mark(Enveloppe == 1), Enveloppe_Level.get());
    std::printf(" DISTORT[[%s] LVL [%2.3f]", mark(Distort == 1), Distort_Level.get());
    std::printf(" P1[%3.3f] ", DISTORT_PARAM_1.get());
    std::printf(" P2[%3.3f]]", DISTORT_PARAM_2.get());
}

void OSC::affiche() {
    std::printf("OSC-%1d %2d: ", id.get(), Pattern_Size.get());
    print_notes(*this, [this](int s) { return Notes[s].get(); });
    INSTRUMENT::affiche();
    std::printf("\r\n");
    const sint* toggles[] = {&OSC1_Toggle, &OSC2_Toggle, &OSC3_Toggle};
    const sreal* factors[] = {&OSC1_FACTOR, &OSC2_FACTOR, &OSC3_FACTOR};
    const sreal* offsets[] = {&OSC1_OFFSET, &OSC2_OFFSET, &OSC3_OFFSET};
    for (int k = 0; k < 3; ++k) std::printf("OSC%d [%s] ", k + 1, mark(*toggles[k] != 0));
    for (int k = 0; k < 3; ++k) std::printf("FOSC%d [%4.4f] ", k + 1, factors[k]->get());
    for (int k = 0; k < 3; ++k) std::printf("OSC%d_OFFS [%4.4f] ", k + 1, offsets[k]->get());
    std::printf("\r\n");
}

void TB303::affiche() {
    std::printf("TB303-%1d %2d: ", id.get(), Pattern_Size.get());
    print_notes(*this, [this](int s) { return cell(s).get(); });
    INSTRUMENT::affiche();
    std::printf("\r\n");
    std::printf("FX1 [%3.3f] ", PARAM_1.get());
    std::printf("FX2 [%3.3f] ", PARAM_2.get());
    std::printf("\r\n");
}

// One character per step: "." / "-" for a hit / rest on the current step, "*" / " " elsewhere.
void TB808::affiche() {
    std::printf("TB808-%1d %2d: ", id.get(), Pattern_Size.get());
    const int step = Step;
    for (int s = 0; s < shown_steps(*this); ++s) {
        const bool hit = cell(s) == 1;
        std::putchar(s == step ? (hit ? '.' : '-') : (hit ? '*' : ' '));
    }
    std::printf("\r\n");
    INSTRUMENT::affiche();
    std::printf("\r\n");
    std::printf("FX1 [%4d] ", DRUM_FACTOR_1.get());
    std::printf("FX2 [%0.4f] ", DRUM_FACTOR_2.get());
    std::printf("FX3 [%3.0f] ", DRUM_FACTOR_3.get());
    std::printf("FX4 [%3.1f] ", DRUM_FACTOR_4.get());
    std::printf("\r\n");
}

}  // namespace SYNTH_NS
