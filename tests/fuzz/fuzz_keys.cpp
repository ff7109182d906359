// libFuzzer target for synthterm's keyboard input: the key decoder over any stream of
// terminal bytes, and the file-name reader of the state-file dialogue.
#include <cstdint>
#include <cstdio>
#include <string>

#include "console/keys.h"
#include "console/state_files.h"

namespace {

// The input as typed ahead: every byte is ready at once.
class Typed : public console::ByteSource {
  public:
    Typed(const uint8_t* data, size_t size) : data_(data), size_(size) {}

  private:
    int wait_byte() override { return at_ < size_ ? data_[at_++] : -1; }
    bool byte_ready() override { return at_ < size_; }
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

void decode_all(const uint8_t* data, size_t size) {
    Typed typed(data, size);
    // Each key takes at least one byte for good, so the loop ends.
    while (typed.ready()) {
        const console::Key key = console::decode_key(typed.next_byte(), typed);
        // A paste's code counts the bytes pasted; every other key is one byte's code.
        if (key.code < 0 || (key.kind != console::Key::Paste && key.code > 255)) __builtin_trap();
        if (key.kind == console::Key::Paste && static_cast<size_t>(key.code) > size)
            __builtin_trap();
    }
}

void read_names(const uint8_t* data, size_t size) {
    FILE* in = fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (in == nullptr) return;  // an empty input
    std::string name;
    for (NameRead r = read_file_name(in, &name); r != NameRead::End;
         r = read_file_name(in, &name)) {
        if (name.size() > kMaxStateName) __builtin_trap();
    }
    std::fclose(in);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    decode_all(data, size);
    read_names(data, size);
    return 0;
}
