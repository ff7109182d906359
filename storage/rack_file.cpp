#include "storage/rack_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/tables/field_payload.h"
#include "engine/tables/fields.h"
#include "engine/tables/param_table.h"
#include "engine/transport/song_player.h"
#include "engine/transport/tempo_owner.h"
#include "storage/automation_chunk.h"
#include "storage/guarded_save.h"
#include "storage/safe_save.h"
#include "storage/song_chunks.h"
#include "storage/state_list.h"
#include "storage/state_load.h"

namespace SYNTH_NS {

namespace {

constexpr char kMagic[8] = {'S', 'Y', 'N', 'T', 'H', 'R', 'C', 'K'};
constexpr size_t kHeader = sizeof kMagic + 4;
constexpr size_t kKindBytes = 8;
constexpr size_t kInstrumentHead = 4 + kKindBytes;  // id, kind

void put_word(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t get_word(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

void put_section(std::vector<uint8_t>& out, const char* tag, const std::vector<uint8_t>& payload) {
    out.insert(out.end(), tag, tag + 4);
    put_word(out, static_cast<uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

std::vector<uint8_t> instrument_payload(INSTRUMENT& instrument) {
    const std::vector<uint8_t> record = encode_fields(instrument);
    std::vector<uint8_t> p;
    p.reserve(kInstrumentHead + record.size());
    put_word(p, static_cast<uint32_t>(instrument.id.get()));
    char kind[kKindBytes] = {};
    std::memcpy(kind, instrument.kind_name, strnlen(instrument.kind_name, kKindBytes - 1));
    p.insert(p.end(), kind, kind + kKindBytes);
    p.insert(p.end(), record.begin(), record.end());
    return p;
}

// The program's own lanes unless a test sets another codec.
AutomationCodec g_automation = automation_chunk_codec();
// Without a codec the lanes of the last rack loaded are kept as they came, so a save
// loses nothing (interface thread).
std::vector<uint8_t>& kept_automation() {
    static std::vector<uint8_t> bytes;
    return bytes;
}

std::vector<uint8_t> automation_payload() {
    return g_automation.save != nullptr ? g_automation.save() : kept_automation();
}

std::string kind_text(const uint8_t* p) {
    const char* c = reinterpret_cast<const char*>(p);
    return std::string(c, strnlen(c, kKindBytes));
}

// The parts of one section's payload, by tag. Empty on success, else the reason.
std::string take_section(const char* tag, const uint8_t* p, size_t n, RackImage* image,
                         bool* program_seen, bool* tempo_seen) {
    if (std::memcmp(tag, "PROG", 4) == 0) {
        const std::string program(reinterpret_cast<const char*>(p), n);
        if (program != rack_program())
            return "it is a rack of " +
                   (program.size() < 32 ? printable(program) : "another program") + ", not of " +
                   rack_program();
        *program_seen = true;
    } else if (std::memcmp(tag, "TMPO", 4) == 0) {
        if (n != 4) return "its tempo is damaged";
        image->bpm = static_cast<int32_t>(get_word(p));
        if (image->bpm < kTempoMin || image->bpm > kTempoMax)
            return "its tempo of " + std::to_string(image->bpm) + " BPM is outside " +
                   std::to_string(kTempoMin) + " .. " + std::to_string(kTempoMax);
        *tempo_seen = true;
    } else if (std::memcmp(tag, "SWNG", 4) == 0) {
        if (n != 4) return "its swing is damaged";
        image->swing = static_cast<int32_t>(get_word(p));
        if (image->swing < synth::kSwingStraight || image->swing > synth::kSwingMost)
            return "its swing of " + std::to_string(image->swing) + " % is outside " +
                   std::to_string(synth::kSwingStraight) + " .. " +
                   std::to_string(synth::kSwingMost);
    } else if (std::memcmp(tag, "INST", 4) == 0) {
        if (n < kInstrumentHead) return "an instrument in it is damaged";
        image->ids.push_back(static_cast<int32_t>(get_word(p)));
        image->kinds.push_back(kind_text(p + 4));
        image->records.emplace_back(p + kInstrumentHead, p + n);
    } else if (std::memcmp(tag, "BANK", 4) == 0) {
        if (!SYNTH_DESK) return take_banks(p, n, image);
    } else if (std::memcmp(tag, "SONG", 4) == 0) {
        return take_song(p, n, image);
    } else if (std::memcmp(tag, "AUTO", 4) == 0) {
        if (g_automation.check != nullptr) {
            const std::string why = g_automation.check(p, n);
            if (!why.empty()) return why;
        }
        image->automation.assign(p, p + n);
        image->has_automation = true;
    }
    return "";
}

// Empty when the instrument's section holds what this instrument can load: the fixed
// record of its kind (version 1), or its fields.
std::string check_record(const RackImage& image, size_t i, INSTRUMENT& instrument) {
    const std::vector<uint8_t>& record = image.records[i];
    if (image.version == 1) {
        const FieldTable& table = record_fields(instrument);
        if (record.size() == static_cast<size_t>(table.record_size)) return "";
        return "is damaged (" + std::to_string(record.size()) + " bytes, not " +
               std::to_string(table.record_size) + ")";
    }
    FieldPayload payload;
    const std::string why = decode_fields(record.data(), record.size(), &payload);
    if (!why.empty()) return "is damaged: " + why;
    if (payload.kind != instrument.kind_name)
        return "is damaged: its fields are those of another kind";
    return "";
}

}  // namespace

// Through save_state itself, so a rack holds exactly what a ".sta" file of the same
// instrument holds.
std::vector<uint8_t> state_record(INSTRUMENT& instrument) {
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    if (f == nullptr) std::abort();  // out of memory: nothing sensible to save
    instrument.save_state(f);
    std::fclose(f);
    std::vector<uint8_t> bytes(data, data + size);
    std::free(data);
    return bytes;
}

const char* rack_program() { return SYNTH_DESK ? "synthdesk" : "synthterm"; }

void set_automation_codec(const AutomationCodec& codec) { g_automation = codec; }

std::vector<uint8_t> song_state(const std::vector<INSTRUMENT*>& rack) {
    std::vector<uint8_t> all = bank_cells(rack);
    const std::vector<uint8_t> song = song_payload(song_edits().song());
    const std::vector<uint8_t> lanes = automation_payload();
    all.insert(all.end(), song.begin(), song.end());
    all.insert(all.end(), lanes.begin(), lanes.end());
    return all;
}

std::vector<uint8_t> encode_rack(const std::vector<INSTRUMENT*>& rack, int bpm, int swing) {
    return encode_rack(rack, bpm, song_edits().song(), swing);
}

std::vector<uint8_t> encode_rack(const std::vector<INSTRUMENT*>& rack, int bpm,
                                 const synth::Arrangement& song, int swing) {
    std::vector<INSTRUMENT*> by_id = rack;
    std::sort(by_id.begin(), by_id.end(),
              [](const INSTRUMENT* a, const INSTRUMENT* b) { return a->id < b->id; });
    // A desk rack is about 1 MB: the payloads are made first and copied once.
    std::vector<std::vector<uint8_t>> payloads;
    size_t total = 256;
    for (INSTRUMENT* instrument : by_id) {
        payloads.push_back(instrument_payload(*instrument));
        total += 8 + payloads.back().size();
    }
    std::vector<uint8_t> out(kMagic, kMagic + sizeof kMagic);
    out.reserve(total);
    put_word(out, kRackVersion);
    const char* program = rack_program();
    put_section(out, "PROG", std::vector<uint8_t>(program, program + std::strlen(program)));
    std::vector<uint8_t> tempo;
    put_word(tempo, static_cast<uint32_t>(std::clamp(bpm, kTempoMin, kTempoMax)));
    put_section(out, "TMPO", tempo);
    if (swing != synth::kSwingStraight) {
        std::vector<uint8_t> swung;
        put_word(swung, static_cast<uint32_t>(
                            std::clamp<int>(swing, synth::kSwingStraight, synth::kSwingMost)));
        put_section(out, "SWNG", swung);
    }
    for (const std::vector<uint8_t>& payload : payloads) put_section(out, "INST", payload);
    if (!SYNTH_DESK) put_section(out, "BANK", bank_payload(by_id));
    put_section(out, "SONG", song_payload(song));
    const std::vector<uint8_t> lanes = automation_payload();
    if (!lanes.empty()) put_section(out, "AUTO", lanes);
    put_section(out, "END ", {});
    return out;
}

std::string decode_rack(const uint8_t* data, size_t size, RackImage* image) {
    *image = RackImage{};
    if (size < kHeader || std::memcmp(data, kMagic, sizeof kMagic) != 0)
        return "it is not a rack file";
    const uint32_t version = get_word(data + sizeof kMagic);
    if (version > kRackVersion || version == 0)
        return "it is a rack file of version " + std::to_string(version) +
               ", this program reads version " + std::to_string(kRackVersion);
    image->version = version;
    bool program = false, tempo = false, end = false;
    size_t at = kHeader;
    while (!end) {
        if (size - at < 8) return "it is truncated";
        const char* tag = reinterpret_cast<const char*>(data + at);
        const size_t n = get_word(data + at + 4);
        if (n > size - at - 8) return "it is truncated";
        end = std::memcmp(tag, "END ", 4) == 0;
        const std::string why = take_section(tag, data + at + 8, n, image, &program, &tempo);
        if (!why.empty()) return why;
        at += 8 + n;
    }
    if (!program) return "it does not say which program's rack it is";
    if (!end) return "it is truncated";
    if (at != size) return "it has bytes after its end";
    if (!tempo) return "it has no tempo";
    return "";
}

std::string check_fits(const RackImage& image, const std::vector<INSTRUMENT*>& rack) {
    if (image.ids.size() != rack.size())
        return "it holds " + std::to_string(image.ids.size()) + " instruments, the rack has " +
               std::to_string(rack.size());
    for (INSTRUMENT* instrument : rack) {
        const auto it = std::find(image.ids.begin(), image.ids.end(), instrument->id.get());
        if (it == image.ids.end())
            return "instrument " + std::to_string(instrument->id) + " is missing";
        if (std::find(it + 1, image.ids.end(), instrument->id.get()) != image.ids.end())
            return "instrument " + std::to_string(instrument->id) + " is in it twice";
        const auto i = static_cast<size_t>(it - image.ids.begin());
        const std::string label =
            std::string(instrument->kind_name) + "-" + std::to_string(instrument->id);
        if (image.kinds[i] != instrument->kind_name)
            return "its instrument " + std::to_string(instrument->id) + " is a " +
                   image.kinds[i].substr(0, 8) + ", not a " + instrument->kind_name;
        const std::string why = check_record(image, i, *instrument);
        if (!why.empty()) return "the record of " + label + " " + why;
    }
    return "";
}

void apply_rack(const RackImage& image, const std::vector<INSTRUMENT*>& rack) {
    for (INSTRUMENT* instrument : rack) {
        const auto i = static_cast<size_t>(
            std::find(image.ids.begin(), image.ids.end(), instrument->id.get()) -
            image.ids.begin());
        const std::vector<uint8_t>& record = image.records[i];
        if (image.version == 1) {
            apply_state_record(*instrument, record.data(), record.size());
            continue;
        }
        FieldPayload payload;
        if (decode_fields(record.data(), record.size(), &payload).empty())
            apply_fields(*instrument, payload);
    }
    apply_banks(image, rack);
    // After the records: the rack's tempo sets the step lengths, not the records'.
    set_rack_tempo(image.bpm, rack);
    song_edits().replace(image.has_song ? image.song : song_of_rack(rack));
    kept_automation() = image.automation;
    if (g_automation.apply != nullptr) {
        if (image.has_automation)
            g_automation.apply(image.automation.data(), image.automation.size());
        else
            g_automation.apply(nullptr, 0);
    }
    Rack_Swing = image.swing;
}

std::string read_rack_bytes(const std::string& path, std::vector<uint8_t>* bytes) {
    std::string why;
    const int fd = safe_save::open_regular(path, O_RDONLY, &why);
    if (fd < 0) return why;
    struct stat st {};
    if (fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (static_cast<uint64_t>(st.st_size) > kMaxRackBytes)
        why = "it is far too big for a rack file";
    if (why.empty()) {
        bytes->assign(static_cast<size_t>(st.st_size), 0);
        size_t got = 0;
        while (got < bytes->size()) {
            const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) {
                why = n < 0 ? std::strerror(errno) : "it changed while it was read";
                break;
            }
            got += static_cast<size_t>(n);
        }
    }
    close(fd);
    return why;
}

std::string load_rack(const std::string& path, const std::vector<INSTRUMENT*>& rack) {
    std::vector<uint8_t> bytes;
    std::string why = read_rack_bytes(path, &bytes);
    if (!why.empty()) return "Cannot open " + printable(path) + ": " + why;
    RackImage image;
    why = decode_rack(bytes.data(), bytes.size(), &image);
    if (why.empty()) why = check_fits(image, rack);
    if (!why.empty()) return "Cannot load " + printable(path) + ": " + why;
    apply_rack(image, rack);
    return "";
}

std::string save_rack(const std::string& path, const std::vector<INSTRUMENT*>& rack) {
    // Whatever the front end asked, a file that is not one of ours is never replaced.
    const std::vector<uint8_t> bytes = encode_rack(rack, tempo_to_save(), Rack_Swing);
    const auto write = [&bytes](FILE* f) { std::fwrite(bytes.data(), 1, bytes.size(), f); };
    const safe_save::Guarded saved = safe_save::save_guarded(path, write);
    if (saved.outcome == safe_save::Guarded::NotOurs) return printable(path) + " " + saved.why;
    if (!saved.saved()) return "Cannot save " + printable(path) + ": " + saved.why;
    return "";
}

}  // namespace SYNTH_NS
