#include "record/smf.h"

#include <algorithm>

namespace smf {

namespace {

struct Event {
    uint32_t tick;
    std::vector<uint8_t> bytes;
};

// Writes the low `bytes` bytes of v, highest first; bits above them are dropped. 96 in two bytes
// is 00 60.
void put_be(std::vector<uint8_t>& out, uint32_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A delta time: 7 bits per byte, most significant first, the high bit on all but the last.
void put_varlen(std::vector<uint8_t>& out, uint32_t v) {
    // Five groups of 7 bits cover any 32-bit value. Groups are gathered lowest first, then written
    // in reverse: 200 gives 0x48 and 1, written as 0x81 0x48.
    uint8_t bytes[5];
    int n = 0;
    do {
        bytes[n++] = static_cast<uint8_t>(v & 0x7f);
        v >>= 7;
    } while (v != 0);
    while (n > 1) out.push_back(static_cast<uint8_t>(bytes[--n] | 0x80));
    out.push_back(bytes[0]);
}

std::vector<uint8_t> meta(uint8_t type, const std::string& data) {
    std::vector<uint8_t> e{0xff, type};
    put_varlen(e, static_cast<uint32_t>(data.size()));
    e.insert(e.end(), data.begin(), data.end());
    return e;
}

// Events in time order; at one tick a note's end comes before the next note's start, so
// a key repeated on consecutive steps sounds twice.
std::vector<uint8_t> chunk(std::vector<Event> events, uint32_t end = 0) {
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.tick != b.tick) return a.tick < b.tick;
        const bool a_off = (a.bytes[0] & 0xf0) == 0x80, b_off = (b.bytes[0] & 0xf0) == 0x80;
        return a_off && !b_off;
    });
    std::vector<uint8_t> body;
    uint32_t now = 0;
    for (const Event& e : events) {
        put_varlen(body, e.tick - now);
        now = e.tick;
        body.insert(body.end(), e.bytes.begin(), e.bytes.end());
    }
    put_varlen(body, end > now ? end - now : 0);
    body.insert(body.end(), {0xff, 0x2f, 0x00});  // End of Track
    std::vector<uint8_t> out{'M', 'T', 'r', 'k'};
    put_be(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<uint8_t> tempo_event(int bpm) {
    const uint32_t per_quarter = bpm > 0 ? static_cast<uint32_t>(60000000 / bpm) : 500000;
    std::vector<uint8_t> tempo{0xff, 0x51, 0x03};
    put_be(tempo, std::min<uint32_t>(per_quarter, 0xffffff), 3);
    return tempo;
}

std::vector<uint8_t> tempo_track(const std::vector<Tempo>& tempos) {
    std::vector<Event> events{{0, meta(0x03, "tempo")}};
    if (tempos.empty() || tempos.front().tick != 0) events.push_back({0, tempo_event(0)});
    for (const Tempo& t : tempos) events.push_back({t.tick, tempo_event(t.bpm)});
    events.push_back({0, {0xff, 0x58, 0x04, 4, 2, 24, 8}});
    return chunk(std::move(events));
}

std::vector<uint8_t> note_track(const Track& track) {
    std::vector<Event> events{{0, meta(0x03, track.name)}};
    const auto ch = static_cast<uint8_t>(track.channel & 0x0f);
    // A control first at its tick: a note starting there already hears it.
    for (const Control& c : track.controls)
        events.push_back(
            {c.tick,
             {static_cast<uint8_t>(0xb0 | ch), static_cast<uint8_t>(c.controller & 0x7f),
              static_cast<uint8_t>(c.value & 0x7f)}});
    for (const Note& n : track.notes) {
        events.push_back({n.start, {static_cast<uint8_t>(0x90 | ch), n.key, n.velocity}});
        events.push_back({n.start + n.length, {static_cast<uint8_t>(0x80 | ch), n.key, 0}});
    }
    return chunk(std::move(events), track.end);
}

}  // namespace

std::vector<uint8_t> file_bytes(int bpm, const std::vector<Track>& tracks) {
    return file_bytes(std::vector<Tempo>{{0, bpm}}, tracks);
}

std::vector<uint8_t> file_bytes(const std::vector<Tempo>& tempos,
                                const std::vector<Track>& tracks) {
    std::vector<uint8_t> out{'M', 'T', 'h', 'd'};
    put_be(out, 6, 4);
    put_be(out, 1, 2);  // type 1: tracks played together
    put_be(out, static_cast<uint32_t>(tracks.size() + 1), 2);
    put_be(out, kTicksPerQuarter, 2);
    const std::vector<uint8_t> first = tempo_track(tempos);
    out.insert(out.end(), first.begin(), first.end());
    for (const Track& t : tracks) {
        const std::vector<uint8_t> c = note_track(t);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

}  // namespace smf
