// synthrender: renders one instrument, or the whole rack, to a WAV file, faster than
// real time.
#include <cstdio>

#include "mixdown.h"
#include "options.h"
#include "render.h"
#include "temp_files.h"

namespace {

int run(const synthrender::Options& o) {
    if (o.rack) return o.desk ? desk::render_rack(o) : term::render_rack(o);
    return o.desk ? desk::render(o) : term::render(o);
}

}  // namespace

int main(int argc, char** argv) {
    synthrender::install_temp_file_cleanup();
    try {
        const synthrender::Options options = synthrender::parse_options(argc, argv);
        if (options.help) {
            synthrender::print_help(stdout);
            return 0;
        }
        return run(options);
    } catch (const synthrender::UsageError& e) {
        std::fprintf(stderr, "synthrender: %s\n", e.what.c_str());
        return 2;
    } catch (const synthrender::RunError& e) {
        std::fprintf(stderr, "synthrender: %s\n", e.what.c_str());
        return 1;
    }
}
