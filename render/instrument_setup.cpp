// Compiled once per generation (SYNTH_DESK 0 and 1).
#include "instrument_setup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/tables/fields.h"
#include "engine/transport/tempo_owner.h"
#include "engine/voices/notices.h"
#include "field_path.h"
#include "mixdown.h"
#include "record/midi_export.h"
#include "storage/guarded_save.h"
#include "storage/state_list.h"
#include "storage/state_load.h"

namespace SYNTH_NS {

namespace {

constexpr const char* kGeneration = SYNTH_DESK ? "desk" : "console";

// The element index of a typed path: none for a scalar, [i] for a row, [p][s] for a bank.
int element_index(const FieldDesc& field, const synthrender::FieldPath& path,
                  const std::string& text) {
    using synthrender::UsageError;
    const size_t wanted = field.rows > 1 ? 2 : (field.columns > 1 ? 1 : 0);
    if (path.indexes.size() != wanted)
        throw UsageError{"field '" + path.name + "' takes " + std::to_string(wanted) +
                         " index(es): '" + text + "'"};
    long index = 0;
    if (wanted == 2) {
        if (path.indexes[0] >= field.rows || path.indexes[1] >= field.columns)
            throw UsageError{"index out of range in '" + text + "'"};
        index = path.indexes[0] * field.columns + path.indexes[1];
    } else if (wanted == 1) {
        if (path.indexes[0] >= field.columns)
            throw UsageError{"index out of range in '" + text + "'"};
        index = path.indexes[0];
    }
    return static_cast<int>(index);
}

}  // namespace

// A --set is a plain field write, resolved through the instrument's field table.
void apply_set(INSTRUMENT& instrument, const std::string& name_text, const std::string& value) {
    using synthrender::UsageError;
    const synthrender::FieldPath path = synthrender::parse_field_path(name_text);
    const FieldDesc* field = record_fields(instrument).find(path.name.c_str());
    if (field == nullptr)
        throw UsageError{"unknown field '" + path.name + "' for " + instrument.kind_name +
                         " in the " + kGeneration + " generation"};
    const int index = element_index(*field, path, name_text);
    if (field->type == FieldType::Int) {
        long v = 0;
        if (!synthrender::parse_int(value, INT32_MIN, INT32_MAX, &v))
            throw UsageError{"bad integer for " + name_text + ": '" + value + "'"};
        set_field_int(instrument, *field, index, static_cast<int32_t>(v));
    } else if (field->type == FieldType::Real) {
        float v = 0;
        if (!synthrender::parse_real(value, &v))
            throw UsageError{"bad real for " + name_text + ": '" + value + "'"};
        set_field_real(instrument, *field, index, v);
    } else {
        throw UsageError{"field '" + path.name + "' cannot be set"};
    }
}

void load_record(INSTRUMENT& instrument, const std::string& path) {
    const std::string why = load_state_record(instrument, path);
    if (!why.empty()) throw synthrender::UsageError{why};
}

void save_record(INSTRUMENT& instrument, const std::string& path) {
    const safe_save::Guarded saved =
        safe_save::save_guarded(path, [&instrument](FILE* f) { instrument.save_state(f); });
    if (saved.outcome == safe_save::Guarded::NotOurs)
        throw synthrender::UsageError{"[" + printable(path) + "] " + saved.why};
    if (!saved.saved())
        throw synthrender::UsageError{"cannot write state file '" + path + "': " + saved.why};
}

void write_midi(const synthrender::Options& options, const std::vector<INSTRUMENT*>& instruments) {
    if (options.midi.empty()) return;
    std::vector<std::string> off_pitch;
    // The tempo playing: --bpm's, or a song's own once its rack file is loaded.
    const std::string error =
        export_midi(instruments, BPM.get(), options.rounds, options.midi, &off_pitch);
    for (const std::string& line : off_pitch) std::fprintf(stderr, "%s\n", line.c_str());
    if (!error.empty()) throw synthrender::RunError{error};
}

void write_song_midi(const synthrender::Options& options,
                     const std::vector<INSTRUMENT*>& instruments, const synth::Arrangement& song) {
    if (options.midi.empty()) return;
    std::vector<std::string> off_pitch;
    // The rack's own tempo, the sections' tempos over it.
    const std::string error = export_song_midi(instruments, song, tempo_to_save(), options.bars,
                                               options.midi, &off_pitch);
    for (const std::string& line : off_pitch) std::fprintf(stderr, "%s\n", line.c_str());
    if (!error.empty()) throw synthrender::RunError{error};
}

void play(const synthrender::Options& options, const std::vector<INSTRUMENT*>& instruments,
          const std::vector<std::string>& stems,
          std::function<int(long done, int frames)> before_pass) {
    if (options.out.empty()) return;  // only the MIDI file was asked for
    synthrender::Mixdown job;
    for (INSTRUMENT* instrument : instruments)
        job.sources.emplace_back([instrument](void* buff, int bytes) {
            instrument->callback(nullptr, buff, bytes, nullptr);
        });
    job.stems = stems;
    job.out = options.out;
    job.frames = options.frames;
    job.rate = Frequency;
    job.block = options.block;
    job.before_pass = std::move(before_pass);
    synthrender::NoticeLog log;
    log.limit = options.frames;
    if (options.notices) {
        job.notices = &log;
        set_notice_hook(synthrender::log_notice, &log);
    }
    // The hook points at this function's log: remove it on every way out.
    struct Unhook {
        ~Unhook() { set_notice_hook(nullptr, nullptr); }
    } unhook;
    synthrender::mixdown(job);
}

}  // namespace SYNTH_NS
