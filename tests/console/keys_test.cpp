#include "console/keys.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace console {
namespace {

// Bytes typed ahead: all of them are "ready", as the bytes of one escape sequence are.
class Script : public ByteSource {
  public:
    explicit Script(const std::string& s) {
        for (unsigned char c : s) bytes.push_back(c);
    }
    std::deque<int> bytes;

    // What the next reads get, given-back bytes first.
    std::string rest() {
        std::string r;
        while (ready()) {
            const int b = next_byte();
            if (b == -1) break;
            r.push_back(static_cast<char>(b));
        }
        return r;
    }

  private:
    int wait_byte() override {
        if (bytes.empty()) return -1;
        const int b = bytes.front();
        bytes.pop_front();
        return b;
    }
    bool byte_ready() override { return !bytes.empty(); }
};

TEST(Keys, DecodesBytesAndSequences) {
    struct Case {
        std::string typed;
        Key::Kind kind;
        int code;
        std::string rest;
    };
    const Case cases[] = {
        {"a", Key::Plain, 'a', ""},
        {"\t", Key::Plain, '\t', ""},
        {std::string("\0;", 2), Key::Prefixed, kF1, ""},
        {std::string("\0<", 2), Key::Prefixed, kF2, ""},
        {"\x1bOP", Key::Prefixed, kF1, ""},
        {"\x1bOQ", Key::Prefixed, kF2, ""},
        {"\x1b[11~", Key::Prefixed, kF1, ""},
        {"\x1b[[B", Key::Prefixed, kF2, ""},
        {"\x1b[15~", Key::Prefixed, kF5, ""},
        // The editing keys of the pattern's length and the step keys' page.
        {"\x1b[2~", Key::Prefixed, kInsert, ""},
        {"\x1b[3~", Key::Prefixed, kDelete, ""},
        {"\x1b[5~", Key::Prefixed, kPageUp, ""},
        {"\x1b[6~", Key::Prefixed, kPageDown, ""},
        {"\x1b[17~", Key::Prefixed, kF6, ""},
        {"\x1b[18~", Key::Prefixed, kF7, ""},
        {"\x1b[19~", Key::Prefixed, kF8, ""},
        {"\x1bOR", Key::Prefixed, kF3, ""},
        {"\x1bOS", Key::Prefixed, kF4, ""},
        {"\x1b[13~", Key::Prefixed, kF3, ""},
        {"\x1b[14~", Key::Prefixed, kF4, ""},
        {"\x1b[[C", Key::Prefixed, kF3, ""},
        {"\x1b[[D", Key::Prefixed, kF4, ""},
        {"\x1b[23~", Key::Prefixed, kF11, ""},
        {"\x1b[24~", Key::Prefixed, kF12, ""},
        // Well-formed sequences of other keys are swallowed whole, and only they: "b" stays.
        {"\x1b[Ab", Key::None, 0, "b"},
        {"\x1b[1;5Pb", Key::None, 0, "b"},
        {"\x1b[25~b", Key::None, 0, "b"},
        {"\x1bOTb", Key::None, 0, "b"},
        {"\x1b[[Ab", Key::Prefixed, kF1, "b"},
        // A key right after Escape (or Alt+key) is a key of its own.
        {"\x1bxb", Key::None, 0, "xb"},
        {"\x1b\x1b[A", Key::None, 0, "\x1b[A"},
        {"\x1b[\n", Key::None, 0, "[\n"},  // not a sequence: Enter cannot be in one
        {"\x1b", Key::None, 0, ""},        // ESC alone does nothing
        {"\x1b[", Key::None, 0, "["},      // a sequence cut short by a pause
        {"\x1b[" + std::string(20, '1') + "b", Key::None, 0,
         std::string(5, '1') + "b"},  // cut at 16 bytes
        // A paste is one key, whatever it holds (an "x", escape sequences, a 0 byte).
        {"\x1b[200~ls -l\nx\x1b[A" + std::string(1, '\0') + ";\x1b[201~b", Key::Paste, 12, "b"},
        {"\x1b[200~\x1b[201~", Key::Paste, 0, ""},
    };
    for (const Case& c : cases) {
        Script s(c.typed.substr(1));
        const Key k = decode_key(static_cast<unsigned char>(c.typed[0]), s);
        EXPECT_EQ(k.kind, c.kind) << testing::PrintToString(c.typed);
        EXPECT_EQ(k.code, c.code) << testing::PrintToString(c.typed);
        EXPECT_EQ(s.rest(), c.rest) << testing::PrintToString(c.typed);
    }
}

TEST(Keys, EndOfInputAndFailedReads) {
    Script empty("");
    EXPECT_EQ(decode_key(-1, empty).kind, Key::EndOfInput);
    EXPECT_EQ(decode_key(0, empty).kind, Key::EndOfInput);  // a 0 with nothing after it
    EXPECT_EQ(decode_key(static_cast<int>(0xDEADBEEFu), empty).kind, Key::None);
    Script f5("[15~");
    f5.bytes.push_back(-1);
    EXPECT_EQ(decode_key(27, f5).kind, Key::Prefixed);
}

TEST(Keys, RepeatsOfTheKeyReadAreDropped) {
    struct Case {
        std::string typed;
        std::string rest;
    };
    const Case cases[] = {
        {"llllll", ""},
        {"lllmll", "mll"},  // the first other key and all after it stay
        {"ll", "l"},        // pressed twice: both count
        {"llm", "lm"},
        {std::string("\t\0", 2),
         std::string("\0", 1)},       // a 0 byte: not waited for (it waits for a second)
        {"l\x1b[15~l", "\x1b[15~l"},  // a sequence is a key of its own
        {"ll\x1blll", "l\x1blll"},    // so is Escape, and what follows it
        {"lll\x1bl", "\x1bl"},
        {"\x1b[15~\x1b[15~\x1b[15~\x1b[15~b", "b"},  // a held function key
        {"\x1b[15~\x1b[17~", "\x1b[17~"},
    };
    for (const Case& c : cases) {
        Script s(c.typed.substr(1));
        const Key k = decode_key(static_cast<unsigned char>(c.typed[0]), s);
        drop_repeats(k, s);
        EXPECT_EQ(s.rest(), c.rest) << testing::PrintToString(c.typed);
    }
}

}  // namespace
}  // namespace console
