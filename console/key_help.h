// One line of synthterm's key reference: the keys as typed ("b / n", "F1", "Tab") and
// what they do. Each part of the key map lists its own keys (key_reference.h gathers
// them).
#pragma once

#include <string>
#include <vector>

namespace console {

struct KeyHelp {
    std::string keys;
    std::string what;
};
using KeyHelps = std::vector<KeyHelp>;

}  // namespace console
