#include "record/wav_header.h"

#include <cstring>

namespace wav {

namespace {

void put(Header& h, size_t at, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i)
        h[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
void tag(Header& h, size_t at, const char* t) { std::memcpy(&h[at], t, 4); }

}  // namespace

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

}  // namespace wav
