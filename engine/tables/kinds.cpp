#include "engine/tables/kinds.h"

#include <cstring>

namespace SYNTH_NS {

namespace {

// The one place that tells the classes apart and reaches their own parts (a virtual base
// in the desk generation, hence dynamic_cast).
template <class K>
bool is_a(const INSTRUMENT& instrument) {
    return dynamic_cast<const K*>(&instrument) != nullptr;
}

template <class K>
std::unique_ptr<INSTRUMENT> make() {
    return std::make_unique<K>();
}

template <int N>
const ParamRows& own_rows() {
    return kind_param_rows(kParamKinds[N]);
}

// The step cells of each kind; `row` is within the bank (kinds.h).
#if SYNTH_DESK
constexpr int kBank = synth::kPatterns;
sreal* bass_pitches(INSTRUMENT& i, int row) { return dynamic_cast<TB303&>(i).Patterns[row]; }
sint* drum_hits(INSTRUMENT& i, int row) { return dynamic_cast<TB808&>(i).Patterns[row]; }
sint* bass_attrs(INSTRUMENT& i, int row) { return dynamic_cast<TB303&>(i).Step_Attrs[row]; }
#else
constexpr int kBank = 1;
sreal* bass_pitches(INSTRUMENT& i, int) { return dynamic_cast<TB303&>(i).Notes; }
sint* drum_hits(INSTRUMENT& i, int) { return dynamic_cast<TB808&>(i).Hits; }
sint* bass_attrs(INSTRUMENT& i, int) { return dynamic_cast<TB303&>(i).Step_Attrs; }
#endif
sreal* osc_pitches(INSTRUMENT& i, int) { return dynamic_cast<OSC&>(i).Notes; }
sint* osc_attrs(INSTRUMENT& i, int) { return dynamic_cast<OSC&>(i).Step_Attrs; }

sreal* drum_tempo(INSTRUMENT& i) { return &dynamic_cast<TB808&>(i).Own_BPM; }
sreal* bass_transpose(INSTRUMENT& i) { return &dynamic_cast<TB303&>(i).Transpose; }
void strike_drum(INSTRUMENT& i) {
    auto& drum = dynamic_cast<TB808&>(i);
    drum.restart_drum();
    drum.Struck = 1;
}

template <class K>
bool fill(INSTRUMENT& i, FSOUND_STREAM* stream, void* buff, int len, void* userdata) {
    auto* voice = dynamic_cast<K*>(&i);
    if (voice != nullptr) voice->K::callback(stream, buff, len, userdata);
    return voice != nullptr;
}

constexpr KindDescriptor kKinds[kKindCount] = {
    {"TB303", &make<TB303>, &is_a<TB303>, &tb303_fields, &own_rows<0>, kBank, &bass_pitches,
     nullptr, nullptr, &bass_transpose, nullptr, &fill<TB303>, &bass_attrs},
    {"TB808", &make<TB808>, &is_a<TB808>, &tb808_fields, &own_rows<1>, kBank, nullptr, &drum_hits,
     &drum_tempo, nullptr, &strike_drum, &fill<TB808>, nullptr},
    {"OSC", &make<OSC>, &is_a<OSC>, &osc_fields, &own_rows<2>, 1, &osc_pitches, nullptr, nullptr,
     nullptr, nullptr, &fill<OSC>, &osc_attrs},
};

}  // namespace

const KindDescriptor* all_kinds() { return kKinds; }

const KindDescriptor* kind_of(const INSTRUMENT& instrument) {
    for (const KindDescriptor& k : kKinds)
        if (k.is(instrument)) return &k;
    return nullptr;
}

const KindDescriptor* find_kind(const char* name) {
    for (const KindDescriptor& k : kKinds)
        if (name != nullptr && std::strcmp(name, k.name) == 0) return &k;
    return nullptr;
}

}  // namespace SYNTH_NS
