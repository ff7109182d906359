#include "storage/state_load.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/tables/fields.h"
#include "storage/safe_save.h"
#include "storage/state_list.h"

namespace SYNTH_NS {

namespace {

// Reads exactly size bytes, or fails with the reason.
bool read_exactly(int fd, uint8_t* out, size_t size, std::string* why) {
    size_t got = 0;
    while (got < size) {
        const ssize_t n = read(fd, out + got, size - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            *why = std::strerror(errno);
            return false;
        }
        if (n == 0) {
            *why = "the file ended early";
            return false;
        }
        got += static_cast<size_t>(n);
    }
    return true;
}

// The record's kind field holds the instrument's kind name (the bytes after its end
// carry no meaning).
bool same_kind(const INSTRUMENT& instrument, const FieldTable& table, const uint8_t* record) {
    const FieldDesc* kind = table.find("kind_name");
    if (kind == nullptr) return false;
    const auto* text = reinterpret_cast<const char*>(record + kind->offset);
    const size_t n = ::strnlen(instrument.kind_name, sizeof instrument.kind_name);
    return n < sizeof instrument.kind_name && std::memcmp(text, instrument.kind_name, n + 1) == 0;
}

}  // namespace

std::string load_state_record(INSTRUMENT& instrument, const std::string& path) {
    const std::string name = printable(path);
    std::string why;
    const int fd = safe_save::open_regular(path, O_RDONLY, &why);
    if (fd < 0) return "Cannot open " + name + ": " + why;
    const FieldTable& table = record_fields(instrument);
    const auto size = static_cast<size_t>(table.record_size);
    struct stat st {};
    const bool sized = fstat(fd, &st) == 0 && st.st_size == static_cast<off_t>(size);
    std::vector<uint8_t> record;
    bool read_ok = false;
    if (sized) {
        record.resize(size);
        read_ok = read_exactly(fd, record.data(), size, &why);
    }
    close(fd);
    if (sized && !read_ok) return "Cannot read " + name + ": " + why;
    if (!sized || !same_kind(instrument, table, record.data()))
        return name + " is not a " + instrument.kind_name + " state record";
    apply_state_record(instrument, record.data(), size);
    return "";
}

}  // namespace SYNTH_NS
