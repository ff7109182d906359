#include "console/record_keys.h"

#include <string>

#include "console/message_line.h"
#include "record/midi_export.h"
#include "record/recorder.h"

namespace console {

namespace {
std::string g_midi_line;  // what the last F10 did
}  // namespace

void record_key() {
    const std::string line = toggle_recording();
    if (!line.empty()) show_message(line + " (in " + full_path("") + ")");
}

void midi_key(const std::vector<term::INSTRUMENT*>& rack) {
    // The off-pitch list goes to standard error, past the screen: what the pass buffered
    // on standard output goes out first.
    std::fflush(stdout);
    g_midi_line = term::export_midi_now(rack, term::BPM);
    show_message(g_midi_line + " (in " + full_path("") + ")");
}

void print_record_lines(FILE* out) {
    const std::string recording = recording_line();
    if (!recording.empty()) std::fprintf(out, "%s\n", recording.c_str());
    if (!g_midi_line.empty()) std::fprintf(out, "%s\n", g_midi_line.c_str());
}

}  // namespace console
