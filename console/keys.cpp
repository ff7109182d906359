#include "console/keys.h"

#include <string>

namespace console {

namespace {

constexpr int kEsc = 27;
constexpr size_t kLongestSequence = 16;  // an endless stream of parameter bytes is cut here

// Sequences of the terminals synthterm meets: xterm and tmux (SS3 and CSI forms),
// rxvt, and the Linux console ("[[A" ...). What follows ESC, and the prefixed code.
struct Sequence {
    const char* tail;
    int code;
};
constexpr Sequence kFunctionKeys[] = {
    {"OP", kF1},   {"OQ", kF2},   {"[11~", kF1}, {"[12~", kF2}, {"[[A", kF1}, {"[[B", kF2},
    {"[15~", kF5}, {"[[E", kF5},  {"[17~", kF6}, {"[18~", kF7}, {"[19~", kF8},
    {"[20~", kF9}, {"[21~", kF10},
};

enum class Tail { Incomplete, Sequence, NotASequence };

// ESC O x is three bytes; ESC [ ... ends with a byte from '@' to '~' after parameter and
// intermediate bytes (' ' to '?'), except the Linux console's ESC [ [ x. ESC followed by
// any other byte starts no sequence.
Tail classify(const std::string& tail) {
    const unsigned char last = static_cast<unsigned char>(tail.back());
    if (tail[0] == 'O') return tail.size() == 2 ? Tail::Sequence : Tail::Incomplete;
    if (tail[0] != '[') return Tail::NotASequence;
    if (tail.size() == 1) return Tail::Incomplete;
    if (tail[1] == '[') return tail.size() == 3 ? Tail::Sequence : Tail::Incomplete;
    if (last >= '@' && last <= '~') return Tail::Sequence;
    return last >= ' ' && last <= '?' ? Tail::Incomplete : Tail::NotASequence;
}

Key escape_key(ByteSource& source) {
    std::string tail;
    Tail kind = Tail::Incomplete;
    while (kind == Tail::Incomplete && tail.size() < kLongestSequence) {
        // Bytes of one sequence arrive together; a pause means ESC was pressed alone.
        if (!source.ready()) break;
        const int b = source.next_byte();
        if (b == -1) return Key{Key::EndOfInput, 0};
        tail.push_back(static_cast<char>(b));
        kind = classify(tail);
    }
    if (kind == Tail::Sequence) {
        for (const Sequence& s : kFunctionKeys)
            if (tail == s.tail) return Key{Key::Prefixed, s.code};
    } else if (tail.size() < kLongestSequence) {
        source.give_back(tail);  // not a sequence: the bytes are keys of their own
    }
    return Key{};
}

}  // namespace

int ByteSource::next_byte() {
    if (held_.empty()) return wait_byte();
    const int b = static_cast<unsigned char>(held_.front());
    held_.erase(0, 1);
    return b;
}

bool ByteSource::ready() { return !held_.empty() || byte_ready(); }

void ByteSource::give_back(const std::string& bytes) { held_.insert(0, bytes); }

Key decode_key(int first, ByteSource& source) {
    if (first == -1) return Key{Key::EndOfInput, 0};
    const int byte = first & 0xff;
    if (first != byte) return Key{};  // a failed read (0xDEADBEEF): no key
    if (byte == 0) {
        const int second = source.next_byte();
        if (second == -1) return Key{Key::EndOfInput, 0};
        return Key{Key::Prefixed, second & 0xff};
    }
    if (byte == kEsc) return escape_key(source);
    return Key{Key::Plain, byte};
}

}  // namespace console
