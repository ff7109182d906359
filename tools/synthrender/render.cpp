// Compiled once per generation (SYNTH_DESK 0 and 1).
#include "render.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/fields.h"
#include "engine/instrument.h"
#include "engine/notices.h"
#include "engine/safe_save.h"
#include "field_path.h"
#include "wav.h"

namespace SYNTH_NS {

namespace {

constexpr const char* kGeneration = SYNTH_DESK ? "desk" : "console";

std::unique_ptr<INSTRUMENT> make_instrument(const std::string& kind) {
    if (kind == "OSC") return std::make_unique<OSC>();
    if (kind == "TB303") return std::make_unique<TB303>();
    return std::make_unique<TB808>();
}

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
        if (path.indexes[0] >= field.columns) throw UsageError{"index out of range in '" + text + "'"};
        index = path.indexes[0];
    }
    return static_cast<int>(index);
}

// A --set is a plain field write, resolved through the instrument's field table.
void apply_set(INSTRUMENT& instrument, const std::string& name_text, const std::string& value) {
    using synthrender::UsageError;
    const synthrender::FieldPath path = synthrender::parse_field_path(name_text);
    const FieldDesc* field = record_fields(instrument).find(path.name.c_str());
    if (field == nullptr)
        throw UsageError{"unknown field '" + path.name + "' for " + instrument.kind_name + " in the " +
                         kGeneration + " generation"};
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

struct NoticeLog {
    long base = 0;   // frame index of the buffer being rendered
    long limit = 0;  // frames of the render; notices of frames beyond it are not part of it
    std::string lines;
};

void log_notice(int code, char* text, int frame, void* context) {
    auto* log = static_cast<NoticeLog*>(context);
    const long at = log->base + frame;
    if (at < log->limit)
        log->lines += std::to_string(at) + " " + std::to_string(code) + " " + text + "\n";
    std::free(text);
}

void load_record(INSTRUMENT& instrument, const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr)
        throw synthrender::UsageError{"cannot open state file '" + path + "': " + std::strerror(errno)};
    instrument.load_state(f);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) throw synthrender::UsageError{"cannot read state file '" + path + "'"};
}

void save_record(INSTRUMENT& instrument, const std::string& path) {
    std::string why;
    if (!safe_save::save(path, [&instrument](FILE* f) { instrument.save_state(f); }, &why))
        throw synthrender::UsageError{"cannot write state file '" + path + "': " + why};
}

}  // namespace

int render(const synthrender::Options& options) {
    BPM = options.bpm;
    std::unique_ptr<INSTRUMENT> instrument = make_instrument(options.kind);
    if (!options.state.empty()) load_record(*instrument, options.state);
    for (const auto& [name, value] : options.sets) apply_set(*instrument, name, value);

    NoticeLog log;
    log.limit = options.frames;
    if (options.notices) set_notice_hook(log_notice, &log);

    const long total_bytes = options.frames * 4;
    std::vector<uint8_t> pcm;
    pcm.reserve(static_cast<size_t>(total_bytes) + static_cast<size_t>(options.block));
    std::vector<uint8_t> block(static_cast<size_t>(options.block));
    while (static_cast<long>(pcm.size()) < total_bytes) {
        log.base = static_cast<long>(pcm.size()) / 4;
        instrument->callback(nullptr, block.data(), options.block, nullptr);
        pcm.insert(pcm.end(), block.begin(), block.begin() + (options.block / 4) * 4);
        std::fputs(log.lines.c_str(), stdout);
        log.lines.clear();
    }
    set_notice_hook(nullptr, nullptr);
    pcm.resize(static_cast<size_t>(total_bytes));

    if (!synthrender::write_wav(options.out, pcm, Frequency))
        throw synthrender::UsageError{"cannot write '" + options.out + "'"};
    if (!options.save.empty()) save_record(*instrument, options.save);
    if (options.status) instrument->affiche();
    std::fflush(stdout);
    return 0;
}

}  // namespace SYNTH_NS
