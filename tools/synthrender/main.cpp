// synthrender: renders one instrument to a WAV file, faster than real time.
#include <cstdio>

#include "options.h"
#include "render.h"

int main(int argc, char** argv) {
    try {
        const synthrender::Options options = synthrender::parse_options(argc, argv);
        return options.desk ? desk::render(options) : term::render(options);
    } catch (const synthrender::UsageError& e) {
        std::fprintf(stderr, "synthrender: %s\n", e.what.c_str());
        return 2;
    }
}
