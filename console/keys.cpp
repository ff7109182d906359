#include "console/keys.h"

#include <string>

namespace console {

namespace {

constexpr int kEsc = 27;
constexpr size_t kLongestSequence = 16;
// A key pressed twice in quick succession leaves one repeat behind the key a pass reads;
// a held key, repeating at the terminal's rate (25 or more a second), leaves more.
constexpr int kHeldRepeats = 2;  // an endless stream of parameter bytes is cut here

// Sequences of the terminals synthterm meets: xterm and tmux (SS3 and CSI forms),
// rxvt, and the Linux console ("[[A" ...). What follows ESC, and the prefixed code.
struct Sequence {
    const char* tail;
    int code;
};
constexpr Sequence kFunctionKeys[] = {
    {"OP", kF1},    {"OQ", kF2},      {"[11~", kF1},    {"[12~", kF2},    {"[[A", kF1},
    {"[[B", kF2},   {"OR", kF3},      {"OS", kF4},      {"[13~", kF3},    {"[14~", kF4},
    {"[[C", kF3},   {"[[D", kF4},     {"[15~", kF5},    {"[[E", kF5},     {"[17~", kF6},
    {"[18~", kF7},  {"[19~", kF8},    {"[20~", kF9},    {"[21~", kF10},   {"[23~", kF11},
    {"[24~", kF12}, {"[2~", kInsert}, {"[3~", kDelete}, {"[5~", kPageUp}, {"[6~", kPageDown},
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

// Everything up to the end mark of a paste (or the end of input) is read and dropped.
Key skip_paste(ByteSource& source) {
    static const std::string kEnd = "\x1b[201~";
    std::string last;  // the latest bytes, as long as the end mark
    int count = 0;
    for (;;) {
        const int b = source.next_byte();
        if (b == -1) return Key{Key::EndOfInput, 0};
        ++count;
        last.push_back(static_cast<char>(b));
        if (last.size() > kEnd.size()) last.erase(0, 1);
        if (last == kEnd) return Key{Key::Paste, count - static_cast<int>(kEnd.size())};
    }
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
        if (tail == "[200~") return skip_paste(source);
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

std::string ByteSource::take_held() {
    std::string held;
    held.swap(held_);
    return held;
}

namespace {

// Reads through another source and keeps every byte it takes, so that all of them can
// be given back when the key they make is not wanted.
class Lookahead : public ByteSource {
  public:
    explicit Lookahead(ByteSource& in) : in_(in) {}
    std::string taken;  // every byte read from in_, in order

  private:
    int wait_byte() override {
        const int b = in_.next_byte();
        if (b != -1) taken.push_back(static_cast<char>(b));
        return b;
    }
    bool byte_ready() override { return in_.ready(); }
    ByteSource& in_;
};

}  // namespace

// The repeats of `key` waiting right behind it, read; every byte read is in `taken`,
// the bytes after the last repeat in `after`.
int count_repeats(const Key& key, ByteSource& source, std::string* taken, std::string* after) {
    int repeats = 0;
    while (source.ready()) {
        Lookahead ahead(source);
        const int first = ahead.next_byte();
        // A 0 byte waits for its second: only a prefixed key's repeat may be waited for.
        const Key next = first == 0 && key.kind != Key::Prefixed ? Key{} : decode_key(first, ahead);
        *taken += ahead.taken;
        if (next.kind != key.kind || next.code != key.code) {
            *after = ahead.taken;
            return repeats;
        }
        // Bytes the decoder gave back to `ahead` are the last ones it took: they belong to
        // what follows the repeat.
        *after = ahead.take_held();
        if (!after->empty()) return repeats + 1;
        ++repeats;
    }
    return repeats;
}

void drop_repeats(const Key& key, ByteSource& source) {
    if (key.kind != Key::Plain && key.kind != Key::Prefixed) return;
    std::string taken, after;
    const int repeats = count_repeats(key, source, &taken, &after);
    source.give_back(repeats >= kHeldRepeats ? after : taken);
}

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
