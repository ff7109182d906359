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

#include "sound/fsound.h"
#include "rack/options.h"
#include "rack/midi/recording.h"
#include "rack/output_watch.h"
#include "sound/pacer.h"
#include "rack/streams.h"
#include "console/key_map.h"
#include "console/compose_keys.h"
#include "console/keys.h"
#include "console/rack_dialogue.h"
#include "console/record_keys.h"
#include "console/screen.h"
#include "console/status_screen.h"
#include "engine/pattern_edits.h"
#include "engine/rack.h"
#include "engine/recovery.h"
#include "platform/terminal.h"
#include "record/recorder.h"

namespace {

using namespace term;

class TerminalBytes : public console::ByteSource {
    int wait_byte() override { return getch(); }
    bool byte_ready() override { return kbhit() != 0; }
};

OutputWatch output_watch;

// A line for the user under the channel count, shown for a few seconds.
struct Notice {
    std::string text;
    int passes = 0;  // passes left to show it
    void show(const std::string& t) {
        text = t;
        passes = 40;  // 6 seconds
    }
    void print() {
        if (passes <= 0) return;
        --passes;
        std::printf("%s\n", text.c_str());
    }
};
Notice notice;

// One pass: clear, help, at most one key, status, channel count, the output's health
// when there is something to say, then a pause.
void pass(console::Rack& rack, TerminalBytes& keys) {
    clear_console(stdout);
    if (rack.selector >= static_cast<int>(rack.list.size())) rack.selector = 0;
    INSTRUMENT& selected = *rack.list[static_cast<size_t>(rack.selector)];
    console::print_help(selected.kind_name);
    if (keys.ready()) {
        const console::Key key = console::decode_key(keys.next_byte(), keys);
        // With standard input at its end no key can ever come again (not even "x"):
        // the program ends as "x" ends it.
        if (key.kind == console::Key::EndOfInput) rack.running = false;
        console::apply_key(rack, selected, key);
    }
    apply_captured(rack.list);  // notes recorded from a keyboard, shown in this pass
    // What MIDI or a loaded file changed in a pattern since the last pass can be undone too.
    for (INSTRUMENT* i : rack.list) term::pattern_edits().look(*i);
    console::print_rack(rack);
    std::printf("Nbr channel %d \n", FSOUND_GetChannelsPlaying());
    console::print_sync_line();
    const char* health = output_watch.line(fsound::output_status(), fsound::monotonic_ns());
    if (*health != '\0') std::printf("%s\n", health);
    notice.print();
    if (rack.keeper != nullptr) {
        rack.keeper->tick(fsound::monotonic_ns() / 1000000);
        if (!rack.keeper->trouble().empty()) std::printf("%s\n", rack.keeper->trouble().c_str());
        if (rack.quit_asked && rack.running)
            std::printf("%s\n", rack.keeper->trouble().empty()
                                    ? ("Unsaved changes are kept in " + rack.keeper->path() + " - x again quits").c_str()
                                    : "Unsaved changes are not kept - x again quits and loses them");
    }
    console::print_record_lines(stdout);
    console::print_compose_line(stdout);
    // The whole pass leaves in one write, so the screen does not flicker.
    std::fflush(stdout);
    usleep(150000);
}

int run(int argc, char** argv) {
    const options::Options chosen = options::options_or_exit("synthterm", argc, argv);
    if (init_sound(chosen) == 0) {
        std::printf("Erreur d'initialisatio du son\n");
        return -1;
    }
    start_recording_or_exit(chosen.record);
    INSTRUMENT* by_id[synth::kRackSize];
    for (int id = 0; id < synth::kRackSize; ++id) by_id[id] = make_instrument(kRack.kinds[id]).release();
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
    if (!offered.empty()) notice.show(offered);
    // The start-up line about the output would be gone with the first pass: it stays a while.
    if (offered.empty() && fsound::init_note()[0] != '\0') notice.show(fsound::init_note());
    while (rack.running) pass(rack, keys);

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
