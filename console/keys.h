// Keys of synthterm from the bytes of the terminal. A key is an ordinary byte, or a
// prefixed key: a 0 byte then a second byte (0x3B F1 ... 0x44 F10, 0x85 F11, 0x86 F12;
// 0x52 Insert, 0x53 Delete, 0x49 PageUp, 0x51 PageDown).
//
// A Linux terminal sends F1 to F12 as escape sequences (ESC O P, ESC [ 1 5 ~,
// ...): they are decoded into the same prefixed keys, so the help's names hold. Every
// other well-formed sequence (arrows, unknown keys: ESC [ ... final byte, ESC O x) is
// swallowed whole, so its bytes never act as keys. ESC followed by anything else (a key
// typed right after Escape, or Alt+key) does nothing itself and gives the bytes after it
// back, to be read as keys of their own; a lone ESC does nothing.
//
// A paste arrives between the terminal's paste marks (ESC [ 200 ~ ... ESC [ 201 ~, once
// bracketed paste is on): it is read whole as one Paste key, so none of its characters
// acts as a key (an "x" in it would quit).
#pragma once

#include <string>

namespace console {

struct Key {
    enum Kind { None, Plain, Prefixed, EndOfInput, Paste } kind = None;
    int code = 0;  // the byte (Plain), the second byte (Prefixed), the bytes pasted (Paste)
};

// Where the bytes come from: the terminal input in the program, a script in the tests.
// Bytes a decoder read past its key are given back and come first.
class ByteSource {
  public:
    virtual ~ByteSource() = default;
    int next_byte();  // a byte given back, else the next byte, waiting; -1 at end of input
    bool ready();     // a byte was given back, or one arrives within a short time
    void give_back(const std::string& bytes);  // read again, in order, before anything new
    std::string take_held();                   // the bytes given back and not read yet

  private:
    virtual int wait_byte() = 0;    // the next byte, waiting; -1 at end of input
    virtual bool byte_ready() = 0;  // a byte arrives within a short time (10 ms)
    std::string held_;              // bytes given back, not read yet
};

// Turns `first` (just read) and what follows it into one key.
Key decode_key(int first, ByteSource& source);

// A held key repeats faster than the passes take keys: when two or more repeats of `key`
// wait right behind it, they are read and dropped, so a key stops acting when it is
// released. One repeat (a key pressed twice quickly) stays, and so does the first other
// key waiting and all after it.
void drop_repeats(const Key& key, ByteSource& source);

// Prefixed codes of the function keys.
constexpr int kF1 = 0x3B, kF2 = 0x3C, kF3 = 0x3D, kF4 = 0x3E, kF5 = 0x3F, kF6 = 0x40, kF7 = 0x41,
              kF8 = 0x42;
constexpr int kF9 = 0x43, kF10 = 0x44;
constexpr int kF11 = 0x85, kF12 = 0x86;  // the PC's extended codes of F11 and F12
// The editing keys the pattern's length and the step keys' page take (ESC [ 2 ~ ...).
constexpr int kInsert = 0x52, kDelete = 0x53, kPageUp = 0x49, kPageDown = 0x51;

}  // namespace console
