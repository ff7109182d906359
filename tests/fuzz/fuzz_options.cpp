// libFuzzer target for the command line of both programs: the input is the words after
// the program name, separated by 0 bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "rack/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> words{"synthterm"};
    words.emplace_back();
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0)
            words.emplace_back();
        else
            words.back() += static_cast<char>(data[i]);
    }
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    const options::Parsed p = options::parse(static_cast<int>(argv.size()), argv.data());
    // A good line holds only choices the programs can use.
    if (p.error.empty() && (p.options.driver < 0 || p.options.driver > 999)) __builtin_trap();
    return 0;
}
