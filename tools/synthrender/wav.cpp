#include "wav.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace synthrender {

namespace {

using Header = std::array<uint8_t, kWavHeaderBytes>;

void put(Header& h, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        h[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void tag(Header& h, size_t at, const char* t) { std::memcpy(&h[at], t, 4); }

Header header(uint32_t data_bytes, int rate) {
    Header h{};
    tag(h, 0, "RIFF");
    put(h, 4, 36 + data_bytes, 4);
    tag(h, 8, "WAVE");
    tag(h, 12, "fmt ");
    put(h, 16, 16, 4);                               // format chunk size
    put(h, 20, 1, 2);                                // PCM
    put(h, 22, 2, 2);                                // channels
    put(h, 24, static_cast<uint32_t>(rate), 4);      // frames per second
    put(h, 28, static_cast<uint32_t>(rate) * 4, 4);  // bytes per second
    put(h, 32, 4, 2);                                // bytes per frame
    put(h, 34, 16, 2);                               // bits per sample
    tag(h, 36, "data");
    put(h, 40, data_bytes, 4);
    return h;
}

bool is_regular(FILE* f) {
    struct stat st {};
    return fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode);
}

// A file opened for appending (`-o - >> file`) writes at its end whatever the position,
// so its header cannot be rewritten.
bool can_patch(FILE* f) { return is_regular(f) && (fcntl(fileno(f), F_GETFL) & O_APPEND) == 0; }

}  // namespace

bool WavStream::fail(const char* what) {
    error_ = std::string(what) + " '" + path_ + "': " + std::strerror(errno);
    return false;
}

bool WavStream::open(const std::string& path, int rate) {
    discard();
    path_ = path;
    rate_ = rate;
    data_bytes_ = 0;
    file_ = path == "-" ? stdout : std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return fail("cannot write");
    // Only a regular file can take the real sizes afterwards; a pipe, a terminal or a
    // device keeps the streaming ones.
    start_ = can_patch(file_) ? std::ftell(file_) : -1;
    const Header h = header(kMaxWavDataBytes, rate);
    if (std::fwrite(h.data(), 1, h.size(), file_) != h.size()) return fail("cannot write");
    return true;
}

bool WavStream::write(const void* frames, size_t bytes) {
    if (bytes == 0) return true;
    if (std::fwrite(frames, 1, bytes, file_) != bytes) return fail("cannot write");
    data_bytes_ += bytes;
    return true;
}

bool WavStream::close() {
    if (file_ == nullptr) return false;
    bool ok = true;
    if (start_ >= 0) {
        const Header h = header(static_cast<uint32_t>(data_bytes_), rate_);
        ok = std::fseek(file_, start_, SEEK_SET) == 0 &&
             std::fwrite(h.data(), 1, h.size(), file_) == h.size() &&
             std::fseek(file_, 0, SEEK_END) == 0;
        if (!ok) fail("cannot write");
    }
    FILE* f = file_;
    file_ = nullptr;
    if (std::fflush(f) != 0 && ok) ok = fail("cannot write");
    if (f != stdout && std::fclose(f) != 0 && ok) ok = fail("cannot write");
    return ok;
}

void WavStream::discard() {
    if (file_ == nullptr) return;
    const bool remove = file_ != stdout && is_regular(file_);
    if (file_ != stdout) std::fclose(file_);
    file_ = nullptr;
    // A cut-off render is of no use, and its header would claim frames it lacks.
    if (remove) unlink(path_.c_str());
}

}  // namespace synthrender
