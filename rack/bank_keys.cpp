#include "rack/bank_keys.h"

#include <algorithm>
#include <cstdio>

#include "rack/song_access.h"

namespace SYNTH_NS {

namespace {

constexpr int kShownSlots = 24;  // slots shown past the first, at most

std::string who(const INSTRUMENT& i) {
    return std::string(i.kind_name) + "-" + std::to_string(i.id.get());
}

// The slot after the one waiting (or playing), round the bank.
int step_slot(INSTRUMENT& i, int by) {
    const int slots = bank_slots(i);
    const int waiting = bank_waiting(i);
    const int from = waiting >= 0 ? waiting : bank_playing(i);
    return ((from + by) % slots + slots) % slots;
}

void copy_to_empty(INSTRUMENT& i, std::string* said) {
    const int slots = bank_slots(i);
    for (int s = 0; s < slots; ++s) {
        if (bank_slot_used(i, s) || s == bank_playing(i)) continue;
        bank_copy_playing(i, s);
        *said = "Pattern " + std::to_string(bank_playing(i) + 1) + " of " + who(i) +
                " copied to slot " + std::to_string(s + 1);
        return;
    }
    *said = "The bank of " + who(i) + " is full: nothing copied";
}

}  // namespace

bool is_bank_key(int ch) {
    return ch == kNextPatternKey || ch == kPreviousPatternKey || ch == kCopyToEmptyKey ||
           ch == kPowerAtBarKey;
}

bool apply_bank_key(INSTRUMENT& instrument, int ch, std::string* said) {
    if (ch == kNextPatternKey) {
        bank_queue(instrument, step_slot(instrument, 1));
    } else if (ch == kPreviousPatternKey) {
        bank_queue(instrument, step_slot(instrument, -1));
    } else if (ch == kCopyToEmptyKey) {
        copy_to_empty(instrument, said);
    } else if (ch == kPowerAtBarKey) {
        queue_power_to_bar(instrument);
    } else {
        return false;
    }
    return true;
}

std::string bank_line(INSTRUMENT& instrument) {
    const int slots = bank_slots(instrument);
    const int playing = bank_playing(instrument), waiting = bank_waiting(instrument);
    int last = std::max(playing, waiting);
    for (int s = 0; s < slots; ++s)
        if (bank_slot_used(instrument, s)) last = std::max(last, s);
    last = std::min({last + 1, slots - 1, kShownSlots});
    std::string line = "BANK " + who(instrument) + " ";
    for (int s = 0; s <= last; ++s) {
        char cell[16];
        const char open = s == playing ? '[' : s == waiting ? '<' : ' ';
        const char close = s == playing ? ']' : s == waiting ? '>' : ' ';
        if (bank_slot_used(instrument, s) || s == playing)
            std::snprintf(cell, sizeof cell, "%c%d%c", open, s + 1, close);
        else
            std::snprintf(cell, sizeof cell, "%c.%c", open, close);
        line += cell;
    }
    if (power_waiting(instrument))
        line += instrument.Power == 1 ? "  OFF AT THE BAR" : "  ON AT THE BAR";
    return line;
}

const std::vector<PatternKeyHelp>& bank_key_help() {
    static const std::vector<PatternKeyHelp> list{
        {kNextPatternKey, "the bank's next pattern, from the next bar line"},
        {kPreviousPatternKey, "the bank's previous pattern, from the next bar line"},
        {kCopyToEmptyKey, "copy the pattern playing into the bank's first empty slot"},
        {kPowerAtBarKey, "power on / off at the next bar line"},
    };
    return list;
}

}  // namespace SYNTH_NS
