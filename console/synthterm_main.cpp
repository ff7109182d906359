// synthterm: the rack on the console. After the audio menus it builds the five
// instruments and their streams, then, about every 150 ms, redraws the screen and
// applies at most one key to the selected instrument or to the tempo.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "console/compact_view.h"
#include "console/compose_keys.h"
#include "console/key_map.h"
#include "console/key_reference.h"
#include "console/keys.h"
#include "console/message_line.h"
#include "console/rack_dialogue.h"
#include "console/record_keys.h"
#include "console/screen.h"
#include "console/screen_fit.h"
#include "console/status_screen.h"
#include "console/tracker_keys.h"
#include "engine/compose/pattern_edits.h"
#include "engine/voices/rack.h"
#include "platform/terminal.h"
#include "rack/midi/recording.h"
#include "rack/mix_level.h"
#include "rack/options.h"
#include "rack/output_watch.h"
#include "rack/streams.h"
#include "record/recorder.h"
#include "sound/fsound.h"
#include "sound/pacer.h"
#include "storage/recovery.h"

namespace {

using namespace term;

class TerminalBytes : public console::ByteSource {
    int wait_byte() override { return getch(); }
    bool byte_ready() override { return kbhit() != 0; }
};

OutputWatch output_watch;

// Reads at most one key and applies it. A held key's repeats waiting behind it go with
// it, and a paste is dropped whole with a word on screen: neither acts after the
// keys are let go.
void take_key(console::Rack& rack, INSTRUMENT& selected, TerminalBytes& keys) {
    if (!keys.ready()) return;
    const console::Key key = console::decode_key(keys.next_byte(), keys);
    console::drop_repeats(key, keys);
    // With standard input at its end no key can ever come again (not even "x"):
    // the program ends as "x" ends it.
    if (key.kind == console::Key::EndOfInput) rack.running = false;
    if (key.kind == console::Key::Paste)
        console::show_message("Pasted text ignored (" + std::to_string(key.code) +
                              " characters): synthterm takes its keys one at a time.");
    console::apply_key(rack, selected, key);
}

// The lines under the status that this pass shows, each worked out once.
std::vector<std::string> lines_below(console::Rack& rack) {
    std::vector<std::string> lines;
    char level[48];
    mix_level::line(level, sizeof level, fsound::monotonic_ns());
    lines.push_back(level);
    lines.push_back(output_watch.line(fsound::output_status(), fsound::monotonic_ns()));
    lines.push_back(console::message_for_pass());
    if (rack.keeper != nullptr) {
        rack.keeper->tick(fsound::monotonic_ns() / 1000000);
        lines.push_back(rack.keeper->trouble());
        if (rack.quit_asked && rack.running)
            lines.push_back(rack.keeper->trouble().empty()
                                ? "Unsaved changes are kept in " + rack.keeper->path() +
                                      " - x again quits"
                                : "Unsaved changes are not kept - x again quits and loses them");
    }
    return lines;
}

// The screen: help, status, channel count and the lines below. `compact` for a terminal
// too small for the statuses of all five.
void print_screen(console::Rack& rack, INSTRUMENT& selected, const std::vector<std::string>& below,
                  bool compact) {
    console::print_hint(selected);
    console::print_help(selected);
    if (compact) {
        console::print_compact_rack(rack);
    } else {
        console::print_rack(rack);
    }
    std::printf("Nbr channel %d \n", FSOUND_GetChannelsPlaying());
    console::print_sync_line();
    for (const std::string& line : below)
        if (!line.empty()) std::printf("%s\n", line.c_str());
    console::print_record_lines(stdout);
    console::print_compose_line(stdout);
    console::print_tracker_line(selected, stdout);
}

// One pass: at most one key, then the screen as a whole (the full one if the terminal
// has room for it, else the compact one), then a pause.
void pass(console::Rack& rack, TerminalBytes& keys) {
    if (rack.selector >= static_cast<int>(rack.list.size())) rack.selector = 0;
    INSTRUMENT& selected = *rack.list[static_cast<size_t>(rack.selector)];
    take_key(rack, selected, keys);
    apply_captured(rack.list);  // notes recorded from a keyboard, shown in this pass
    // What MIDI or a loaded file changed in a pattern since the last pass can be undone too.
    for (INSTRUMENT* i : rack.list) term::pattern_edits().look(*i);
    const std::vector<std::string> below = lines_below(rack);
    int rows = 0, columns = 0;
    const bool sized = terminal_size(&rows, &columns);
    if (!sized) rows = 60, columns = 80;  // not a terminal: pages of a common size
    bool reference = false;
    std::string screen =
        console::printed([&] { reference = console::print_reference_page(rows, columns); });
    if (!reference) screen = console::printed([&] { print_screen(rack, selected, below, false); });
    if (!reference && sized && console::rows_taken(screen, columns) > rows)
        screen = console::printed([&] { print_screen(rack, selected, below, true); });
    clear_console(stdout);
    std::fputs(screen.c_str(), stdout);
    // The whole pass leaves in one write, so the screen does not flicker.
    std::fflush(stdout);
    usleep(150000);  // a new terminal size cuts it short
}

int run(int argc, char** argv) {
    const options::Options chosen = options::options_or_exit("synthterm", argc, argv);
    if (init_sound(chosen) == 0) {
        std::printf("Erreur d'initialisatio du son\n");
        return -1;
    }
    start_recording_or_exit(chosen.record);
    INSTRUMENT* by_id[synth::kRackSize];
    for (int id = 0; id < synth::kRackSize; ++id)
        by_id[id] = make_instrument(kRack.kinds[id]).release();
    console::Rack rack;
    for (int id : kRack.list) rack.list.push_back(by_id[id]);
    create_streams(rack.list);
    for (int channel = 0; channel < synth::kRackSize; ++channel)
        play_stream(channel, by_id[synth::id_on_channel(kRack, channel)]);

    // A pass is written whole and flushed at its end.
    static char screen[1 << 16];
    std::setvbuf(stdout, screen, _IOFBF, sizeof screen);
    TerminalBytes keys;
    // The rack as built counts as saved; a rack kept by an earlier run is offered first.
    RackKeeper keeper(rack.list);
    rack.keeper = &keeper;
    const std::string offered = console::offer_kept_rack(rack, chosen.restore, getch, stdout);
    if (!offered.empty()) console::show_message(offered);
    // The start-up line about the output would be gone with the first pass: it stays a while.
    if (offered.empty() && fsound::init_note()[0] != '\0')
        console::show_message(fsound::init_note());
    // The rack's screen is the terminal's alternate one: the shell's screen and scrollback
    // wait beneath it, untouched, and come back at the end.
    enter_key_screen();
    while (rack.running) pass(rack, keys);
    leave_key_screen();

    close_streams(rack.list);  // the mixing thread is gone: nothing renders them any more
    const std::string kept = keeper.finish();
    if (!kept.empty()) std::printf("%s\n", kept.c_str());
    finish_recording();
    for (INSTRUMENT* i : rack.list) delete i;
    std::fflush(stdout);
    return 0;
}

// Out of memory or threads (a stream, the recorder or the writer of the recovery rack
// could not start): one line, the terminal given back, and no abort. The recovery rack
// keeps what it had written.
int fail_for_resources(const char* what) {
    std::fflush(stdout);
    std::fprintf(stderr, "synthterm: %s\n", what);
    tcatexit();
    std::_Exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        return fail_for_resources("out of memory");
    } catch (const std::system_error& e) {
        return fail_for_resources(e.what());
    }
}
