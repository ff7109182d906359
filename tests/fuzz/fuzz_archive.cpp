// Fuzzes the picture-archive reader with a loader that succeeds or fails by file name.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "gui/toolkit/pixbank.h"

namespace {

int fake_loader(const char* file, unsigned, int* w, int* h) {
    if (file[0] == 'b') return -1;  // "bad..." files fail as unreadable pictures would
    *w = 64;
    *h = 32;
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::freopen("/dev/null", "w", stdout)) return 0;  // the reader prints every entry
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text = size ? std::string(reinterpret_cast<const char*>(data), size) : " ";
    FILE* file = fmemopen(text.data(), text.size(), "r");
    if (!file) return 0;
    auto bank = std::make_unique<PIXBANK>();
    bank->loader = fake_loader;
    bank->read_archive_file(file);
    std::fclose(file);
    for (int i = 0; i < bank->count; ++i) bank->lookup(bank->names[i]);
    return 0;
}
