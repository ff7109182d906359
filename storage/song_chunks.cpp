#include "storage/song_chunks.h"

#include <algorithm>
#include <cstring>

#include "engine/tables/kinds.h"
#include "engine/transport/tempo.h"

namespace SYNTH_NS {

namespace {

constexpr uint32_t kSongVersion = 1;
constexpr uint32_t kSectionWords = 2 + synth::kRackSize;  // bars, tempo, the patterns

void put(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put(std::vector<uint8_t>& out, int v) { put(out, static_cast<uint32_t>(v)); }

// Words read in order from a payload; past its end every read fails.
struct Words {
    const uint8_t* p;
    size_t n;
    size_t at = 0;
    bool next(uint32_t* v) {
        if (n - at < 4) return false;
        const uint8_t* w = p + at;
        *v = static_cast<uint32_t>(w[0]) | static_cast<uint32_t>(w[1]) << 8 |
             static_cast<uint32_t>(w[2]) << 16 | static_cast<uint32_t>(w[3]) << 24;
        at += 4;
        return true;
    }
    bool next(int* v) {
        uint32_t u = 0;
        if (!next(&u)) return false;
        *v = static_cast<int32_t>(u);
        return true;
    }
    bool skip(uint32_t words) {
        if ((n - at) / 4 < words) return false;
        at += 4 * static_cast<size_t>(words);
        return true;
    }
};

// The largest pattern number a song may name in this generation.
constexpr int kHighestPattern = SYNTH_DESK ? synth::kLastPattern : synth::kTermBankSlots - 1;

bool take_section(Words& w, synth::Section* s) {
    uint32_t words = 0;
    if (!w.next(&words) || words < kSectionWords) return false;
    if (!w.next(&s->bars) || !w.next(&s->tempo)) return false;
    for (int& p : s->patterns)
        if (!w.next(&p) || p < synth::kSilent || p > kHighestPattern) return false;
    if (s->bars < 1 || s->bars > synth::kMaxSectionBars) return false;
    if (s->tempo != synth::kNoTempo &&
        (s->tempo < synth::kTempoLow || s->tempo > synth::kTempoHigh))
        return false;
    return w.skip(words - kSectionWords);
}

}  // namespace

std::vector<uint8_t> bank_payload([[maybe_unused]] const std::vector<INSTRUMENT*>& rack) {
    std::vector<uint8_t> out;
#if !SYNTH_DESK
    constexpr uint32_t kBankVersion = 2;
    put(out, kBankVersion);
    put(out, static_cast<int>(rack.size()));
    for (const INSTRUMENT* i : rack) {
        const int playing = i->playing_pattern();
        const uint32_t used = i->slots_used() | 1u << playing;
        put(out, i->id.get());
        put(out, playing);
        put(out, used);
        int kept = 0;
        for (int slot = 0; slot < synth::kTermBankSlots; ++slot)
            kept += slot != playing && (used >> slot & 1u) != 0;
        put(out, kept);
        for (int slot = 0; slot < synth::kTermBankSlots; ++slot) {
            if (slot == playing || (used >> slot & 1u) == 0) continue;
            put(out, slot);
            for (int s = 0; s < synth::kPatternSteps; ++s) put(out, i->slot_cell(slot, s));
        }
    }
    // Version 2: the slots' lengths and other step cells after every bank, where a
    // version 1 reader stops.
    for (const INSTRUMENT* i : rack) {
        const int playing = i->playing_pattern();
        const uint32_t used = i->slots_used() | 1u << playing;
        for (int slot = 0; slot < synth::kTermBankSlots; ++slot) {
            if (slot == playing || (used >> slot & 1u) == 0) continue;
            put(out, i->slot_length(slot));
            for (int s = 0; s < synth::kPatternSteps; ++s) put(out, i->slot_step_data(slot, s));
        }
    }
#endif
    return out;
}

std::vector<uint8_t> bank_cells([[maybe_unused]] const std::vector<INSTRUMENT*>& rack) {
    std::vector<uint8_t> out;
#if !SYNTH_DESK
    for (INSTRUMENT* i : rack) {
        const KindDescriptor* kind = kind_of(*i);
        if (kind == nullptr) continue;
        const int playing = i->playing_pattern();
        for (int slot = 0; slot < synth::kTermBankSlots; ++slot)
            for (int s = 0; s < synth::kPatternSteps; ++s) {
                if (slot != playing) {
                    put(out, i->slot_cell(slot, s));
                } else if (kind->hits != nullptr) {
                    put(out, static_cast<uint32_t>(kind->hits(*i, 0)[s].get()));
                } else {
                    const float hz = kind->pitches(*i, 0)[s].get();
                    uint32_t bits;
                    std::memcpy(&bits, &hz, sizeof bits);
                    put(out, bits);
                }
            }
    }
#endif
    return out;
}

std::string take_banks(const uint8_t* p, size_t n, RackImage* image) {
    Words w{p, n};
    uint32_t version = 0, count = 0;
    if (!w.next(&version) || version < 1) return "its banks are damaged";
    if (!w.next(&count) || count > synth::kRackSize) return "its banks are damaged";
    constexpr uint32_t kAllSlots = (1u << synth::kTermBankSlots) - 1;
    for (uint32_t b = 0; b < count; ++b) {
        RackImage::Bank bank;
        uint32_t slots = 0;
        if (!w.next(&bank.id) || !w.next(&bank.playing) || !w.next(&bank.used) || !w.next(&slots))
            return "its banks are damaged";
        if (bank.playing < 0 || bank.playing >= synth::kTermBankSlots ||
            (bank.used & ~kAllSlots) != 0 || slots > synth::kTermBankSlots)
            return "its banks are damaged";
        for (uint32_t k = 0; k < slots; ++k) {
            RackImage::Slot slot;
            if (!w.next(&slot.number) || slot.number < 0 || slot.number >= synth::kTermBankSlots)
                return "its banks are damaged";
            slot.cells.resize(synth::kPatternSteps);
            for (uint32_t& c : slot.cells)
                if (!w.next(&c)) return "its banks are damaged";
            bank.slots.push_back(std::move(slot));
        }
        image->banks.push_back(std::move(bank));
    }
    // Version 1 ends here: its slots keep no lengths or step data (defaults, all 0).
    if (version >= 2)
        for (RackImage::Bank& bank : image->banks)
            for (RackImage::Slot& slot : bank.slots) {
                if (!w.next(&slot.length) || slot.length < 0 || slot.length > synth::kPatternSteps)
                    return "its banks are damaged";
                slot.data.resize(synth::kPatternSteps);
                for (int32_t& d : slot.data)
                    if (!w.next(&d)) return "its banks are damaged";
            }
    // A later version may add words after these; they are left unread.
    return "";
}

void apply_banks([[maybe_unused]] const RackImage& image,
                 [[maybe_unused]] const std::vector<INSTRUMENT*>& rack) {
#if !SYNTH_DESK
    for (INSTRUMENT* i : rack) {
        const auto bank = std::find_if(image.banks.begin(), image.banks.end(),
                                       [i](const RackImage::Bank& b) { return b.id == i->id; });
        for (int slot = 0; slot < synth::kTermBankSlots; ++slot)
            for (int s = 0; s < synth::kPatternSteps; ++s) {
                i->set_slot_cell(slot, s, 0);
                i->set_slot_step_data(slot, s, 0);
                i->set_slot_length(slot, 0);
            }
        if (bank == image.banks.end()) {
            i->set_slots(1, 0);  // a rack without banks: the pattern playing is slot 0
            continue;
        }
        uint32_t used = 1u << bank->playing;
        for (const RackImage::Slot& slot : bank->slots) {
            if (slot.number == bank->playing) continue;
            for (int s = 0; s < synth::kPatternSteps; ++s)
                i->set_slot_cell(slot.number, s, slot.cells[static_cast<size_t>(s)]);
            for (size_t s = 0; s < slot.data.size(); ++s)
                i->set_slot_step_data(slot.number, static_cast<int>(s), slot.data[s]);
            i->set_slot_length(slot.number, slot.length);
            used |= 1u << slot.number;
        }
        i->set_slots(used & (bank->used | 1u << bank->playing), bank->playing);
    }
#endif
}

std::vector<uint8_t> song_payload(const synth::Arrangement& song) {
    std::vector<uint8_t> out;
    put(out, kSongVersion);
    put(out, static_cast<int>(song.mode));
    put(out, song.looping ? 1 : 0);
    put(out, song.loop_first);
    put(out, song.loop_last);
    put(out, song.play_from);
    put(out, song.size());
    for (const synth::Section& s : song.sections()) {
        put(out, kSectionWords);
        put(out, s.bars);
        put(out, s.tempo);
        for (int p : s.patterns) put(out, p);
    }
    return out;
}

std::string take_song(const uint8_t* p, size_t n, RackImage* image) {
    Words w{p, n};
    uint32_t version = 0, count = 0;
    int mode = 0, looping = 0, first = 0, last = 0, from = 0;
    if (!w.next(&version) || version < 1 || !w.next(&mode) || !w.next(&looping) ||
        !w.next(&first) || !w.next(&last) || !w.next(&from) || !w.next(&count))
        return "its song is damaged";
    if (count < 1 || count > synth::kMaxSections || mode < 0 || mode > 1 || looping < 0 ||
        looping > 1)
        return "its song is damaged";
    synth::Arrangement song;
    for (uint32_t k = 0; k < count; ++k) {
        synth::Section s;
        if (!take_section(w, &s)) return "its song is damaged";
        song.insert(song.size(), s);
        if (k == 0) song.remove(0);  // the one section a new arrangement starts with
    }
    if (!song.set_loop(looping == 1, first, last) || !song.set_play_from(from))
        return "its song is damaged";
    song.mode = static_cast<synth::SongMode>(mode);
    image->song = song;
    image->has_song = true;
    return "";
}

}  // namespace SYNTH_NS
