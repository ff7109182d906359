#include "engine/file_identity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

namespace file_identity {

namespace {

struct RecordLayout {
    long size;         // bytes of the whole record
    long kind_offset;  // where its 80-byte kind name starts
    const char* kind;
    const char* program;
};

// The six state records (checked against the field tables by the unit test).
constexpr RecordLayout kRecords[] = {
    {1232, 8, "OSC", "synthterm"},        {1204, 8, "TB303", "synthterm"},
    {1216, 8, "TB808", "synthterm"},      {1304, 1088, "OSC", "synthdesk"},
    {260348, 260132, "TB303", "synthdesk"}, {260356, 260140, "TB808", "synthdesk"},
};

constexpr char kRackMagic[] = "SYNTHRCK";  // the first bytes of a rack file
constexpr size_t kSniff = 64;              // bytes read to name a foreign file

struct Signature {
    const char* start;
    size_t length;
    const char* what;
};
constexpr Signature kSignatures[] = {
    {"\x89PNG", 4, "a PNG picture"},  {"\xff\xd8\xff", 3, "a JPEG picture"},
    {"BM", 2, "a BMP picture"},       {"GIF8", 4, "a GIF picture"},
    {"RIFF", 4, "a RIFF file (WAV sound or similar)"},
    {"MThd", 4, "a MIDI file"},       {"\x00\x01\x00\x00", 4, "a TrueType font"},
    {"OTTO", 4, "an OpenType font"},  {"\x7f" "ELF", 4, "a program"},
    {"%PDF", 4, "a PDF document"},    {"PK\x03\x04", 4, "a zip archive"},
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
        if (read_at(fd, r.kind_offset, kind, sizeof kind) && std::strncmp(kind, r.kind, sizeof kind) == 0)
            return &r;
    }
    return nullptr;
}

bool looks_like_text(const unsigned char* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (b[i] == 0 || (b[i] < 0x20 && b[i] != '\n' && b[i] != '\r' && b[i] != '\t')) return false;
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
    } else if (got >= sizeof kRackMagic - 1 && std::memcmp(head, kRackMagic, sizeof kRackMagic - 1) == 0) {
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
