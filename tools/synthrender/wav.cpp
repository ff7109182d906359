#include "wav.h"

#include <cstdio>

namespace synthrender {

namespace {
void put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void tag(std::vector<uint8_t>& b, const char* t) { b.insert(b.end(), t, t + 4); }
}  // namespace

bool write_wav(const std::string& path, const std::vector<uint8_t>& frames, int rate) {
    const auto data_size = static_cast<uint32_t>(frames.size());
    std::vector<uint8_t> h;
    tag(h, "RIFF");
    put32(h, 36 + data_size);
    tag(h, "WAVE");
    tag(h, "fmt ");
    put32(h, 16);
    put16(h, 1);  // PCM
    put16(h, 2);  // channels
    put32(h, static_cast<uint32_t>(rate));
    put32(h, static_cast<uint32_t>(rate) * 4);  // bytes per second
    put16(h, 4);                                // bytes per frame
    put16(h, 16);                               // bits per sample
    tag(h, "data");
    put32(h, data_size);

    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return false;
    bool ok = std::fwrite(h.data(), 1, h.size(), f) == h.size();
    if (ok && !frames.empty()) ok = std::fwrite(frames.data(), 1, frames.size(), f) == frames.size();
    return (std::fclose(f) == 0) && ok;
}

}  // namespace synthrender
