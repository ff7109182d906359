#include "storage/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string_view>
#include <vector>

#include "engine/compose/pattern_bank.h"

namespace file_identity {

namespace {

// One field of a record as its declaration gives it: the bytes it takes, and whether it
// is the kind name.
struct Extent {
    int bytes;
    bool kind;
};
constexpr int kBytesInt = 4, kBytesReal = 4, kBytesHandle = 4, kBytesText = 1;

#define SYNTH_FIELD(cls, name, type, rows, columns, role) \
    Extent{kBytes##type * (rows) * (columns), std::string_view(#name) == "kind_name"},
#define SYNTH_KEYED(cls, name, type, rows, columns, role)  // not in a record
#define SYNTH_IGNORED() Extent{4, false},
#define SYNTH_DESK 0
#define SYNTH_KIND 1
constexpr Extent kTermOsc[] = {
#include "engine/tables/record_layout.def"
};
#undef SYNTH_KIND
#define SYNTH_KIND 2
constexpr Extent kTermTb303[] = {
#include "engine/tables/record_layout.def"
};
#undef SYNTH_KIND
#define SYNTH_KIND 3
constexpr Extent kTermTb808[] = {
#include "engine/tables/record_layout.def"
};
#undef SYNTH_KIND
#undef SYNTH_DESK
#define SYNTH_DESK 1
#define SYNTH_KIND 1
constexpr Extent kDeskOsc[] = {
#include "engine/tables/record_layout.def"
};
#undef SYNTH_KIND
#define SYNTH_KIND 2
constexpr Extent kDeskTb303[] = {
#include "engine/tables/record_layout.def"
};
#undef SYNTH_KIND
#define SYNTH_KIND 3
constexpr Extent kDeskTb808[] = {
#include "engine/tables/record_layout.def"
};
#undef SYNTH_KIND
#undef SYNTH_DESK
#undef SYNTH_FIELD
#undef SYNTH_KEYED
#undef SYNTH_IGNORED

struct RecordLayout {
    long size;         // bytes of the whole record
    long kind_offset;  // where its 80-byte kind name starts
    const char* kind;
    const char* program;
};

template <size_t N>
constexpr RecordLayout layout(const Extent (&fields)[N], const char* kind, const char* program) {
    RecordLayout r{0, 0, kind, program};
    for (const Extent& e : fields) {
        if (e.kind) r.kind_offset = r.size;
        r.size += e.bytes;
    }
    return r;
}

// The six state records, from their declaration.
constexpr RecordLayout kRecords[] = {
    layout(kTermOsc, "OSC", "synthterm"),     layout(kTermTb303, "TB303", "synthterm"),
    layout(kTermTb808, "TB808", "synthterm"), layout(kDeskOsc, "OSC", "synthdesk"),
    layout(kDeskTb303, "TB303", "synthdesk"), layout(kDeskTb808, "TB808", "synthdesk"),
};
// The fixed layouts of the state files: a record grows only in keyed payloads.
static_assert(kRecords[0].size == 1232 && kRecords[1].size == 1204 && kRecords[2].size == 1216 &&
                  kRecords[3].size == 1304 && kRecords[4].size == 260348 &&
                  kRecords[5].size == 260356,
              "a state file's record layout is fixed: declare a new field with SYNTH_KEYED");
static_assert(kRecords[0].kind_offset == 8 && kRecords[3].kind_offset == 1088 &&
                  kRecords[4].kind_offset == 260132 && kRecords[5].kind_offset == 260140,
              "the kind name stays where the state files keep it");

constexpr char kRackMagic[] = "SYNTHRCK";  // the first bytes of a rack file
constexpr size_t kSniff = 64;              // bytes read to name a foreign file

struct Signature {
    const char* start;
    size_t length;
    const char* what;
};
constexpr Signature kSignatures[] = {
    {"\x89PNG", 4, "a PNG picture"},
    {"\xff\xd8\xff", 3, "a JPEG picture"},
    {"BM", 2, "a BMP picture"},
    {"GIF8", 4, "a GIF picture"},
    {"RIFF", 4, "a RIFF file (WAV sound or similar)"},
    {"MThd", 4, "a MIDI file"},
    {"\x00\x01\x00\x00", 4, "a TrueType font"},
    {"OTTO", 4, "an OpenType font"},
    {"\x7f"
     "ELF",
     4, "a program"},
    {"%PDF", 4, "a PDF document"},
    {"PK\x03\x04", 4, "a zip archive"},
    {"\x1f\x8b", 2, "a gzip archive"},
};

bool read_at(int fd, long offset, void* out, size_t bytes) {
    return pread(fd, out, bytes, offset) == static_cast<ssize_t>(bytes);
}

// The kind name of a record of this size, if the file holds one there.
const RecordLayout* record_of(int fd, long size) {
    for (const RecordLayout& r : kRecords) {
        if (r.size != size) continue;
        char kind[80] = {};
        if (read_at(fd, r.kind_offset, kind, sizeof kind) &&
            std::strncmp(kind, r.kind, sizeof kind) == 0)
            return &r;
    }
    return nullptr;
}

bool looks_like_text(const unsigned char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (b[i] == 0 || (b[i] < 0x20 && b[i] != '\n' && b[i] != '\r' && b[i] != '\t'))
            return false;
    return true;
}

std::string foreign(const unsigned char* head, size_t n, long size) {
    for (const Signature& s : kSignatures)
        if (n >= s.length && std::memcmp(head, s.start, s.length) == 0) return s.what;
    const std::string bytes = std::to_string(size) + " bytes";
    if (looks_like_text(head, n)) return "a text file of " + bytes;
    return "a file of " + bytes + " of unknown content";
}

}  // namespace

Identity identify(const std::string& path) {
    Identity id;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return id;
    id.exists = true;
    if (!S_ISREG(st.st_mode)) {
        id.what = S_ISDIR(st.st_mode) ? "a directory" : "not a regular file";
        return id;
    }
    if (st.st_size == 0) {
        id.what = "an empty file";
        return id;
    }
    // O_NONBLOCK: the name was a regular file a moment ago, but must never block.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        id.what = "a file that cannot be read";
        id.guarded = true;
        return id;
    }
    unsigned char head[kSniff] = {};
    const ssize_t n = pread(fd, head, sizeof head, 0);
    const size_t got = n > 0 ? static_cast<size_t>(n) : 0;
    if (const RecordLayout* r = record_of(fd, static_cast<long>(st.st_size))) {
        id.ours = true;
        id.what = std::string("a ") + r->kind + " state record (" + r->program + ")";
    } else if (got >= sizeof kRackMagic - 1 &&
               std::memcmp(head, kRackMagic, sizeof kRackMagic - 1) == 0) {
        id.ours = true;
        id.what = "a rack file";
    } else {
        id.what = foreign(head, got, static_cast<long>(st.st_size));
        id.guarded = true;
    }
    close(fd);
    return id;
}

// Directories, pipes and devices are left to the safe writer, which says why; an empty
// file holds nothing to lose (a save after a failed one, a touched name).
std::string refusal(const Identity& id) {
    return id.guarded ? "is " + id.what + ", not a state or rack record: left as it is" : "";
}

std::string refusal(const std::string& path) { return refusal(identify(path)); }

}  // namespace file_identity
