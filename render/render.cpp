// One instrument. Compiled once per generation (SYNTH_DESK 0 and 1).
#include "render.h"

#include <cstdio>

#include "instrument_setup.h"

namespace SYNTH_NS {

int render(const synthrender::Options& options) {
    BPM = options.bpm;
    std::unique_ptr<INSTRUMENT> instrument = make_instrument(options.kind.c_str());
    for (const std::string& path : options.states) load_record(*instrument, path);
    for (const auto& [name, value] : options.sets) apply_set(*instrument, name, value);
    write_midi(options, {instrument.get()});
    play(options, {instrument.get()}, {});
    if (!options.save.empty()) save_record(*instrument, options.save);
    if (options.status) instrument->affiche();
    std::fflush(stdout);
    return 0;
}

}  // namespace SYNTH_NS
