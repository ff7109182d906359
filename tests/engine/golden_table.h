// Golden renders: a 64-bit FNV-1a hash of each case's samples and notices, kept in a
// text table in the source tree so that any change to a render shows in the diff.
//
// The voices call sinf/cosf from the C library, so the hashes hold for the C library of
// the build machines (glibc of Debian 12); another libm may round a sine differently.
// To rewrite the table on purpose, run the engine test with SYNTH_GOLDEN_WRITE=1 and
// review the diff.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace golden {

// FNV-1a, 64 bits: h = (h xor byte) * 1099511628211, from 14695981039346656037.
class Fnv1a {
  public:
    void add(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ p[i]) * 1099511628211ull;
    }
    uint64_t value() const { return h_; }

  private:
    uint64_t h_ = 14695981039346656037ull;
};

struct Entry {
    uint64_t samples = 0;  // hash of every buffer's bytes, in order
    uint64_t notices = 0;  // hash of the notice log "frame code text\n"...
    long notice_count = 0;
    bool operator==(const Entry& o) const {
        return samples == o.samples && notices == o.notices && notice_count == o.notice_count;
    }
};

using Table = std::map<std::string, Entry>;

// Lines "name samples notices count"; lines starting with '#' are comments.
inline Table read_table(const std::string& path) {
    Table t;
    FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return t;
    char line[512];
    while (std::fgets(line, sizeof line, f) != nullptr) {
        char name[256];
        unsigned long long s = 0, n = 0;
        long c = 0;
        if (line[0] == '#') continue;
        if (std::sscanf(line, "%255s %llx %llx %ld", name, &s, &n, &c) == 4) t[name] = {s, n, c};
    }
    std::fclose(f);
    return t;
}

inline bool write_table(const std::string& path, const Table& t) {
    FILE* f = std::fopen(path.c_str(), "w");
    if (f == nullptr) return false;
    std::fprintf(
        f,
        "# Golden renders (engine test): name, FNV-1a 64 of the samples and of the notices,\n"
        "# notice count. Rewritten only with SYNTH_GOLDEN_WRITE=1; hashes of glibc's sinf/cosf.\n");
    for (const auto& [name, e] : t)
        std::fprintf(f, "%s %016llx %016llx %ld\n", name.c_str(),
                     static_cast<unsigned long long>(e.samples),
                     static_cast<unsigned long long>(e.notices), e.notice_count);
    return std::fclose(f) == 0;
}

}  // namespace golden
