// synthrender: renders one instrument, or the whole rack, to a WAV file, faster than
// real time.
#include <cstdio>
#include <string>
#include <vector>

#include "mixdown.h"
#include "options.h"
#include "render.h"
#include "storage/rack_file.h"
#include "temp_files.h"

namespace {

// A song is rendered by the generation of the program that saved it: the one whose
// reader does not call it the other program's. Any other fault is reported by the
// console generation's load.
bool song_of_desk(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!term::read_rack_bytes(path, &bytes).empty()) return false;
    term::RackImage image;
    return term::decode_rack(bytes.data(), bytes.size(), &image)
               .rfind("it is a rack of synthdesk", 0) == 0;
}

int run(const synthrender::Options& o) {
    if (!o.song.empty()) return song_of_desk(o.song) ? desk::render_rack(o) : term::render_rack(o);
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
        if (options.version) {
            std::printf("synthrender (synthrack) %s\n", SYNTH_VERSION);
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
