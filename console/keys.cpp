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
};

// ESC O x is three bytes; ESC [ ... ends with a byte from '@' to '~', except the Linux
// console's ESC [ [ x; ESC and any other byte is Alt+key.
bool sequence_complete(const std::string& tail) {
    if (tail[0] == 'O') return tail.size() == 2;
    if (tail[0] != '[') return true;
    if (tail.size() < 2) return false;
    if (tail[1] == '[') return tail.size() == 3;
    const unsigned char last = static_cast<unsigned char>(tail.back());
    return last >= '@' && last <= '~';
}

Key escape_key(ByteSource& source) {
    std::string tail;
    while (tail.size() < kLongestSequence) {
        // Bytes of one sequence arrive together; a pause means ESC was pressed alone.
        if (!source.byte_ready()) break;
        const int b = source.wait_byte();
        if (b == -1) return Key{Key::EndOfInput, 0};
        tail.push_back(static_cast<char>(b));
        if (sequence_complete(tail)) break;
    }
    for (const Sequence& s : kFunctionKeys)
        if (tail == s.tail) return Key{Key::Prefixed, s.code};
    return Key{};
}

}  // namespace

Key decode_key(int first, ByteSource& source) {
    if (first == -1) return Key{Key::EndOfInput, 0};
    const int byte = first & 0xff;
    if (first != byte) return Key{};  // a failed read (0xDEADBEEF): no key
    if (byte == 0) {
        const int second = source.wait_byte();
        if (second == -1) return Key{Key::EndOfInput, 0};
        return Key{Key::Prefixed, second & 0xff};
    }
    if (byte == kEsc) return escape_key(source);
    return Key{Key::Plain, byte};
}

}  // namespace console
