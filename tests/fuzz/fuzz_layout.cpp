// Fuzzes the layout-script reader: any text as script, every include served the same
// text (so includes lead back to sections being read), masks resolved in a small bank.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "gui/toolkit/layout.h"
#include "gui/toolkit/pixbank.h"

namespace {

PIXBANK* fuzz_bank() {
    static PIXBANK bank;
    if (bank.count == 0) {
        bank.count = 2;
        std::snprintf(bank.names[0], NAME_SIZE, "DEFAULT");
        std::snprintf(bank.names[1], NAME_SIZE, "KNOB_MASK");
    }
    return &bank;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!std::freopen("/dev/null", "w", stdout)) return 0;  // the reader prints every entry
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string script = size ? std::string(reinterpret_cast<const char*>(data), size) : " ";
    ScriptOpener same_text = [&script](const char*) {
        return fmemopen(const_cast<char*>(script.data()), script.size(), "r");
    };
    texture_bank = fuzz_bank();
    WidgetList widgets;
    LayoutTarget panel{"TB303", 0, 375, &widgets};
    load_rc(panel, "RC/TB303.RC", "TB303", 3, same_text);
    dump_layout(panel, stdout);
    for (SPRITE* s : widgets) delete s;
    return 0;
}
